// Which file a path names: device and inode, or the canonical path of a file not yet made;
// and the stamp that tells whether a file changed on disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vz {

// The file a path names. Two paths name one file when both exist with the same device and
// inode (a hard link, a symbolic link, "./a" and "a"), or when their canonical paths agree
// (the folder resolved, the name as given; for a file that does not exist yet).
struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string canonical;
};
FileIdentity IdentityOf(const std::string& path);
bool SameFile(const FileIdentity& a, const FileIdentity& b);

// What changes whenever a file is replaced or written: device, inode, size and the time of
// the last change to its content, to the nanosecond. Nothing for a missing file.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> StampOf(const std::string& path);

} // namespace vz

// Files written whole or not at all, and standard output with its write errors reported.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vz {

// An output larger than this is refused before it is written: 200 MB.
inline constexpr std::uint64_t kMaxOutputBytes = 200'000'000;

// A size in bytes as a message shows it: "850 B", "12,5 kB", "4,3 GB" (decimal units, a
// comma, three significant digits).
std::string SizeText(double bytes);

// One file written beside its target and not yet in its place. The constructor writes the
// bytes into a new temporary file in the target's folder (the folder of the file a symbolic
// link names), checks every write, syncs it to the disk and closes it; Commit() then renames
// it over the target in one step. Until then the target stays byte for byte as it was, and a
// staged file never committed is removed. Only a regular file or a new name is a target.
class StagedFile {
  public:
    // `path` is the target's name in the file system's own bytes.
    StagedFile(const std::string& path, std::string_view bytes);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;

    // Empty when the bytes are staged; else the one Polish message naming the file.
    const std::string& Error() const { return error_; }
    // Puts the staged file in place of the target (and syncs the folder); an empty string
    // when done, else the message. Nothing happens when staging failed.
    std::string Commit();

  private:
    std::string path_;   // as given, for messages
    std::string target_; // the file renamed over: `path_`, or what its link names
    std::string temp_;   // the temporary file; empty once renamed or removed
    std::string error_;
};

// Writes `bytes` as the whole content of the file `path` (its own bytes) through a StagedFile;
// an empty string when done, else one Polish message naming the file, e.g.
// "Nie można zapisać pliku „/d/os.xml”: brak miejsca na dysku." An output larger than
// kMaxOutputBytes is refused with its size.
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

// Why `path` cannot be written as an output file: a folder, a device, a pipe or a socket
// under that name (the message as WriteWholeFile gives it); empty for a regular file, a new
// name, or a name whose folder is missing (that fails when written).
std::string OutputTargetFault(const std::string& path);

// Writes `bytes` to standard output, every write checked (a closed output, a full device, a
// reader that went away); an empty string when done, else one Polish message.
std::string WriteStandardOutput(std::string_view bytes);

} // namespace vz

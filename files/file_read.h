// Reading an input file whole: regular files only, never more bytes than a hard limit.
#pragma once

#include <cstddef>
#include <string>

namespace vz {

// What reading a file gave: its bytes, or why not (Polish, lower case, no full stop, e.g.
// "plik nie istnieje"; the caller says which file and what it was reading it for).
struct FileRead {
    std::string bytes;
    std::string fault; // empty when `bytes` is the whole file
};

// Reads the file `path` (its own bytes) whole when it is a regular file of at most `limit`
// bytes. A folder, a named pipe, a device or a socket is refused at once, without waiting
// for a writer and without reading; the limit holds whatever size the system reports, so
// a file that grows while it is read is refused too.
FileRead ReadRegularFile(const std::string& path, std::size_t limit);

// A limit as a message names it: "10 MB" for 10 485 760 bytes (whole binary megabytes), else
// its bytes ("999 bajtów").
std::string LimitText(std::size_t limit);

} // namespace vz

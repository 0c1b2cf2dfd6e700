// The folder of the program's executable as raw bytes, for the files that lie beside it.
#pragma once

#include <string>

namespace vz {

// The executable's folder without a trailing separator, byte for byte as the file system
// names it: a folder name in another encoding than UTF-8 (an archive unpacked with
// ISO-8859-2 names) survives, where a decoded text would replace its bytes.
std::string ProgramFolder();

} // namespace vz

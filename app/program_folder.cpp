// The folder of the program's executable as raw bytes, read from the process's own link.
#include "app/program_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <vector>

#include <unistd.h>

namespace vz {

std::string ProgramFolder() {
    // /proc/self/exe names the executable in the file system's own bytes.
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) break;
        if (static_cast<std::size_t>(n) < buffer.size()) {
            const std::string exe(buffer.data(), static_cast<std::size_t>(n));
            const std::size_t slash = exe.rfind('/');
            if (slash == std::string::npos) break;
            return exe.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2); // a longer path than the buffer: try again
    }
    // Without /proc the application's own idea of its folder, encoded back for the file system.
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}

} // namespace vz

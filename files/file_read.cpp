// Reading an input file whole: regular files only, never more bytes than a hard limit.
#include "files/file_read.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz {

namespace {

FileRead Refused(std::string fault) {
    return {{}, std::move(fault)};
}

// Why a file of this kind is not read; empty for a regular file.
std::string KindFault(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "to jest folder, nie plik";
    if (S_ISFIFO(mode)) return "to nie jest zwykły plik, lecz potok nazwany (FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "to nie jest zwykły plik, lecz urządzenie";
    return "to nie jest zwykły plik";
}

std::string OpenReason(int error) {
    switch (error) {
    case ENOENT:
        return "plik nie istnieje";
    case EACCES:
    case EPERM:
        return "brak uprawnień do odczytu";
    case ENOTDIR:
        return "część ścieżki nie jest folderem";
    case ENAMETOOLONG:
        return "nazwa pliku jest za długa";
    case ELOOP:
        return "za dużo dowiązań symbolicznych w ścieżce";
    default:
        return "odczyt się nie powiódł (błąd systemu nr " + std::to_string(error) + ")";
    }
}

} // namespace

std::string LimitText(std::size_t limit) {
    constexpr std::size_t kMegabyte = 1024 * 1024;
    if (limit >= kMegabyte && limit % kMegabyte == 0)
        return std::to_string(limit / kMegabyte) + " MB";
    return std::to_string(limit) + " bajtów";
}

FileRead ReadRegularFile(const std::string& path, std::size_t limit) {
    // The kind first, without opening: opening a device may act on it, and a pipe waits.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Refused(OpenReason(errno));
    if (std::string kind = KindFault(st.st_mode); !kind.empty()) return Refused(kind);
    if (st.st_size > 0 && static_cast<std::size_t>(st.st_size) > limit) {
        return Refused("plik ma " + std::to_string(st.st_size) +
                       " bajtów, więcej niż dopuszczalne " + LimitText(limit));
    }
    // Never waiting: the name may have become a pipe since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Refused(OpenReason(errno));
    FileRead out;
    if (::fstat(fd, &st) != 0 || !KindFault(st.st_mode).empty()) {
        ::close(fd);
        return Refused(KindFault(st.st_mode).empty() ? OpenReason(errno) : KindFault(st.st_mode));
    }
    // The reported size is only a hint for the buffer: the limit counts the bytes read.
    const auto hint = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
    out.bytes.reserve(std::min(hint, limit) + 1);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return Refused("odczyt się nie powiódł (błąd systemu nr " + std::to_string(error) +
                           ")");
        }
        if (n == 0) break;
        if (out.bytes.size() + static_cast<std::size_t>(n) > limit) {
            ::close(fd);
            return Refused("plik jest większy niż dopuszczalne " + LimitText(limit));
        }
        out.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

} // namespace vz

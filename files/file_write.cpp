// Files written whole or not at all: a temporary file beside the target, every write and the
// sync checked, one rename; standard output with its write errors reported.
#include "files/file_write.h"

#include "files/path_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz {

namespace {

std::string Quoted(std::string_view path) {
    return "„" + PathForMessage(path) + "”";
}

std::string SaveFault(std::string_view path, const std::string& reason) {
    return "Nie można zapisać pliku " + Quoted(path) + ": " + reason + ".";
}

// The folder a file lies in ("." for a bare name, "/" for a file at the root).
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Why a file of this kind is no output file; empty for a regular file.
std::string KindFault(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "pod tą nazwą jest folder";
    if (S_ISFIFO(mode)) return "to jest potok nazwany (FIFO), a nie zwykły plik";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "to jest urządzenie, a nie zwykły plik";
    if (S_ISSOCK(mode)) return "to jest gniazdo, a nie zwykły plik";
    return "to nie jest zwykły plik";
}

// Why writing failed, in the user's words; `folder` is where the file was being made.
std::string WriteReason(int error, const std::string& folder) {
    switch (error) {
    case ENOSPC:
        return "brak miejsca na dysku";
    case EDQUOT:
        return "przekroczony przydział miejsca na dysku";
    case EFBIG:
        return "plik przekroczyłby największy rozmiar, na jaki pozwala system";
    case EACCES:
    case EPERM:
        return "brak uprawnień do zapisu w folderze " + Quoted(folder);
    case EROFS:
        return "dysk jest tylko do odczytu";
    case ENOENT:
        return "folder " + Quoted(folder) + " nie istnieje";
    case ENOTDIR:
        return Quoted(folder) + " nie jest folderem";
    case ENAMETOOLONG:
        return "nazwa pliku jest za długa";
    case ELOOP:
        return "za dużo dowiązań symbolicznych w ścieżce";
    case EIO:
        return "błąd wejścia-wyjścia dysku";
    case EBADF:
        return "wyjście jest zamknięte";
    case EPIPE:
        return "odbiorca danych zakończył odczyt";
    default:
        return "błąd systemu nr " + std::to_string(error);
    }
}

// Writes all of `bytes` to `fd`, retrying after a signal; 0, or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// A name for the temporary file that is no file's yet: the target's name, hidden, with a
// random ending; short enough for any file system's name limit.
std::string TempName(const std::string& folder, const std::string& name, unsigned attempt) {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    auto seed = static_cast<unsigned long long>(
                    std::chrono::steady_clock::now().time_since_epoch().count()) ^
                (static_cast<unsigned long long>(::getpid()) << 32) ^
                (attempt * 0x9E3779B97F4A7C15ull);
    std::string tail = ".~";
    for (int k = 0; k < 8; ++k) {
        tail += digits[seed % 36];
        seed = seed / 36 * 2862933555777941757ull + 3037000493ull;
    }
    return (folder == "/" ? "" : folder) + "/." + name.substr(0, 200) + tail;
}

} // namespace

std::string SizeText(double bytes) {
    static const char* const units[] = {"B", "kB", "MB", "GB", "TB", "PB", "EB"};
    if (!std::isfinite(bytes)) return "nieskończenie wiele bajtów";
    std::size_t unit = 0;
    while (bytes >= 999.5 && unit + 1 < std::size(units)) {
        bytes /= 1000;
        ++unit;
    }
    const int decimals = unit == 0 || bytes >= 99.95 ? 0 : bytes >= 9.995 ? 1 : 2;
    char text[64];
    // Locale-independent digits: a point, made a comma below.
    const auto end =
        std::to_chars(text, text + sizeof text, bytes, std::chars_format::fixed, decimals).ptr;
    std::string out(text, end);
    if (const std::size_t point = out.find('.'); point != std::string::npos) {
        while (out.back() == '0')
            out.pop_back();
        if (out.back() == '.') out.pop_back();
        std::replace(out.begin(), out.end(), '.', ',');
    }
    return out + " " + units[unit];
}

StagedFile::StagedFile(const std::string& path, std::string_view bytes) : path_(path) {
    if (path.empty()) {
        error_ = "Nie można zapisać pliku: nie podano jego nazwy.";
        return;
    }
    if (bytes.size() > kMaxOutputBytes) {
        error_ = SaveFault(path, "plik miałby " + SizeText(static_cast<double>(bytes.size())) +
                                     ", więcej niż dopuszczalne " +
                                     SizeText(static_cast<double>(kMaxOutputBytes)));
        return;
    }
    if (const std::string fault = OutputTargetFault(path); !fault.empty()) {
        error_ = fault;
        return;
    }
    // The file a symbolic link names is replaced, and the link kept.
    target_ = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target_ = real;
        std::free(real);
    }
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    // A file its owner made read-only is not replaced behind that decision.
    if (exists && ::access(target_.c_str(), W_OK) != 0) {
        error_ = SaveFault(path, "brak uprawnień do zapisu pliku");
        return;
    }
    const std::string folder = FolderOf(target_);
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp_ = TempName(folder, NameOf(target_), attempt);
        // 0666 less the process's umask, as any new file of the user's.
        fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int error = errno;
        temp_.clear();
        error_ = SaveFault(path, WriteReason(error, folder));
        return;
    }
    if (exists) {
        // The replacement keeps the permissions (and, where allowed, the owner) of the file.
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            // Only the owner's own group is allowed to most users: keep what we have.
        }
        ::fchmod(fd, existing.st_mode & 07777);
    }
    int error = WriteAll(fd, bytes);
    // The disk may report a full disk only when the written pages reach it.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error != 0) {
        ::unlink(temp_.c_str());
        temp_.clear();
        error_ = SaveFault(path, WriteReason(error, folder));
    }
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::move(other.path_)), target_(std::move(other.target_)),
      temp_(std::exchange(other.temp_, {})), error_(std::move(other.error_)) {}

StagedFile::~StagedFile() {
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

std::string StagedFile::Commit() {
    if (!error_.empty()) return error_;
    if (temp_.empty()) return {}; // committed before
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp_.c_str());
        temp_.clear();
        return SaveFault(path_, WriteReason(error, FolderOf(target_)));
    }
    temp_.clear();
    // The rename itself reaches the disk with the folder's own sync; a file system that
    // cannot sync a folder has already made it lasting.
    const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
    StagedFile file(path, bytes);
    return file.Commit();
}

std::string OutputTargetFault(const std::string& path) {
    struct stat st {};
    // A name that does not exist yet (or a link to nothing) is written as a new file.
    if (::stat(path.c_str(), &st) != 0) return {};
    const std::string kind = KindFault(st.st_mode);
    return kind.empty() ? std::string() : SaveFault(path, kind);
}

std::string WriteStandardOutput(std::string_view bytes) {
    int error = WriteAll(STDOUT_FILENO, bytes);
    // Output redirected into a file: a full disk may show only when the pages reach it.
    struct stat st {};
    if (error == 0 && ::fstat(STDOUT_FILENO, &st) == 0 && S_ISREG(st.st_mode) &&
        ::fsync(STDOUT_FILENO) != 0 && errno != EINVAL)
        error = errno;
    if (error == 0) return {};
    return "Nie można zapisać na standardowe wyjście: " + WriteReason(error, ".") + ".";
}

} // namespace vz

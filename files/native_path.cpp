// Paths as the file system names them, carried in a QString without loss; the file writer and
// reader for QString paths.
#include "files/native_path.h"

#include <QDir>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "files/file_read.h"
#include "files/file_write.h"
#include "files/path_text.h"

namespace vz {

namespace {

// A byte that is no UTF-8 travels as this lone low surrogate plus (byte − 0x80).
constexpr char16_t kKeptByte = 0xDC80;

// Copies by the array's size rather than up to a terminator, so a path with a zero byte keeps
// every byte.
std::string Std(const QByteArray& b) {
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

} // namespace

// Walks the UTF-16 units: a proper surrogate pair is encoded together as one four-byte UTF-8
// character, a unit from U+DC80 to U+DCFF becomes the single raw byte it carries (U+DCB3 gives
// 0xB3), and any other unit is encoded as UTF-8 on its own.
QByteArray NativePath(const QString& path) {
    QByteArray out;
    const qsizetype n = path.size();
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = path.at(k).unicode();
        const bool pair = QChar::isHighSurrogate(c) && k + 1 < n &&
                          QChar::isLowSurrogate(path.at(k + 1).unicode());
        if (pair) {
            out += path.mid(k, 2).toUtf8();
            ++k;
        } else if (c >= kKeptByte && c <= kKeptByte + 0x7F) {
            out += static_cast<char>(c - kKeptByte + 0x80);
        } else {
            out += QString(QChar(c)).toUtf8(); // a stray surrogate becomes U+FFFD
        }
    }
    return out;
}

// Utf8CharLength is 1 for every byte below 0x80, so a byte it rejects is always 0x80 or more and
// the surrogate stays within U+DC80 … U+DCFF: 0xB3 becomes U+DCB3. A well-formed character is
// decoded whole, and since no surrogate passes that check, the only lone surrogates in the result
// are kept bytes.
QString PathFromNative(const QByteArray& bytes) {
    const std::string s = Std(bytes);
    QString out;
    for (std::size_t k = 0; k < s.size();) {
        const std::size_t length = Utf8CharLength(s, k);
        if (length == 0) {
            out +=
                QChar(static_cast<char16_t>(kKeptByte + static_cast<unsigned char>(s[k]) - 0x80));
            ++k;
        } else {
            out += QString::fromUtf8(s.data() + k, static_cast<qsizetype>(length));
            k += length;
        }
    }
    return out;
}

// Going back to the bytes first turns kept bytes into bytes that are not UTF-8 again, which
// PathForMessage then shows as U+FFFD, with control characters as blanks.
QString PathForDisplay(const QString& path) {
    return QString::fromStdString(PathForMessage(Std(NativePath(path))));
}

QString AbsolutePath(const QString& path) {
    QString absolute = path;
    if (!path.startsWith(QLatin1Char('/'))) {
        // The buffer doubles from 4096 while getcwd fails, until it reaches 1 MiB; the working
        // folder is read through PathFromNative so its bytes survive beside `path`.
        std::vector<char> buffer(4096);
        while (::getcwd(buffer.data(), buffer.size()) == nullptr && buffer.size() < (1u << 20))
            buffer.resize(buffer.size() * 2);
        absolute = PathFromNative(QByteArray(buffer.data())) + QLatin1Char('/') + path;
    }
    // Only '/', '.' and '..' are looked at: kept bytes pass through unchanged.
    return QDir::cleanPath(absolute);
}

bool IsRegularFile(const QString& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts and a broken link does not.
    return ::stat(NativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file system's bytes go to WriteWholeFile, and its UTF-8 message comes back as a QString.
QString WriteFileReplacing(const QString& path, const QByteArray& bytes) {
    return QString::fromStdString(WriteWholeFile(
        Std(NativePath(path)),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

QString WriteOutput(const QString& path, const QByteArray& bytes) {
    // Only the exact text "-" means standard output; a file of that name can still be given as
    // "./-".
    if (path == QStringLiteral("-")) {
        return QString::fromStdString(WriteStandardOutput(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    }
    return WriteFileReplacing(path, bytes);
}

InputFile ReadInputFile(const QString& path, qint64 limit) {
    FileRead read = ReadRegularFile(Std(NativePath(path)), static_cast<std::size_t>(limit));
    return {QByteArray::fromStdString(read.bytes), QString::fromStdString(read.fault)};
}

} // namespace vz

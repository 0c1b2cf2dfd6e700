// Paths as the file system names them, carried in a QString without loss; and the file
// writer and reader for QString paths and QByteArray contents.
#pragma once

#include <QByteArray>
#include <QString>

namespace vz {

// The file system's bytes of `path`. A path made by PathFromNative gives back exactly the
// bytes it was made from; any other text is written as UTF-8.
QByteArray NativePath(const QString& path);

// The text of a path in the file system's bytes: UTF-8 decoded, and every byte that is no
// UTF-8 (a folder named in ISO-8859-2) kept as the lone surrogate U+DC80 + (byte − 0x80),
// so that NativePath restores it. Such a text is only for NativePath and for PathForDisplay.
QString PathFromNative(const QByteArray& bytes);

// The path as a message or a title shows it: kept bytes that are no UTF-8 become U+FFFD.
QString PathForDisplay(const QString& path);

// The absolute form of `path` by its bytes (the working folder read as the system names it),
// with "." and ".." steps and repeated separators removed.
QString AbsolutePath(const QString& path);

// Whether `path` names a regular file (a link to one included).
bool IsRegularFile(const QString& path);

// Writes `bytes` as the whole of the file `path` (atomically; see files/file_write.h): an
// empty string when done, else one Polish message naming the file. An existing folder,
// device, named pipe or socket under that name is refused.
QString WriteFileReplacing(const QString& path, const QByteArray& bytes);

// The same for an output named on the command line: "-" is standard output.
QString WriteOutput(const QString& path, const QByteArray& bytes);

// The bytes of the regular file `path` of at most `limit` bytes, or the reason it is not read
// (Polish, lower case, no full stop; see files/file_read.h).
struct InputFile {
    QByteArray bytes;
    QString fault;
};
InputFile ReadInputFile(const QString& path, qint64 limit);

} // namespace vz

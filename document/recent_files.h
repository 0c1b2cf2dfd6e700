// The list of recently used design files, newest first, kept apart from where it is stored.
#pragma once

#include <QStringList>
#include <functional>

namespace vz {

// The menu shows at most this many recent files.
inline constexpr int kMaxRecentFiles = 8;

// The absolute, cleaned form of `path`: the key under which the list knows a file, so that
// "a/../x.vzp" and "x.vzp" typed from the same folder are one entry.
QString RecentFileKey(const QString& path);

// `list` with `path` at the front: an earlier entry of the same file is removed, and the list
// is cut to kMaxRecentFiles. Every entry comes out in its key form.
QStringList AddRecentFile(const QStringList& list, const QString& path);

// `list` without `path` (for a file that failed to open).
QStringList RemoveRecentFile(const QStringList& list, const QString& path);

// The list split into the files that still exist and the ones that do not, both in order.
struct RecentFilesCheck {
    QStringList kept;
    QStringList missing;
};

// Checks every entry with `exists` (by default: a regular file at that path).
RecentFilesCheck DropMissingRecentFiles(const QStringList& list,
                                        const std::function<bool(const QString&)>& exists = {});

} // namespace vz

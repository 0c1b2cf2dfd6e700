// The list of recently used design files, newest first, kept apart from where it is stored.
#include "document/recent_files.h"

#include <QDir>
#include <QFileInfo>

namespace vz {

QString RecentFileKey(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QStringList AddRecentFile(const QStringList& list, const QString& path) {
    const QString key = RecentFileKey(path);
    QStringList out{key};
    for (const QString& entry : list) {
        if (out.size() >= kMaxRecentFiles) break;
        const QString entryKey = RecentFileKey(entry);
        if (!entry.isEmpty() && !out.contains(entryKey)) out.append(entryKey);
    }
    return out;
}

QStringList RemoveRecentFile(const QStringList& list, const QString& path) {
    const QString key = RecentFileKey(path);
    QStringList out;
    for (const QString& entry : list) {
        if (RecentFileKey(entry) != key) out.append(entry);
    }
    return out;
}

RecentFilesCheck DropMissingRecentFiles(const QStringList& list,
                                        const std::function<bool(const QString&)>& exists) {
    RecentFilesCheck check;
    for (const QString& entry : list) {
        const bool there = exists ? exists(entry) : QFileInfo(entry).isFile();
        (there ? check.kept : check.missing).append(entry);
    }
    return check;
}

} // namespace vz

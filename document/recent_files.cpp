// The list of recently used design files, newest first, kept apart from where it is stored.
#include "document/recent_files.h"

#include "files/native_path.h"

namespace vz {

QString RecentFileKey(const QString& path) {
    return AbsolutePath(path);
}

QStringList AddRecentFile(const QStringList& list, const QString& path) {
    const QString key = RecentFileKey(path);
    // The new key is placed first, so a file already in the list moves to the front.
    QStringList out{key};
    for (const QString& entry : list) {
        // The check runs before each append, and the new entry counts toward kMaxRecentFiles.
        if (out.size() >= kMaxRecentFiles) break;
        const QString entryKey = RecentFileKey(entry);
        // Duplicates are found by key. Adding b to [a, b, a] gives [b, a], and empty entries are
        // dropped.
        if (!entry.isEmpty() && !out.contains(entryKey)) out.append(entryKey);
    }
    return out;
}

QStringList RemoveRecentFile(const QStringList& list, const QString& path) {
    const QString key = RecentFileKey(path);
    QStringList out;
    for (const QString& entry : list) {
        // Entries are compared by key, but the kept ones stay as they were written.
        if (RecentFileKey(entry) != key) out.append(entry);
    }
    return out;
}

RecentFilesCheck DropMissingRecentFiles(const QStringList& list,
                                        const std::function<bool(const QString&)>& exists) {
    RecentFilesCheck check;
    for (const QString& entry : list) {
        // An empty std::function falls back to IsRegularFile. Each entry lands in exactly one
        // list, in its original order.
        const bool there = exists ? exists(entry) : IsRegularFile(entry);
        (there ? check.kept : check.missing).append(entry);
    }
    return check;
}

} // namespace vz

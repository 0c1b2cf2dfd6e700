// The recent-file list: newest first, one entry per file, at most eight, missing files dropped.
#include <QtTest>

#include <QTemporaryDir>

#include "document/recent_files.h"

using vz::AddRecentFile;
using vz::DropMissingRecentFiles;
using vz::kMaxRecentFiles;
using vz::RemoveRecentFile;

namespace {

// Builds the paths /projekty/p1.vzp to /projekty/pN.vzp in that order, oldest last when read as a
// recent list; N of zero or less gives an empty list.
QStringList Numbered(int n) {
    QStringList list;
    for (int k = 1; k <= n; ++k)
        list << QStringLiteral("/projekty/p%1.vzp").arg(k);
    return list;
}

} // namespace

class RecentFilesTest : public QObject {
    Q_OBJECT
  private slots:
    void add_data();
    void add();
    void remove();
    void dropMissing();
};

void RecentFilesTest::add_data() {
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("expected");
    // Each row is the stored list, the path opened, and the list AddRecentFile must return for
    // them.
    QTest::newRow("first file") << QStringList() << "/projekty/a.vzp"
                                << QStringList{"/projekty/a.vzp"};
    QTest::newRow("new file to the front")
        << QStringList{"/projekty/a.vzp", "/projekty/b.vzp"} << "/projekty/c.vzp"
        << QStringList{"/projekty/c.vzp", "/projekty/a.vzp", "/projekty/b.vzp"};
    QTest::newRow("known file moves to the front, once")
        << QStringList{"/projekty/a.vzp", "/projekty/b.vzp", "/projekty/c.vzp"} << "/projekty/b.vzp"
        << QStringList{"/projekty/b.vzp", "/projekty/a.vzp", "/projekty/c.vzp"};
    // The ".." spelling must match the stored b.vzp, so the added path is compared in normalised
    // form: b moves to the front instead of appearing twice.
    QTest::newRow("same file spelt otherwise")
        << QStringList{"/projekty/a.vzp", "/projekty/b.vzp"} << "/projekty/stare/../b.vzp"
        << QStringList{"/projekty/b.vzp", "/projekty/a.vzp"};
    // The doubled slash folds into a.vzp, so a duplicate already in the stored list is removed
    // even when the added path is a new file.
    QTest::newRow("duplicates of the stored list fold")
        << QStringList{"/projekty/a.vzp", "/projekty//a.vzp", "/projekty/b.vzp"}
        << "/projekty/c.vzp"
        << QStringList{"/projekty/c.vzp", "/projekty/a.vzp", "/projekty/b.vzp"};
    // With kMaxRecentFiles entries stored, the new path takes the front and pN, the last one,
    // falls off.
    QTest::newRow("full list drops the oldest")
        << Numbered(kMaxRecentFiles) << "/projekty/nowy.vzp"
        << (QStringList{"/projekty/nowy.vzp"} + Numbered(kMaxRecentFiles - 1));
    // Twelve stored entries and p3 re-added: p3 goes first, then p1 and p2, then mid(3, kMax−3)
    // takes p4 up to p(kMax), giving 1 + 2 + (kMax−3) = kMax entries.
    QTest::newRow("overlong stored list is cut")
        << Numbered(12) << "/projekty/p3.vzp"
        << (QStringList{"/projekty/p3.vzp", "/projekty/p1.vzp", "/projekty/p2.vzp"} +
            Numbered(kMaxRecentFiles).mid(3, kMaxRecentFiles - 3));
    QTest::newRow("Polish name") << QStringList{"/projekty/a.vzp"} << "/projekty/łuk Żółw.vzp"
                                 << QStringList{"/projekty/łuk Żółw.vzp", "/projekty/a.vzp"};
}

void RecentFilesTest::add() {
    QFETCH(QStringList, list);
    QFETCH(QString, path);
    QFETCH(QStringList, expected);
    const QStringList out = AddRecentFile(list, path);
    QCOMPARE(out, expected);
    // Checks the size bound on every row, not only on the rows built to overflow.
    QVERIFY(out.size() <= kMaxRecentFiles);
}

// A relative path is stored absolute, and removing takes every spelling of the file.
void RecentFilesTest::remove() {
    const QString relative = "projekt.vzp";
    // Resolved against the same current directory AddRecentFile uses, so the test holds wherever
    // it runs.
    const QString absolute = QDir::current().absoluteFilePath(relative);
    QCOMPARE(AddRecentFile({}, relative), QStringList{absolute});
    const QStringList list{"/projekty/a.vzp", absolute, "/projekty/b.vzp"};
    QCOMPARE(RemoveRecentFile(list, "./" + relative),
             (QStringList{"/projekty/a.vzp", "/projekty/b.vzp"}));
    // A path not in the list leaves the list unchanged.
    QCOMPARE(RemoveRecentFile(list, "/projekty/c.vzp"), list);
}

// Files that no longer exist (or became folders) leave the list and are reported in order;
// the others keep theirs.
void RecentFilesTest::dropMissing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString a = dir.filePath("a.vzp"), b = dir.filePath("b.vzp");
    const QString gone = dir.filePath("usunięty.vzp"), folder = dir.filePath("folder.vzp");
    // The QFile closes when each loop pass ends, leaving a and b as empty files on disk.
    for (const QString& path : {a, b}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkpath(folder));
    // The input order b, gone, a, folder is mixed on purpose: each result list must keep the
    // relative order of the input.
    const auto check = DropMissingRecentFiles({b, gone, a, folder});
    QCOMPARE(check.kept, (QStringList{b, a}));
    QCOMPARE(check.missing, (QStringList{gone, folder}));

    // The second argument replaces the file-system check with a predicate, so no real path is
    // touched.
    const auto injected = DropMissingRecentFiles({"/x/1.vzp", "/x/2.vzp", "/x/3.vzp"},
                                                 [](const QString& p) { return p != "/x/2.vzp"; });
    QCOMPARE(injected.kept, (QStringList{"/x/1.vzp", "/x/3.vzp"}));
    QCOMPARE(injected.missing, QStringList{"/x/2.vzp"});
}

QTEST_GUILESS_MAIN(RecentFilesTest)
#include "test_recent_files.moc"

// The one file writer and reader: whole or nothing on a full disk, devices, pipes and folders
// refused at once, the byte limit, identities of paths, and paths by their own bytes.
#include <QtTest>
#include <filesystem>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/file_identity.h"
#include "files/file_read.h"
#include "files/file_write.h"
#include "files/native_path.h"
#include "tests/support/file_bytes.h"
#include "tests/support/full_disk.h"

using namespace vz;
using vz::test::ReadAll;
using vz::test::WriteAll;

namespace {

// Tests of the file layer: WriteFileReplacing must replace a file whole or leave it as it was,
// refuse folders, pipes, sockets and devices (also through links), and keep links and permissions;
// StagedFile must change nothing before Commit; WriteStandardOutput must report its write errors;
// the readers must refuse anything but regular files and hold their byte limit. The remaining
// tests check path identities and stamps, the round trip of path bytes through text, and size
// texts. The helpers before the class make the special files these tests need and read a path's
// file type without following links, so a test can show that a target kept its kind.
std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Makes a file of the kind named at `path`: "fifo", "socket" or "folder".
bool MakeSpecial(const QString& kind, const QString& path) {
    // The path goes to the system calls as its native bytes; an unknown kind makes nothing and
    // returns false.
    const std::string p = Native(path);
    if (kind == "fifo") return ::mkfifo(p.c_str(), 0600) == 0;
    if (kind == "folder") return QDir().mkpath(path);
    if (kind == "socket") {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address was zero-filled, so a path shorter than sun_path keeps a terminating zero
        // after the copy; a longer one cannot be bound.
        if (p.size() >= sizeof address.sun_path) return false;
        std::copy(p.begin(), p.end(), address.sun_path);
        // Binding is what creates the socket's node on disk; closing the descriptor afterwards
        // leaves that node behind as the target.
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }
    return false;
}

// lstat, not stat: a symbolic link reports S_IFLNK rather than the kind of the file it names, and
// a missing path gives 0.
mode_t KindOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows that its
// namesake reads with QFETCH.
class FilesTest : public QObject {
    Q_OBJECT
  private slots:
    void writesWholeFiles();
    void fullDiskLeavesTheFileAsItWas();
    void refusedTargets_data();
    void refusedTargets();
    void linkAndPermissionsKept();
    void readOnlyFileKept();
    void stagedFilesWaitForTheirCommit();
    void standardOutputErrors_data();
    void standardOutputErrors();
    void readsRegularFilesOnly_data();
    void readsRegularFilesOnly();
    void readLimitHoldsWhateverTheSize();
    void identities();
    void pathsByTheirBytes_data();
    void pathsByTheirBytes();
    void sizeTexts_data();
    void sizeTexts();
};

void FilesTest::writesWholeFiles() {
    QTemporaryDir dir;
    const QString path = dir.filePath("os.xml");
    QCOMPARE(WriteFileReplacing(path, "pierwszy"), QString());
    QCOMPARE(WriteFileReplacing(path, "drugi"), QString());
    QCOMPARE(ReadAll(path), QByteArray("drugi"));
    // Hidden files are listed too, so a temporary file left by either write would show up beside
    // os.xml.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"os.xml"});
    const QString missing = dir.filePath("brak/os.xml");
    // The parent folder is missing, and the message names that folder rather than only the file.
    const QString error = WriteFileReplacing(missing, "x");
    QVERIFY2(error == "Nie można zapisać pliku „" + missing + "”: folder „" + dir.filePath("brak") +
                          "” nie istnieje.",
             qPrintable(error));
}

// A disk that fills while the file is written: one message, the old bytes, no leftovers.
void FilesTest::fullDiskLeavesTheFileAsItWas() {
    test::FullDisk disk;
    const QString path = disk.Path("projekt.vzp");
    WriteAll(path, "stary projekt");
    // The disk is filled only after the old project was written, so the 8192-byte write is the one
    // that runs out of space.
    disk.Fill();
    const QByteArray big(8192, 'n');
    const QString error = WriteFileReplacing(path, big);
    QVERIFY2(error.startsWith("Nie można zapisać pliku „" + path + "”: ") &&
                 error.contains(disk.Reason()) && error.endsWith('.'),
             qPrintable(error));
    QCOMPARE(ReadAll(path), QByteArray("stary projekt"));
    QStringList left = QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden);
    // The filler file is the only other name allowed in the folder; everything else would be a
    // leftover of the failed write.
    left.removeAll(".wypelnienie");
    QCOMPARE(left, QStringList{"projekt.vzp"});
}

void FilesTest::refusedTargets_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder") << "folder"
                            << "pod tą nazwą jest folder";
    QTest::newRow("named pipe") << "fifo"
                                << "to jest potok nazwany (FIFO), a nie zwykły plik";
    QTest::newRow("socket") << "socket"
                            << "to jest gniazdo, a nie zwykły plik";
    // A row whose kind starts with '/' names an existing system path, used as it stands instead of
    // a file made in the temporary folder.
    QTest::newRow("device") << "/dev/null"
                            << "to jest urządzenie, a nie zwykły plik";
}

// A folder, a pipe, a socket or a device is never replaced by a file.
void FilesTest::refusedTargets() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = kind.startsWith('/') ? kind : dir.filePath("cel");
    if (!kind.startsWith('/')) QVERIFY(MakeSpecial(kind, path));
    const mode_t before = KindOf(path);
    // OutputTargetFault judges the target without writing and must give the same message as the
    // refused write.
    QCOMPARE(QString::fromStdString(OutputTargetFault(Native(path))),
             "Nie można zapisać pliku „" + path + "”: " + reason + ".");
    QCOMPARE(WriteFileReplacing(path, "dane"),
             "Nie można zapisać pliku „" + path + "”: " + reason + ".");
    // The kind read before and after shows that the target was neither replaced by a regular file
    // nor removed.
    QCOMPARE(KindOf(path), before);
    QVERIFY(before != S_IFREG);
    // Through a link the file it names is judged.
    const QString link = dir.filePath("dowiazanie");
    QVERIFY(QFile::link(path, link));
    // The link leads to the special file, so the same reason is expected; the link itself must
    // still be a link afterwards.
    QVERIFY(WriteFileReplacing(link, "dane").endsWith(reason + "."));
    QCOMPARE(KindOf(link), mode_t(S_IFLNK));
}

// The file a link names is replaced and the link kept; the file keeps its permissions.
void FilesTest::linkAndPermissionsKept() {
    QTemporaryDir dir;
    const QString file = dir.filePath("prawdziwy.csv"), link = dir.filePath("skrot.csv");
    WriteAll(file, "stary");
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup));
    QVERIFY(QFile::link(file, link));
    QCOMPARE(WriteFileReplacing(link, "nowy"), QString());
    QCOMPARE(KindOf(link), mode_t(S_IFLNK));
    QCOMPARE(ReadAll(file), QByteArray("nowy"));
    // The mask keeps only the permission flags; the User flags appear because Qt reports them for
    // the current user, who owns the file.
    QCOMPARE(QFile::permissions(file) & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::ReadUser |
                                                    QFileDevice::WriteUser);
}

// A file its owner made read-only is not replaced.
void FilesTest::readOnlyFileKept() {
    // A process with effective user id 0 can write despite the permission bits, so the refusal
    // could not be seen.
    if (::geteuid() == 0) QSKIP("root may write every file");
    QTemporaryDir dir;
    const QString path = dir.filePath("tylko_do_odczytu.vzp");
    WriteAll(path, "stary");
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    QCOMPARE(WriteFileReplacing(path, "nowy"),
             "Nie można zapisać pliku „" + path + "”: brak uprawnień do zapisu pliku.");
    QCOMPARE(ReadAll(path), QByteArray("stary"));
}

// Staged files change nothing until committed, and one never committed leaves nothing.
void FilesTest::stagedFilesWaitForTheirCommit() {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.xml"), b = dir.filePath("b.csv");
    WriteAll(a, "stary a");
    {
        StagedFile first(Native(a), "nowy a");
        StagedFile second(Native(b), "nowy b");
        QVERIFY(first.Error().empty() && second.Error().empty());
        QCOMPARE(ReadAll(a), QByteArray("stary a"));
        QVERIFY(!QFile::exists(b));
        QCOMPARE(first.Commit(), std::string());
        QCOMPARE(ReadAll(a), QByteArray("nowy a"));
    }
    QVERIFY(!QFile::exists(b));
    // Hidden entries are included so that a staging file left by the uncommitted second would be
    // found.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.xml"});
}

void FilesTest::standardOutputErrors_data() {
    QTest::addColumn<QString>("redirect");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full device") << "/dev/full"
                                 << "brak miejsca na dysku";
    QTest::newRow("closed") << "closed"
                            << "wyjście jest zamknięte";
}

// Standard output reports its write errors (in a child, whose standard output is replaced).
void FilesTest::standardOutputErrors() {
    QFETCH(QString, redirect);
    QFETCH(QString, reason);
    int pipeFds[2];
    // The pipe carries the child's error message back to the parent, since the child's standard
    // output is the thing under test.
    QVERIFY(::pipe(pipeFds) == 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Writes to /dev/full fail for lack of space; a closed standard output makes writes to it
        // fail at once.
        if (redirect == "closed") {
            ::close(STDOUT_FILENO);
        } else {
            const int fd = ::open(QFile::encodeName(redirect).constData(), O_WRONLY);
            ::dup2(fd, STDOUT_FILENO);
        }
        const std::string error = WriteStandardOutput("raport\n");
        const ssize_t n = ::write(pipeFds[1], error.data(), error.size());
        ::_exit(n >= 0 ? 0 : 1);
    }
    ::close(pipeFds[1]);
    QByteArray message;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    QCOMPARE(QString::fromUtf8(message),
             "Nie można zapisać na standardowe wyjście: " + reason + ".");
}

void FilesTest::readsRegularFilesOnly_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fault");
    QTest::newRow("missing") << "missing"
                             << "plik nie istnieje";
    QTest::newRow("folder") << "folder"
                            << "to jest folder, nie plik";
    QTest::newRow("named pipe without a writer") << "fifo"
                                                 << "to nie jest zwykły plik, lecz potok nazwany "
                                                    "(FIFO)";
    // Reading /dev/zero would never end, so the refusal must come before any read.
    QTest::newRow("endless device") << "/dev/zero"
                                    << "to nie jest zwykły plik, lecz urządzenie";
}

// Anything but a regular file is refused at once: no wait for a writer, no endless read.
void FilesTest::readsRegularFilesOnly() {
    QFETCH(QString, kind);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    const QString path = kind.startsWith('/') ? kind : dir.filePath("wejscie.xml");
    // The missing row makes nothing, so the path does not exist.
    if (kind != "missing" && !kind.startsWith('/')) QVERIFY(MakeSpecial(kind, path));
    const InputFile read = ReadInputFile(path, 1024);
    QVERIFY2(read.fault.startsWith(fault), qPrintable(read.fault));
    QVERIFY(read.bytes.isEmpty());
}

// The limit counts the bytes read; the size the system reports is only a first check.
void FilesTest::readLimitHoldsWhateverTheSize() {
    QTemporaryDir dir;
    const QString path = dir.filePath("os.xml");
    WriteAll(path, QByteArray(1000, 'x'));
    QCOMPARE(ReadInputFile(path, 1000).bytes, QByteArray(1000, 'x'));
    // One byte under the size fails on the reported size, and the message gives both numbers.
    QCOMPARE(ReadInputFile(path, 999).fault,
             QString("plik ma 1000 bajtów, więcej niż dopuszczalne 999 bajtów"));
    // The system reports no size for this file: the bytes read are counted.
    QCOMPARE(QString::fromStdString(ReadRegularFile("/proc/self/status", 10).fault),
             QString("plik jest większy niż dopuszczalne 10 bajtów"));
    QCOMPARE(ReadInputFile(path, 10 * 1024 * 1024).fault, QString());
}

void FilesTest::identities() {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.vzp");
    WriteAll(a, "x");
    QVERIFY(QFile::link(a, dir.filePath("link.vzp")));
    QVERIFY(::link(Native(a).c_str(), Native(dir.filePath("hard.vzp")).c_str()) == 0);
    QVERIFY(QDir().mkpath(dir.filePath("sub")));
    const QString previous = QDir::currentPath();
    // Relative names below resolve in the temporary folder; the previous folder is restored before
    // the stamp checks.
    QDir::setCurrent(dir.path());
    const FileIdentity id = IdentityOf(Native(a));
    // Plain, dotted and parent-relative names, a symbolic link and a hard link must all name one
    // file.
    for (const char* same : {"a.vzp", "./a.vzp", "sub/../a.vzp", "link.vzp", "hard.vzp"})
        QVERIFY2(SameFile(id, IdentityOf(same)), same);
    // Files not made yet: one by their canonical paths.
    QVERIFY(SameFile(IdentityOf("nowy.csv"), IdentityOf(Native(dir.filePath("nowy.csv")))));
    QVERIFY(SameFile(IdentityOf("sub/../nowy.csv"), IdentityOf("nowy.csv")));
    QVERIFY(!SameFile(IdentityOf("nowy.csv"), IdentityOf("inny.csv")));
    QVERIFY(!SameFile(id, IdentityOf("nowy.csv")));
    QDir::setCurrent(previous);
    // A stamp changes when the file is replaced, even by the same bytes.
    const auto before = StampOf(Native(a));
    QVERIFY(before);
    QCOMPARE(WriteFileReplacing(a, "x"), QString());
    QVERIFY(StampOf(Native(a)) != before);
    // A missing file has no stamp.
    QVERIFY(!StampOf(Native(dir.filePath("brak"))));
}

void FilesTest::pathsByTheirBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown"); // in a message: U+FFFD for each byte that is no UTF-8
    // The replacement character, shown once for each byte that is not part of valid UTF-8.
    const QString r(QChar(0xFFFD));
    QTest::newRow("ASCII") << QByteArray("/tmp/a.vzp") << "/tmp/a.vzp";
    QTest::newRow("UTF-8") << QByteArray("/tmp/łódź/żółw.vzp") << "/tmp/łódź/żółw.vzp";
    QTest::newRow("ISO-8859-2 folder")
        << QByteArray("/tmp/\xb3\xf3\x64\xbc/a.vzp") << "/tmp/" + r + r + "d" + r + "/a.vzp";
    QTest::newRow("lone continuation bytes")
        << QByteArray("\x80\xbf/\xff\xfe") << r + r + "/" + r + r;
    QTest::newRow("overlong slash") << QByteArray("/a\xc0\xaf/b") << "/a" + r + r + "/b";
    QTest::newRow("encoded surrogate")
        << QByteArray("/\xed\xa0\x80.vzp") << "/" + r + r + r + ".vzp";
    QTest::newRow("four-byte character")
        << QByteArray("/\xf0\x9d\x9c\x8b.vzp") << QString::fromUtf8("/\xf0\x9d\x9c\x8b.vzp");
    // A newline is shown as a space, keeping the message on one line.
    QTest::newRow("control character") << QByteArray("/a\nb") << "/a b";
}

// A path's bytes survive the trip through a text; a message shows it on one line.
void FilesTest::pathsByTheirBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString text = PathFromNative(bytes);
    // Converting the text back must give exactly the original bytes, valid UTF-8 or not.
    QCOMPARE(NativePath(text), bytes);
    QCOMPARE(PathForDisplay(text), shown);
    // A file made by those bytes is found through the text.
    QTemporaryDir dir;
    const QByteArray folder =
        QFile::encodeName(dir.path()) + "/" + bytes.mid(bytes.lastIndexOf('/') + 1);
    // When the file system refuses such a name the rest is skipped; the round trip above has been
    // checked already.
    if (::mkdir(folder.constData(), 0700) == 0) {
        const QString file = PathFromNative(folder) + "/p.vzp";
        QCOMPARE(WriteFileReplacing(file, "x"), QString());
        QCOMPARE(ReadInputFile(file, 10).bytes, QByteArray("x"));
        QVERIFY(::access((folder + "/p.vzp").constData(), F_OK) == 0);
        // By its bytes: QTemporaryDir would read the name as text and leave it behind.
        std::filesystem::remove_all(folder.toStdString());
    }
}

void FilesTest::sizeTexts_data() {
    QTest::addColumn<double>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("bytes") << 850.0 << "850 B";
    // The rows use a decimal comma and steps of 1000: 12500 bytes is 12,5 kB and 200e6 is 200 MB,
    // with no trailing zeros.
    QTest::newRow("kilobytes") << 12500.0 << "12,5 kB";
    QTest::newRow("limit") << 200e6 << "200 MB";
    QTest::newRow("gigabytes") << 4.3e9 << "4,3 GB";
    // 1.234e9 gives 1,23 GB, so at most two decimals are kept.
    QTest::newRow("two decimals") << 1.234e9 << "1,23 GB";
}

void FilesTest::sizeTexts() {
    QFETCH(double, bytes);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(SizeText(bytes)), text);
}

// The guiless main runs the tests under a core application without a display.
QTEST_GUILESS_MAIN(FilesTest)
#include "test_files.moc"

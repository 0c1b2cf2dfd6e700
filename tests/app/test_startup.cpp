// Start-up of the built program: no display, and the stroke font found beside the executable
// in a folder of any name, without hanging on a FIFO.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "app/display_check.h"
#include "design/factory_design.h"
#include "document/design_file.h"

namespace {

// Whether the process has a handler of its own for `signo` (the SigCgt mask of its status).
bool Catches(qint64 pid, int signo) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signo - 1)) & 1;
    }
    return false;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
  private slots:
    void noDisplayGivesOneLine_data();
    void noDisplayGivesOneLine();
    void fontBesideExecutable_data();
    void fontBesideExecutable();
    void terminationSignalEndsTheProgram_data();
    void terminationSignalEndsTheProgram();
};

void StartupTest::noDisplayGivesOneLine_data() {
    QTest::addColumn<QString>("display"); // empty: DISPLAY unset
    QTest::newRow("no display named") << QString();
    QTest::newRow("display that does not answer") << QStringLiteral(":9997");
}

void StartupTest::noDisplayGivesOneLine() {
    QFETCH(QString, display);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(VZ_APP_EXE), {});
    QVERIFY(app.waitForFinished(60000));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit); // no abort, no core dump
    QCOMPARE(app.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(app.readAllStandardError()), QString::fromUtf8(vz::kNoDisplayLine));
    QVERIFY(app.readAllStandardOutput().isEmpty());
}

void StartupTest::fontBesideExecutable_data() {
    QTest::addColumn<QByteArray>("folder"); // raw bytes of the folder holding the program
    QTest::addColumn<QString>("font");      // what lies at Dane/Romans.Lzs: copy, fifo
    QTest::addColumn<bool>("loaded");
    QTest::newRow("plain folder") << QByteArray("Vuzazoz") << "copy" << true;
    // "Drogi/Łuki" unpacked with ISO-8859-2 names: 0xA3 and 0xB3 are no UTF-8.
    QTest::newRow("folder name not UTF-8") << QByteArray("Drogi \xa3uki \xb3") << "copy" << true;
    QTest::newRow("FIFO in place of the font") << QByteArray("Vuzazoz") << "fifo" << false;
    QTest::newRow("FIFO in a folder not UTF-8") << QByteArray("\xb3\xea") << "fifo" << false;
}

void StartupTest::fontBesideExecutable() {
    QFETCH(QByteArray, folder);
    QFETCH(QString, font);
    QFETCH(bool, loaded);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string base = QFile::encodeName(dir.path()).toStdString();
    const std::string root = base + "/" + folder.toStdString();
    QCOMPARE(::mkdir(root.c_str(), 0700), 0);
    // Names that are no UTF-8 are removed byte for byte (a QString cannot hold them).
    struct RemoveTree {
        std::string path;
        ~RemoveTree() { std::filesystem::remove_all(path); }
    } removeTree{root};
    QCOMPARE(::mkdir((root + "/Dane").c_str(), 0700), 0);
    const std::string exe = root + "/font_probe";
    {
        std::ifstream in(VZ_FONT_PROBE, std::ios::binary);
        std::ofstream out(exe, std::ios::binary);
        out << in.rdbuf();
        QVERIFY(out.good());
    }
    QCOMPARE(::chmod(exe.c_str(), 0700), 0);
    const std::string fontPath = root + "/Dane/Romans.Lzs";
    if (font == "copy") {
        std::ifstream in(VZ_FONT_FILE, std::ios::binary);
        std::ofstream out(fontPath, std::ios::binary);
        out << in.rdbuf();
        QVERIFY(out.good());
    } else {
        QCOMPARE(::mkfifo(fontPath.c_str(), 0600), 0);
    }
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(env);
    // Started through a link of a plain name: the program itself sees the folder it lies in.
    const std::string link = base + "/probe";
    QCOMPARE(::symlink(exe.c_str(), link.c_str()), 0);
    probe.start(QFile::decodeName(QByteArray::fromStdString(link)), {});
    // A start-up that waits for a writer on the FIFO never finishes.
    const bool finished = probe.waitForFinished(60000);
    if (!finished) probe.kill();
    QVERIFY2(finished, "the start-up hangs");
    const QByteArray said = probe.readAllStandardOutput();
    QCOMPARE(probe.exitCode() == 0, loaded);
    if (loaded)
        QCOMPARE(said, QByteArray("font loaded\n"));
    else
        QVERIFY2(said.contains("Romans.Lzs"), said.constData());
}

void StartupTest::terminationSignalEndsTheProgram_data() {
    QTest::addColumn<int>("signo");
    QTest::addColumn<bool>("offered"); // a recovery copy lies beside the file opened at start
    QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    QTest::newRow("SIGHUP") << int(SIGHUP) << false;
    QTest::newRow("SIGINT") << int(SIGINT) << false;
    QTest::newRow("SIGTERM while the restore offer is open") << int(SIGTERM) << true;
}

// The program catches the termination signals and ends through its event loop with
// 128 + the signal: nothing unsaved, so no copy; a copy not yet answered stays.
void StartupTest::terminationSignalEndsTheProgram() {
    QFETCH(int, signo);
    QFETCH(bool, offered);
    QTemporaryDir config;
    const QString design = config.filePath("droga.vzp"), copy = config.filePath("droga.kopia.vzp");
    QStringList arguments;
    if (offered) {
        for (const QString& path : {design, copy})
            QCOMPARE(vz::SaveDesignFile(path, vz::FactoryDesignInputs('.')), QString());
        arguments << design;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(VZ_APP_EXE), arguments);
    QVERIFY(app.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(Catches(app.processId(), signo), 30000);
    QCOMPARE(::kill(static_cast<pid_t>(app.processId()), signo), 0);
    QVERIFY(app.waitForFinished(30000));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 128 + signo);
    QCOMPARE(QFile::exists(copy), offered);
    QVERIFY(QDir(config.path() + "/Vuzazoz").entryList({"*.kopia.vzp"}, QDir::Files).isEmpty());
}

QTEST_APPLESS_MAIN(StartupTest)
#include "test_startup.moc"

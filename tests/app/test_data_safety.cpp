// The window loses no work: a full disk, a file changed by another instance, a termination
// signal with unsaved changes and the restore offer, files whose folder is no UTF-8, and design
// files whose R does not stand.
#include <QFileInfo>
#include <QLineEdit>
#include <QUndoStack>
#include <QtTest>
#include <csignal>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "app/recovery_copy.h"
#include "design/factory_design.h"
#include "document/design_file.h"
#include "document/design_json.h"
#include "files/native_path.h"
#include "tests/support/file_bytes.h"
#include "tests/support/full_disk.h"
#include "window_fixture.h"

using namespace vz;
using namespace vz::test;

namespace {

// Sets R as typed and committed.
void TypeRadius(WindowFixture& fx, const QString& r) {
    fx.f().promien->setText(r);
    fx.w().Button3Click();
}

} // namespace

class DataSafetyTest : public QObject {
    Q_OBJECT
  private slots:
    void saveOnAFullDisk();
    void secondInstanceChangedTheFile();
    void signalKeepsUnsavedChanges_data();
    void signalKeepsUnsavedChanges();
    void signalWithoutChangesWritesNothing();
    void restoreOfferAtTheNextStart_data();
    void restoreOfferAtTheNextStart();
    void folderNamedInAnotherEncoding();
    void fileWithARadiusThatDoesNotStand_data();
    void fileWithARadiusThatDoesNotStand();
};

// Ctrl+S on a full disk: one message, the file as it was, the design still unsaved.
void DataSafetyTest::saveOnAFullDisk() {
    FullDisk disk;
    const QString path = disk.Path("stary.vzp");
    WindowFixture fx(',');
    QVERIFY(fx.w().SaveDesign(path));
    const QByteArray saved = ReadAll(path);
    TypeRadius(fx, "250");
    QVERIFY(fx.w().isWindowModified());
    disk.Fill();
    QVERIFY(!fx.w().SaveDesign(path));
    fx.Settle();
    QCOMPARE(fx.errors.size(), 1);
    QVERIFY2(fx.errors.front().startsWith("Nie można zapisać pliku „" + path + "”: ") &&
                 fx.errors.front().contains(disk.Reason()),
             qPrintable(fx.errors.front()));
    QCOMPARE(ReadAll(path), saved);
    QVERIFY(fx.w().isWindowModified());
    QVERIFY(fx.w().windowTitle().contains("[*]"));
}

// Two windows on one file: the later save asks before it replaces the other's changes.
void DataSafetyTest::secondInstanceChangedTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("wspolny.vzp");
    {
        WindowFixture start(',');
        QVERIFY(start.w().SaveDesign(path));
    }
    WindowFixture first(','), second(',');
    QVERIFY(first.w().OpenDesign(path) && second.w().OpenDesign(path));
    int asked = 0;
    bool replace = false;
    for (WindowFixture* fx : {&first, &second}) {
        fx->w().SetOverwriteChoice([&] {
            ++asked;
            return replace;
        });
    }
    TypeRadius(first, "200");
    QVERIFY(first.w().SaveDesign(path)); // the file is as this window opened it: no question
    QCOMPARE(asked, 0);
    const QByteArray firstSaved = ReadAll(path);
    TypeRadius(second, "300");
    QVERIFY(!second.w().SaveDesign(path)); // "Nie": the other's design stays
    QCOMPARE(asked, 1);
    QCOMPARE(ReadAll(path), firstSaved);
    QVERIFY(second.w().isWindowModified());
    replace = true;
    QVERIFY(second.w().SaveDesign(path));
    QCOMPARE(asked, 2);
    QVERIFY(ReadAll(path).contains("\"radius\": 300"));
    // The window that saved last knows the file as it now is: saving again asks nothing.
    TypeRadius(second, "310");
    QVERIFY(second.w().SaveDesign(path));
    QCOMPARE(asked, 2);
}

void DataSafetyTest::signalKeepsUnsavedChanges_data() {
    QTest::addColumn<int>("signo");
    QTest::addColumn<bool>("named"); // the design has a file
    QTest::newRow("SIGTERM, design file") << int(SIGTERM) << true;
    QTest::newRow("SIGHUP, design file") << int(SIGHUP) << true;
    QTest::newRow("SIGINT, no file") << int(SIGINT) << false;
}

// A termination signal with unsaved changes: the recovery copy holds them, then the program
// ends with 128 + the signal.
void DataSafetyTest::signalKeepsUnsavedChanges() {
    QFETCH(int, signo);
    QFETCH(bool, named);
    QTemporaryDir dir;
    const QString path = dir.filePath("droga.vzp");
    const QString settings = dir.filePath("ustawienia");
    WindowFixture fx(',');
    fx.w().SetRecoveryFolder(settings);
    if (named) QVERIFY(fx.w().SaveDesign(path));
    const QByteArray saved = ReadAll(path);
    TypeRadius(fx, "333");
    TerminationSignals terminations;
    int status = -1;
    HandleTerminationSignals(terminations, fx.w(), [&](int s) { status = s; });
    QVERIFY(::raise(signo) == 0);
    QTRY_COMPARE(status, 128 + signo);
    const QString copy =
        named ? dir.filePath("droga.kopia.vzp") : settings + "/bez_nazwy.kopia.vzp";
    QCOMPARE(RecoveryCopyPath(named ? path : QString(), settings), copy);
    const DesignFileResult kept = OpenDesignFile(copy, ',');
    QVERIFY2(kept.inputs, qPrintable(kept.error));
    QVERIFY(*kept.inputs == fx.w().ReadForm());
    QCOMPARE(ReadAll(path), saved); // the design file itself is left alone
}

void DataSafetyTest::signalWithoutChangesWritesNothing() {
    QTemporaryDir dir;
    WindowFixture fx(',');
    fx.w().SetRecoveryFolder(dir.path());
    TerminationSignals terminations;
    int status = -1;
    HandleTerminationSignals(terminations, fx.w(), [&](int s) { status = s; });
    QVERIFY(::raise(SIGTERM) == 0);
    QTRY_COMPARE(status, 128 + SIGTERM);
    QVERIFY(QDir(dir.path()).isEmpty());
    // A value typed and not committed (no Return yet) is a change the copy keeps.
    fx.f().promien->setText("275");
    status = -1;
    QVERIFY(::raise(SIGTERM) == 0);
    QTRY_COMPARE(status, 128 + SIGTERM);
    const DesignFileResult kept = OpenDesignFile(dir.path() + "/bez_nazwy.kopia.vzp", ',');
    QVERIFY2(kept.inputs, qPrintable(kept.error));
    QCOMPARE(kept.inputs->radius.text, std::string("275"));
}

void DataSafetyTest::restoreOfferAtTheNextStart_data() {
    QTest::addColumn<bool>("named");
    QTest::addColumn<int>("choice");
    QTest::newRow("design file, restored") << true << int(TWspPlan::RecoveryChoice::Restore);
    QTest::newRow("no file, restored") << false << int(TWspPlan::RecoveryChoice::Restore);
    QTest::newRow("design file, removed") << true << int(TWspPlan::RecoveryChoice::Remove);
    QTest::newRow("no file, later") << false << int(TWspPlan::RecoveryChoice::Later);
}

// The next start offers the copy: restored it is the design, unsaved, in its file's place,
// and goes once saved; removed it is gone; later it stays.
void DataSafetyTest::restoreOfferAtTheNextStart() {
    QFETCH(bool, named);
    QFETCH(int, choice);
    QTemporaryDir dir;
    const QString path = dir.filePath("droga.vzp");
    const QString settings = dir.filePath("ustawienia");
    DesignInputs unsaved;
    {
        WindowFixture before(',');
        before.w().SetRecoveryFolder(settings);
        if (named) QVERIFY(before.w().SaveDesign(path));
        TypeRadius(before, "444");
        unsaved = before.w().ReadForm();
        QCOMPARE(before.w().WriteRecoveryCopy(), QString());
    }
    const QString copy = RecoveryCopyPath(named ? path : QString(), settings);
    QVERIFY(QFile::exists(copy));
    WindowFixture next(',');
    next.w().SetRecoveryFolder(settings);
    QStringList offered;
    next.w().SetRecoveryChoice([&](const QString& c) {
        offered << c;
        return TWspPlan::RecoveryChoice(choice);
    });
    if (named) {
        // Opening the file offers its copy, as a start naming it does.
        QVERIFY(next.w().OpenDesign(path));
    } else {
        next.w().OfferRecoveryAtStart();
    }
    QCOMPARE(offered, QStringList{copy});
    const bool restored = choice == int(TWspPlan::RecoveryChoice::Restore);
    QCOMPARE(next.w().ReadForm() == unsaved, restored);
    QCOMPARE(next.f().promien->text(), restored ? QString("444") : QString("120"));
    QCOMPARE(next.w().isWindowModified(), restored);
    QCOMPARE(next.w().FilePath(), named ? path : QString());
    QCOMPARE(QFile::exists(copy), choice != int(TWspPlan::RecoveryChoice::Remove));
    if (restored) {
        QVERIFY(next.w().SaveDesign(path));
        QVERIFY(!QFile::exists(copy));
        QVERIFY(!next.w().isWindowModified());
    }
}

// A folder named in ISO-8859-2 ("łódź"): the file opens, saves and reopens by its bytes.
void DataSafetyTest::folderNamedInAnotherEncoding() {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + "/\xb3\xf3\x64\xbc";
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    const QString path = PathFromNative(folder + "/projekt.vzp");
    QCOMPARE(SaveDesignFile(path, FactoryDesignInputs(',')), QString());
    struct stat st {};
    QCOMPARE(::stat((folder + "/projekt.vzp").constData(), &st), 0);
    WindowFixture fx(',');
    QVERIFY2(fx.w().OpenDesign(path), qPrintable(fx.errors.join('\n')));
    QCOMPARE(fx.w().windowTitle(), QString("projekt.vzp[*] — Vuzazoz"));
    TypeRadius(fx, "155");
    QVERIFY(fx.w().SaveDesign(fx.w().FilePath()));
    QCOMPARE(NativePath(fx.w().FilePath()), folder + "/projekt.vzp");
    WindowFixture again(',');
    QVERIFY(again.w().OpenDesign(PathFromNative(folder + "/projekt.vzp")));
    QCOMPARE(again.f().promien->text(), QString("155"));
    QVERIFY(fx.errors.isEmpty() && again.errors.isEmpty());
    // By its bytes: QTemporaryDir would read the name as text and leave it behind.
    std::filesystem::remove_all(folder.toStdString());
}

void DataSafetyTest::fileWithARadiusThatDoesNotStand_data() {
    QTest::addColumn<QByteArray>("radius");
    QTest::newRow("0") << QByteArray("0");
    QTest::newRow("-0") << QByteArray("-0");
    QTest::newRow("-250") << QByteArray("-250");
    QTest::newRow("text") << QByteArray("\"abc\"");
}

// A file whose R is no radius opens as the form would hold it typed: the field named in the
// status bar and marked, the plan held back.
void DataSafetyTest::fileWithARadiusThatDoesNotStand() {
    QFETCH(QByteArray, radius);
    QTemporaryDir dir;
    const QString path = dir.filePath("r.vzp");
    QCOMPARE(SaveDesignFile(path, FactoryDesignInputs('.')), QString());
    WriteAll(path, ReadAll(path).replace("\"radius\": 120", "\"radius\": " + radius));
    WindowFixture typed(',');
    TypeRadius(typed, QString::fromUtf8(radius).remove('"'));
    WindowFixture fx(',');
    QVERIFY(fx.w().OpenDesign(path));
    fx.Settle();
    QCOMPARE(fx.w().StatusNotice(), QString("Błędna wartość: R"));
    QCOMPARE(fx.w().StatusNotice(), typed.w().StatusNotice());
    QCOMPARE(fx.f().promien->palette().color(QPalette::Text),
             typed.f().promien->palette().color(QPalette::Text));
    QVERIFY(!fx.w().State().geometryValid);
    QVERIFY(fx.errors.isEmpty());
}

QTEST_MAIN(DataSafetyTest)
#include "test_data_safety.moc"

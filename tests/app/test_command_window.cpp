// The command window: its controls, the modal display from "Edycja", and the typed objects
// drawn under the plan when "Rysowanie" is checked.
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include "commands/TKomendy.h"
#include "window_fixture.h"

using namespace vz;
using vz::test::WindowFixture;

class CommandWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void controls();
    void objectsDrawnFirstWhenChecked();
    void edycjaShowsModallyAndRedrawsAfter();
    void textReadOncePerChange();
    void undoHistoryStaysBounded();
    void undoRestartKeepsTextAndCaret();
};

void CommandWindowTest::controls() {
    WindowFixture fx(',');
    TKomendy* k = fx.w().Komendy();
    QCOMPARE(k->windowTitle(), QStringLiteral("Komendy"));
    QCOMPARE(k->Button1()->text(), QStringLiteral("Powrót"));
    QVERIFY(k->Polecenia()->toPlainText().isEmpty());
    QVERIFY(QFontInfo(k->Polecenia()->font()).fixedPitch());
    QVERIFY(!k->isVisible());
}

void CommandWindowTest::objectsDrawnFirstWhenChecked() {
    WindowFixture fx(',');
    fx.w().Komendy()->Polecenia()->setPlainText("k(czerwony)\nL(0,0)-(100,100)\n");
    const auto unchecked = fx.Record().Segments();
    QVERIFY(std::none_of(unchecked.begin(), unchecked.end(),
                         [](const Segment& s) { return s.colour == kRed; }));
    fx.f().Obiekty->setChecked(true);
    const RecordingCanvas rec = fx.Record();
    const auto segments = rec.Segments();
    auto red = std::find_if(segments.begin(), segments.end(),
                            [](const Segment& s) { return s.colour == kRed; });
    QVERIFY(red != segments.end());
    // (X 0, Y 0) → (X 100, Y 100) at the factory view.
    QCOMPARE(red->a.x, Pixel(390));
    QCOMPARE(red->a.y, Pixel(454));
    QCOMPARE(red->b.x, Pixel(590));
    QCOMPARE(red->b.y, Pixel(254));
    // Under everything else: before the first yellow tangent.
    auto yellow = std::find_if(segments.begin(), segments.end(),
                               [](const Segment& s) { return s.colour == kYellow; });
    QVERIFY(red < yellow);
}

void CommandWindowTest::edycjaShowsModallyAndRedrawsAfter() {
    WindowFixture fx(',');
    fx.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fx.w()));
    bool wasModal = false;
    QTimer::singleShot(50, [&] {
        TKomendy* k = fx.w().Komendy();
        wasModal = k->isVisible() && k->isModal();
        k->Button1()->click();
    });
    const long runs = fx.w().RedrawCount();
    fx.f().Edycja->click();
    QVERIFY(wasModal);
    QVERIFY(!fx.w().Komendy()->isVisible());
    QTRY_VERIFY(fx.w().RedrawCount() > runs);
}

void CommandWindowTest::textReadOncePerChange() {
    WindowFixture fx(',');
    TKomendy* k = fx.w().Komendy();
    fx.f().Obiekty->setChecked(true);
    k->Polecenia()->setPlainText("K(czerwony)\nL(0,0)-(100,100)\n");
    const long reads = k->ProgramReads();
    for (int n = 0; n < 3; ++n)
        fx.w().RedrawPlan();
    QCOMPARE(k->ProgramReads(), reads + 1);
    // A typed change is read by the next redraw, and only once.
    QTextCursor cursor(k->Polecenia()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("L(0,0)-(50,0)\n");
    const RecordingCanvas rec = fx.Record();
    fx.w().RedrawPlan();
    QCOMPARE(k->ProgramReads(), reads + 2);
    const auto segments = rec.Segments();
    QVERIFY(std::any_of(segments.begin(), segments.end(), [](const Segment& s) {
        return s.colour == kRed && s.a.x == 390 && s.a.y == 454 && s.b.x == 390 && s.b.y == 354;
    }));
}

// Resident memory of this process in megabytes.
long ResidentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 / 1024 : 0;
}

void CommandWindowTest::undoHistoryStaysBounded() {
    WindowFixture fx(',');
    QPlainTextEdit* edit = fx.w().Komendy()->Polecenia();
    QTextDocument* document = edit->document();
    // About a megabyte of commands pasted and deleted again, twenty times over.
    QString block;
    for (int n = 0; n < 80000; ++n)
        block += QStringLiteral("O(%1,0),2\n").arg(n);
    int mostSteps = 0, stepsOfOneCycle = 0;
    long settled = 0;
    for (int cycle = 0; cycle < 20; ++cycle) {
        edit->selectAll();
        edit->insertPlainText(block);
        QCoreApplication::processEvents();
        edit->selectAll();
        edit->textCursor().removeSelectedText();
        QCoreApplication::processEvents();
        if (cycle == 0) stepsOfOneCycle = document->availableUndoSteps();
        mostSteps = std::max(mostSteps, document->availableUndoSteps());
        if (cycle == 4) settled = ResidentMegabytes();
    }
    // The history spans two cycles at most (each takes in two million characters of the
    // four million budget), and the memory stops growing: without the bound each cycle
    // keeps about 12 MB.
    QVERIFY(stepsOfOneCycle > 0);
    QVERIFY2(mostSteps <= 2 * stepsOfOneCycle,
             qPrintable(QString("%1 of %2").arg(mostSteps).arg(stepsOfOneCycle)));
    // AddressSanitizer keeps freed memory in quarantine on purpose; there the step bound above
    // is what holds the history, and resident memory says nothing.
#if !defined(__SANITIZE_ADDRESS__)
    const long grown = ResidentMegabytes() - settled;
    QVERIFY2(grown < 15, qPrintable(QString("%1 MB more over 15 cycles").arg(grown)));
#else
    Q_UNUSED(settled);
#endif
    // Undo still works for what follows, and the caret stays where it was.
    edit->insertPlainText(QStringLiteral("L(0,0)-(1,1)"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("L(0,0)-(1,1)"));
    document->undo();
    QVERIFY(edit->toPlainText().isEmpty());
}

void CommandWindowTest::undoRestartKeepsTextAndCaret() {
    WindowFixture fx(',');
    TKomendy* k = fx.w().Komendy();
    QPlainTextEdit* edit = k->Polecenia();
    QString block;
    for (int n = 0; n < 350000; ++n)
        block += QStringLiteral("O(%1,0),2\n").arg(n); // 4.6 million characters
    edit->insertPlainText(block);
    QTextCursor caret = edit->textCursor();
    caret.setPosition(1000);
    caret.setPosition(1005, QTextCursor::KeepAnchor);
    edit->setTextCursor(caret);
    QCOMPARE(edit->document()->isUndoAvailable(), true);
    QCoreApplication::processEvents(); // the restart runs once the paste has ended
    QCOMPARE(edit->document()->isUndoAvailable(), false);
    QCOMPARE(edit->toPlainText(), block);
    QCOMPARE(edit->textCursor().anchor(), 1000);
    QCOMPARE(edit->textCursor().position(), 1005);
}

QTEST_MAIN(CommandWindowTest)
#include "test_command_window.moc"

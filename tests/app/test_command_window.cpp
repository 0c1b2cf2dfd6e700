// The command window: its controls, the modal display from "Edycja", and the typed objects
// drawn under the plan when "Rysowanie" is checked.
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
    QVERIFY(std::none_of(unchecked.begin(), unchecked.end(), [](const Segment& s) { return s.colour == kRed; }));
    fx.f().Obiekty->setChecked(true);
    const RecordingCanvas rec = fx.Record();
    const auto segments = rec.Segments();
    auto red = std::find_if(segments.begin(), segments.end(), [](const Segment& s) { return s.colour == kRed; });
    QVERIFY(red != segments.end());
    // (X 0, Y 0) → (X 100, Y 100) at the factory view.
    QCOMPARE(red->a.x, Pixel(390));
    QCOMPARE(red->a.y, Pixel(454));
    QCOMPARE(red->b.x, Pixel(590));
    QCOMPARE(red->b.y, Pixel(254));
    // Under everything else: before the first yellow tangent.
    auto yellow = std::find_if(segments.begin(), segments.end(), [](const Segment& s) { return s.colour == kYellow; });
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

void CommandWindowTest::undoHistoryStaysBounded() {
    WindowFixture fx(',');
    QPlainTextEdit* edit = fx.w().Komendy()->Polecenia();
    QTextDocument* document = edit->document();
    // About a megabyte of commands pasted and deleted again, thirty times over.
    QString block;
    for (int n = 0; n < 40000; ++n)
        block += QStringLiteral("O(%1,0),2\n").arg(n);
    int mostSteps = 0;
    for (int cycle = 0; cycle < 30; ++cycle) {
        edit->selectAll();
        edit->insertPlainText(block);
        QCoreApplication::processEvents();
        edit->selectAll();
        edit->textCursor().removeSelectedText();
        QCoreApplication::processEvents();
        mostSteps = std::max(mostSteps, document->availableUndoSteps());
    }
    // The history holds the last two million characters or so: two cycles at most.
    QVERIFY2(mostSteps <= 4, qPrintable(QString::number(mostSteps)));
    // Undo still works for what followed.
    edit->insertPlainText(QStringLiteral("L(0,0)-(1,1)"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("L(0,0)-(1,1)"));
    document->undo();
    QVERIFY(edit->toPlainText().isEmpty());
}

QTEST_MAIN(CommandWindowTest)
#include "test_command_window.moc"

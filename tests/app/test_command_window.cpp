// The command window: its controls, the modal display from "Edycja", and the typed objects
// drawn under the plan when "Rysowanie" is checked.
#include <QPlainTextEdit>
#include <QPushButton>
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

QTEST_MAIN(CommandWindowTest)
#include "test_command_window.moc"

// The design as a document: saving and opening in the window, bad files, undo and redo by
// gesture, the modified mark, unsaved changes, drops.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "commands/TKomendy.h"
#include "document/design_file.h"
#include "tests/support/route_designs.h"
#include "tests/support/route_inputs.h"
#include "window_fixture.h"

using namespace vz;
using namespace vz::test;

namespace {

// Ends the user's present gesture as a released mouse button does.
void ReleaseMouse(QWidget* on) {
    // Sent synchronously with sendEvent, so the window's release handling has finished when this
    // returns; the tests call it after a run of value changes to close the gesture, and the undo
    // counts they check show each closed gesture as one step.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(on, &release);
}

// QString::number always writes a point, which is then swapped for the separator under test:
// -265.324 with ',' gives "-265,32", and with '.' stays "-265.32".
QString Number(double v, char sep) {
    return QString::number(v, 'f', 2).replace('.', QLatin1Char(sep));
}

// A random design typed into the form: survey points, R, A, roadside inputs and switches.
void TypeRandomDesign(WindowFixture& fx, QRandomGenerator& rng, char sep) {
    auto& f = fx.f();
    // About half of the designs lie at large coordinates and the rest near the origin, so both
    // kinds go through saving and opening.
    const bool survey = rng.bounded(2) == 1;
    const double x0 = survey ? 5800000 : 0, y0 = survey ? 6500000 : 0;
    // The leg direction is drawn from 0 to 360 degrees; the turn is 20 to just under 140 degrees,
    // with a random sign that makes the curve bend either way.
    const double angle = rng.bounded(360.0) * M_PI / 180,
                 turn = (rng.bounded(2) ? 1 : -1) * (20 + rng.bounded(120.0)) * M_PI / 180;
    // Each leg is 150 to just under 450 long, measured from the vertex.
    const double l1 = 150 + rng.bounded(300.0), l2 = 150 + rng.bounded(300.0);
    // Column 2 takes the vertex (x0, y0), column 1 a point l1 back along the direction, column 3 a
    // point l2 ahead after the turn; row 1 gets the first coordinate and row 2 the second, e.g. x0
    // = 0, l1 = 200 and angle = 0 put "-200,00" in cell (1, 1) under ','.
    fx.w().SetCell(1, 2, Number(x0, sep));
    fx.w().SetCell(2, 2, Number(y0, sep));
    fx.w().SetCell(1, 1, Number(x0 - l1 * std::cos(angle), sep));
    fx.w().SetCell(2, 1, Number(y0 - l1 * std::sin(angle), sep));
    fx.w().SetCell(1, 3, Number(x0 + l2 * std::cos(angle + turn), sep));
    fx.w().SetCell(2, 3, Number(y0 + l2 * std::sin(angle + turn), sep));
    // Whole numbers only: R from 80 to 479, A1 and A2 from 40 to 159.
    f.promien->setText(QString::number(80 + rng.bounded(400)));
    f.ParametrA1->setText(QString::number(40 + rng.bounded(120)));
    f.ParametrA2->setText(QString::number(40 + rng.bounded(120)));
    // 0,00 to 0,99 in steps of 0,01, written with the separator under test.
    f.Poszerzenie->setText(Number(rng.bounded(100) / 100.0, sep));
    f.E_OdlKres->setText(Number(1 + rng.bounded(4), sep));
    f.CB_WykopNasyp->setChecked(rng.bounded(2) == 1);
    f.siatka->setChecked(rng.bounded(2) == 1);
    f.CB_RysujWsp->setChecked(rng.bounded(2) == 1);
    // 0,0 to 6,9 in tenths, also written with the separator.
    f.E_SpLuk->setText(Number(rng.bounded(70) / 10.0, sep));
}

} // namespace

// QtTest runs these private slots one by one in the order declared, each building its own
// WindowFixture.
class DocumentTest : public QObject {
    Q_OBJECT
  private slots:
    void menus();
    void randomDesignsSaveAndOpen_data();
    void randomDesignsSaveAndOpen();
    void fileOfTheOtherLocale();
    void routeStaysWhole();
    void badFileLeavesTheDesign_data();
    void badFileLeavesTheDesign();
    void undoByGesture();
    void undoToTheSavedState();
    void redoGoneAfterANewChange();
    void typedEditIsOneStep();
    void onlyCheckAFollowsUndo();
    void undoKeyInAFocusedEdit();
    void unsavedChangesOnClose();
    void droppedFileOpens();
};

void DocumentTest::menus() {
    WindowFixture fx(',');
    const QMenu* file = fx.w().FileMenu();
    QStringList texts;
    // Separators are skipped here only; the Export and Import menus below are compared with every
    // action they hold.
    for (const QAction* a : file->actions())
        if (!a->isSeparator()) texts << a->text();
    QCOMPARE(texts,
             QStringList({"&Nowy", "&Otwórz…", "&Zapisz", "Zapisz &jako…", "Ostatnie &pliki",
                          "&Import", "&Eksport", "&Tabela elementów", "&Drukuj…", "Za&kończ"}));
    auto texts_of = [](const QMenu* menu) {
        QStringList l;
        for (const QAction* a : menu->actions())
            l << a->text();
        return l;
    };
    QCOMPARE(
        texts_of(fx.w().ExportMenu()),
        QStringList({"&LandXML…", "&IFC 4.3…", "&Tabela tyczenia…", "&DXF…", "&PDF…", "P&NG…"}));
    QCOMPARE(texts_of(fx.w().ImportMenu()), QStringList({"&LandXML…"}));
    // Found by object name, so the check holds wherever the action sits in the menus.
    const auto* open = fx.w().findChild<QAction*>("Otworz");
    QVERIFY(open);
    QCOMPARE(open->shortcut(), QKeySequence(QKeySequence::Open));
    const auto* undo = fx.w().findChild<QAction*>("Cofnij");
    QVERIFY(undo);
    QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    QVERIFY(!undo->isEnabled()); // nothing to undo at start
    QCOMPARE(fx.w().windowTitle(), QStringLiteral("Vuzazoz v3"));
}

void DocumentTest::randomDesignsSaveAndOpen_data() {
    QTest::addColumn<char>("sep");
    QTest::newRow("comma") << ',';
    QTest::newRow("point") << '.';
}

void DocumentTest::randomDesignsSaveAndOpen() {
    // Save → open in a fresh window: the same inputs and the same picture, drawn operation for
    // operation.
    QFETCH(char, sep);
    QTemporaryDir dir;
    // A fixed seed gives the same twelve designs on every run and for both separators.
    QRandomGenerator rng(20261216);
    for (int k = 0; k < 12; ++k) {
        WindowFixture saved(sep);
        TypeRandomDesign(saved, rng, sep);
        // Each design gets a different command text, numbered by k.
        saved.w().Komendy()->Polecenia()->setPlainText(
            QStringLiteral("K(zielony)\nO(%1;%2),%3\n").arg(k).arg(-k).arg(k + 5));
        saved.w().RecomputeSlopes();
        // Opened far from the view, a design is framed: the window it was typed in alike.
        saved.w().BringDesignIntoView();
        const QString path = dir.filePath(QStringLiteral("p%1.vzp").arg(k));
        QVERIFY2(saved.w().SaveDesign(path), qPrintable(saved.errors.join('\n')));
        const DesignInputs before = saved.w().ReadForm();

        WindowFixture opened(sep);
        QVERIFY(opened.w().OpenDesign(path));
        const DesignInputs reopened = opened.w().ReadForm();
        QVERIFY2(reopened == before, qPrintable(QString::number(k)));
        // Log lists the drawing operations in order, so the two windows must draw the same things
        // in the same order, not only end with the same inputs.
        QCOMPARE(opened.Record().Log(), saved.Record().Log());
        // The title carries the file name and Qt's "[*]" placeholder for the modified mark.
        QCOMPARE(opened.w().windowTitle(), QStringLiteral("p%1.vzp[*] — Vuzazoz").arg(k));
        QVERIFY(!opened.w().isWindowModified());
    }
}

void DocumentTest::fileOfTheOtherLocale() {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.vzp");
    WindowFixture comma(',');
    // Committed with Button3Click so that the saved file holds the typed "150,5".
    comma.f().promien->setText("150,5");
    comma.w().Button3Click();
    QVERIFY(comma.w().SaveDesign(path));
    WindowFixture point('.');
    QVERIFY(point.w().OpenDesign(path));
    QCOMPARE(point.f().promien->text(), QStringLiteral("150.5"));
    // Cell (1, 1) was never typed in, yet it too is shown with the reading window's point.
    QCOMPARE(point.w().Cell(1, 1), QStringLiteral("-265.32"));
    // The radius and the arc centre computed from the file agree, so the numbers are read as the
    // same values and not merely re-spelled.
    QCOMPARE(point.w().Adopted().design.radius, comma.w().Adopted().design.radius);
    QCOMPARE(point.w().Adopted().design.alignment.layout.ArcBlock.CentreU,
             comma.w().Adopted().design.alignment.layout.ArcBlock.CentreU);
}

// A route of three vertices opened in the window: the plan shows its first curve, a change of
// R acts on W1, and the route is exported and saved whole with its start station.
void DocumentTest::routeStaysWhole() {
    QTemporaryDir dir;
    const RouteInput route = RouteThrough(
        test::Legs({-300, -200}, 0.9, {500, 600, 550, 450}, {-0.6, 0.7, -0.5}), 300, 150, 150);
    // The start station is given as text; "1+250" is read as 1250 m, which the exact axis reports
    // at the check below.
    const DesignInputs in = RouteInputs(route, ',', "1+250");
    const QString path = dir.filePath("trasa.vzp");
    QCOMPARE(SaveDesignFile(path, in), QString());
    WindowFixture fx(',');
    QVERIFY(fx.w().OpenDesign(path));
    QVERIFY(fx.w().ReadForm() == in);
    const ComputedDesign& shown = fx.w().Adopted();
    QVERIFY(shown.Computed() && shown.design.route);
    QCOMPARE(shown.design.route->Curves().size(), std::size_t(3));
    QCOMPARE(shown.design.alignment.endStation,
             shown.design.route->Curves().front().alignment.endStation);
    fx.f().promien->setText("320");
    fx.w().Button3Click();
    // Unlike Adopted, this asks for the design as it would be exported, after the R change.
    const ComputedDesign* changed = fx.w().DesignForExport();
    QVERIFY(changed && changed->design.route);
    // Only the first vertex takes the typed R of 320; the third keeps the 300 that RouteThrough
    // gave it.
    QCOMPARE(changed->design.route->Input().vertices[0].radius, 320.0f);
    QCOMPARE(changed->design.route->Input().vertices[2].radius, 300.0f);
    QCOMPARE(changed->ExactAxis()->StartStation(), 1250.0);
    const QString saved = dir.filePath("zmieniona.vzp");
    QVERIFY(fx.w().SaveDesign(saved));
    const auto reopened = OpenDesignFile(saved, ',');
    QVERIFY(reopened.inputs);
    QCOMPARE(reopened.inputs->moreVertices, in.moreVertices);
    QCOMPARE(reopened.inputs->startStation, in.startStation);
    QCOMPARE(reopened.inputs->radius.text, std::string("320"));
    // Curves made to overlap in the window: the status bar names them and the overlap.
    fx.f().promien->setText("1500");
    fx.w().Button3Click();
    QVERIFY2(fx.w().StatusNotice().contains(
                 QRegularExpression("^Łuki W1 i W2 zachodzą na siebie o [0-9]+,[0-9]{2} m$")),
             qPrintable(fx.w().StatusNotice()));
}

void DocumentTest::badFileLeavesTheDesign_data() {
    QTest::addColumn<QByteArray>("content");
    // An empty fault matches any message, since QString::contains on an empty string is true.
    QTest::addColumn<QString>("fault"); // a part of the message
    QTest::newRow("not JSON") << QByteArray("R=120") << QString();
    QTest::newRow("another format")
        << QByteArray(R"({"format": "inny", "version": 1})") << QStringLiteral("format");
    QTest::newRow("newer version")
        << QByteArray(R"({"format": "vuzazoz", "version": 3})") << QStringLiteral("3");
    QTest::newRow("truncated") << QByteArray(R"({"format": "vuzazoz", "version": 1, "alig)")
                               << QString();
}

void DocumentTest::badFileLeavesTheDesign() {
    QFETCH(QByteArray, content);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    const QString path = dir.filePath("zly.vzp");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    WindowFixture fx(',');
    // A non-factory R, so a failed open that reset the window to the factory design would show up
    // in the comparisons below.
    fx.f().ScrollR->setValue(130);
    const DesignInputs before = fx.w().ReadForm();
    // The picture is taken as text before the failed open and compared line by line after it.
    const QStringList picture = [&] {
        QStringList l;
        for (const std::string& s : fx.Record().Log())
            l << QString::fromStdString(s);
        return l;
    }();
    const QString title = fx.w().windowTitle();
    QVERIFY(!fx.w().OpenDesign(path));
    fx.Settle();
    // One error message, no more: a failed open is reported once.
    QCOMPARE(fx.errors.size(), 1);
    QVERIFY2(fx.errors.front().contains("zly.vzp"), qPrintable(fx.errors.front()));
    QVERIFY2(fx.errors.front().contains(fault), qPrintable(fx.errors.front()));
    QVERIFY(fx.w().ReadForm() == before);
    QStringList after;
    for (const std::string& s : fx.Record().Log())
        after << QString::fromStdString(s);
    QCOMPARE(after, picture);
    QCOMPARE(fx.w().windowTitle(), title);
    // The window stays unnamed, so a later Save asks for a path rather than overwriting the bad
    // file.
    QVERIFY(fx.w().FilePath().isEmpty());
}

void DocumentTest::undoByGesture() {
    WindowFixture fx(',');
    QUndoStack* undo = fx.w().UndoStack();
    auto& f = fx.f();
    // One drag of the R scroll bar is one step, however many positions it passes.
    for (int r : {121, 122, 123})
        f.ScrollR->setValue(r);
    // The release closes the drag: positions 121, 122 and 123 make a single step.
    ReleaseMouse(f.ScrollR);
    QCOMPARE(undo->count(), 1);
    // A second drag is a second step.
    for (int r : {124, 125})
        f.ScrollR->setValue(r);
    ReleaseMouse(f.ScrollR);
    QCOMPARE(undo->count(), 2);
    QVERIFY(fx.w().isWindowModified());
    // Undo returns to the end of the first drag (123), not to each position passed.
    undo->undo();
    QCOMPARE(f.promien->text(), QStringLiteral("123"));
    QCOMPARE(f.ScrollR->value(), 123);
    QCOMPARE(fx.w().Adopted().design.radius, 123.0f);
    undo->undo();
    QCOMPARE(f.promien->text(), QStringLiteral("120"));
    QCOMPARE(fx.w().Adopted().design.radius, 120.0f);
    QVERIFY(!fx.w().isWindowModified()); // back at the start
    // The picture follows the undo as it follows a user's change.
    WindowFixture fresh(',');
    // A fresh window at the factory design is the reference; after undoing both steps the two logs
    // must match.
    fresh.w().RecomputeSlopes();
    QCOMPARE(fx.Record().Log(), fresh.Record().Log());
    undo->redo();
    QCOMPARE(f.promien->text(), QStringLiteral("123"));
    // A drag that returns to where it began leaves no step (and, as every change, drops what
    // could be redone).
    ReleaseMouse(f.ScrollR);
    // After the redo the stack holds two steps with index 1; a drag that ends where it began makes
    // no step but still drops the redoable one, so index stays 1 and count falls to 1.
    const int steps = undo->index();
    f.ScrollR->setValue(124);
    f.ScrollR->setValue(123);
    ReleaseMouse(f.ScrollR);
    QCOMPARE(undo->index(), steps);
    QCOMPARE(undo->count(), steps);
}

void DocumentTest::undoToTheSavedState() {
    QTemporaryDir dir;
    WindowFixture fx(',');
    fx.f().ScrollA1->setValue(110);
    // The A1 change is one closed step before the save, so the saved state sits after it in the
    // history.
    ReleaseMouse(fx.f().ScrollA1);
    QVERIFY(fx.w().SaveDesign(dir.filePath("s.vzp")));
    QVERIFY(!fx.w().isWindowModified());
    fx.f().CB_WykopNasyp->click();
    ReleaseMouse(fx.f().CB_WykopNasyp);
    QVERIFY(fx.w().isWindowModified());
    QCOMPARE(fx.w().windowTitle(), QStringLiteral("s.vzp[*] — Vuzazoz"));
    fx.w().UndoStack()->undo();
    QVERIFY(!fx.f().CB_WykopNasyp->isChecked());
    QVERIFY(!fx.w().isWindowModified());
    // A second undo goes back past the saved state; A1 returns to the factory 100 and the mark
    // comes back because the window now differs from the file.
    fx.w().UndoStack()->undo(); // before the saved state: modified again
    QCOMPARE(fx.f().ParametrA1->text(), QStringLiteral("100"));
    QVERIFY(fx.w().isWindowModified());
}

void DocumentTest::redoGoneAfterANewChange() {
    WindowFixture fx(',');
    QUndoStack* undo = fx.w().UndoStack();
    fx.f().ScrollR->setValue(140);
    ReleaseMouse(fx.f().ScrollR);
    // Undoing the R change leaves it redoable until the next change.
    undo->undo();
    QVERIFY(undo->canRedo());
    fx.f().siatka->click(); // a drawing switch is an input of the design too
    ReleaseMouse(fx.f().siatka);
    QVERIFY(!undo->canRedo());
    // Only the grid change is undone, so the grid is back on and R stays at the factory 120 from
    // the earlier undo.
    undo->undo();
    QVERIFY(fx.f().siatka->isChecked());
    QCOMPARE(fx.f().promien->text(), QStringLiteral("120"));
}

void DocumentTest::typedEditIsOneStep() {
    WindowFixture fx(',');
    fx.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fx.w()));
    QLineEdit* r = fx.f().promien;
    r->setFocus();
    r->selectAll();
    // Key presses alone leave the history empty; only Return commits the typed text as one step.
    QTest::keyClicks(r, "135"); // three key presses and releases, nothing applied yet
    QCOMPARE(fx.w().UndoStack()->count(), 0);
    QTest::keyClick(r, Qt::Key_Return);
    QCOMPARE(fx.w().UndoStack()->count(), 1);
    fx.w().UndoStack()->undo();
    QCOMPARE(r->text(), QStringLiteral("120"));
}

// "Kryteria: tylko sprawdzaj A" is one step of the history: on, the typed A1 = 60 is laid and
// W1 and W4 (which it breaks) are red and named; undone, the criteria limit A1 to 72,93 again
// and nothing is red; redone, the switch and the marks come back.
void DocumentTest::onlyCheckAFollowsUndo() {
    WindowFixture fx(',');
    fx.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fx.w()));
    auto& f = fx.f();
    QCheckBox* box = f.CB_TylkoSprawdzajA;
    QCOMPARE(box->text(), QStringLiteral("Kryteria: tylko sprawdzaj A"));
    QVERIFY(!box->isChecked() && box->isVisible());
    f.ParametrA1->setFocus();
    f.ParametrA1->selectAll();
    QTest::keyClicks(f.ParametrA1, "60");
    QTest::keyClick(f.ParametrA1, Qt::Key_Return);
    // Reads the A1 actually laid in the computed layout, which can differ from the typed text.
    const auto laidA1 = [&] { return fx.w().Adopted().design.alignment.layout.Clothoid1.A; };
    const auto red = [](const QLabel* l) {
        // Red here is exactly QColor(200, 0, 0) as the label's WindowText; any other colour counts
        // as not marked.
        return l->palette().color(QPalette::WindowText) == QColor(200, 0, 0);
    };
    const auto marked = [&] {
        QStringList names;
        // Each criterion has a value label and a caption label at the same index; both must be red
        // or both not, otherwise the text returned names no criteria.
        const QLabel* values[6] = {f.W1_Dynamiki,    f.W2_Kszt_Rampy,   f.W3_Estetyki_I,
                                   f.W4_Estetyki_II, f.W5_Estetyki_III, f.W6_Geometrii};
        const QLabel* captions[6] = {f.StaticText35, f.StaticText34, f.StaticText33,
                                     f.StaticText6,  f.StaticText3,  f.StaticText2};
        for (int k = 0; k < 6; ++k) {
            if (red(values[k]) != red(captions[k])) return QString("caption and value differ");
            if (red(values[k])) names << QString("W%1").arg(k + 1);
        }
        return names.join(' ');
    };
    const auto verifyOff = [&] {
        QVERIFY(!box->isChecked());
        // With the switch off the criteria raise A1 = 60 to about 72,9325, shown as "72,93" in the
        // notice.
        QVERIFY(std::fabs(laidA1() - 72.9325) < 1e-3);
        QCOMPARE(marked(), QString());
        QCOMPARE(fx.w().StatusNotice(), QStringLiteral("A1 = 60 poza zakresem, użyto 72,93"));
    };
    const auto verifyOn = [&] {
        QVERIFY(box->isChecked());
        QCOMPARE(laidA1(), 60.0);
        QCOMPARE(f.ParametrA1->text(), QStringLiteral("60"));
        QCOMPARE(marked(), QStringLiteral("W1 W4"));
        QCOMPARE(fx.w().StatusNotice(), QStringLiteral("A1 = 60 narusza W1 (dynamiki, min. "
                                                       "72,93), W4 (estetyki II, min. 67,48)"));
    };
    verifyOff();
    const int steps = fx.w().UndoStack()->count();
    // A real mouse click at a point near the box's left edge, so the step comes through the same
    // path as a user's click.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QCOMPARE(fx.w().UndoStack()->count(), steps + 1);
    verifyOn();
    fx.w().UndoStack()->undo();
    verifyOff();
    fx.w().UndoStack()->redo();
    verifyOn();
}

void DocumentTest::undoKeyInAFocusedEdit() {
    // Ctrl+Z in an edit the user is typing in takes back the typing, as in every text field;
    // the design's history is left alone. With the focus elsewhere it undoes the design.
    WindowFixture fx(',');
    fx.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fx.w()));
    fx.f().ScrollA2->setValue(90);
    ReleaseMouse(fx.f().ScrollA2);
    QLineEdit* r = fx.f().promien;
    r->setFocus();
    // Moves the caret to the end without selecting, so the typed "5" is appended: "120" becomes
    // "1205".
    r->end(false);
    QTest::keyClicks(r, "5");
    QCOMPARE(r->text(), QStringLiteral("1205"));
    QTest::keyClick(r, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(r->text(), QStringLiteral("120"));
    // Index 1 is the A2 drag; the Ctrl+Z above went to the line edit, not the history.
    QCOMPARE(fx.w().UndoStack()->index(), 1);
    QCOMPARE(fx.f().ParametrA2->text(), QStringLiteral("90"));
    // With the focus off every edit, the same key goes to the design's undo stack.
    fx.f().central->setFocus();
    QTest::keyClick(fx.f().central, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fx.w().UndoStack()->index(), 0);
    QCOMPARE(fx.f().ParametrA2->text(), QStringLiteral("100"));
}

void DocumentTest::unsavedChangesOnClose() {
    WindowFixture fx(',');
    fx.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fx.w()));
    int asked = 0;
    TWspPlan::UnsavedChoice answer = TWspPlan::UnsavedChoice::Cancel;
    fx.w().SetUnsavedChoice([&] {
        ++asked;
        return answer;
    });
    // An unchanged design closes with no question, and close returns true.
    QVERIFY(fx.w().close()); // unchanged: closes without a question
    QCOMPARE(asked, 0);
    fx.w().show();
    // Set without a release, yet close still asks: the change counts as unsaved before its gesture
    // ends.
    fx.f().ScrollR->setValue(130);
    QVERIFY(!fx.w().close()); // "Anuluj" keeps the window and the design
    QCOMPARE(asked, 1);
    QCOMPARE(fx.f().promien->text(), QStringLiteral("130"));
    // Cancel here keeps the design as it was, R 130.
    fx.w().NewDesign(); // "Nowy" asks as well
    QCOMPARE(asked, 2);
    QCOMPARE(fx.f().promien->text(), QStringLiteral("130"));
    answer = TWspPlan::UnsavedChoice::Discard;
    // Discard lets the new design replace the changed one: factory R 120 and no modified mark.
    fx.w().NewDesign();
    QCOMPARE(fx.f().promien->text(), QStringLiteral("120"));
    QVERIFY(!fx.w().isWindowModified());
    QVERIFY(fx.w().close());
}

void DocumentTest::droppedFileOpens() {
    QTemporaryDir dir;
    const QString path = dir.filePath("upuszczony.vzp");
    {
        WindowFixture source(',');
        source.f().promien->setText("222");
        source.w().Button3Click();
        QVERIFY(source.w().SaveDesign(path));
    }
    WindowFixture fx(',');
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The enter event must be accepted for a ".vzp" file, or no drop would follow.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&fx.w(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&fx.w(), &drop);
    // Polled with events processed, so the open may happen after the drop event returns.
    QTRY_COMPARE(fx.f().promien->text(), QStringLiteral("222"));
    // The window keeps the file's absolute path, whatever form the dropped URL had.
    QCOMPARE(fx.w().FilePath(), QFileInfo(path).absoluteFilePath());
    // Another kind of file is not taken.
    QMimeData text;
    // The file need not exist: it is refused by its kind at the enter event.
    text.setUrls({QUrl::fromLocalFile(dir.filePath("plan.txt"))});
    QDragEnterEvent other(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so the check below sees only what the window did with the event.
    other.setAccepted(false);
    QCoreApplication::sendEvent(&fx.w(), &other);
    QVERIFY(!other.isAccepted());
}

// Builds the application object Qt widgets need and runs the slots of DocumentTest.
QTEST_MAIN(DocumentTest)
#include "test_document.moc"

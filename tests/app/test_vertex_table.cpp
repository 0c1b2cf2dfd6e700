// The grid "Wskazanie" as the route's vertex table: vertices inserted and removed by button and
// key, the window's design against the same inputs computed on their own, undo and redo.
#include <QKeyEvent>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>

#include "app/element_table_window.h"
#include "app/form_bindings.h"
#include "app/widget_text.h"
#include "design/computed_design.h"
#include "design/factory_design.h"
#include "exports/setting_out.h"
#include "geometry/numtext.h"
#include "tests/support/route_designs.h"
#include "tests/support/route_inputs.h"
#include "window_fixture.h"
#include <QAction>
#include <QClipboard>
#include <QScrollBar>

using namespace vz;
using vz::test::WindowFixture;

namespace {

QStringList RowTitles(WindowFixture& fx) {
    QStringList titles;
    for (int r = 1; r < fx.f().Wsp->rowCount(); ++r)
        titles << fx.w().Cell(0, r);
    return titles;
}

// The window shows what its inputs compute on their own: the same axis, element for element,
// or, when they compute none (a vertex inserted on a straight has no deflection), a named
// problem and the last design kept.
void VerifyAdoptedMatchesInputs(WindowFixture& fx, bool mustCompute = false) {
    const DesignInputs in = fx.w().ReadForm();
    const ComputedDesign own = ComputeDesign(in);
    QVERIFY(own.Computed() || !mustCompute);
    QVERIFY(fx.w().Adopted().Computed());
    QCOMPARE(fx.w().Adopted().inputs == in, own.Computed());
    if (!own.Computed()) {
        QVERIFY(!fx.w().StatusNotice().isEmpty());
        return;
    }
    // No input is named; a notice of an A the solver limited may stand.
    const QString notice = fx.w().StatusNotice();
    QVERIFY2(notice.isEmpty() || notice.contains("poza zakresem"), qPrintable(notice));
    const ExactAlignment* shown = fx.w().Adopted().ExactAxis();
    const ExactAlignment* expected = own.ExactAxis();
    QVERIFY(shown && expected);
    QCOMPARE(shown->Curves().size(), in.VertexCount());
    QCOMPARE(shown->Elements().size(), expected->Elements().size());
    for (std::size_t k = 0; k < expected->Elements().size(); ++k) {
        const AlignmentElement& a = shown->Elements()[k];
        const AlignmentElement& b = expected->Elements()[k];
        QCOMPARE(a.kind, b.kind);
        QCOMPARE(a.startStation, b.startStation);
        QCOMPARE(a.length, b.length);
        QCOMPARE(a.start, b.start);
        QCOMPARE(a.A, b.A);
    }
    QCOMPARE(fx.w().Adopted().design.route != nullptr, in.VertexCount() > 1);
}

double Value(const NumberInput& n) {
    return n.value.value_or(std::nan(""));
}

} // namespace

class VertexTableTest : public QObject {
    Q_OBJECT
  private slots:
    void insertAfterEachRow_data();
    void insertAfterEachRow();
    void removeBackToOneVertex_data();
    void removeBackToOneVertex();
    void refusals_data();
    void refusals();
    void keysOfTheGrid_data();
    void keysOfTheGrid();
    void selectedVertexDrivesItsCurve();
    void dragMovesAVertexInOneStep();
    void overlappingCurvesAreDraggedApart();
    void dragKeepsTheVertexValues_data();
    void dragKeepsTheVertexValues();
    void shiftClickInsertsOnATangent_data();
    void shiftClickInsertsOnATangent();
    void farPointsBringTheDesignIntoView();
    void elementTableFollowsTheRoute();
    void undoneToTheStartThePanelIsAsItWas();
    void valueCellsEditTheirVertex_data();
    void valueCellsEditTheirVertex();
    void badValueCellIsMarkedAndNamed_data();
    void badValueCellIsMarkedAndNamed();
    void typedValueCellIsOneUndoStep_data();
    void typedValueCellIsOneUndoStep();
    void valueColumnsOnlyForARoute_data();
    void valueColumnsOnlyForARoute();
    void curveControlsAndCellsFollowEachOther();
    void limitedAIsMarkedWhereItIsShown_data();
    void limitedAIsMarkedWhereItIsShown();
    void narrowedABarsKeepTheHeldA_data();
    void narrowedABarsKeepTheHeldA();
};

void VertexTableTest::insertAfterEachRow_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<int>("row");    // the selected row; 0: none
    QTest::addColumn<int>("vertex"); // the new vertex's index
    QTest::addColumn<int>("from");   // the leg's ends: route points (0 Punkt 1 … 2 Punkt 2)
    for (char sep : {',', '.'}) {
        const char* name = sep == ',' ? "comma" : "point";
        QTest::addRow("%s Punkt 1", name) << sep << 1 << 0 << 0;
        QTest::addRow("%s Punkt W", name) << sep << 2 << 1 << 1;
        QTest::addRow("%s Punkt 2", name) << sep << 3 << 1 << 1;
        QTest::addRow("%s no row", name) << sep << 0 << 1 << 1;
    }
}

void VertexTableTest::insertAfterEachRow() {
    // A vertex inserted after the selected row lies in the middle of the leg after it (before
    // it for Punkt 2) and takes the values of the vertex it was made from; the rows are named
    // W1, W2; one undo step takes it back to the factory design, redo brings it again.
    QFETCH(char, sep);
    QFETCH(int, row);
    QFETCH(int, vertex);
    QFETCH(int, from);
    WindowFixture fx(sep);
    fx.w().RecomputeSlopes();
    const DesignInputs factory = fx.w().ReadForm();
    const auto& routePoint = [&](int k) {
        return k == 0 ? factory.point1 : k == 1 ? factory.vertex : factory.point2;
    };
    QCOMPARE(RowTitles(fx), QStringList({"Punkt 1", "Punkt W", "Punkt 2"}));
    QVERIFY(!fx.f().B_UsunW->isEnabled());
    if (row > 0) fx.f().Wsp->setCurrentCell(row, 1);
    QUndoStack* undo = fx.w().UndoStack();
    const int steps = undo->count();
    const std::vector<std::string> factoryPlan = fx.Record().Log();

    fx.f().B_WstawW->click();
    const DesignInputs in = fx.w().ReadForm();
    QCOMPARE(in.VertexCount(), std::size_t(2));
    QCOMPARE(RowTitles(fx), QStringList({"Punkt 1", "Punkt W1", "Punkt W2", "Punkt 2"}));
    QVERIFY(fx.f().B_UsunW->isEnabled());
    const VertexInput added = in.Vertex(std::size_t(vertex));
    const SurveyPointInput a = routePoint(from), b = routePoint(from + 1);
    QCOMPARE(Value(added.point.x), (Value(a.x) + Value(b.x)) / 2);
    QCOMPARE(Value(added.point.y), (Value(a.y) + Value(b.y)) / 2);
    QVERIFY(added.point.x.text.find(sep == ',' ? '.' : ',') == std::string::npos);
    QCOMPARE(added.radius, factory.radius);
    QCOMPARE(added.a1, factory.a1);
    QCOMPARE(added.a2, factory.a2);
    // The vertex it was made from keeps its place in the route.
    QCOMPARE(in.Vertex(std::size_t(1 - vertex)).point, factory.vertex);
    QCOMPARE(in.point1, factory.point1);
    QCOMPARE(in.point2, factory.point2);
    QCOMPARE(fx.f().Wsp->currentRow(), vertex + 2); // the new vertex is selected
    QCOMPARE(fx.w().Cell(1, vertex + 2), QString::fromStdString(added.point.x.text));
    VerifyAdoptedMatchesInputs(fx);

    QCOMPARE(undo->count(), steps + 1);
    undo->undo();
    QVERIFY(fx.w().ReadForm() == factory);
    QCOMPARE(RowTitles(fx), QStringList({"Punkt 1", "Punkt W", "Punkt 2"}));
    QVERIFY(!fx.w().Adopted().design.route);
    VerifyAdoptedMatchesInputs(fx, true);
    QCOMPARE(fx.Record().Log(), factoryPlan);
    undo->redo();
    QVERIFY(fx.w().ReadForm() == in);
    VerifyAdoptedMatchesInputs(fx);

    // The long first leg takes a curve at the new vertex once it is moved off the straight.
    if (from != 0) return;
    fx.w().SetCell(2, 2, sep == ',' ? "-60,5" : "-60.5");
    fx.w().Button3Click();
    VerifyAdoptedMatchesInputs(fx, true);
    QCOMPARE(fx.w().Adopted().design.route->Curves().size(), std::size_t(2));
}

void VertexTableTest::removeBackToOneVertex_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<int>("removed"); // the vertex removed of three
    for (char sep : {',', '.'})
        for (int k = 0; k < 3; ++k)
            QTest::addRow("%s W%d", sep == ',' ? "comma" : "point", k + 1) << sep << k;
}

void VertexTableTest::removeBackToOneVertex() {
    // Three vertices, one removed: the other two stay in order with their own values. Removing
    // down to the factory's vertex gives the factory form and the factory plan, drawn alike.
    QFETCH(char, sep);
    QFETCH(int, removed);
    WindowFixture fx(sep);
    fx.w().RecomputeSlopes();
    const DesignInputs factory = fx.w().ReadForm();
    const std::vector<std::string> factoryPlan = fx.Record().Log();
    fx.f().Wsp->setCurrentCell(1, 1); // after Punkt 1
    QVERIFY(fx.w().InsertVertexClick());
    fx.f().Wsp->setCurrentCell(3, 1); // after W2, the factory's vertex
    QVERIFY(fx.w().InsertVertexClick());
    // Each vertex its own R: the values go with their vertex (W1's typed with W1 selected).
    fx.f().Wsp->setCurrentCell(2, 1);
    fx.f().promien->setText("150");
    fx.w().Button3Click();
    const DesignInputs three = fx.w().ReadForm();
    QCOMPARE(three.VertexCount(), std::size_t(3));
    QCOMPARE(three.Vertex(1).point, factory.vertex);
    QCOMPARE(three.radius.text, std::string("150"));
    QCOMPARE(three.Vertex(2).radius, factory.radius);
    VerifyAdoptedMatchesInputs(fx);

    QUndoStack* undo = fx.w().UndoStack();
    const int steps = undo->count();
    fx.f().Wsp->setCurrentCell(removed + 2, 2);
    fx.f().B_UsunW->click();
    const DesignInputs two = fx.w().ReadForm();
    QCOMPARE(two.VertexCount(), std::size_t(2));
    for (std::size_t k = 0, j = 0; k < 3; ++k) {
        if (int(k) == removed) continue;
        QCOMPARE(two.Vertex(j++), three.Vertex(k));
    }
    QCOMPARE(fx.f().Wsp->currentRow(), std::min(removed, 1) + 2);
    VerifyAdoptedMatchesInputs(fx);
    QCOMPARE(undo->count(), steps + 1);
    undo->undo();
    QVERIFY(fx.w().ReadForm() == three);
    VerifyAdoptedMatchesInputs(fx);
    undo->redo();
    QVERIFY(fx.w().ReadForm() == two);

    // Down to the factory's vertex: the single design's form and plan again.
    if (removed != 0) return; // once is enough
    fx.w().WriteForm(three);
    fx.w().RecomputeSlopes();
    for (int k : {2, 0}) {
        fx.f().Wsp->setCurrentCell(k + 2, 1);
        QVERIFY(fx.w().RemoveVertexClick());
    }
    QVERIFY(fx.w().ReadForm() == factory);
    QCOMPARE(RowTitles(fx), QStringList({"Punkt 1", "Punkt W", "Punkt 2"}));
    QCOMPARE(fx.f().Wsp->height(), 80);
    QCOMPARE(fx.f().GroupBox5->height(), 130);
    VerifyAdoptedMatchesInputs(fx, true);
    QCOMPARE(fx.Record().Log(), factoryPlan);
}

void VertexTableTest::refusals_data() {
    QTest::addColumn<int>("vertices");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("badCell"); // "" or the text of Punkt 1's X
    QTest::newRow("remove the only vertex") << 1 << 2 << QString();
    QTest::newRow("remove Punkt 1") << 2 << 1 << QString();
    QTest::newRow("remove Punkt 2") << 2 << 4 << QString();
    QTest::newRow("insert on a leg without its end") << 1 << 1 << QString("abc");
}

void VertexTableTest::refusals() {
    // A refused insert or removal changes nothing and adds no undo step.
    QFETCH(int, vertices);
    QFETCH(int, row);
    QFETCH(QString, badCell);
    WindowFixture fx(',');
    fx.w().RecomputeSlopes();
    for (int k = 1; k < vertices; ++k)
        QVERIFY(fx.w().InsertVertexClick());
    if (!badCell.isEmpty()) {
        fx.w().SetCell(1, 1, badCell);
        fx.w().RecomputeSlopes();
    }
    const DesignInputs before = fx.w().ReadForm();
    const int steps = fx.w().UndoStack()->count();
    fx.f().Wsp->setCurrentCell(row, 1);
    const bool done = badCell.isEmpty() ? fx.w().RemoveVertexClick() : fx.w().InsertVertexClick();
    QVERIFY(!done);
    QVERIFY(fx.w().ReadForm() == before);
    QCOMPARE(fx.w().UndoStack()->count(), steps);
}

void VertexTableTest::keysOfTheGrid_data() {
    QTest::addColumn<char>("sep");
    QTest::newRow("comma") << ',';
    QTest::newRow("point") << '.';
}

void VertexTableTest::keysOfTheGrid() {
    // Insert and Delete on the grid insert after and remove the selected row's vertex; while a
    // cell is being typed in, they belong to its editor.
    QFETCH(char, sep);
    WindowFixture fx(sep);
    fx.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fx.w()));
    fx.w().RecomputeSlopes();
    QTableWidget* grid = fx.f().Wsp;
    grid->setFocus();
    grid->setCurrentCell(2, 1);
    QTest::keyClick(grid, Qt::Key_Insert);
    QCOMPARE(fx.w().ReadForm().VertexCount(), std::size_t(2));
    QCOMPARE(grid->currentRow(), 3);
    VerifyAdoptedMatchesInputs(fx);
    // A cell being typed in: Delete is its editor's, and reaches the grid only unused.
    grid->editItem(grid->item(3, 1));
    auto* editor = grid->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setFocus();
    QKeyEvent unused(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QVERIFY(!QApplication::sendEvent(grid, &unused) || fx.w().ReadForm().VertexCount() == 2);
    QCOMPARE(fx.w().ReadForm().VertexCount(), std::size_t(2));
    QTest::keyClick(editor, Qt::Key_Escape);
    grid->setFocus();
    grid->setCurrentCell(2, 1);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(fx.w().ReadForm().VertexCount(), std::size_t(1));
    QCOMPARE(RowTitles(fx), QStringList({"Punkt 1", "Punkt W", "Punkt 2"}));
    VerifyAdoptedMatchesInputs(fx);
}

namespace {

// Three vertices, right, left, right, with their own R and A (the last a plain arc), at
// national-grid coordinates when `far`.
DesignInputs ThreeVertices(char sep, bool far = false) {
    const PlanPoint from = far ? PlanPoint{6500000, 5800000} : PlanPoint{-300, -200};
    RouteInput route = test::RouteThrough(
        test::Legs(from, 0.9, {500, 600, 550, 450}, {-0.6, 0.7, -0.5}), 300, 150, 150);
    route.vertices[1].radius = 250;
    route.vertices[1].a1 = route.vertices[1].a2 = 120;
    route.vertices[2].radius = 400;
    route.vertices[2].a1 = route.vertices[2].a2 = 0;
    return test::RouteInputs(route, sep);
}

// A window showing `in` framed whole, its history started there.
void ShowRoute(WindowFixture& fx, const DesignInputs& in) {
    fx.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fx.w()));
    fx.w().WriteForm(in);
    fx.w().RecomputeSlopes();
    fx.w().FitViewToDesign();
    fx.w().UndoStack()->clear();
}

ScreenMap MapOf(WindowFixture& fx) {
    return ScreenMap(fx.w().State().view, fx.f().Rys->width(), fx.f().Rys->height());
}

// The pixel (x, y as a widget counts them) of a survey point.
QPoint PixelOf(WindowFixture& fx, const PlanPoint& survey) {
    const PlanPoint origin = fx.w().State().origin;
    const PixelPoint p = MapOf(fx).ToScreen(PlanPoint{survey.u - origin.u, survey.v - origin.v});
    return {int(p.x), int(p.y)};
}

PlanPoint SurveyOf(const SurveyPointInput& p) {
    return {*p.y.value, *p.x.value};
}

} // namespace

void VertexTableTest::selectedVertexDrivesItsCurve() {
    // Selecting W2's row puts its R, A1, A2 into the curve's controls and its range into the
    // criteria; a value typed there is W2's alone.
    WindowFixture fx(',');
    ShowRoute(fx, ThreeVertices(','));
    auto& f = fx.f();
    f.Wsp->setCurrentCell(3, 1);
    QCOMPARE(fx.w().SelectedVertex(), std::size_t(1));
    QCOMPARE(f.promien->text(), QString("250"));
    QCOMPARE(f.ParametrA1->text(), QString("120"));
    const RouteCurve& w2 = fx.w().Adopted().design.route->Curves()[1];
    QCOMPARE(f.ZakresA->text(), Q(FormatMask(w2.range.Amin, "###########0.00", ',') + " < " +
                                  FormatMask(w2.range.Amax, "###########0.00", ',')));
    f.promien->setText("270");
    QTest::keyClick(f.promien, Qt::Key_Return);
    const DesignInputs in = fx.w().ReadForm();
    QCOMPARE(Value(in.Vertex(1).radius), 270.0);
    QCOMPARE(Value(in.Vertex(0).radius), 300.0);
    QCOMPARE(Value(in.Vertex(2).radius), 400.0);
    QCOMPARE(fx.w().Adopted().design.route->Curves()[1].alignment.layout.ArcBlock.Radius, 270.0f);
    VerifyAdoptedMatchesInputs(fx, true);
    // Back on W1: its own values; the rows of Punkt 1 and Punkt 2 leave the selection.
    f.Wsp->setCurrentCell(2, 2);
    QCOMPARE(f.promien->text(), QString("300"));
    f.Wsp->setCurrentCell(5, 2);
    QCOMPARE(fx.w().SelectedVertex(), std::size_t(0));
    // A bad R of W3 is named and, once W3 is selected, marked in its control.
    f.Wsp->setCurrentCell(4, 1);
    f.promien->setText("-5");
    QTest::keyClick(f.promien, Qt::Key_Return);
    QCOMPARE(fx.w().StatusNotice(), QString("Błędna wartość: R w wierzchołku W3"));
    QCOMPARE(f.promien->palette().color(QPalette::Text), kMarkColour);
    f.Wsp->setCurrentCell(2, 1);
    QVERIFY(f.promien->palette().color(QPalette::Text) != kMarkColour);
}

void VertexTableTest::dragMovesAVertexInOneStep() {
    // With picking on, a press on W2 and a drag move it; the route follows every move, the
    // release makes one named step, and undo brings the vertex back.
    WindowFixture fx('.');
    ShowRoute(fx, ThreeVertices('.'));
    const DesignInputs start = fx.w().ReadForm();
    fx.f().WlaczKlikanie->setChecked(true);
    const QPoint press = PixelOf(fx, SurveyOf(start.Vertex(1).point));
    fx.f().Wsp->setCurrentCell(4, 2); // W3's row
    fx.w().rysMouseDown(Qt::LeftButton, press.x() + 2, press.y() - 2);
    QCOMPARE(fx.w().SelectedVertex(), std::size_t(1));
    // W2's row is the grid's one selected row.
    QCOMPARE(fx.f().Wsp->currentRow(), 3);
    QCOMPARE(fx.f().Wsp->selectedItems().size(), 1);
    const QPoint moves[] = {press + QPoint(10, 4), press + QPoint(25, 12)};
    for (const QPoint& m : moves) {
        fx.w().rysMouseMove(m.x(), m.y());
        const PlanPoint at = SurveyOf(fx.w().ReadForm().Vertex(1).point);
        const RouteInput& laid = fx.w().Adopted().design.route->Input();
        QCOMPARE(laid.vertices[1].point.u, at.u);
        QCOMPARE(laid.vertices[1].point.v, at.v);
    }
    const QPoint release = press + QPoint(30, 15);
    fx.w().rysMouseUp(Qt::LeftButton, release.x(), release.y());
    const DesignInputs moved = fx.w().ReadForm();
    QVERIFY((PixelOf(fx, SurveyOf(moved.Vertex(1).point)) - release).manhattanLength() <= 2);
    QVERIFY(moved.Vertex(0) == start.Vertex(0) && moved.Vertex(2) == start.Vertex(2));
    QCOMPARE(fx.w().UndoStack()->count(), 1);
    auto* undo = fx.w().findChild<QAction*>("Cofnij");
    QVERIFY(undo);
    QCOMPARE(undo->text(), QString("&Cofnij: przesunięcie W2"));
    VerifyAdoptedMatchesInputs(fx);
    fx.w().UndoStack()->undo();
    QVERIFY(fx.w().ReadForm().Vertex(1) == start.Vertex(1));
    QCOMPARE(undo->text(), QString("&Cofnij"));
    auto* redo = fx.w().findChild<QAction*>("Ponow");
    QVERIFY(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
}

void VertexTableTest::overlappingCurvesAreDraggedApart() {
    // A route whose curves overlap draws no plan, but its vertices still drag: a press on W2
    // and a drag move W2, not the point of the row chosen for picking, in one undo step.
    WindowFixture fx('.');
    ShowRoute(fx, ThreeVertices('.'));
    DesignInputs overlapping = fx.w().ReadForm();
    VertexInput w2 = overlapping.Vertex(1);
    w2.radius = ReadNumberInput("2000", '.');
    overlapping.SetVertex(1, w2);
    fx.w().WriteForm(overlapping);
    fx.w().RecomputeSlopes();
    QVERIFY2(fx.w().StatusNotice().contains("zachodzą na siebie"),
             qPrintable(fx.w().StatusNotice()));
    fx.w().UndoStack()->clear();
    fx.f().WlaczKlikanie->setChecked(true);
    const QPoint press = PixelOf(fx, SurveyOf(overlapping.Vertex(1).point));
    const QPoint release = press + QPoint(30, 15);
    fx.w().rysMouseDown(Qt::LeftButton, press.x(), press.y());
    QCOMPARE(fx.w().SelectedVertex(), std::size_t(1));
    fx.w().rysMouseMove(release.x(), release.y());
    fx.w().rysMouseUp(Qt::LeftButton, release.x(), release.y());
    const DesignInputs moved = fx.w().ReadForm();
    QVERIFY((PixelOf(fx, SurveyOf(moved.Vertex(1).point)) - release).manhattanLength() <= 2);
    QVERIFY(moved.point1 == overlapping.point1 && moved.point2 == overlapping.point2);
    QVERIFY(moved.Vertex(0) == overlapping.Vertex(0) && moved.Vertex(2) == overlapping.Vertex(2));
    QCOMPARE(fx.w().UndoStack()->count(), 1);
    fx.w().UndoStack()->undo();
    QVERIFY(fx.w().ReadForm() == overlapping);
}

void VertexTableTest::dragKeepsTheVertexValues_data() {
    QTest::addColumn<bool>("overlapping");
    QTest::addRow("a route, W2 near the chord W1 W3") << false;
    QTest::addRow("overlapping curves dragged clear") << true;
}

void VertexTableTest::dragKeepsTheVertexValues() {
    // W2 dragged where the largest A the criteria allow is below W2's A (near the chord from
    // W1 to W3, or from where its curve overlapped W3's to where it fits). The drag moves the
    // point alone: R, A1 and A2 stay as typed (the solver limits A, as for a typed point), and
    // the drag is one undo step.
    QFETCH(bool, overlapping);
    WindowFixture fx('.');
    DesignInputs start = ThreeVertices('.');
    PlanPoint target;
    if (overlapping) {
        // The factory design with W1 and W3 on its tangents, W3 so near Punkt 2 that W2's
        // curve and W3's overlap; W2 dragged towards the chord clears them.
        fx.w().RecomputeSlopes();
        ShowRoute(fx, fx.w().ReadForm());
        start = fx.w().ReadForm();
        VertexInput w = start.Vertex(0);
        w.point = {ReadNumberInput("-77.40", '.'), ReadNumberInput("-76.28", '.')};
        start.InsertVertex(0, w);
        w.point = {ReadNumberInput("73.80", '.'), ReadNumberInput("82.57", '.')};
        start.InsertVertex(2, w);
        fx.w().WriteForm(start);
        fx.w().RecomputeSlopes();
        QVERIFY2(fx.w().StatusNotice().contains("zachodzą"), qPrintable(fx.w().StatusNotice()));
        fx.w().UndoStack()->clear();
        target = {19.58, 29.70};
    } else {
        ShowRoute(fx, start);
        // 10 m off the chord's middle, on W2's side: a deflection of about 0.07 rad.
        const PlanPoint w1 = SurveyOf(start.Vertex(0).point), w3 = SurveyOf(start.Vertex(2).point);
        const PlanPoint w2 = SurveyOf(start.Vertex(1).point);
        const PlanPoint mid{(w1.u + w3.u) / 2, (w1.v + w3.v) / 2};
        const double toW2 = std::hypot(w2.u - mid.u, w2.v - mid.v);
        target = {mid.u + (w2.u - mid.u) * 10 / toW2, mid.v + (w2.v - mid.v) * 10 / toW2};
    }
    start = fx.w().ReadForm();
    fx.f().WlaczKlikanie->setChecked(true);
    const QPoint press = PixelOf(fx, SurveyOf(start.Vertex(1).point));
    const QPoint release = PixelOf(fx, target);
    // Through the paint box's events, as the window system delivers them: each move's redraw
    // comes from the queue.
    QTest::mousePress(fx.w().Rys(), Qt::LeftButton, Qt::NoModifier, press);
    for (int k = 1; k <= 5; ++k) {
        QTest::mouseMove(fx.w().Rys(), press + (release - press) * k / 5);
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(fx.w().Rys(), Qt::LeftButton, Qt::NoModifier, release);
    QCoreApplication::processEvents();
    const DesignInputs moved = fx.w().ReadForm();
    QVERIFY((PixelOf(fx, SurveyOf(moved.Vertex(1).point)) - release).manhattanLength() <= 2);
    QCOMPARE(moved.Vertex(1).radius.text, start.Vertex(1).radius.text);
    QCOMPARE(moved.Vertex(1).a1.text, start.Vertex(1).a1.text);
    QCOMPARE(moved.Vertex(1).a2.text, start.Vertex(1).a2.text);
    QCOMPARE(fx.w().UndoStack()->count(), 1);
    fx.w().UndoStack()->undo();
    QVERIFY(fx.w().ReadForm() == start);
}

void VertexTableTest::shiftClickInsertsOnATangent_data() {
    QTest::addColumn<bool>("route"); // three vertices, or the factory design's one
    QTest::addColumn<int>("leg");    // 0 from Punkt 1 to the first vertex, k from Wk on
    QTest::addRow("route, W2 to W3") << true << 2;
    QTest::addRow("one vertex, Punkt 1 to W") << false << 0;
    QTest::addRow("one vertex, W to Punkt 2") << false << 1;
}

void VertexTableTest::shiftClickInsertsOnATangent() {
    // Shift and a click in the middle of a tangent insert a vertex there, the later vertices
    // after it, Punkt 1 and Punkt 2 where they were; a design of one vertex becomes a route.
    QFETCH(bool, route);
    QFETCH(int, leg);
    WindowFixture fx('.');
    fx.w().RecomputeSlopes();
    const DesignInputs start = route ? ThreeVertices('.') : fx.w().ReadForm();
    ShowRoute(fx, start);
    fx.f().WlaczKlikanie->setChecked(true);
    const std::size_t n = start.VertexCount(), at = static_cast<std::size_t>(leg);
    const auto routePoint = [&](std::size_t k) {
        return SurveyOf(k == 0 ? start.point1 : k > n ? start.point2 : start.Vertex(k - 1).point);
    };
    const PlanPoint a = routePoint(at), b = routePoint(at + 1);
    const QPoint click = PixelOf(fx, PlanPoint{(a.u + b.u) / 2, (a.v + b.v) / 2});
    fx.f().Wsp->setCurrentCell(1, 1);
    // Shift held down as a keyboard holds it: the application knows it too.
    QTest::keyPress(fx.w().windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    QTest::mousePress(fx.w().Rys(), Qt::LeftButton, Qt::ShiftModifier, click);
    QTest::mouseRelease(fx.w().Rys(), Qt::LeftButton, Qt::ShiftModifier, click);
    QCOMPARE(QGuiApplication::keyboardModifiers(), Qt::ShiftModifier);
    QTest::keyRelease(fx.w().windowHandle(), Qt::Key_Shift);
    const DesignInputs in = fx.w().ReadForm();
    QCOMPARE(in.VertexCount(), n + 1);
    // Picked coordinates keep centimetres: back on screen within a pixel.
    QVERIFY((PixelOf(fx, SurveyOf(in.Vertex(at).point)) - click).manhattanLength() <= 2);
    for (std::size_t k = 0; k < n; ++k)
        QVERIFY(in.Vertex(k < at ? k : k + 1).point == start.Vertex(k).point);
    QVERIFY(in.point1 == start.point1 && in.point2 == start.point2);
    QCOMPARE(fx.w().SelectedVertex(), at);
    // The new vertex's row is the grid's one selected cell, though Shift was held.
    const QList<QTableWidgetItem*> selected = fx.f().Wsp->selectedItems();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.front()->row(), leg + 2);
    QCOMPARE(fx.w().UndoStack()->undoText(), QString("wstawienie W%1").arg(leg + 1));
}

void VertexTableTest::farPointsBringTheDesignIntoView() {
    // A route typed at national-grid coordinates, far from the view, is framed whole.
    WindowFixture fx(',');
    fx.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fx.w()));
    fx.w().RecomputeSlopes();
    const DesignInputs far = ThreeVertices(',', true);
    // Every point but Punkt 1's X in the form, then that one typed (the commit of a cell).
    DesignInputs typedSoFar = far;
    typedSoFar.point1.x = ReadNumberInput("0", ',');
    fx.w().WriteForm(typedSoFar);
    fx.f().Wsp->item(1, 1)->setText(Q(far.point1.x.text));
    QVERIFY(fx.w().Adopted().Computed());
    QVERIFY(fx.w().DesignInView(true));
    const ScreenMap map = MapOf(fx);
    for (std::size_t i = 0; i < far.VertexCount(); ++i) {
        const QPoint p = PixelOf(fx, SurveyOf(far.Vertex(i).point));
        QVERIFY(p.x() >= 0 && p.x() < map.Width() && p.y() >= 0 && p.y() < map.Height());
    }
}

void VertexTableTest::elementTableFollowsTheRoute() {
    // "Tabela elementów" lists every element in station order, its rows meeting end to start,
    // follows a change of R, copies a selection in the Polish dialect and selects the vertex
    // of an element double-clicked.
    WindowFixture fx(',');
    ShowRoute(fx, ThreeVertices(','));
    fx.w().ShowElementTable();
    QTableWidget* table = fx.w().ElementTable()->Table();
    const QStringList kinds = {"prosta", "klotoida", "łuk",    "klotoida", "prosta", "klotoida",
                               "łuk",    "klotoida", "prosta", "łuk",      "prosta"};
    QCOMPARE(table->rowCount(), int(kinds.size()));
    for (int r = 0; r < table->rowCount(); ++r) {
        QCOMPARE(table->item(r, 0)->text(), QString::number(r + 1));
        QCOMPARE(table->item(r, 1)->text(), kinds[r]);
        if (r > 0) QCOMPARE(table->item(r, 2)->text(), table->item(r - 1, 3)->text());
    }
    const RouteLayout& route = *fx.w().Adopted().design.route;
    QCOMPARE(table->item(0, 2)->text(), QString("0+000,00"));
    QCOMPARE(table->item(table->rowCount() - 1, 3)->text(),
             Q(PolishStation(route.EndStation(), ',')));
    QCOMPARE(table->item(6, 5)->text(), QString("R 250,000"));
    // R of W2 changed: the table follows.
    fx.f().Wsp->setCurrentCell(3, 1);
    fx.f().promien->setText("280");
    QTest::keyClick(fx.f().promien, Qt::Key_Return);
    QCOMPARE(table->item(6, 5)->text(), QString("R 280,000"));
    // Rows 2 and 3 copied: the header and two lines, ";" and decimal commas.
    table->clearSelection();
    table->selectRow(1);
    table->setRangeSelected(QTableWidgetSelectionRange(2, 0, 2, 10), true);
    fx.w().ElementTable()->CopySelection();
    const QStringList lines = QApplication::clipboard()->text().split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith("Nr;Element;Od;Do;"));
    QVERIFY(lines[1].startsWith("2;klotoida;0+"));
    QCOMPARE(lines[2].split(';').size(), 11);
    QVERIFY(lines[2].split(';')[4].contains(','));
    // The arc of W3 double-clicked: W3 selected, and its row in the grid.
    emit table->cellDoubleClicked(9, 0);
    QCOMPARE(fx.w().SelectedVertex(), std::size_t(2));
    QCOMPARE(fx.f().Wsp->currentRow(), 4);
}

void VertexTableTest::undoneToTheStartThePanelIsAsItWas() {
    // The factory panel's bars stand where the form put them, not all at their values: a
    // change undone to the start brings every bar back there.
    WindowFixture fx(',');
    fx.w().RecomputeSlopes();
    QList<int> before;
    const QList<QScrollBar*> bars = fx.w().ControlPanel()->findChildren<QScrollBar*>();
    for (QScrollBar* bar : bars)
        before << bar->value();
    fx.f().E_SzerS->setText("6");
    QTest::keyClick(fx.f().E_SzerS, Qt::Key_Return);
    fx.f().promien->setText("150");
    QTest::keyClick(fx.f().promien, Qt::Key_Return);
    QVERIFY(fx.w().UndoStack()->count() >= 1);
    while (fx.w().UndoStack()->canUndo())
        fx.w().UndoStack()->undo();
    QList<int> after;
    for (QScrollBar* bar : bars)
        after << bar->value();
    QCOMPARE(after, before);
}

namespace {

// The grid's columns of a vertex's R, A1, A2, and the curve's edit of each.
constexpr int kRColumn = 3;

QLineEdit* CurveEdit(WindowFixture& fx, int column) {
    QLineEdit* edits[] = {fx.f().promien, fx.f().ParametrA1, fx.f().ParametrA2};
    return edits[column - kRColumn];
}

// The field of vertex `i` in `in` that the column holds.
template <class Inputs> auto& ValueOf(Inputs& in, std::size_t i, int column) {
    const auto v = FieldsOfVertex(in, i);
    decltype(&v.radius) fields[] = {&v.radius, &v.a1, &v.a2};
    return *fields[column - kRColumn];
}

QColor CellColour(WindowFixture& fx, int column, int row) {
    return fx.f().Wsp->item(row, column)->foreground().color();
}

} // namespace

void VertexTableTest::valueCellsEditTheirVertex_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<int>("vertex");   // 0-based
    QTest::addColumn<int>("column");   // 3 R, 4 A1, 5 A2
    QTest::addColumn<int>("selected"); // the vertex selected while the cell is typed
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the text the cell and the input hold afterwards
    QTest::addColumn<QString>("step");
    QTest::newRow("comma, R of W2 selected, typed with a point") << ',' << 1 << 3 << 1 << "275.5"
                                                                 << "275,5"
                                                                 << "R w W2";
    QTest::newRow("point, R of W2 selected, typed with a comma") << '.' << 1 << 3 << 1 << "275,5"
                                                                 << "275.5"
                                                                 << "R w W2";
    QTest::newRow("comma, A1 of W1, W3 selected") << ',' << 0 << 4 << 2 << "140"
                                                  << "140"
                                                  << "A1 w W1";
    QTest::newRow("point, A2 of W1 selected") << '.' << 0 << 5 << 0 << "135.25"
                                              << "135.25"
                                              << "A2 w W1";
    QTest::newRow("point, R of W3, W1 selected") << '.' << 2 << 3 << 0 << "380.25"
                                                 << "380.25"
                                                 << "R w W3";
    QTest::newRow("comma, A1 of W2, W2 selected") << ',' << 1 << 4 << 1 << "110,5"
                                                  << "110,5"
                                                  << "A1 w W2";
}

void VertexTableTest::valueCellsEditTheirVertex() {
    // A vertex's R, A1 or A2 committed in its cell is read as its field would read it (either
    // separator, shown with the locale's), changes that vertex alone in one named step, and the
    // window's design is what those inputs compute; the selected vertex's control and its
    // scroll bar show the same value.
    QFETCH(char, sep);
    QFETCH(int, vertex);
    QFETCH(int, column);
    QFETCH(int, selected);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, step);
    WindowFixture fx(sep);
    ShowRoute(fx, ThreeVertices(sep));
    // (W1's A as the scroll bars narrowed to its range left it.)
    const DesignInputs start = fx.w().ReadForm();
    fx.f().Wsp->setCurrentCell(selected + 2, 1);
    const int row = vertex + 2;
    QCOMPARE(fx.w().Cell(column, row),
             QString::fromStdString(ValueOf(start, std::size_t(vertex), column).text));

    fx.f().Wsp->item(row, column)->setText(typed); // the user's commit of the cell
    DesignInputs expected = start;
    ValueOf(expected, std::size_t(vertex), column) = ReadNumberInput(Std(shown), sep);
    const DesignInputs in = fx.w().ReadForm();
    if (vertex == selected && column == kRColumn) {
        // As R typed into its field: the A scroll bars narrowed to the new range may move A.
        ValueOf(expected, std::size_t(vertex), kRColumn + 1) =
            ValueOf(in, std::size_t(vertex), kRColumn + 1);
        ValueOf(expected, std::size_t(vertex), kRColumn + 2) =
            ValueOf(in, std::size_t(vertex), kRColumn + 2);
    }
    QVERIFY(in == expected);
    QCOMPARE(fx.w().Cell(column, row), shown);
    VerifyAdoptedMatchesInputs(fx, true);
    QCOMPARE(fx.w().UndoStack()->count(), 1);
    QCOMPARE(fx.w().UndoStack()->undoText(), step);
    QLineEdit* edit = CurveEdit(fx, column);
    QScrollBar* bar = column == kRColumn       ? fx.f().ScrollR
                      : column == kRColumn + 1 ? fx.f().ScrollA1
                                               : fx.f().ScrollA2;
    if (vertex == selected) {
        QCOMPARE(edit->text(), shown);
        const double value = *ReadNumberInput(Std(shown), sep).value;
        if (value >= bar->minimum() && value <= bar->maximum())
            QCOMPARE(bar->value(), int(std::round(value)));
    } else {
        QCOMPARE(edit->text(),
                 QString::fromStdString(ValueOf(expected, std::size_t(selected), column).text));
    }
}

void VertexTableTest::badValueCellIsMarkedAndNamed_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<int>("vertex");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("named");
    for (char sep : {',', '.'}) {
        const char* locale = sep == ',' ? "comma" : "point";
        QTest::addRow("%s, R of W2 below zero, W1 selected", locale) << sep << 1 << 3 << 0 << "-5"
                                                                     << "R w wierzchołku W2";
        QTest::addRow("%s, A1 of W1 no number, W2 selected", locale) << sep << 0 << 4 << 1 << "abc"
                                                                     << "A1 w wierzchołku W1";
        QTest::addRow("%s, A2 of W3 beyond a road's, W3 selected", locale)
            << sep << 2 << 5 << 2 << "200000"
            << "A2 w wierzchołku W3";
    }
}

void VertexTableTest::badValueCellIsMarkedAndNamed() {
    // A cell whose text is no admissible value is named with its vertex and marked red, and so
    // is the curve's control while that vertex is selected; the plan keeps the last design.
    // Corrected, both marks and the notice go.
    QFETCH(char, sep);
    QFETCH(int, vertex);
    QFETCH(int, column);
    QFETCH(int, selected);
    QFETCH(QString, typed);
    QFETCH(QString, named);
    WindowFixture fx(sep);
    ShowRoute(fx, ThreeVertices(sep));
    // (W1's A as the scroll bars narrowed to its range left it.)
    const DesignInputs start = fx.w().ReadForm();
    fx.f().Wsp->setCurrentCell(selected + 2, 1);
    const ExactAlignment* before = fx.w().Adopted().ExactAxis();
    QVERIFY(before);
    const std::size_t elements = before->Elements().size();
    const int row = vertex + 2;
    const QString good = fx.w().Cell(column, row);
    // An A the solver limits may be named, and its field marked, before and after.
    const QString notice = fx.w().StatusNotice();
    QLineEdit* edit = CurveEdit(fx, column);
    const QColor editColour = edit->palette().color(QPalette::Text);
    const QColor cellColour = CellColour(fx, column, row);

    fx.f().Wsp->item(row, column)->setText(typed);
    QCOMPARE(fx.w().StatusNotice(), QStringLiteral("Błędna wartość: ") + named);
    QVERIFY(!fx.w().State().geometryValid);
    QCOMPARE(CellColour(fx, column, row), kMarkColour);
    QCOMPARE(edit->palette().color(QPalette::Text) == kMarkColour, vertex == selected);
    for (int c = 1; c < fx.f().Wsp->columnCount(); ++c)
        for (int r = 1; r < fx.f().Wsp->rowCount(); ++r)
            if (c != column || r != row) QVERIFY(CellColour(fx, c, r) != kMarkColour);
    QVERIFY(fx.w().Adopted().Computed());
    QCOMPARE(fx.w().Adopted().ExactAxis()->Elements().size(), elements);
    // The mark moves with the selection: the control shows another vertex's value then.
    fx.f().Wsp->setCurrentCell((vertex == 0 ? 1 : 0) + 2, 1);
    QVERIFY(edit->palette().color(QPalette::Text) != kMarkColour);
    QCOMPARE(CellColour(fx, column, row), kMarkColour);

    fx.f().Wsp->item(row, column)->setText(good);
    QCOMPARE(fx.w().StatusNotice(), notice);
    QCOMPARE(CellColour(fx, column, row), cellColour);
    fx.f().Wsp->setCurrentCell(selected + 2, 1);
    QCOMPARE(edit->palette().color(QPalette::Text), editColour);
    QVERIFY(fx.w().ReadForm() == start);
    VerifyAdoptedMatchesInputs(fx, true);
}

void VertexTableTest::typedValueCellIsOneUndoStep_data() {
    keysOfTheGrid_data(); // both locales
}

void VertexTableTest::typedValueCellIsOneUndoStep() {
    // R of the selected W2 typed into its cell and committed with Return: one step, named in the
    // "Edycja" menu; undone, the cell, the control and the design are as before; redone, as
    // typed.
    QFETCH(char, sep);
    WindowFixture fx(sep);
    ShowRoute(fx, ThreeVertices(sep));
    // (W1's A as the scroll bars narrowed to its range left it.)
    const DesignInputs start = fx.w().ReadForm();
    QTableWidget* grid = fx.f().Wsp;
    grid->setFocus();
    grid->setCurrentCell(3, kRColumn);
    QCOMPARE(fx.w().SelectedVertex(), std::size_t(1));
    grid->editItem(grid->item(3, kRColumn));
    auto* editor = grid->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    const QString typed = sep == ',' ? "262,5" : "262.5";
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(fx.w().Cell(kRColumn, 3), typed); // the editor commits from the event queue
    const DesignInputs edited = fx.w().ReadForm();
    QCOMPARE(Value(edited.Vertex(1).radius), 262.5);
    QCOMPARE(fx.f().promien->text(), typed);
    VerifyAdoptedMatchesInputs(fx, true);
    QCOMPARE(fx.w().UndoStack()->count(), 1);
    auto* undo = fx.w().findChild<QAction*>("Cofnij");
    QVERIFY(undo);
    QCOMPARE(undo->text(), QString("&Cofnij: R w W2"));

    undo->trigger();
    QVERIFY(fx.w().ReadForm() == start);
    QCOMPARE(fx.w().Cell(kRColumn, 3), QString("250"));
    QCOMPARE(fx.f().promien->text(), QString("250"));
    VerifyAdoptedMatchesInputs(fx, true);
    fx.w().UndoStack()->redo();
    QVERIFY(fx.w().ReadForm() == edited);
    QCOMPARE(fx.w().Cell(kRColumn, 3), typed);
    QCOMPARE(fx.f().promien->text(), typed);
    VerifyAdoptedMatchesInputs(fx, true);
}

void VertexTableTest::valueColumnsOnlyForARoute_data() {
    QTest::addColumn<int>("vertices");
    QTest::newRow("one vertex") << 1;
    QTest::newRow("two vertices") << 2;
    QTest::newRow("eight vertices, scrolled") << 8;
}

void VertexTableTest::valueColumnsOnlyForARoute() {
    // One vertex: the grid and its group are the factory's, three columns. A route: R, A1, A2
    // beside each vertex's point (none for Punkt 1 and Punkt 2, which take no typing), every
    // column in sight also when the rows scroll, the group's right edge where it was and the
    // group within the plan at 1366 × 768; back to one vertex, the factory's grid again.
    QFETCH(int, vertices);
    WindowFixture fx(',');
    fx.w().setWindowState(Qt::WindowNoState);
    fx.w().resize(1366, 768);
    fx.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fx.w()));
    QTableWidget* grid = fx.f().Wsp;
    QWidget* group = fx.f().GroupBox5;
    const QRect factoryGrid = grid->geometry();
    const QRect factoryGroup = group->geometry();
    QCOMPARE(grid->columnCount(), 3);
    QCOMPARE(factoryGrid.size(), QSize(252, 80));
    QCOMPARE(factoryGroup.size(), QSize(264, 130));
    const DesignInputs in = test::RouteInputs(test::WindingRoute(std::size_t(vertices)), ',');
    fx.w().WriteForm(in);
    fx.w().RecomputeSlopes();
    VerifyAdoptedMatchesInputs(fx, true);
    const int lastRow = grid->rowCount() - 1;
    if (vertices == 1) {
        QCOMPARE(grid->columnCount(), 3);
        QCOMPARE(grid->geometry(), factoryGrid);
        QCOMPARE(group->geometry(), factoryGroup);
        return;
    }
    QCOMPARE(grid->columnCount(), 6);
    QCOMPARE(fx.w().Cell(3, 0).trimmed(), QString("R"));
    QCOMPARE(fx.w().Cell(4, 0).trimmed(), QString("A1"));
    QCOMPARE(fx.w().Cell(5, 0).trimmed(), QString("A2"));
    for (int c = 3; c < 6; ++c) {
        for (int r : {1, lastRow}) {
            QVERIFY(fx.w().Cell(c, r).isEmpty());
            QVERIFY(!(grid->item(r, c)->flags() & Qt::ItemIsEditable));
        }
        for (int i = 0; i < vertices; ++i) {
            QVERIFY(grid->item(i + 2, c)->flags() & Qt::ItemIsEditable);
            // The selected W1's A as the scroll bars narrowed to its range left it.
            QCOMPARE(fx.w().Cell(c, i + 2),
                     i == 0 ? CurveEdit(fx, c)->text()
                            : QString::fromStdString(ValueOf(in, std::size_t(i), c).text));
        }
    }
    int columnsWidth = 0;
    for (int c = 0; c < grid->columnCount(); ++c)
        columnsWidth += grid->columnWidth(c);
    QVERIFY2(columnsWidth <= grid->viewport()->width(),
             qPrintable(QString("%1 > %2").arg(columnsWidth).arg(grid->viewport()->width())));
    QCOMPARE(grid->verticalScrollBar()->isVisible(), vertices + 3 > 10);
    QCOMPARE(group->geometry().right(), factoryGroup.right());
    QVERIFY(group->x() >= 0);
    QVERIFY(group->geometry().bottom() < fx.f().Rys->geometry().bottom());
    // The last row scrolled into sight and a value typed there is the last vertex's.
    grid->setCurrentCell(lastRow - 1, 5);
    grid->scrollToItem(grid->item(lastRow - 1, 5));
    QVERIFY(grid->visualItemRect(grid->item(lastRow - 1, 5)).bottom() < grid->viewport()->height());
    grid->item(lastRow - 1, 5)->setText("140");
    QCOMPARE(Value(fx.w().ReadForm().Vertex(std::size_t(vertices - 1)).a2), 140.0);
    VerifyAdoptedMatchesInputs(fx, true);

    fx.w().WriteForm(FactoryDesignInputs(','));
    QCOMPARE(grid->columnCount(), 3);
    QCOMPARE(grid->geometry(), factoryGrid);
    QCOMPARE(group->geometry(), factoryGroup);
}

void VertexTableTest::curveControlsAndCellsFollowEachOther() {
    // R typed into the curve's control and A1 moved by its scroll bar reach the selected
    // vertex's cells and no other; another vertex selected, the controls show its cells.
    WindowFixture fx('.');
    ShowRoute(fx, ThreeVertices('.'));
    const DesignInputs start = fx.w().ReadForm();
    auto& f = fx.f();
    f.Wsp->setCurrentCell(3, 1);
    f.promien->setText("265.5");
    QTest::keyClick(f.promien, Qt::Key_Return);
    QCOMPARE(fx.w().Cell(kRColumn, 3), QString("265.5"));
    const int a1 = (f.ScrollA1->minimum() + f.ScrollA1->maximum()) / 2;
    QVERIFY(a1 != f.ScrollA1->value());
    f.ScrollA1->setValue(a1);
    QCOMPARE(fx.w().Cell(kRColumn + 1, 3), QString::number(a1));
    QCOMPARE(f.ParametrA1->text(), QString::number(a1));
    DesignInputs expected = start;
    ValueOf(expected, 1, kRColumn) = ReadNumberInput("265.5", '.');
    ValueOf(expected, 1, kRColumn + 1) = ReadNumberInput(Std(QString::number(a1)), '.');
    // (A2 as the scroll bar narrowed to the range of the new R left it.)
    ValueOf(expected, 1, kRColumn + 2) = ReadNumberInput(Std(f.ParametrA2->text()), '.');
    QCOMPARE(fx.w().Cell(kRColumn + 2, 3), f.ParametrA2->text());
    QVERIFY(fx.w().ReadForm() == expected);
    VerifyAdoptedMatchesInputs(fx, true);
    for (int r : {2, 4})
        for (int c = kRColumn; c < kRColumn + 3; ++c)
            QCOMPARE(fx.w().Cell(c, r),
                     QString::fromStdString(ValueOf(expected, std::size_t(r - 2), c).text));
    f.Wsp->setCurrentCell(4, 1);
    for (int c = kRColumn; c < kRColumn + 3; ++c)
        QCOMPARE(CurveEdit(fx, c)->text(), fx.w().Cell(c, 4));
    QCOMPARE(fx.w().Cell(kRColumn, 3), QString("265.5"));
    QVERIFY(fx.w().ReadForm() == expected);
}

void VertexTableTest::limitedAIsMarkedWhereItIsShown_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("inside");
    QTest::newRow("W1") << 2 << "150";
    QTest::newRow("W2") << 3 << "120";
}

void VertexTableTest::limitedAIsMarkedWhereItIsShown() {
    // A vertex's A1 typed beyond its range, limited by the solver, is marked in its cell, and
    // in the A field only while the field shows that vertex's value.
    QFETCH(int, row);
    QFETCH(QString, inside);
    WindowFixture fx(',');
    ShowRoute(fx, ThreeVertices(','));
    QCOMPARE(fx.w().StatusNotice(), QString());
    QLineEdit* field = fx.f().ParametrA1;
    const auto typeA1 = [&](const QString& text) {
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    };
    fx.f().Wsp->setCurrentCell(row, 1);
    typeA1("400");
    const QString notice = QString("A1 w wierzchołku W%1 = 400 poza zakresem").arg(row - 1);
    QVERIFY2(fx.w().StatusNotice().startsWith(notice), qPrintable(fx.w().StatusNotice()));
    QCOMPARE(CellColour(fx, kRColumn + 1, row), kMarkColour);
    QCOMPARE(field->palette().color(QPalette::Text), kMarkColour);
    // Another vertex selected: the cell keeps its mark, the field (now that vertex's) has none.
    const int other = 4; // W3, a plain arc
    fx.f().Wsp->setCurrentCell(other, 1);
    QVERIFY(field->palette().color(QPalette::Text) != kMarkColour);
    QCOMPARE(CellColour(fx, kRColumn + 1, row), kMarkColour);
    QVERIFY(CellColour(fx, kRColumn + 1, other) != kMarkColour);
    fx.f().Wsp->setCurrentCell(row, 1);
    QCOMPARE(field->palette().color(QPalette::Text), kMarkColour);
    // Typed back inside its range, the mark goes from both.
    typeA1(inside);
    QCOMPARE(fx.w().StatusNotice(), QString());
    QVERIFY(CellColour(fx, kRColumn + 1, row) != kMarkColour);
    QVERIFY(field->palette().color(QPalette::Text) != kMarkColour);
}

void VertexTableTest::narrowedABarsKeepTheHeldA_data() {
    QTest::addColumn<bool>("route");
    QTest::addColumn<bool>("onlyCheck");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("a1");
    QTest::addColumn<QString>("radius");
    QTest::addColumn<bool>("kept");
    // One vertex with the criteria limiting A: the narrowed bar writes its position, as the
    // program always has.
    QTest::newRow("one vertex, limited") << false << false << 2 << "60"
                                         << "90" << false;
    QTest::newRow("one vertex, only checked") << false << true << 2 << "60"
                                              << "90" << true;
    QTest::newRow("route, W1") << true << false << 2 << "150"
                               << "280" << true;
    QTest::newRow("route, W3 a plain arc") << true << false << 4 << "0"
                                           << "450" << true;
}

void VertexTableTest::narrowedABarsKeepTheHeldA() {
    // A new R narrows the A scroll bars to the new range; in a route, or while the criteria
    // only check A, the A the selected vertex holds stays as it was (a plain arc stays one).
    QFETCH(bool, route);
    QFETCH(bool, onlyCheck);
    QFETCH(int, row);
    QFETCH(QString, a1);
    QFETCH(QString, radius);
    QFETCH(bool, kept);
    WindowFixture fx(',');
    DesignInputs in = route ? ThreeVertices(',') : FactoryDesignInputs(',');
    in.onlyCheckA = onlyCheck;
    ShowRoute(fx, in);
    auto& f = fx.f();
    f.Wsp->setCurrentCell(row, 1);
    if (!route) {
        f.ParametrA1->setText(a1);
        QTest::keyClick(f.ParametrA1, Qt::Key_Return);
    }
    QCOMPARE(f.ParametrA1->text(), a1);
    f.promien->setText(radius);
    QTest::keyClick(f.promien, Qt::Key_Return);
    const std::size_t vertex = static_cast<std::size_t>(row - 2);
    const DesignInputs after = fx.w().ReadForm();
    QCOMPARE(Value(after.Vertex(vertex).radius), radius.toDouble());
    QCOMPARE(f.ParametrA1->text() == a1, kept);
    QCOMPARE(QString::fromStdString(after.Vertex(vertex).a1.text) == a1, kept);
    if (kept) QCOMPARE(f.ParametrA2->text(), QString::fromStdString(in.Vertex(vertex).a2.text));
    if (route) VerifyAdoptedMatchesInputs(fx, true);
}

QTEST_MAIN(VertexTableTest)
#include "test_vertex_table.moc"

// The grid "Wskazanie" as the route's vertex table: vertices inserted and removed by button and
// key, the window's design against the same inputs computed on their own, undo and redo.
#include <QKeyEvent>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>

#include "design/computed_design.h"
#include "design/factory_design.h"
#include "window_fixture.h"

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
    QCOMPARE(fx.w().StatusNotice(), QString());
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
    // Each vertex its own R: the values go with their vertex.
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

QTEST_MAIN(VertexTableTest)
#include "test_vertex_table.moc"

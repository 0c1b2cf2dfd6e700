// The grid "Wskazanie" as the route's vertex table: its rows, inserting and removing vertices.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableWidget>
#include <cmath>

#include "app/element_table_window.h"
#include "app/form_bindings.h"
#include "app/okregi.h"
#include "app/undo_history.h"
#include "app/widget_text.h"
#include "geometry/numtext.h"
#include "geometry/route.h"
#include "ui_okregi.h"

namespace vz {

namespace {

// The grid's design: the headings and three points in 4 rows of 18 pixels, 80 pixels high
// within a group 130 high; more rows grow both up to this many rows, then the grid scrolls.
constexpr int kDesignRows = 4;
constexpr int kMaxShownRows = 10;
constexpr int kRowHeight = 18;
constexpr int kDesignGridHeight = 80;
constexpr int kDesignGroupHeight = 130;
constexpr int kDesignGridWidth = 252;
constexpr int kDesignGroupWidth = 264;
// A column of a vertex's R, A1 or A2: room for "100000,00".
constexpr int kValueColumnWidth = 56;

// A coordinate of a new vertex: to the millimetre, with at least two decimals as the grid's
// points are typed, the locale's separator.
QString CoordinateText(double value, char sep) {
    QString text = QString::number(std::round(value * 1000) / 1000, 'f', 3);
    if (text.endsWith('0')) text.chop(1);
    if (sep != '.') text.replace('.', QLatin1Char(sep));
    return text;
}

} // namespace

int TWspPlan::Point2Row() const {
    return ui_->Wsp->rowCount() - 1;
}

void TWspPlan::ShowVertexRows(std::size_t vertexCount) {
    QTableWidget* grid = ui_->Wsp;
    const int rows = static_cast<int>(vertexCount) + 3;
    // A route shows each vertex's R, A1 and A2 beside its point; one vertex has no such columns.
    const int columns = vertexCount > 1 ? kVertexValueColumn + 3 : kVertexValueColumn;
    const QScopedValueRollback<bool> programWrites(settingCell_, true);
    if (grid->rowCount() != rows) grid->setRowCount(rows);
    if (grid->columnCount() != columns) {
        grid->setColumnCount(columns);
        for (int c = kVertexValueColumn; c < columns; ++c)
            grid->setColumnWidth(c, kValueColumnWidth);
        if (columns > kVertexValueColumn) {
            SetCell(kVertexValueColumn, 0, QStringLiteral("   R"));
            SetCell(kVertexValueColumn + 1, 0, QStringLiteral("   A1"));
            SetCell(kVertexValueColumn + 2, 0, QStringLiteral("   A2"));
        }
    }
    SetCell(0, 1, QStringLiteral("Punkt 1"));
    for (std::size_t i = 0; i < vertexCount; ++i)
        SetCell(0, static_cast<int>(i) + 2,
                QStringLiteral("Punkt ") + Q(VertexName(i, vertexCount)));
    SetCell(0, rows - 1, QStringLiteral("Punkt 2"));
    // The headings, the row titles and the value cells of Punkt 1 and Punkt 2 are no inputs
    // (a row that was Punkt 2's before a vertex was added is a vertex's now).
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const bool endRow = r == 1 || r == rows - 1;
            const bool input = c > 0 && r > 0 && !(c >= kVertexValueColumn && endRow);
            if (input && c < kVertexValueColumn) continue; // X and Y: as the user left them
            if (!grid->item(r, c)) SetCell(c, r, QString());
            QTableWidgetItem* item = grid->item(r, c);
            if (input) {
                item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsSelectable);
                item->setBackground(QBrush());
                continue;
            }
            if (c >= kVertexValueColumn && r > 0) item->setText(QString());
            item->setFlags(item->flags() & ~Qt::ItemIsEditable & ~Qt::ItemIsSelectable);
            item->setBackground(palette().button());
        }
    }
    FitVertexGroup(rows, columns);
    ui_->B_UsunW->setEnabled(vertexCount > 1);
}

void TWspPlan::FitVertexGroup(int rows, int columns) {
    // The grid and its group grow by the rows shown beyond the design's four, up to
    // kMaxShownRows (then the grid scrolls, its bar beside the columns), and by the value
    // columns to the left, the group's right edge staying where it is.
    QTableWidget* grid = ui_->Wsp;
    const bool scrolls = rows > kMaxShownRows;
    const int grow = (std::min(rows, kMaxShownRows) - kDesignRows) * kRowHeight;
    const int widen = (columns - kVertexValueColumn) * kValueColumnWidth +
                      (scrolls ? grid->verticalScrollBar()->sizeHint().width() : 0);
    grid->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    grid->resize(kDesignGridWidth + widen, kDesignGridHeight + grow);
    QWidget* group = ui_->GroupBox5;
    // "Włącz klikanie" and "Przerys" keep their places at the group's right edge.
    const int wider = kDesignGroupWidth + widen - group->width();
    for (QWidget* w :
         {static_cast<QWidget*>(ui_->WlaczKlikanie), static_cast<QWidget*>(ui_->Button3)})
        w->move(w->x() + wider, w->y());
    group->resize(kDesignGroupWidth + widen, kDesignGroupHeight + grow);
    PlaceRightAnchored();
}

QLineEdit* TWspPlan::CurveEditOfCell(int column, int row) const {
    // The selected vertex's R, A1, A2 cells and the curve's edits hold the same values.
    if (ui_->Wsp->columnCount() <= kVertexValueColumn) return nullptr;
    if (row != static_cast<int>(selectedVertex_) + 2) return nullptr;
    switch (column - kVertexValueColumn) {
    case 0:
        return ui_->promien;
    case 1:
        return ui_->ParametrA1;
    case 2:
        return ui_->ParametrA2;
    default:
        return nullptr;
    }
}

void TWspPlan::ShowCurveInCells(const DesignInputs& in) {
    if (in.VertexCount() < 2) return;
    const auto v = FieldsOfVertex(in, selectedVertex_);
    const int row = static_cast<int>(selectedVertex_) + 2;
    const NumberInput* shown[] = {&v.radius, &v.a1, &v.a2};
    for (int k = 0; k < 3; ++k) {
        const int column = kVertexValueColumn + k;
        const QString text = Q(shown[k]->text);
        if (Cell(column, row) != text && !CellBeingEdited(column, row)) SetCell(column, row, text);
    }
}

bool TWspPlan::InsertVertexClick() {
    DesignInputs in = ReadForm();
    const std::size_t n = in.VertexCount();
    if (n >= kMaxRouteVertices) return false;
    // The selected row, none counting as the last vertex: the new vertex follows it.
    const int row = ui_->Wsp->currentRow() >= 1 ? ui_->Wsp->currentRow() : static_cast<int>(n) + 1;
    const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(row - 1), n);
    // The leg's ends: route points 0 (Punkt 1) … n + 1 (Punkt 2).
    auto point = [&](std::size_t k) {
        return k == 0 ? in.point1 : k == n + 1 ? in.point2 : in.Vertex(k - 1).point;
    };
    const SurveyPointInput from = point(at), to = point(at + 1);
    if (!from.x.value || !from.y.value || !to.x.value || !to.y.value) return false;
    VertexInput v = in.Vertex(std::min(at == 0 ? 0 : at - 1, n - 1));
    v.point.x = ReadNumberInput(Std(CoordinateText((*from.x.value + *to.x.value) / 2, state_.sep)),
                                state_.sep);
    v.point.y = ReadNumberInput(Std(CoordinateText((*from.y.value + *to.y.value) / 2, state_.sep)),
                                state_.sep);
    InsertVertex(std::move(in), at, v);
    return true;
}

void TWspPlan::InsertVertex(DesignInputs in, std::size_t at, const VertexInput& vertex) {
    in.InsertVertex(at, vertex);
    gestures_->EndGesture();
    WriteForm(in);
    KeepingA([this] { RecomputeSlopes(); });
    gestures_->EndGesture();
    SelectRow(static_cast<int>(at) + 2);
}

bool TWspPlan::InsertVertexAt(std::size_t leg, ScreenSpot spot) {
    DesignInputs in = ReadForm();
    const std::size_t n = in.VertexCount();
    if (n >= kMaxRouteVertices || leg > n) return false;
    // The values of the vertex the leg leaves (of W1 for the first leg), at the pixel picked.
    VertexInput v = in.Vertex(leg == 0 ? 0 : leg - 1);
    const ScreenMap map = CurrentMap();
    v.point.y = ReadNumberInput(Std(SurveyText(map.ScreenXToPlanU(spot.column), state_.origin.u)),
                                state_.sep);
    v.point.x =
        ReadNumberInput(Std(SurveyText(map.ScreenYToPlanV(spot.up), state_.origin.v)), state_.sep);
    InsertVertex(std::move(in), leg, v);
    return true;
}

bool TWspPlan::RemoveVertexClick() {
    DesignInputs in = ReadForm();
    const int row = ui_->Wsp->currentRow();
    if (row < 2 || row >= Point2Row()) return false; // no vertex selected
    if (!in.RemoveVertex(static_cast<std::size_t>(row - 2))) return false;
    gestures_->EndGesture();
    WriteForm(in);
    KeepingA([this] { RecomputeSlopes(); });
    gestures_->EndGesture();
    SelectRow(std::min(row, Point2Row() - 1));
    return true;
}

void TWspPlan::SelectVertex(std::size_t vertex) {
    if (vertex == selectedVertex_) {
        ShowSelectedRow();
        return;
    }
    const DesignInputs in = ReadForm();
    if (vertex >= in.VertexCount()) return;
    // The controls of one curve, and a vertex's red mark among them, move to the vertex;
    // the design is the same, so no step of the undo history is made.
    MarkInput(noticeField_, noticeStale_, false);
    MarkLimitedA(noticeLimited_, false);
    selectedVertex_ = vertex;
    WriteForm(in);
    MarkInput(noticeField_, noticeStale_, true);
    MarkLimitedA(noticeLimited_, true);
    ShowSelectedRow();
    KeepingA([this] { RedrawPlan(); });
}

void TWspPlan::ShowSelectedRow() {
    // A vertex chosen on the plan or in the table of elements: its row of the grid becomes the
    // current one, alone selected (the row's own handler has nothing left to do).
    const int row = static_cast<int>(selectedVertex_) + 2;
    if (ui_->Wsp->currentRow() == row || row >= Point2Row()) return;
    const QScopedValueRollback<bool> programWrites(settingCell_, true);
    const int column = std::max(ui_->Wsp->currentColumn(), 1);
    ui_->Wsp->setCurrentCell(row, column, QItemSelectionModel::ClearAndSelect);
}

void TWspPlan::SelectRow(int row) {
    // The row alone, whatever keys are held (Shift of the click that inserted its vertex
    // would otherwise extend the selection from the row before).
    if (ui_->Wsp->currentRow() != row)
        ui_->Wsp->setCurrentCell(row, 1, QItemSelectionModel::ClearAndSelect);
    if (row >= 2 && row < Point2Row()) SelectVertex(static_cast<std::size_t>(row - 2));
}

void TWspPlan::ShowElementTable() {
    if (!elementTable_)
        elementTable_ = new ElementTableWindow(this, [this](std::size_t v) { SelectVertex(v); });
    RedrawPlan();
    if (designCurrent_) elementTable_->Show(adopted_, state_.sep);
    elementTable_->show();
    elementTable_->raise();
}

void TWspPlan::ConnectVertexTable() {
    auto& f = *ui_;
    connect(f.B_TabElem, &QPushButton::clicked, this, [this] { ShowElementTable(); });
    // A vertex's row selects its vertex; the rows of Punkt 1 and Punkt 2 leave it.
    // (Not while the program writes the grid: its rows change under the form being written.)
    connect(f.Wsp, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!settingCell_) SelectRow(row);
    });
    connect(f.B_WstawW, &QPushButton::clicked, this, [this] { InsertVertexClick(); });
    connect(f.B_UsunW, &QPushButton::clicked, this, [this] { RemoveVertexClick(); });
    f.Wsp->installEventFilter(this);
}

bool TWspPlan::VertexTableKey(QKeyEvent* key) {
    // The keys act while the grid itself has the focus, not while a cell is being typed in
    // (the cell's editor keeps Delete for its text).
    const QWidget* focus = QApplication::focusWidget();
    const bool typing = focus && focus != ui_->Wsp && ui_->Wsp->isAncestorOf(focus);
    if (typing || key->modifiers() != Qt::NoModifier) return false;
    if (key->key() == Qt::Key_Insert) {
        InsertVertexClick();
        return true;
    }
    if (key->key() == Qt::Key_Delete) {
        RemoveVertexClick();
        return true;
    }
    return false;
}

} // namespace vz

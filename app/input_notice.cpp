// The notice naming the input that holds the plan back, and the red mark of that field.
#include "app/okregi.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTableWidgetItem>
#include <iterator>
#include <utility>

#include "app/form_bindings.h"
#include "app/widget_text.h"
#include "ui_okregi.h"

namespace vz {

namespace {

// The name of an input as its caption shows it (without unit and "=").
QString InputCaption(DesignField field) {
    switch (field) {
    case DesignField::X1:
        return QStringLiteral("Punkt 1 X");
    case DesignField::Y1:
        return QStringLiteral("Punkt 1 Y");
    case DesignField::XW:
        return QStringLiteral("Punkt W X");
    case DesignField::YW:
        return QStringLiteral("Punkt W Y");
    case DesignField::X2:
        return QStringLiteral("Punkt 2 X");
    case DesignField::Y2:
        return QStringLiteral("Punkt 2 Y");
    case DesignField::Radius:
        return QStringLiteral("R");
    case DesignField::Widening:
        return QStringLiteral("Poszerzenie");
    case DesignField::Width:
        return QStringLiteral("Szerokość");
    case DesignField::A1:
        return QStringLiteral("A1");
    case DesignField::A2:
        return QStringLiteral("A2");
    case DesignField::Speed:
        return QStringLiteral("Pręd. proj.");
    case DesignField::K:
        return QStringLiteral("k");
    case DesignField::B:
        return QStringLiteral("b");
    case DesignField::CrossFall:
        return QStringLiteral("i");
    case DesignField::Hmin:
        return QStringLiteral("Hmin");
    case DesignField::Hmax:
        return QStringLiteral("Hmax");
    case DesignField::Tangents:
        return QStringLiteral("Punkt 1, Punkt W, Punkt 2 (styczne)");
    case DesignField::AxisLength:
        return QStringLiteral("Punkt 1, Punkt W, Punkt 2 (oś dłuższa niż 1000 km)");
    case DesignField::StartStation:
        return QStringLiteral("Pikieta początkowa");
    case DesignField::RouteVertex:
        return QStringLiteral("wierzchołek trasy");
    case DesignField::Route:
        return QStringLiteral("łuki trasy");
    case DesignField::None:
        break;
    }
    return QString();
}

// Red text in an edit or an editable combo box; `marked` false gives the inherited colour.
void MarkTextColour(QWidget* w, bool marked) {
    // An empty palette resolves every role from the parent; the mark sets the text alone.
    QPalette pal;
    if (marked) pal.setColor(QPalette::Text, kMarkColour);
    w->setPalette(pal);
}

} // namespace

QString TWspPlan::StatusNotice() const {
    return statusNotice_->text();
}

void TWspPlan::ShowInputNotice(DesignField invalid, bool stale, const std::string& detail,
                               const LimitedA& limited, std::size_t vertex,
                               DesignField vertexField) {
    // Of a route, W1's inputs are named and marked as every other vertex's are: with the
    // vertex, in its row of the grid.
    if (vertexField != DesignField::None && invalid == vertexField)
        invalid = DesignField::RouteVertex;
    // Runs on every redraw, a pan's mouse moves included: only a change touches a control.
    if (invalid == noticeField_ && stale == noticeStale_ && detail == noticeDetail_ &&
        limited == noticeLimited_ && vertex == noticeVertex_ && vertexField == noticeVertexField_)
        return;
    MarkLimitedA(noticeLimited_, false);
    MarkInput(noticeField_, noticeStale_, false);
    noticeVertex_ = vertex;
    noticeVertexField_ = vertexField;
    MarkInput(invalid, stale, true);
    MarkLimitedA(limited, true);
    noticeField_ = invalid;
    noticeStale_ = stale;
    noticeDetail_ = detail;
    noticeLimited_ = limited;
    const bool routeInput = invalid == DesignField::Route || invalid == DesignField::RouteVertex ||
                            invalid == DesignField::StartStation;
    QString text;
    if (stale) {
        text = QStringLiteral("Rysunek nieaktualny: popraw pole «Spadek na łuku»");
    } else if (invalid == DesignField::Route && !detail.empty()) {
        // The curves' problem names the vertices and the overlap itself.
        text = QString::fromStdString(detail);
    } else if (routeInput && !detail.empty()) {
        text = QStringLiteral("Błędna wartość: ") + QString::fromStdString(detail);
    } else if (invalid != DesignField::None) {
        text = QStringLiteral("Błędna wartość: ") + InputCaption(invalid);
    } else {
        // The plan is drawn, but not with every A as typed (never silently), or with a
        // warning about the design drawn as computed (ramps that overlap).
        text = QString::fromStdString(limited.text);
        if (!detail.empty())
            text += (text.isEmpty() ? QString() : QStringLiteral("; ")) +
                    QString::fromStdString(detail);
    }
    statusNotice_->setText(text);
}

void TWspPlan::MarkCell(int column, int row, bool marked) {
    if (QTableWidgetItem* item = ui_->Wsp->item(row, column)) {
        // The colour is the program's mark, not the user's edit: it applies nothing.
        const QScopedValueRollback<bool> programWrites(settingCell_, true);
        item->setForeground(marked ? QBrush(kMarkColour) : QBrush());
    }
}

void TWspPlan::MarkLimitedA(const LimitedA& limited, bool marked) {
    // An A that the solver limits: its field while the field shows that vertex's A, and in a
    // route its cell. A mark goes from both (the route may have grown or shrunk, and another
    // vertex may be selected, since it was made).
    const bool route = ui_->Wsp->columnCount() > kVertexValueColumn;
    for (std::size_t v = 0; v < limited.marked.size(); ++v) {
        for (int k = 0; k < 2; ++k) {
            if (!limited.Marked(v, k)) continue;
            const DesignField field = k == 0 ? DesignField::A1 : DesignField::A2;
            if (!marked || !route || selectedVertex_ == v) MarkInput(field, false, marked);
            MarkCell(kVertexValueColumn + 1 + k, static_cast<int>(v) + 2, marked && route);
        }
    }
}

void TWspPlan::MarkInput(DesignField field, bool stale, bool marked) {
    auto& f = *ui_;
    if (stale) MarkTextColour(f.E_SpLuk, marked);
    auto markCell = [&](int column, int row) { MarkCell(column, row, marked); };
    // X1, Y1, XW, YW, X2, Y2 follow each other: X in column 1, Y in column 2, in the rows of
    // Punkt 1, W (W1) and Punkt 2 (the last).
    const int cell = static_cast<int>(field) - static_cast<int>(DesignField::X1);
    const int rows[] = {1, 2, Point2Row()};
    if (cell >= 0 && cell < 6) markCell(1 + cell % 2, rows[cell / 2]);
    if (field == DesignField::Tangents || field == DesignField::AxisLength) {
        for (int r = 1; r <= Point2Row(); ++r) {
            markCell(1, r);
            markCell(2, r);
        }
    }
    // R to Hmax, in the order of DesignField.
    QWidget* const fields[] = {f.promien,    f.Poszerzenie, f.Szerokosc, f.ParametrA1,
                               f.ParametrA2, f.VP_predkosc, f.param_k,   f.param_b,
                               f.Param_i,    f.Odsun_Hmin,  f.Odsun_Hmax};
    // A vertex's input: its cell (X, Y, R, A1, A2), and its curve's control while the vertex is
    // selected.
    if (field == DesignField::RouteVertex) {
        const DesignField own = noticeVertexField_;
        const int row = static_cast<int>(noticeVertex_) + 2;
        const std::pair<DesignField, int> columns[] = {{DesignField::XW, 1},
                                                       {DesignField::YW, 2},
                                                       {DesignField::Radius, kVertexValueColumn},
                                                       {DesignField::A1, kVertexValueColumn + 1},
                                                       {DesignField::A2, kVertexValueColumn + 2}};
        for (const auto& [input, column] : columns)
            if (own == input) markCell(column, row);
        if (noticeVertex_ == selectedVertex_) {
            if (own == DesignField::None) MarkTextColour(f.E_SpLuk, marked);
            field = own; // R, Poszerzenie, A1, A2 below
        }
    }
    const int edit = static_cast<int>(field) - static_cast<int>(DesignField::Radius);
    if (edit >= 0 && edit < static_cast<int>(std::size(fields)))
        MarkTextColour(fields[edit], marked);
    if (field == DesignField::StartStation) MarkTextColour(f.E_PikPocz, marked);
}

} // namespace vz

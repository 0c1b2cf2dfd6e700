// The window "Tabela elementów": every element of the axis, following the design live.
#include "app/element_table_window.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "app/widget_text.h"

namespace vz {

// The table is read-only and selects whole rows, several at a time; the event filter installed on
// it catches the copy key. A double-click is handed on only for a row that vertexOfRow_ covers, so
// before the first Show nothing happens.
ElementTableWindow::ElementTableWindow(QWidget* parent,
                                       std::function<void(std::size_t)> selectVertex)
    : QDialog(parent), table_(new QTableWidget(this)), selectVertex_(std::move(selectVertex)) {
    setObjectName(QStringLiteral("TabelaElementow"));
    setWindowTitle(QStringLiteral("Tabela elementów"));
    setModal(false);
    resize(980, 420);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    table_->setColumnCount(static_cast<int>(kElementTableColumns));
    QStringList header;
    for (const std::string& h : ElementTableHeader())
        header << Q(h);
    table_->setHorizontalHeaderLabels(header);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->installEventFilter(this);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0 && static_cast<std::size_t>(row) < vertexOfRow_.size())
            selectVertex_(vertexOfRow_[static_cast<std::size_t>(row)]);
    });
}

void ElementTableWindow::Show(const ComputedDesign& design, char sep) {
    // A repeat call with the same inputs and separator leaves the table as it stands.
    if (shown_ && sep == sep_ && *shown_ == design.inputs) return;
    const ExactAlignment* axis = design.ExactAxis();
    // Without an exact axis the previous rows stay shown, and shown_ is not updated, so the next
    // call tries again.
    if (!axis) return;
    shown_ = design.inputs;
    sep_ = sep;
    const std::vector<ElementTableRow> rows = ElementTableRows(*axis, sep);
    // The clipboard always gets decimal commas; when the shown separator is already ',' the shown
    // rows are reused.
    copyRows_ = sep == ',' ? rows : ElementTableRows(*axis, ',');
    // Each element belongs to the curve that holds its middle.
    vertexOfRow_.clear();
    // Each element's middle station picks its vertex: an element starting at 100 with length 40
    // goes to the curve at 120. Without a route every row maps to vertex 0.
    for (const AlignmentElement& e : axis->Elements())
        vertexOfRow_.push_back(
            design.design.route ? design.design.route->CurveIndexAt(e.startStation + e.length / 2)
                                : 0);
    // The table takes ownership of each new item, and setItem replaces the item left from the
    // previous design.
    table_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < kElementTableColumns; ++c) {
            auto* item = new QTableWidgetItem(Q(rows[r][c]));
            if (c != 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    table_->resizeColumnsToContents();
}

void ElementTableWindow::CopySelection() {
    // selectedIndexes yields one index per cell, so the set keeps each row once and in table
    // order, whatever the click order.
    std::set<int> selected;
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes())
        selected.insert(index.row());
    std::vector<ElementTableRow> rows;
    for (int r : selected)
        if (r >= 0 && static_cast<std::size_t>(r) < copyRows_.size())
            rows.push_back(copyRows_[static_cast<std::size_t>(r)]);
    // An empty selection leaves the clipboard untouched.
    if (rows.empty()) return;
    QApplication::clipboard()->setText(Q(ElementTableCsv(rows)));
}

bool ElementTableWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // ShortcutOverride is only accepted, so the key comes back as a KeyPress instead of firing
        // a shortcut; copying on KeyPress alone runs it once per press.
        if (event->type() == QEvent::KeyPress) CopySelection();
        event->accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vz

// The window "Tabela elementów": every element of the axis, following the design live.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "design/computed_design.h"
#include "exports/element_table.h"

class QTableWidget;

namespace vz {

class ElementTableWindow : public QDialog {
  public:
    // `selectVertex` is handed the vertex (0-based) of an element double-clicked.
    ElementTableWindow(QWidget* parent, std::function<void(std::size_t)> selectVertex);

    // Shows the elements of `design` with the separator `sep`; nothing is done while the
    // design shown is that design's inputs already.
    void Show(const ComputedDesign& design, char sep);
    // The selected rows as the setting-out table's Polish dialect, onto the clipboard.
    void CopySelection();
    QTableWidget* Table() const { return table_; }

  protected:
    // Ctrl+C over the table copies the selection.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QTableWidget* table_;
    std::function<void(std::size_t)> selectVertex_;
    std::vector<ElementTableRow> copyRows_; // with a decimal comma, for the clipboard
    std::vector<std::size_t> vertexOfRow_;
    std::optional<DesignInputs> shown_;
    char sep_ = ',';
};

} // namespace vz

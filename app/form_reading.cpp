// Reading the form: every control of the design into DesignInputs, once per event.
#include "app/okregi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include "app/form_bindings.h"
#include "app/widget_text.h"
#include "commands/TKomendy.h"
#include "design/design_validation.h"
#include "ui_okregi.h"

namespace vz {

const DesignInputs& TWspPlan::ReadForm() {
    ++counts_.formReads;
    // The inputs the validation checks show their normalised text (every "." and "," as the
    // locale's separator), except a control the user is typing in: its text, caret and open
    // editor stay until the edit is committed; its value is the normalised text's all the same.
    struct Reader {
        TWspPlan& w;
        char sep;
        void Cell(int column, int row, NumberInput& n) {
            const QString text = w.Cell(column, row);
            n = ReadValidatedInput(Std(text), sep);
            const QString shown = Q(n.text);
            if (shown != text && !w.CellBeingEdited(column, row)) w.SetCell(column, row, shown);
        }
        void Edit(QLineEdit* e, NumberInput& n, FollowingBar) {
            n = ReadValidatedInput(Std(e->text()), sep);
            const QString shown = Q(n.text);
            if (shown != e->text() && !w.BeingEdited(e)) e->setText(shown);
        }
        void List(QComboBox* c, NumberInput& n) {
            n = ReadValidatedInput(Std(c->currentText()), sep);
            const QString shown = Q(n.text);
            if (shown != c->currentText() && !w.BeingEdited(c)) {
                // The value stays, only its separator changes: nothing follows (the speed's p
                // and its recompute stay as they are).
                const QSignalBlocker quiet(c);
                c->setEditText(shown);
            }
        }
        void Text(QLineEdit* e, NumberInput& n, FollowingBar) {
            n = ReadNumberInput(Std(e->text()), sep);
        }
        void Caption(QLabel* l, NumberInput& n) { n = ReadNumberInput(Std(l->text()), sep); }
        void Station(QLineEdit* e, NumberInput& n) {
            n = ReadStationInput(Std(e->text()), sep);
            const QString shown = Q(n.text);
            if (shown != e->text() && !w.BeingEdited(e)) e->setText(shown);
        }
        void Switch(QAbstractButton* box, bool& on, QWidget*) { on = box->isChecked(); }
        void Roof(QRadioButton* roof, QRadioButton*, bool& on) { on = roof->isChecked(); }
        void Shape(const std::array<QRadioButton*, 4>& buttons, SlopeEnd& shape) {
            // The first checked button; none of the first three: the last.
            int k = 0;
            while (k < 3 && !buttons[static_cast<std::size_t>(k)]->isChecked())
                ++k;
            shape = static_cast<SlopeEnd>(k);
        }
        void Commands(std::string& text) {
            // Copied only after it changed: a pan reads the form on every move.
            if (w.komendy_->TextRevision() == w.commandRevision_) return;
            text = w.komendy_->CommandText();
            w.commandRevision_ = w.komendy_->TextRevision();
        }
    };
    BindForm(*ui_, inputs_, Reader{*this, state_.sep}, selectedVertex_);
    // The curve's controls, read last, count for the selected vertex: its cells follow them.
    ShowCurveInCells(inputs_);
    return inputs_;
}

} // namespace vz

// Writing a design's inputs into the form (the factory design, opening a file, undo, redo,
// "Nowy"), and the scroll bars following their edits.
#include "app/okregi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>

#include "app/form_bindings.h"
#include "app/widget_text.h"
#include "commands/TKomendy.h"
#include "ui_okregi.h"

namespace vz {

namespace {

// The scroll bar moves to the edit's value when that lies within its range; its change handler
// does not run, so the text stays as it is.
void Follow(const FollowingBar& follow, const std::optional<double>& value) {
    if (!follow.bar || !value || !std::isfinite(*value)) return;
    const double position = std::round(*value / follow.step);
    if (position >= follow.bar->minimum() && position <= follow.bar->maximum()) {
        const QSignalBlocker quiet(follow.bar);
        follow.bar->setValue(static_cast<int>(position));
    }
}

} // namespace

void TWspPlan::WriteForm(const DesignInputs& in, bool followBars) {
    // Every control takes its value quietly: no handler runs, the recompute follows once.
    struct Writer {
        TWspPlan& w;
        bool followBars;
        void Cell(int column, int row, const NumberInput& n) { w.SetCell(column, row, Q(n.text)); }
        void Edit(QLineEdit* e, const NumberInput& n, FollowingBar bar) {
            {
                const QSignalBlocker quiet(e);
                e->setText(Q(n.text));
            }
            // The scroll bar stands where the value lies.
            if (followBars) Follow(bar, w.ReadControl(e->text()));
        }
        void List(QComboBox* c, const NumberInput& n) {
            const QSignalBlocker quiet(c);
            c->setEditText(Q(n.text));
        }
        void Text(QLineEdit* e, const NumberInput& n, FollowingBar bar) { Edit(e, n, bar); }
        void Caption(QLabel* l, const NumberInput& n) { l->setText(Q(n.text)); }
        void Station(QLineEdit* e, const NumberInput& n) { Edit(e, n, FollowingBar{}); }
        void Switch(QAbstractButton* box, bool on, QWidget* label) {
            const QSignalBlocker quiet(box);
            box->setChecked(on);
            if (label) label->setEnabled(on);
        }
        void Roof(QRadioButton* roof, QRadioButton* oneWay, bool on) {
            QRadioButton* checked = on ? roof : oneWay;
            const QSignalBlocker quiet(checked);
            checked->setChecked(true);
        }
        void Shape(const std::array<QRadioButton*, 4>& buttons, SlopeEnd shape) {
            QRadioButton* checked = buttons[static_cast<std::size_t>(shape)];
            const QSignalBlocker quiet(checked);
            checked->setChecked(true);
        }
        void Commands(const std::string& text) {
            if (w.komendy_->CommandText() != text)
                w.komendy_->Polecenia()->setPlainText(QString::fromStdString(text));
        }
    };
    const QScopedValueRollback<bool> programWrites(settingCell_, true);
    ShowVertexRows(in.VertexCount());
    if (selectedVertex_ >= in.VertexCount()) selectedVertex_ = in.VertexCount() - 1;
    // What the form has no control for goes straight into the inputs the form is read into:
    // the values of the vertices not selected, so that a route opened, undone or saved again
    // stays whole.
    inputs_ = in;
    BindForm(*ui_, in, Writer{*this, followBars}, selectedVertex_);
}

void TWspPlan::ForEachFollowingBar(const std::function<void(QLineEdit*, FollowingBar)>& visit) {
    // Every edit with its scroll bar, as the form's table pairs them.
    struct Visitor {
        const std::function<void(QLineEdit*, FollowingBar)>& visit;
        void Cell(int, int, const NumberInput&) {}
        void Edit(QLineEdit* e, const NumberInput&, FollowingBar bar) { visit(e, bar); }
        void List(QComboBox*, const NumberInput&) {}
        void Text(QLineEdit* e, const NumberInput& n, FollowingBar bar) { Edit(e, n, bar); }
        void Caption(QLabel*, const NumberInput&) {}
        void Station(QLineEdit*, const NumberInput&) {}
        void Switch(QAbstractButton*, bool, QWidget*) {}
        void Roof(QRadioButton*, QRadioButton*, bool) {}
        void Shape(const std::array<QRadioButton*, 4>&, SlopeEnd) {}
        void Commands(const std::string&) {}
    };
    BindForm(*ui_, std::as_const(inputs_), Visitor{visit}, selectedVertex_);
}

std::vector<std::pair<QScrollBar*, int>> TWspPlan::BarPositions() {
    std::vector<std::pair<QScrollBar*, int>> bars;
    ForEachFollowingBar([&bars](QLineEdit*, FollowingBar bar) {
        if (bar.bar) bars.emplace_back(bar.bar, bar.bar->value());
    });
    return bars;
}

void TWspPlan::FollowWithScrollBar(QLineEdit* edit) {
    FollowingBar found;
    ForEachFollowingBar([&](QLineEdit* e, FollowingBar bar) {
        if (e == edit) found = bar;
    });
    Follow(found, ReadControl(edit->text()));
}

} // namespace vz

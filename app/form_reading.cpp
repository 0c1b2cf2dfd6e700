// Reading the form: every control of the design into DesignInputs, once per event.
#include "app/okregi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include "app/widget_text.h"
#include "commands/TKomendy.h"
#include "design/design_validation.h"
#include "ui_okregi.h"

namespace vz {

namespace {

SlopeEnd EndShape(const QRadioButton* extendTop, const QRadioButton* extendBottom,
                  const QRadioButton* slantTop) {
    if (extendTop->isChecked()) return SlopeEnd::ExtendTop;
    if (extendBottom->isChecked()) return SlopeEnd::ExtendBottom;
    if (slantTop->isChecked()) return SlopeEnd::SlantTop;
    return SlopeEnd::SlantBottom;
}

} // namespace

const DesignInputs& TWspPlan::ReadForm() {
    ++counts_.formReads;
    auto& f = *ui_;
    DesignInputs& in = inputs_;
    const char sep = state_.sep;
    // The inputs the validation checks show their normalised text (every "." and "," as the
    // locale's separator), except a control the user is typing in: its text, caret and open
    // editor stay until the edit is committed; its value is the normalised text's all the same.
    auto cell = [&](int column, int row) {
        const QString text = Cell(column, row);
        NumberInput n = ReadValidatedInput(Std(text), sep);
        const QString shown = Q(n.text);
        if (shown != text && !CellBeingEdited(column, row)) SetCell(column, row, shown);
        return n;
    };
    auto edit = [&](QLineEdit* e) {
        NumberInput n = ReadValidatedInput(Std(e->text()), sep);
        const QString shown = Q(n.text);
        if (shown != e->text() && !BeingEdited(e)) e->setText(shown);
        return n;
    };
    auto combo = [&](QComboBox* c) {
        NumberInput n = ReadValidatedInput(Std(c->currentText()), sep);
        const QString shown = Q(n.text);
        if (shown != c->currentText() && !BeingEdited(c)) {
            // The speed keeps its value, only its separator changes: p and the recompute of
            // the design-speed handler stay as they are.
            const QSignalBlocker quiet(c == f.VP_predkosc ? c : nullptr);
            c->setEditText(shown);
        }
        return n;
    };
    auto read = [sep](const QString& text) { return ReadNumberInput(Std(text), sep); };

    in.point1 = {cell(1, 1), cell(2, 1)};
    in.vertex = {cell(1, 2), cell(2, 2)};
    in.point2 = {cell(1, 3), cell(2, 3)};
    in.radius = edit(f.promien);
    in.a1 = edit(f.ParametrA1);
    in.a2 = edit(f.ParametrA2);
    in.hmin = combo(f.Odsun_Hmin);
    in.hmax = combo(f.Odsun_Hmax);
    in.width = edit(f.Szerokosc);
    in.widening = edit(f.Poszerzenie);
    in.crossFall = edit(f.Param_i);
    in.k = combo(f.param_k);
    in.b = combo(f.param_b);
    in.speed = combo(f.VP_predkosc);
    in.rampGradient = read(f.delta_p->text());
    in.useW2 = f.CB_W2->isChecked();
    in.useW3 = f.CB_W3->isChecked();
    in.useW4 = f.CB_W4->isChecked();
    in.useW5 = f.CB_W5->isChecked();

    in.slopeDistance = read(f.E_OdlOs->text());
    in.slopeWidth = read(f.E_SzerS->text());
    in.hatchSpacing = read(f.E_OdlKres->text());
    in.startSlope = read(f.E_SkosS->text());
    in.endSlope = read(f.E_SkosK->text());
    in.cut = f.CB_WykopNasyp->isChecked();
    in.startShape = EndShape(f.RB_WGora_S, f.RB_WDol_S, f.RB_SGora_S);
    in.endShape = EndShape(f.RB_WGora_K, f.RB_WDol_K, f.RB_SGora_K);

    in.arcCrossFall = read(f.E_SpLuk->text());
    in.before = {f.RB_Dasz1->isChecked(), read(f.E_Dasz1->text()), read(f.E_Jedn1->text())};
    in.after = {f.RB_Dasz2->isChecked(), read(f.E_Dasz2->text()), read(f.E_Jedn2->text())};

    DrawingSwitches& s = in.switches;
    s.grid = f.siatka->isChecked();
    s.pointCoordinates = f.CB_RysujWsp->isChecked();
    s.arcCoordinates = f.WspolLuk->isChecked();
    s.arcStations = f.PikLuk->isChecked();
    s.commands = f.Obiekty->isChecked();
    s.curbs = f.CB_RysujKrawezniki->isChecked();
    s.slopes = f.CB_RysujSkarpe->isChecked();
    s.ramps = f.CB_RysujRampe->isChecked();
    // The command text is copied only after it changed: a pan reads the form on every move.
    if (komendy_->TextRevision() != commandRevision_) {
        in.commands = komendy_->CommandText();
        commandRevision_ = komendy_->TextRevision();
    }
    return in;
}

} // namespace vz

// Writing a design's inputs into the form (opening a file, undo, redo, "Nowy").
#include "app/okregi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include "app/widget_text.h"
#include "commands/TKomendy.h"
#include "ui_okregi.h"

namespace vz {

namespace {

void SetShape(SlopeEnd shape, QRadioButton* extendTop, QRadioButton* extendBottom,
              QRadioButton* slantTop, QRadioButton* slantBottom) {
    QRadioButton* const buttons[] = {extendTop, extendBottom, slantTop, slantBottom};
    buttons[static_cast<int>(shape)]->setChecked(true);
}

} // namespace

void TWspPlan::WriteForm(const DesignInputs& in) {
    auto& f = *ui_;
    // Every control takes its value quietly: no handler runs, the recompute follows once.
    const QScopedValueRollback<bool> programWrites(settingCell_, true);
    const SurveyPointInput* points[3] = {&in.point1, &in.vertex, &in.point2};
    for (int row = 1; row <= 3; ++row) {
        SetCell(1, row, Q(points[row - 1]->x.text));
        SetCell(2, row, Q(points[row - 1]->y.text));
    }
    auto edit = [](QLineEdit* e, const NumberInput& n) {
        const QSignalBlocker quiet(e);
        e->setText(Q(n.text));
    };
    auto combo = [](QComboBox* c, const NumberInput& n) {
        const QSignalBlocker quiet(c);
        c->setEditText(Q(n.text));
    };
    auto check = [](QAbstractButton* b, bool on) {
        const QSignalBlocker quiet(b);
        b->setChecked(on);
    };
    edit(f.promien, in.radius);
    edit(f.ParametrA1, in.a1);
    edit(f.ParametrA2, in.a2);
    combo(f.VP_predkosc, in.speed);
    combo(f.param_k, in.k);
    f.delta_p->setText(Q(in.rampGradient.text));
    combo(f.param_b, in.b);
    edit(f.Param_i, in.crossFall);
    combo(f.Odsun_Hmin, in.hmin);
    combo(f.Odsun_Hmax, in.hmax);
    check(f.CB_W2, in.useW2);
    check(f.CB_W3, in.useW3);
    check(f.CB_W4, in.useW4);
    check(f.CB_W5, in.useW5);
    f.W3_Estetyki_I->setEnabled(in.useW3);
    f.W4_Estetyki_II->setEnabled(in.useW4);
    f.W5_Estetyki_III->setEnabled(in.useW5);
    edit(f.Szerokosc, in.width);
    edit(f.Poszerzenie, in.widening);

    edit(f.E_OdlOs, in.slopeDistance);
    edit(f.E_SzerS, in.slopeWidth);
    edit(f.E_OdlKres, in.hatchSpacing);
    edit(f.E_SkosS, in.startSlope);
    edit(f.E_SkosK, in.endSlope);
    check(f.CB_WykopNasyp, in.cut);
    SetShape(in.startShape, f.RB_WGora_S, f.RB_WDol_S, f.RB_SGora_S, f.RB_Sdol_S);
    SetShape(in.endShape, f.RB_WGora_K, f.RB_WDol_K, f.RB_SGora_K, f.RB_Sdol_K);

    edit(f.E_SpLuk, in.arcCrossFall);
    check(in.before.roof ? f.RB_Dasz1 : f.RB_jedn1, true);
    edit(f.E_Dasz1, in.before.roofFall);
    edit(f.E_Jedn1, in.before.oneWayFall);
    check(in.after.roof ? f.RB_Dasz2 : f.RB_Jedn2, true);
    edit(f.E_Dasz2, in.after.roofFall);
    edit(f.E_Jedn2, in.after.oneWayFall);

    const DrawingSwitches& s = in.switches;
    check(f.siatka, s.grid);
    check(f.CB_RysujWsp, s.pointCoordinates);
    check(f.WspolLuk, s.arcCoordinates);
    check(f.PikLuk, s.arcStations);
    check(f.Obiekty, s.commands);
    check(f.CB_RysujKrawezniki, s.curbs);
    check(f.CB_RysujSkarpe, s.slopes);
    check(f.CB_RysujRampe, s.ramps);
    if (komendy_->CommandText() != in.commands)
        komendy_->Polecenia()->setPlainText(QString::fromStdString(in.commands));

    // The scroll bars stand where their values lie.
    for (QLineEdit* e : {f.promien, f.ParametrA1, f.ParametrA2, f.Szerokosc, f.Poszerzenie,
                         f.E_OdlOs, f.E_SzerS, f.E_OdlKres, f.E_SkosS, f.E_SkosK, f.E_SpLuk})
        FollowWithScrollBar(e);
}

} // namespace vz

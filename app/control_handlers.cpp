// The handlers of the main window's input controls: scroll bars, switches, criteria, commands.
#include "app/okregi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

#include "app/widget_text.h"
#include "commands/TKomendy.h"
#include "design/ramp_gradient.h"
#include "geometry/numtext.h"
#include "ui_okregi.h"

namespace vz {

void TWspPlan::FocusToXxx() {
    ui_->central->setFocus(Qt::OtherFocusReason);
}

void TWspPlan::ScrollToEdit(QScrollBar* bar, QLineEdit* edit, double factor, const char* mask) {
    const int p = bar->value();
    if (mask) {
        edit->setText(Q(FormatMask(static_cast<long double>(p) * factor, mask, state_.sep)));
    } else {
        edit->setText(QString::number(p));
    }
    FocusToXxx();
    RecomputeSlopes();
}

void TWspPlan::ScrollRChange() {
    ScrollToEdit(ui_->ScrollR, ui_->promien, 1, nullptr);
}
void TWspPlan::ScrollA1Change() {
    ScrollToEdit(ui_->ScrollA1, ui_->ParametrA1, 1, nullptr);
}
void TWspPlan::ScrollA2Change() {
    ScrollToEdit(ui_->ScrollA2, ui_->ParametrA2, 1, nullptr);
}
void TWspPlan::ScrollSzerChange() {
    ScrollToEdit(ui_->ScrollSzer, ui_->Szerokosc, 1, nullptr);
}
void TWspPlan::ScrollPoChange() {
    ScrollToEdit(ui_->ScrollPo, ui_->Poszerzenie, 0.05, "########0.00");
}
void TWspPlan::SB_Odl_OsChange() {
    ScrollToEdit(ui_->SB_Odl_Os, ui_->E_OdlOs, 0.5, "##0.0");
}
void TWspPlan::SB_SzerSChange() {
    ScrollToEdit(ui_->SB_SzerS, ui_->E_SzerS, 1, nullptr);
}
void TWspPlan::SB_OdlKresChange() {
    ScrollToEdit(ui_->SB_OdlKres, ui_->E_OdlKres, 0.5, "##0.0");
}
void TWspPlan::SB_SkosSChange() {
    ScrollToEdit(ui_->SB_SkosS, ui_->E_SkosS, 0.5, "##0.0");
}
void TWspPlan::SB_SkosKChange() {
    ScrollToEdit(ui_->SB_SkosK, ui_->E_SkosK, 0.5, "##0.0");
}
void TWspPlan::SB_SpLukChange() {
    ScrollToEdit(ui_->SB_SpLuk, ui_->E_SpLuk, 0.1, "##0.0");
}

void TWspPlan::CB_WykopNasypClick() {
    FocusToXxx();
    RecomputeSlopes();
}

void TWspPlan::WlaczKlikanieClick() {
    auto& f = *ui_;
    const bool on = f.WlaczKlikanie->isChecked();
    f.Punkt1->setEnabled(on);
    f.PunktW->setEnabled(on);
    f.Punkt4->setEnabled(on);
    if (!on) FocusToXxx();
}

void TWspPlan::EdycjaClick() {
    // Modal: the main window keeps repainting meanwhile and redraws when it closes.
    komendy_->exec();
    FormPaint();
    RecordInputs(); // the commands typed meanwhile are one step
}

void TWspPlan::VP_predkoscChange() {
    // p follows the design speed.
    const std::string speed = Std(ui_->VP_predkosc->currentText());
    ui_->delta_p->setText(Q(RampGradientForSpeed(speed, state_.sep).text));
    RecomputeSlopes();
}

// A criterion switched on or off changes the admissible range of A and so the design.
void TWspPlan::CB_W3Click() {
    ui_->W3_Estetyki_I->setEnabled(ui_->CB_W3->isChecked());
    RecomputeSlopes();
}
void TWspPlan::CB_W4Click() {
    ui_->W4_Estetyki_II->setEnabled(ui_->CB_W4->isChecked());
    RecomputeSlopes();
}
void TWspPlan::CB_W5Click() {
    ui_->W5_Estetyki_III->setEnabled(ui_->CB_W5->isChecked());
    RecomputeSlopes();
}

} // namespace vz

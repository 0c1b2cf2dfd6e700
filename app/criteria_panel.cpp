// The criteria panel: the range of A with the narrowing of the A scroll bars, gamma, W1..W6.
#include "app/okregi.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>

#include "app/widget_text.h"
#include "design/criteria_display.h"
#include "ui_okregi.h"

namespace vz {

void TWspPlan::ShowCriteria(const Design& d) {
    auto& f = *ui_;
    // Of a route, the selected vertex's curve.
    const bool routeCurve = d.route && selectedVertex_ < d.route->Curves().size();
    const RouteCurve* curve = routeCurve ? &d.route->Curves()[selectedVertex_] : nullptr;
    const CriteriaDisplay shown =
        curve ? DisplayCriteria(curve->criteria, curve->range, curve->alignment.layout, state_.sep)
              : DisplayCriteria(d, state_.sep);
    SetCaption(f.ZakresA, Q(shown.range));
    if (shown.admissible) {
        SetLabelColour(f.ZakresA, QColor(0, 0, 128));
        // A scroll bar refuses a maximum below its minimum (and the reverse); the limits
        // set before such a refusal stay until the fallback below. Moving a bar's position
        // into a narrowed range runs its handler: the recompute it asks for follows this
        // redraw. Not in a route, nor while the criteria only check A: there the A a vertex
        // holds is the designer's stored value (a plain arc's 0, a file's A beyond the
        // range), which only the designer changes; the solver limits what it uses and the
        // notice names it.
        const bool keepTyped = d.route || inputs_.onlyCheckA;
        const QSignalBlocker quietA1(keepTyped ? f.ScrollA1 : nullptr);
        const QSignalBlocker quietA2(keepTyped ? f.ScrollA2 : nullptr);
        bool ok = true;
        auto setMax = [&](QScrollBar* bar) {
            if (!ok) return;
            if (shown.scrollMax < bar->minimum())
                ok = false;
            else if (bar->maximum() != shown.scrollMax)
                bar->setMaximum(shown.scrollMax);
        };
        auto setMin = [&](QScrollBar* bar) {
            if (!ok) return;
            if (shown.scrollMin > bar->maximum())
                ok = false;
            else if (bar->minimum() != shown.scrollMin)
                bar->setMinimum(shown.scrollMin);
        };
        setMax(f.ScrollA1);
        setMin(f.ScrollA1);
        setMax(f.ScrollA2);
        setMin(f.ScrollA2);
        if (!ok) {
            f.ScrollA1->setRange(50, 200);
            f.ScrollA2->setRange(50, 200);
        }
        // The bars stand on the A held where it lies within their range.
        if (keepTyped) {
            FollowWithScrollBar(f.ParametrA1);
            FollowWithScrollBar(f.ParametrA2);
        }
    } else {
        SetLabelColour(f.ZakresA, QColor(255, 0, 0));
    }
    SetCaption(f.gamma, Q(shown.gamma));
    SetCaption(f.gammagrad, Q(shown.gammaGrads));
    QLabel* const labels[6] = {f.W1_Dynamiki,    f.W2_Kszt_Rampy,   f.W3_Estetyki_I,
                               f.W4_Estetyki_II, f.W5_Estetyki_III, f.W6_Geometrii};
    // Each criterion's caption beside its value: a criterion the A used breaks (the criteria
    // only checking A) is red, caption and value; the status bar names it.
    QLabel* const captions[6] = {f.StaticText35, f.StaticText34, f.StaticText33,
                                 f.StaticText6,  f.StaticText3,  f.StaticText2};
    for (int k = 0; k < 6; ++k) {
        SetCaption(labels[k], Q(shown.w[k]));
        MarkBroken(labels[k], shown.broken[k]);
        MarkBroken(captions[k], shown.broken[k]);
    }
}

void TWspPlan::MarkBroken(QLabel* label, bool broken) {
    // Unmarked, the label takes its colour from the window again (a disabled one greys).
    if (broken == label->property("broken").toBool()) return;
    label->setProperty("broken", broken);
    QPalette pal;
    if (broken) pal.setColor(QPalette::WindowText, kMarkColour);
    label->setPalette(pal);
}

} // namespace vz

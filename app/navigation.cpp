// Navigation over the plan: zoom, wheel, hand pan, window zoom, "Wszystko" and point picking.
#include "app/okregi.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QWheelEvent>
#include <algorithm>

#include "app/local_frame.h"
#include "app/paint_box.h"
#include "app/widget_text.h"
#include "geometry/numtext.h"
#include "render/draw_context.h"
#include "ui_okregi.h"

namespace vz {

ScreenMap TWspPlan::CurrentMap() const {
    return ScreenMap(state_.view, ui_->Rys->width(), ui_->Rys->height());
}

void TWspPlan::SetScale(long double scale) {
    // A scale of zero, a denormal, infinity or NaN cannot map the plan: keep the last
    // usable one.
    const float s = static_cast<float>(scale);
    if (std::isnormal(s) && s > 0) state_.view.scale = s;
}

void TWspPlan::Powiksz1Click() {
    SetScale(static_cast<long double>(state_.view.scale) * 0.7L);
    RedrawPlan();
}

void TWspPlan::Pomniejsz1Click() {
    SetScale(static_cast<long double>(state_.view.scale) / 0.7L);
    RedrawPlan();
}

void TWspPlan::FormMouseWheelUp() {
    SetScale(static_cast<long double>(state_.view.scale) * 0.9L);
    RedrawView();
}

void TWspPlan::FormMouseWheelDown() {
    SetScale(static_cast<long double>(state_.view.scale) / 0.9L);
    RedrawView();
}

void TWspPlan::wheelEvent(QWheelEvent* event) {
    const int dy = event->angleDelta().y();
    viewEventQueued_ = true;
    if (dy > 0) FormMouseWheelUp();
    if (dy < 0) FormMouseWheelDown();
    viewEventQueued_ = false;
    event->ignore(); // the platform still sees the wheel
}

void TWspPlan::Rczka1Click() {
    state_.navigation.panArmed = true;
    ui_->Rys->setCursor(Qt::OpenHandCursor);
}

void TWspPlan::Okno1Click() {
    state_.navigation.windowZoomArmed = true;
}

QString TWspPlan::SurveyText(float local, double origin) const {
    return Q(FormatFixed(SurveyCoordinate(local, origin), 2, 10, state_.sep));
}

void TWspPlan::EndPan() {
    NavigationState& n = state_.navigation;
    if (!n.panning) return;
    n.panning = false;
    n.panArmed = false;
    ui_->Rys->setCursor(Qt::CrossCursor);
}

void TWspPlan::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) EndPan();
}

void TWspPlan::rysMouseDown(Qt::MouseButton button, int x, int y) {
    auto& f = *ui_;
    NavigationState& n = state_.navigation;
    const int H = f.Rys->height();
    FocusToXxx();
    if (button == Qt::MiddleButton) {
        n.panArmed = true;
        f.Rys->setCursor(Qt::OpenHandCursor);
    }
    if (n.panArmed) {
        n.dragStartX = x;
        n.dragStartUp = H - y;
        n.panning = true;
        n.dragCentreU = state_.view.centreU;
        n.dragCentreV = state_.view.centreV;
    } else if (button == Qt::LeftButton) {
        if (f.WlaczKlikanie->isChecked()) {
            const int row = f.Punkt1->isChecked() ? 1 : f.PunktW->isChecked() ? 2 : 3;
            const ScreenMap map = CurrentMap();
            SetCell(2, row, SurveyText(map.ScreenXToPlanU(x), state_.origin.u));
            SetCell(1, row, SurveyText(map.ScreenYToPlanV(H - y), state_.origin.v));
        }
        RedrawPlan();
        RecomputeSlopes();
    }
    if (n.windowZoomArmed) {
        n.dragStartX = x;
        n.dragStartUp = H - y;
        n.rubberBand = true;
    }
}

void TWspPlan::rysMouseMove(int x, int y) {
    auto& f = *ui_;
    NavigationState& n = state_.navigation;
    const int H = f.Rys->height();
    const ScreenMap map = CurrentMap();
    statusPanel1_->setText(
        QStringLiteral("Y=") + SurveyText(map.ScreenXToPlanU(x), state_.origin.u) +
        QStringLiteral(" X=") + SurveyText(map.ScreenYToPlanV(H - y), state_.origin.v));
    if (n.panning) {
        const long double s = state_.view.scale;
        state_.view.centreU = static_cast<float>(n.dragCentreU + (n.dragStartX - x) * s / 1000);
        state_.view.centreV =
            static_cast<float>(n.dragCentreV + (n.dragStartUp - (H - y)) * s / 1000);
        // The rubber band of a window zoom armed as well is drawn over this very picture.
        if (n.rubberBand) {
            RedrawPlan();
        } else {
            RedrawView();
        }
    }
    if (n.rubberBand) {
        PaintBoxOverlay overlay;
        overlay.band = true;
        overlay.bandCorner1 = QPoint(n.dragStartX, H - n.dragStartUp);
        overlay.bandCorner2 = QPoint(x, y);
        f.Rys->CopyBitmapWithOverlay(overlay);
    }
}

void TWspPlan::rysMouseUp(Qt::MouseButton, int x, int y) {
    auto& f = *ui_;
    NavigationState& n = state_.navigation;
    const int W = f.Rys->width(), H = f.Rys->height();
    if (n.panArmed) {
        const long double s = state_.view.scale;
        state_.view.centreU = static_cast<float>(n.dragCentreU + (n.dragStartX - x) * s / 1000);
        state_.view.centreV =
            static_cast<float>(n.dragCentreV + (n.dragStartUp - (H - y)) * s / 1000);
        f.Rys->setCursor(Qt::CrossCursor);
        n.panArmed = false;
        n.panning = false;
        RedrawPlan();
    }
    if (n.windowZoomArmed) {
        int c0 = n.dragStartX, r0 = n.dragStartUp, c1 = x, r1 = H - y;
        if (r1 < r0) std::swap(r0, r1);
        if (c1 < c0) std::swap(c0, c1);
        if (c1 - c0 < 50) {
            c1 = c0;
            c0 = c0 - 25;
        }
        if (r1 - r0 < 50) {
            r1 = r0;
            r0 = r0 - 25;
        }
        const ScreenMap map = CurrentMap();
        const float u0 = map.ScreenXToPlanU(c0), u1 = map.ScreenXToPlanU(c1);
        const float v0 = map.ScreenYToPlanV(r0), v1 = map.ScreenYToPlanV(r1);
        const long double s = state_.view.scale;
        const float mw = static_cast<float>((c1 - c0) * s / 1000);
        const float mh = static_cast<float>((r1 - r0) * s / 1000);
        state_.view.centreU = static_cast<float>(u0 + (static_cast<long double>(u1) - u0) * 0.5L);
        state_.view.centreV = static_cast<float>(v0 - (static_cast<long double>(v0) - v1) * 0.5L);
        if (mw > mh) {
            SetScale(mw);
        } else {
            SetScale(static_cast<long double>(mh) * W / H);
        }
        n.windowZoomArmed = false;
        n.rubberBand = false;
        RedrawPlan();
    }
}

void TWspPlan::Wszystko1Click() {
    auto& f = *ui_;
    // The grid is read without protection: a cell that is no number stops here with the
    // conversion message and leaves the view as it was.
    PlanPoint pts[3];
    for (int row = 1; row <= 3; ++row) {
        for (int column : {2, 1}) {
            const QString text = Cell(column, row);
            auto v = ParseDecimal(Std(text), state_.sep);
            if (!v) {
                DeliverError(ConversionErrorText(text));
                return;
            }
            (column == 2 ? pts[row - 1].u : pts[row - 1].v) = *v;
        }
    }
    // The extents are taken in the local frame of the typed points.
    MoveLocalFrame(state_, LocalOrigin(pts[0], pts[1], pts[2]));
    for (PlanPoint& p : pts)
        p = LocalPoint(p, state_.origin);
    const CurveLayout& layout = state_.current.layout;
    state_.extents =
        ComputeExtents(pts, PlanPoint{layout.ArcBlock.CentreU, layout.ArcBlock.CentreV});
    const PlanExtents& e = state_.extents;
    state_.view.centreU =
        static_cast<float>(e.minU + (static_cast<long double>(e.maxU) - e.minU) * 0.5L);
    state_.view.centreV =
        static_cast<float>(e.minV + (static_cast<long double>(e.maxV) - e.minV) * 0.5L);
    // A paint box 50 px or less across still gets a positive scale.
    const int W = std::max(f.Rys->width() - 50, 1), H = std::max(f.Rys->height() - 50, 1);
    const float a = static_cast<float>((static_cast<long double>(e.maxU) - e.minU) * 1000 / W);
    const float b = static_cast<float>((static_cast<long double>(e.maxV) - e.minV) * 1000 / H);
    SetScale(a > b ? a : b);
    RedrawPlan();
}

} // namespace vz

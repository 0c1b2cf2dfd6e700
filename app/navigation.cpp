// Navigation over the plan: zoom, wheel, hand pan, window zoom, "Wszystko" and point picking.
#include "app/okregi.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QWheelEvent>

#include "app/local_frame.h"
#include "app/paint_box.h"
#include "app/undo_history.h"
#include "app/widget_text.h"
#include "design/route_picking.h"
#include "geometry/numtext.h"
#include "render/draw_context.h"
#include "ui_okregi.h"

namespace vz {

ScreenMap TWspPlan::CurrentMap() const {
    return ScreenMap(state_.view, ui_->Rys->width(), ui_->Rys->height());
}

void TWspPlan::Powiksz1Click() {
    state_.view = ZoomedIn(state_.view, kMenuZoomFactor);
    RedrawPlan();
}

void TWspPlan::Pomniejsz1Click() {
    state_.view = ZoomedOut(state_.view, kMenuZoomFactor);
    RedrawPlan();
}

void TWspPlan::FormMouseWheelUp() {
    state_.view = ZoomedIn(state_.view, kWheelZoomFactor);
    RedrawView();
}

void TWspPlan::FormMouseWheelDown() {
    state_.view = ZoomedOut(state_.view, kWheelZoomFactor);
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
    if (state_.navigation.pan == PanMode::Idle) state_.navigation.pan = PanMode::Armed;
    ui_->Rys->setCursor(Qt::OpenHandCursor);
}

void TWspPlan::Okno1Click() {
    if (state_.navigation.windowZoom == WindowZoomMode::Idle)
        state_.navigation.windowZoom = WindowZoomMode::Armed;
}

QString TWspPlan::SurveyText(float local, double origin) const {
    return Q(FormatFixed(SurveyCoordinate(local, origin), 2, 10, state_.sep));
}

void TWspPlan::EndVertexDrag() {
    if (!draggedVertex_) return;
    draggedVertex_.reset();
    gestures_->EndGesture();
    RecomputeSlopes();
    gestures_->EndGesture();
}

void TWspPlan::EndPan() {
    NavigationState& n = state_.navigation;
    if (n.pan != PanMode::Dragging) return;
    n.pan = PanMode::Idle;
    ui_->Rys->setCursor(Qt::CrossCursor);
}

void TWspPlan::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        EndPan();
        // A drag cut short (a message box took the mouse) keeps where the vertex got to.
        if (draggedVertex_)
            QMetaObject::invokeMethod(
                this, [this] { EndVertexDrag(); }, Qt::QueuedConnection);
    }
}

void TWspPlan::rysMouseDown(Qt::MouseButton button, int x, int y) {
    auto& f = *ui_;
    NavigationState& n = state_.navigation;
    const ScreenSpot press{x, f.Rys->height() - y};
    FocusToXxx();
    if (button == Qt::MiddleButton) {
        if (n.pan == PanMode::Idle) n.pan = PanMode::Armed;
        f.Rys->setCursor(Qt::OpenHandCursor);
    }
    if (n.pan != PanMode::Idle) {
        n.dragStart = press;
        n.pan = PanMode::Dragging;
        n.dragCentreU = state_.view.centreU;
        n.dragCentreV = state_.view.centreV;
    } else if (button == Qt::LeftButton) {
        // A route: a press on a vertex drags it, Shift on a tangent inserts one, a click on a
        // curve selects its vertex.
        if (RoutePress(press)) return;
        if (f.WlaczKlikanie->isChecked()) {
            const int row = f.Punkt1->isChecked()   ? 1
                            : f.PunktW->isChecked() ? static_cast<int>(selectedVertex_) + 2
                                                    : Point2Row();
            const ScreenMap map = CurrentMap();
            SetCell(2, row, SurveyText(map.ScreenXToPlanU(press.column), state_.origin.u));
            SetCell(1, row, SurveyText(map.ScreenYToPlanV(press.up), state_.origin.v));
        }
        // One recompute: the grid takes the extents of the design it draws, so a redraw
        // before it would change nothing the recompute does not draw again.
        RecomputeSlopes();
    }
    if (n.windowZoom != WindowZoomMode::Idle) {
        n.dragStart = press;
        n.windowZoom = WindowZoomMode::Band;
    }
}

PlanPoint TWspPlan::PlanPointAt(ScreenSpot spot) const {
    const ScreenMap map = CurrentMap();
    return {map.ScreenXToPlanU(spot.column), map.ScreenYToPlanV(spot.up)};
}

void TWspPlan::SetPickedPoint(int row, ScreenSpot spot) {
    const ScreenMap map = CurrentMap();
    SetCell(2, row, SurveyText(map.ScreenXToPlanU(spot.column), state_.origin.u));
    SetCell(1, row, SurveyText(map.ScreenYToPlanV(spot.up), state_.origin.v));
}

std::optional<std::vector<PlanPoint>> TWspPlan::FormPolygon() {
    const DesignInputs& in = ReadForm();
    std::vector<PlanPoint> polygon;
    const auto add = [&](const SurveyPointInput& s) {
        if (!s.x.value || !s.y.value) return false;
        // The grid holds X (northing) and Y (easting); a plan point is (easting, northing).
        polygon.push_back(LocalPoint(PlanPoint{*s.y.value, *s.x.value}, state_.origin));
        return true;
    };
    if (!add(in.point1)) return std::nullopt;
    for (std::size_t i = 0; i < in.VertexCount(); ++i)
        if (!add(in.Vertex(i).point)) return std::nullopt;
    if (!add(in.point2)) return std::nullopt;
    return polygon;
}

bool TWspPlan::RoutePress(ScreenSpot press) {
    // Within this many pixels of a vertex, a curve or a tangent.
    constexpr double kReachPixels = 8;
    const double reach = kReachPixels * state_.view.scale / 1000;
    const PlanPoint p = PlanPointAt(press);
    if (ui_->WlaczKlikanie->isChecked()) {
        // The vertices and tangents as the form holds them: a design of one vertex takes its
        // second on a tangent, and a route whose curves cannot be laid (overlapping curves,
        // a blank plan) keeps its vertices to drag apart.
        const std::optional<std::vector<PlanPoint>> polygon = FormPolygon();
        if (!polygon) return false;
        if (ui_->Rys->PressModifiers() & Qt::ShiftModifier) {
            const std::optional<LegPick> leg = LegNear(*polygon, p, reach);
            return leg && InsertVertexAt(leg->leg, ScreenSpot{press});
        }
        // One vertex: the click sets the selected row's point, as it always did.
        if (polygon->size() < 4) return false;
        const std::optional<std::size_t> vertex = VertexNear(*polygon, p, reach);
        if (!vertex) return false;
        SelectVertex(*vertex);
        draggedVertex_ = *vertex;
        return true;
    }
    const Design& d = adopted_.design;
    if (!designCurrent_ || !d.route || d.origin.u != state_.origin.u ||
        d.origin.v != state_.origin.v)
        return false;
    if (const std::optional<std::size_t> curve = CurveNear(*d.route, p, reach)) {
        SelectVertex(*curve);
        return true;
    }
    return false;
}

void TWspPlan::rysMouseMove(int x, int y) {
    auto& f = *ui_;
    NavigationState& n = state_.navigation;
    const int H = f.Rys->height();
    const ScreenSpot mouse{x, H - y};
    const ScreenMap map = CurrentMap();
    statusPanel1_->setText(
        QStringLiteral("Y=") + SurveyText(map.ScreenXToPlanU(mouse.column), state_.origin.u) +
        QStringLiteral(" X=") + SurveyText(map.ScreenYToPlanV(mouse.up), state_.origin.v));
    if (draggedVertex_) {
        // The route follows the vertex live; moves queued meanwhile are drawn together.
        SetPickedPoint(static_cast<int>(*draggedVertex_) + 2, mouse);
        RedrawView();
    }
    if (n.pan == PanMode::Dragging) {
        state_.view = PannedView(state_.view, n.dragCentreU, n.dragCentreV, n.dragStart, mouse);
        // The rubber band of a window zoom armed as well is drawn over this very picture.
        if (n.windowZoom == WindowZoomMode::Band) {
            RedrawPlan();
        } else {
            RedrawView();
        }
    }
    if (n.windowZoom == WindowZoomMode::Band) {
        PaintBoxOverlay overlay;
        overlay.band = true;
        overlay.bandCorner1 = QPoint(n.dragStart.column, H - n.dragStart.up);
        overlay.bandCorner2 = QPoint(x, y);
        f.Rys->CopyBitmapWithOverlay(overlay);
    }
}

void TWspPlan::rysMouseUp(Qt::MouseButton, int x, int y) {
    auto& f = *ui_;
    NavigationState& n = state_.navigation;
    const ScreenSpot release{x, f.Rys->height() - y};
    if (draggedVertex_) {
        // The drag ends where the mouse left the vertex: one step of the undo history.
        SetPickedPoint(static_cast<int>(*draggedVertex_) + 2, release);
        EndVertexDrag();
    }
    // With both armed the release pans first and then zooms the panned view.
    if (n.pan != PanMode::Idle) {
        state_.view = PannedView(state_.view, n.dragCentreU, n.dragCentreV, n.dragStart, release);
        f.Rys->setCursor(Qt::CrossCursor);
        n.pan = PanMode::Idle;
        RedrawPlan();
    }
    if (n.windowZoom != WindowZoomMode::Idle) {
        state_.view = WindowZoomView(CurrentMap(), n.dragStart, release);
        n.windowZoom = WindowZoomMode::Idle;
        RedrawPlan();
    }
}

void TWspPlan::FitViewToDesign() {
    auto& f = *ui_;
    if (!designCurrent_) return;
    state_.extents = GridExtents(adopted_.design);
    state_.view = FitView(state_.view, state_.extents, f.Rys->width(), f.Rys->height());
    RedrawPlan();
}

bool TWspPlan::DesignInView(bool wholly) const {
    if (!designCurrent_) return true;
    const PlanExtents e = GridExtents(adopted_.design);
    const ScreenMap map = CurrentMap();
    const long double left = map.ColumnToPlanU(0), right = map.ColumnToPlanU(map.Width());
    const long double top = map.RowToPlanV(0), bottom = map.RowToPlanV(map.Height());
    if (wholly) return e.minU >= left && e.maxU <= right && e.minV >= bottom && e.maxV <= top;
    return !(e.maxU < left || e.minU > right || e.maxV < bottom || e.minV > top);
}

void TWspPlan::BringDesignIntoView() {
    if (!DesignInView(false)) FitViewToDesign();
}

void TWspPlan::Wszystko1Click() {
    auto& f = *ui_;
    // A route: every point of its polygon and every arc centre of the design as it stands.
    if (inputs_.VertexCount() > 1) {
        RedrawPlan();
        FitViewToDesign();
        return;
    }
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
    // The extents are taken in the local frame of the typed points, with the arc centre of the
    // adopted design.
    MoveLocalFrame(state_, adopted_, LocalOrigin(pts[0], pts[1], pts[2]));
    for (PlanPoint& p : pts)
        p = LocalPoint(p, state_.origin);
    const CurveLayout& layout = adopted_.design.alignment.layout;
    state_.extents =
        ComputeExtents(pts, PlanPoint{layout.ArcBlock.CentreU, layout.ArcBlock.CentreV});
    state_.view = FitView(state_.view, state_.extents, f.Rys->width(), f.Rys->height());
    RedrawPlan();
}

} // namespace vz

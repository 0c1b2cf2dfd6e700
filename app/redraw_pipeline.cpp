// The redraw pipeline: read the form, compute the design, draw the plan, copy it to the screen.
#include "app/okregi.h"

#include <QMetaObject>
#include <QScrollArea>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>
#include <optional>

#include "app/local_frame.h"
#include "app/paint_box.h"
#include "app/widget_text.h"
#include "commands/TKomendy.h"
#include "design/draw_plan.h"
#include "render/plan_drawing.h"
#include "render/tee_canvas.h"
#include "ui_okregi.h"

namespace vz {

void TWspPlan::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (QWindow* window = windowHandle(); window && !exposeWatched_) {
        window->installEventFilter(this);
        exposeWatched_ = true;
    }
}

bool TWspPlan::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        FormPaint();
    }
    if (event->type() == QEvent::Wheel) {
        // The panel has scrolled if it could; the wheel over it never reaches the plan.
        if (watched == panelScroll_) {
            event->accept();
            return true;
        }
        // A list or scroll bar without the keyboard focus passes the wheel on to the panel.
        if (auto* w = qobject_cast<QWidget*>(watched); w && !w->hasFocus()) {
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

PlanPoint TWspPlan::SurveyArcCentre() const {
    // The grid's extents take the arc centre the design held before an update, kept as the
    // survey point it stands for: the update may move the local frame.
    const ArcBlock& arc = state_.current.layout.ArcBlock;
    return {static_cast<double>(SurveyCoordinate(arc.CentreU, state_.origin.u)),
            static_cast<double>(SurveyCoordinate(arc.CentreV, state_.origin.v))};
}

Design TWspPlan::ComputeFromForm(const DesignInputs& in) {
    Design d = ComputeAxis(in, in.switches.ramps);
    // A computed design was solved once and its criteria range evaluated once (by the solver
    // when it limited A, otherwise beside it); an invalid or held-back one neither.
    if (d.computed) {
        ++counts_.solves;
        ++counts_.criteriaEvaluations;
    }
    return d;
}

bool TWspPlan::AdoptDesign(const Design& d) {
    ShowInputNotice(d.firstInvalid, d.geometryValid && !d.arcCrossFallReads);
    state_.geometryValid = d.geometryValid;
    if (!d.geometryValid) return true; // the design keeps its last values
    // The values read stand even when the arc cross-fall holds the plan back.
    MoveLocalFrame(state_, d.origin);
    state_.punkt1 = d.point1;
    state_.punktW = d.vertex;
    state_.punkt2 = d.point2;
    state_.radiusR = d.radius;
    state_.paramA1 = d.a1;
    state_.paramA2 = d.a2;
    state_.criteria = d.criteria;
    state_.halfWidth = d.halfWidth;
    state_.widening = d.widening;
    if (!d.arcCrossFallReads) {
        ReportConversionError(ui_->E_SpLuk->text());
        return false;
    }
    lastBadSpLuk_.reset();
    for (const std::string& message : d.messages)
        DeliverError(Q(message));
    state_.current = d.alignment;
    state_.ramps = d.ramps;
    return true;
}

void TWspPlan::RedrawPlan() {
    if (inRedraw_) return; // a paint arriving while a redraw runs adds nothing
    const DesignInputs& in = ReadForm();
    const PlanPoint centreBefore = SurveyArcCentre();
    const Design d = ComputeFromForm(in);
    if (!AdoptDesign(d)) return; // the arc cross-fall stops the redraw: nothing new is shown
    DrawDesign(in, d, centreBefore);
}

void TWspPlan::RecomputeSlopes() {
    if (inRedraw_) {
        recomputePending_ = true;
        return;
    }
    RecomputeFromForm();
    // Every input handler ends here: a changed input is one step of the undo history.
    RecordInputs();
}

void TWspPlan::RecomputeFromForm() {
    const DesignInputs& in = ReadForm();
    const PlanPoint centreBefore = SurveyArcCentre();
    const Design d = ComputeFromForm(in);
    if (!AdoptDesign(d)) return; // the arc cross-fall stops the handler
    // With invalid input the slopes are rebuilt along the design's last values.
    RebuildSlopes(in);
    DrawDesign(in, d, centreBefore);
}

void TWspPlan::RebuildSlopes(const DesignInputs& in) {
    RecomputeSlopeLines(state_.current, SlopeInputsOf(in, state_.halfWidth, state_.widening),
                        state_.slopes);
    slopesBuilt_ = true;
}

void TWspPlan::DrawDesign(const DesignInputs& in, const Design& d, const PlanPoint& centreBefore) {
    inRedraw_ = true;
    redrawQueued_ = false; // this redraw shows every view change made so far
    auto& f = *ui_;
    // A paint box larger than PlanBitmap (a larger second screen) gets a bitmap that covers
    // it; the bitmap never shrinks.
    if (const QImage& image = state_.planBitmap->Image();
        f.Rys->width() > image.width() || f.Rys->height() > image.height()) {
        UsePlanBitmap(std::max(f.Rys->width(), image.width()),
                      std::max(f.Rys->height(), image.height()));
    }
    QImageCanvas& bitmap = *state_.planBitmap;
    std::optional<TeeCanvas> tee;
    if (drawObserver_) tee.emplace(bitmap, *drawObserver_);
    Canvas& canvas = tee ? static_cast<Canvas&>(*tee) : bitmap;
    const int W = f.Rys->width(), H = f.Rys->height();

    // The background with its frame; with invalid input only it and the arrows are shown.
    canvas.SetPenColour(kBlack);
    canvas.SetBrushColour(kBackground);
    canvas.Rectangle(0, 0, W, H);
    if (d.computed) {
        // The first computation builds the slopes too.
        if (!slopesBuilt_) RebuildSlopes(in);
        ShowCriteria(d);
        const PlanPoint& o = state_.origin;
        if (in.switches.grid) {
            state_.extents = ComputeExtents({state_.punkt1, state_.punktW, state_.punkt2},
                                            LocalPoint(centreBefore, o));
        }
        const CommandProgram* commands =
            in.switches.commands ? &komendy_->Program(state_.sep) : nullptr;
        const DrawContext ctx{canvas, ScreenMap(state_.view, W, H), state_.glyphs, state_.sep, o};
        DrawPlan(ctx, PlanScene{d, state_.slopes, commands, state_.extents}, in.switches);
    }
    DrawAxisArrows(canvas, H);
    // One copy onto the paint box.
    f.Rys->SetImage(&bitmap.Image());
    f.Rys->CopyBitmap();
    ++redrawCount_;
    inRedraw_ = false;
    if (recomputePending_) {
        // A scroll bar narrowed by the criteria asked for a recompute meanwhile.
        recomputePending_ = false;
        RecomputeSlopes();
    }
}

void TWspPlan::RedrawView() {
    // A view change that came through the window system's queue is drawn once that queue
    // is empty: the steps of a burst that piled up while a redraw ran all change the view
    // first and are drawn together, in the view they end in. A direct call draws at once.
    if (!viewEventQueued_) {
        RedrawPlan();
        return;
    }
    if (redrawQueued_) return;
    redrawQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (redrawQueued_) RedrawPlan();
        },
        Qt::QueuedConnection);
}

} // namespace vz

// The redraw pipeline: read the form, compute the design, draw the plan, copy it to the screen.
#include "app/okregi.h"

#include "app/element_table_window.h"

#include <QKeyEvent>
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
#include "design/limited_a.h"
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
    if (watched == ui_->Wsp && event->type() == QEvent::KeyPress &&
        VertexTableKey(static_cast<QKeyEvent*>(event)))
        return true;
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

Design TWspPlan::ComputeFromForm(const DesignInputs& in) {
    // A route is brought up to date from the adopted one: an edit lays again only the curves
    // it changed.
    Design d = ComputeAxis(in, in.switches.ramps, &adopted_.design);
    // A computed design was solved once and its criteria range evaluated once (by the solver
    // when it limited A, otherwise beside it); an invalid or held-back one neither.
    if (d.computed) {
        ++counts_.solves;
        ++counts_.criteriaEvaluations;
    }
    return d;
}

bool TWspPlan::AdoptDesign(const DesignInputs& in, Design d, std::optional<SlopeState> slopes) {
    // A valid design may still carry a warning: ramps of two curves that overlap.
    ShowInputNotice(d.firstInvalid, d.geometryValid && !d.arcCrossFallReads,
                    d.firstInvalid == DesignField::None ? DesignWarningText(d, state_.sep)
                                                        : InvalidDesignText(d, state_.sep),
                    FindLimitedA(d, in, state_.sep), d.invalidVertex, d.invalidVertexField);
    state_.geometryValid = d.geometryValid;
    designCurrent_ = d.computed;
    if (d.computed) {
        unusableInputs_.reset();
    } else {
        unusableInputs_ = in;
    }
    if (!d.geometryValid) return true; // the adopted design keeps its values
    if (!d.arcCrossFallReads) {
        ReportConversionError(ui_->E_SpLuk->text());
        return false;
    }
    lastBadSpLuk_.reset();
    for (const std::string& message : d.messages)
        DeliverError(Q(message));
    // The view, and the slopes of the last recompute a redraw of the view keeps, follow the
    // design into its local frame.
    MoveLocalFrame(state_, adopted_, d.origin);
    // The first computation builds the slopes too.
    if (!slopes && !slopesBuilt_) slopes = ComputeSlopes(in, d);
    slopesBuilt_ = true;
    // Slopes carried over stay those of the new design while its axis and its slope inputs are
    // the ones they were built for (a view change, a label switched on).
    slopesCurrent_ =
        slopes.has_value() ||
        (slopesCurrent_ && d.alignment == adopted_.design.alignment &&
         SlopeInputsOf(in, d.halfWidth, d.widening) ==
             SlopeInputsOf(adopted_.inputs, adopted_.design.halfWidth, adopted_.design.widening));
    SlopeState kept = slopes ? std::move(*slopes) : std::move(adopted_.slopes);
    adopted_ = ComputedDesign(in, std::move(d), std::move(kept));
    return true;
}

void TWspPlan::RedrawPlan() {
    if (inRedraw_) return; // a paint arriving while a redraw runs adds nothing
    const DesignInputs& in = ReadForm();
    // A route's design follows from its inputs alone: a view change redraws the adopted one.
    if (designCurrent_ && adopted_.design.route && in == adopted_.inputs) {
        DrawDesign();
        return;
    }
    // The slopes are those of the last recompute.
    if (!AdoptDesign(in, ComputeFromForm(in), std::nullopt)) return; // held back: nothing new
    DrawDesign();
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
    Design d = ComputeFromForm(in);
    std::optional<SlopeState> slopes;
    if (d.computed) slopes = ComputeSlopes(in, d);
    if (!AdoptDesign(in, std::move(d), std::move(slopes))) return; // held back: the handler stops
    DrawDesign();
}

const ComputedDesign* TWspPlan::DesignForExport() {
    const DesignInputs& in = ReadForm();
    const bool upToDate = designCurrent_ ? slopesCurrent_ && in == adopted_.inputs
                                         : unusableInputs_ && in == *unusableInputs_;
    if (!upToDate) RecomputeSlopes();
    if (!designCurrent_) {
        DeliverError(QString::fromUtf8(kInvalidDesignMessage));
        return nullptr;
    }
    return &adopted_;
}

void TWspPlan::DrawDesign() {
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
    if (designCurrent_) {
        const Design& d = adopted_.design;
        const DrawingSwitches& switches = adopted_.inputs.switches;
        ShowCriteria(d);
        // The grid covers the design drawn; "Wszystko" frames the same extents.
        if (switches.grid) state_.extents = GridExtents(d);
        const CommandProgram* commands =
            switches.commands ? &komendy_->Program(state_.sep) : nullptr;
        const DrawContext ctx{canvas, ScreenMap(state_.view, W, H), state_.glyphs, state_.sep,
                              d.origin};
        DrawPlan(ctx, PlanScene{d, adopted_.slopes, commands, state_.extents, selectedVertex_},
                 switches);
        if (elementTable_ && elementTable_->isVisible()) elementTable_->Show(adopted_, state_.sep);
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

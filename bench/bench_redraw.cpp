// The redraw against its floor (fill plus copy of the bitmap), command circles against a plain
// redraw, pipeline runs per input event, the slope recompute and the start-up to the first
// painted plan.
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QExposeEvent>
#include <QLocale>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableWidget>
#include <QWindow>
#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/okregi.h"
#include "app/paint_box.h"
#include "app/plan_print.h"
#include "bench/bench_support.h"
#include "commands/TKomendy.h"
#include "design/design_validation.h"
#include "exports/dxf_design.h"
#include "ui_okregi.h"
#include <QPlainTextEdit>

using namespace vz;

namespace {

QString FontPath() {
    return QCoreApplication::applicationDirPath() + "/Dane/Romans.Lzs";
}

// A window whose paint box and bitmap have the given size, shown offscreen, with every
// layer of the plan switched on and the slopes computed; null (and the benchmark failed) when
// the paint box cannot be given the bitmap's size.
std::unique_ptr<TWspPlan> MakeWindow(benchmark::State& state, int width, int height,
                                     bool everyLayer) {
    auto w = std::make_unique<TWspPlan>(nullptr, FontPath());
    w->SetErrorSink([](const QString&) {});
    // Without the stroke font no label would be drawn, and the redraw measured would be
    // another one.
    if (!bench::Check(state, w->State().glyphs['A'].UsedStrokes() > 0,
                      "the stroke font is not loaded"))
        return nullptr;
    w->UsePlanBitmap(width, height);
    w->setWindowState(Qt::WindowNoState);
    w->show();
    QCoreApplication::processEvents();
    // The paint box keeps its distances to the window's edges: grow the window by what the
    // paint box lacks, so that the copy covers all of the bitmap.
    for (int attempt = 0; attempt < 3 && w->Rys()->size() != QSize(width, height); ++attempt) {
        w->resize(w->size() + (QSize(width, height) - w->Rys()->size()));
        QCoreApplication::processEvents();
    }
    const QSize box = w->Rys()->size();
    if (!bench::Check(state, box == QSize(width, height),
                      "paint box is " + std::to_string(box.width()) + "x" +
                          std::to_string(box.height()) + ", not the bitmap's size")) {
        return nullptr;
    }
    auto& f = w->Form();
    if (everyLayer) {
        for (QCheckBox* cb : {f.siatka, f.Obiekty, f.CB_RysujKrawezniki, f.CB_RysujSkarpe,
                              f.CB_RysujRampe, f.CB_RysujWsp, f.WspolLuk, f.PikLuk}) {
            cb->setChecked(true);
        }
        w->Komendy()->Polecenia()->setPlainText(
            "K(ZIELONY)\nL(-300,-200)-(100,100)\nO(0,0),50\nK(NIEBIESKI)\nL-(50,-150)\n");
    }
    w->RecomputeSlopes();
    QCoreApplication::processEvents();
    if (!bench::Check(state, w->State().geometryValid, "the factory design is not valid"))
        return nullptr;
    return w;
}

// The floor of a redraw: the bitmap filled with the background and its frame, and copied onto
// the paint box.
void FloorStep(TWspPlan& w) {
    QImageCanvas& bitmap = *w.State().planBitmap;
    bitmap.SetPenColour(kBlack);
    bitmap.SetBrushColour(kBackground);
    bitmap.Rectangle(0, 0, w.Rys()->width(), w.Rys()->height());
    w.Rys()->SetImage(&bitmap.Image());
    w.Rys()->repaint();
}

// A redraw as every view change runs it, with the copy onto the paint box.
void RedrawStep(TWspPlan& w) {
    w.RedrawPlan();
    w.Rys()->repaint();
}

// Calls per measured turn: a turn lasts a few milliseconds, well above the clock's grain.
constexpr int kCallsPerTurn = 4;

// Checks that each redraw of a turn drew the plan once.
bool CheckRedraws(benchmark::State& state, const TWspPlan& w, long before, std::size_t turns) {
    const long expected = static_cast<long>(turns) * kCallsPerTurn;
    return bench::Check(state, w.RedrawCount() - before == expected,
                        "the redraws drew the plan " + std::to_string(w.RedrawCount() - before) +
                            " times, not " + std::to_string(expected));
}

// The full redraw with every layer on (grid, commands, curbs, slopes, ramps, all three label
// sets) against its floor, in turns.
void BM_RedrawAgainstFloor(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const double goal = width == 1920 ? 2.0 : 1.5;
    auto w = MakeWindow(state, width, height, true);
    if (!w) return;
    const long before = w->RedrawCount();
    bench::Turns turns;
    for (auto _ : state) {
        turns.denominator.push_back(
            bench::CpuSecondsPerCall(kCallsPerTurn, [&] { FloorStep(*w); }));
        turns.numerator.push_back(bench::CpuSecondsPerCall(kCallsPerTurn, [&] { RedrawStep(*w); }));
    }
    if (!CheckRedraws(state, *w, before, turns.numerator.size())) return;
    bench::ReportRatio(state, turns, "redraw_ms", "floor_ms", goal);
}

// `count` command circles of 0.5 m to 5 m radius (1 to 10 pixels at the factory view), as a
// survey of trees and manholes gives them: spread over a square of `side` metres about the
// design, the same every run. Each circle is "O(X,Y),R": X the northing, Y the easting.
struct CircleSurvey {
    QString text;
    std::vector<std::array<double, 3>> circles; // easting, northing, radius
};

CircleSurvey CommandCircles(int count, double side) {
    CircleSurvey survey;
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    for (int k = 0; k < count; ++k) {
        const double x = (next() - 0.5) * side, y = (next() - 0.5) * side, r = 0.5 + 4.5 * next();
        const QString xs = QString::number(x, 'f', 2), ys = QString::number(y, 'f', 2),
                      rs = QString::number(r, 'f', 2);
        survey.text += QStringLiteral("O(%1,%2),%3\n").arg(xs, ys, rs);
        survey.circles.push_back({ys.toDouble(), xs.toDouble(), rs.toDouble()});
    }
    return survey;
}

// The circles of `survey` wholly within the paint box of `w`.
int CirclesInView(TWspPlan& w, const CircleSurvey& survey) {
    const int width = w.Rys()->width(), height = w.Rys()->height();
    const ScreenMap map(w.State().view, width, height);
    const PlanPoint origin = w.State().origin;
    int inView = 0;
    for (const auto& [u, v, r] : survey.circles) {
        const PixelPoint low = map.ToScreen(u - r - origin.u, v - r - origin.v);
        const PixelPoint high = map.ToScreen(u + r - origin.u, v + r - origin.v);
        inView += low.x >= 0 && high.x < width && high.y >= 0 && low.y < height;
    }
    return inView;
}

// The redraw at the factory view with every layer on and 10 000 command circles against the
// same redraw without command objects, in turns. The circles lie spread over 2 km (about an
// eighth of them wholly in view; goal 4 ×) or within the 500 m about the design, all of them
// then wholly within the view (counted in "in_view"; goal 3 ×).
void BM_CommandCircles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0)), side = static_cast<int>(state.range(1));
    auto plain = MakeWindow(state, 1920, 1080, true);
    auto w = plain ? MakeWindow(state, 1920, 1080, true) : nullptr;
    if (!w) return;
    plain->Komendy()->Polecenia()->clear();
    const CircleSurvey survey = CommandCircles(count, side);
    w->Komendy()->Polecenia()->setPlainText(survey.text);
    w->RedrawPlan();
    const int inView = CirclesInView(*w, survey);
    const bool allInView = side == 500;
    if (allInView && !bench::Check(state, inView == count, "not every circle lies in view")) return;
    const long before = w->RedrawCount();
    bench::Turns turns;
    for (auto _ : state) {
        turns.denominator.push_back(
            bench::CpuSecondsPerCall(kCallsPerTurn, [&] { RedrawStep(*plain); }));
        turns.numerator.push_back(bench::CpuSecondsPerCall(kCallsPerTurn, [&] { RedrawStep(*w); }));
    }
    if (!CheckRedraws(state, *w, before, turns.numerator.size())) return;
    state.counters["circles"] = count;
    state.counters["in_view"] = inView;
    bench::ReportRatio(state, turns, "circles_ms", "plain_ms", allInView ? 3.0 : 4.0);
}

// A zigzag route of `vertices` vertices on 400 m legs turning 0.5 rad left and right in turn,
// R 300 and A 150 at every vertex: the factory design's other inputs.
DesignInputs ZigzagRoute(TWspPlan& w, int vertices) {
    DesignInputs in = w.Adopted().inputs;
    const char sep = w.State().sep;
    auto typed = [sep](double v) {
        QString text = QString::number(v, 'f', 3);
        if (sep != '.') text.replace('.', QLatin1Char(sep));
        return ReadNumberInput(text.toStdString(), sep);
    };
    double x = 0, y = 0, heading = 0.9; // from north (X) towards east (Y)
    auto point = [&] { return SurveyPointInput{typed(x), typed(y)}; };
    in.point1 = point();
    in.moreVertices.clear();
    for (int k = 0; k <= vertices; ++k) {
        x += 400 * std::cos(heading);
        y += 400 * std::sin(heading);
        heading += k % 2 ? 0.5 : -0.5;
        if (k == vertices) break;
        VertexInput v{point(), typed(300), typed(150), typed(150), in.arcCrossFall, in.widening};
        if (k == 0) {
            in.vertex = v.point;
            in.radius = v.radius;
            in.a1 = v.a1;
            in.a2 = v.a2;
        } else {
            in.moreVertices.push_back(v);
        }
    }
    in.point2 = point();
    return in;
}

// The redraw of a 50-vertex route framed whole, with every layer on, against the factory
// design's redraw at the same window size, in turns (goal 2 ×).
// state.range(0): 0 frames the whole route; k > 0 zooms in on its middle at k metres per 1000
// pixels, where its labels are read and most curves lie beyond the view.
void BM_RouteRedraw(benchmark::State& state) {
    auto single = MakeWindow(state, 1920, 1080, true);
    auto w = single ? MakeWindow(state, 1920, 1080, true) : nullptr;
    if (!w) return;
    w->WriteForm(ZigzagRoute(*w, 50));
    w->RecomputeSlopes();
    w->FitViewToDesign();
    if (state.range(0) > 0) w->State().view.scale = static_cast<float>(state.range(0));
    const RouteLayout* route = w->Adopted().design.route.get();
    if (!bench::Check(state, route && route->Valid() && route->Curves().size() == 50,
                      "the 50-vertex route is not laid out"))
        return;
    const long before = w->RedrawCount();
    bench::Turns turns;
    for (auto _ : state) {
        turns.denominator.push_back(
            bench::CpuSecondsPerCall(kCallsPerTurn, [&] { RedrawStep(*single); }));
        turns.numerator.push_back(bench::CpuSecondsPerCall(kCallsPerTurn, [&] { RedrawStep(*w); }));
    }
    if (!CheckRedraws(state, *w, before, turns.numerator.size())) return;
    state.counters["vertices"] = 50;
    bench::ReportRatio(state, turns, "route_ms", "single_ms", 2.0);
}

void BM_RunsPerEvent(benchmark::State& state) {
    auto w = MakeWindow(state, 781, 908, true);
    if (!w) return;
    auto& f = w->Form();
    long scroll = 0, pan = 0, paint = 0, events = 0;
    long reads = 0, solves = 0, evaluations = 0; // per R scroll bar step
    long pressRuns = 0, pressSolves = 0;         // per left press
    long exportRuns = 0, exportSolves = 0;       // per DXF and PDF export of the design
    int r = 120;
    for (auto _ : state) {
        long before = w->RedrawCount();
        const TWspPlan::PipelineCounts counts = w->Counts();
        r = r == 120 ? 121 : 120;
        f.ScrollR->setValue(r);
        scroll += w->RedrawCount() - before;
        reads += w->Counts().formReads - counts.formReads;
        solves += w->Counts().solves - counts.solves;
        evaluations += w->Counts().criteriaEvaluations - counts.criteriaEvaluations;
        w->Rczka1Click();
        w->rysMouseDown(Qt::LeftButton, 300, 300);
        before = w->RedrawCount();
        w->rysMouseMove(310, 305);
        pan += w->RedrawCount() - before;
        w->rysMouseUp(Qt::LeftButton, 300, 300);
        before = w->RedrawCount();
        QExposeEvent expose(QRegion(0, 0, w->width(), w->height()));
        QCoreApplication::sendEvent(w->windowHandle(), &expose);
        QCoreApplication::processEvents();
        paint += w->RedrawCount() - before;
        TWspPlan::PipelineCounts c = w->Counts();
        before = w->RedrawCount();
        w->rysMouseDown(Qt::LeftButton, 300, 300);
        pressRuns += w->RedrawCount() - before;
        pressSolves += w->Counts().solves - c.solves;
        c = w->Counts();
        before = w->RedrawCount();
        if (const ComputedDesign* d = w->DesignForExport()) {
            benchmark::DoNotOptimize(dxf::PlanDxfDocument(*d, w->State().sep).bytes);
            QBuffer pdf;
            pdf.open(QIODevice::WriteOnly);
            const PlanSheet sheet{*d, {}, {}, QDate(2026, 1, 1), w->State().glyphs, '.'};
            benchmark::DoNotOptimize(
                WritePlanPdf(pdf, sheet, {2000, QPageSize::A3, QPageLayout::Portrait}));
        }
        exportRuns += w->RedrawCount() - before;
        exportSolves += w->Counts().solves - c.solves;
        ++events;
    }
    // Every event runs the pipeline once and solves once; an export or the print of the
    // adopted design runs and solves nothing.
    const std::tuple<const char*, long, long> perEvent[] = {
        {"scroll_runs", scroll, events},   {"pan_runs", pan, events},
        {"paint_runs", paint, events},     {"scroll_form_reads", reads, events},
        {"scroll_solves", solves, events}, {"scroll_criteria_evaluations", evaluations, events},
        {"press_runs", pressRuns, events}, {"press_solves", pressSolves, events},
        {"export_runs", exportRuns, 0},    {"export_solves", exportSolves, 0}};
    for (const auto& [name, total, expected] : perEvent) {
        state.counters[name] = double(total) / double(events);
        if (!bench::Check(state, total == expected,
                          std::string(name) + " is not " + (expected ? "1" : "0") + " per event"))
            return;
    }
}

void BM_RecomputeSlopes(benchmark::State& state) {
    auto w = MakeWindow(state, 781, 908, false);
    if (!w) return;
    auto& f = w->Form();
    if (state.range(0) == 1) {
        // 5 km tangents with hatching every 0.5 m.
        w->SetCell(1, 1, "-4700");
        w->SetCell(2, 1, "-2800");
        w->SetCell(1, 3, "1000");
        w->SetCell(2, 3, "5000");
        f.E_OdlKres->setText(QStringLiteral("0") + QLatin1Char(w->State().sep) + "5");
    }
    w->RecomputeSlopes();
    for (auto _ : state)
        w->RecomputeSlopes();
    const double segments = double(w->Adopted().slopes.segments.size());
    state.counters["segments"] = segments;
    bench::Check(state, segments > 0, "no slope segments were built");
}

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto w = std::make_unique<TWspPlan>(nullptr, FontPath());
        w->setWindowState(Qt::WindowNoState);
        w->show();
        while (w->RedrawCount() == 0)
            QCoreApplication::processEvents();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
}

} // namespace

BENCHMARK(BM_RedrawAgainstFloor)
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteRedraw)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandCircles)
    ->Args({10000, 2000})
    ->Args({10000, 500})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunsPerEvent)->Iterations(20);
BENCHMARK(BM_RecomputeSlopes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}

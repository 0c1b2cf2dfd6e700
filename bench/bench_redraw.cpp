// The redraw against its floor (fill plus copy of the bitmap), pipeline runs per input event,
// the slope recompute and the start-up to the first painted plan.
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
#include <cstdint>
#include <memory>
#include <vector>

#include "app/okregi.h"
#include "app/paint_box.h"
#include "app/plan_print.h"
#include "commands/TKomendy.h"
#include "exports/dxf_design.h"
#include "ui_okregi.h"
#include <QPlainTextEdit>

using namespace vz;

namespace {

QString FontPath() {
    return QCoreApplication::applicationDirPath() + "/Dane/Romans.Lzs";
}

// A window whose paint box and bitmap have the given size, shown offscreen, with every
// layer of the plan switched on and the slopes computed.
std::unique_ptr<TWspPlan> MakeWindow(int width, int height, bool everyLayer) {
    auto w = std::make_unique<TWspPlan>(nullptr, FontPath());
    w->SetErrorSink([](const QString&) {});
    w->UsePlanBitmap(width, height);
    w->setWindowState(Qt::WindowNoState);
    w->show();
    // The paint box keeps its distances to the window's edges: grow the window until the
    // paint box has the bitmap's size, so that the copy covers all of it.
    w->resize(width + (1062 - 781),
              height + (916 - 908) + w->menuBar()->height() + w->Form().StatusBar1->height());
    QCoreApplication::processEvents();
    if (w->Rys()->size() != QSize(width, height))
        qFatal("paint box is %dx%d", w->Rys()->width(), w->Rys()->height());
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
    return w;
}

void BM_Floor(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    auto w = MakeWindow(width, height, false);
    QImageCanvas& bitmap = *w->State().planBitmap;
    for (auto _ : state) {
        bitmap.SetPenColour(kBlack);
        bitmap.SetBrushColour(kBackground);
        bitmap.Rectangle(0, 0, width, height);
        w->Rys()->SetImage(&bitmap.Image());
        w->Rys()->repaint();
    }
}

void BM_Redraw(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    auto w = MakeWindow(width, height, true);
    for (auto _ : state) {
        w->RedrawPlan();
        w->Rys()->repaint();
    }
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

// The redraw at the factory view with every layer on, without command objects (count 0) and
// with 10 000 circles spread over 2 km (about an eighth of them wholly in view) or over the 500 m
// about the design, all of them then wholly within the view (counted in "in_view").
void BM_RedrawCommandCircles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0)), side = static_cast<int>(state.range(1));
    auto w = MakeWindow(1920, 1080, true);
    const CircleSurvey survey = CommandCircles(count, side);
    w->Komendy()->Polecenia()->setPlainText(survey.text);
    w->RedrawPlan();
    const ScreenMap map(w->State().view, 1920, 1080);
    const PlanPoint origin = w->State().origin;
    int inView = 0;
    for (const auto& [u, v, r] : survey.circles) {
        const PixelPoint low = map.ToScreen(u - r - origin.u, v - r - origin.v);
        const PixelPoint high = map.ToScreen(u + r - origin.u, v + r - origin.v);
        inView += low.x >= 0 && high.x < 1920 && high.y >= 0 && low.y < 1080;
    }
    for (auto _ : state) {
        w->RedrawPlan();
        w->Rys()->repaint();
    }
    state.counters["circles"] = count;
    state.counters["in_view"] = inView;
}

void BM_RunsPerEvent(benchmark::State& state) {
    auto w = MakeWindow(781, 908, true);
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
            benchmark::DoNotOptimize(dxf::PlanDxfDocument(*d, w->State().sep));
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
    state.counters["scroll_runs"] = double(scroll) / events;
    state.counters["pan_runs"] = double(pan) / events;
    state.counters["paint_runs"] = double(paint) / events;
    state.counters["scroll_form_reads"] = double(reads) / events;
    state.counters["scroll_solves"] = double(solves) / events;
    state.counters["scroll_criteria_evaluations"] = double(evaluations) / events;
    state.counters["press_runs"] = double(pressRuns) / events;
    state.counters["press_solves"] = double(pressSolves) / events;
    state.counters["export_runs"] = double(exportRuns) / events;
    state.counters["export_solves"] = double(exportSolves) / events;
}

void BM_RecomputeSlopes(benchmark::State& state) {
    auto w = MakeWindow(781, 908, false);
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
    state.counters["segments"] = double(w->Adopted().slopes.segments.size());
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

BENCHMARK(BM_Floor)->Args({1920, 1080})->Args({2560, 1440})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw)->Args({1920, 1080})->Args({2560, 1440})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawCommandCircles)
    ->Args({0, 2000})
    ->Args({10000, 2000})
    ->Args({10000, 500})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunsPerEvent)->Iterations(20);
BENCHMARK(BM_RecomputeSlopes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

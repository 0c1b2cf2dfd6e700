// A series of plan sheets written as one PDF: the A3 sheets of a 5 km route at 1:1000.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "app/plan_print.h"
#include "app/plan_series.h"
#include "app/program_folder.h"
#include "bench/bench_support.h"
#include "tests/support/route_designs.h"
#include "tests/support/route_inputs.h"

namespace {

// The whole export of the series as the menu and the batch mode run it: sheets laid out,
// overview and sheets drawn with every layer and label, the file written through the staged
// writer. Goal: under 5 s of CPU time for the series (reported as `seconds` beside
// `goal_seconds`).
void BM_SeriesPdf(benchmark::State& state) {
    // A road of 5 km heading east-north-east: five legs of 1000 m turning 0.3 rad left and
    // right by turns, R 400 and A 200 at every vertex, every layer drawn.
    const std::vector<vz::PlanPoint> points =
        vz::test::Legs({0, 0}, 0.2, {1000, 1000, 1000, 1000, 1000}, {0.3, -0.3, 0.3, -0.3});
    vz::DesignInputs in = vz::test::RouteInputs(vz::test::RouteThrough(points, 400, 200, 200), ',');
    in.switches = {true, true, true, true, false, true, true, true};
    const vz::ComputedDesign design = vz::ComputeDesign(in);
    static vz::GlyphTable glyphs{};
    const bool font = vz::LoadGlyphTable(vz::ProgramFolder() + "/Dane/Romans.Lzs", glyphs).ok();
    const vz::PlanSheet sheet{design, {}, QStringLiteral("trasa.vzp"), QDate(2026, 12, 17),
                              glyphs, ','};
    const vz::PrintOptions options{1000, QPageSize::A3, QPageLayout::Landscape, true, 20};
    std::size_t count = 0;
    vz::bench::Check(state, font && vz::SeriesOf(design, options, count).has_value() && count >= 20,
                     "no series of 20 sheets or more of the 5 km route");
    QTemporaryDir dir;
    const QString path = dir.filePath("arkusze.pdf");
    double seconds = 0;
    for (auto _ : state) {
        const vz::bench::CpuTime t0 = vz::bench::CpuSeconds();
        const QString error = vz::WritePlanPdf(path, sheet, options);
        seconds = vz::bench::CpuSeconds().process - t0.process;
        if (!vz::bench::Check(state, error.isEmpty() && QFileInfo(path).size() > 0,
                              "the series was not written: " + error.toStdString()))
            break;
    }
    state.counters["sheets"] = static_cast<double>(count);
    state.counters["seconds"] = seconds;
    state.counters["goal_seconds"] = 5;
}
BENCHMARK(BM_SeriesPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return vz::bench::RunBenchmarks(argc, argv);
}

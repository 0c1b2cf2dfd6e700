// The batch computation per design: the axis computed, its LandXML and its setting-out table.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "design/computed_design.h"
#include "design/design.h"
#include "design/factory_design.h"
#include "exports/landxml.h"
#include "exports/setting_out.h"

namespace {

// One design through everything the batch mode writes; designs per second as items.
void BM_BatchDesign(benchmark::State& state) {
    const vz::DesignInputs in = vz::FactoryDesignInputs(',');
    const vz::LandXmlMeta meta{"Oś", "Vuzazoz", "3.0", vz::ExportTimeFor("1700000000", 0)};
    const int step = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const vz::Design d = vz::ComputeAxis(in, false);
        const auto axis = vz::ExactAxisOf(in, d);
        std::string xml = vz::WriteLandXml(*axis, meta);
        std::string csv =
            vz::WriteSettingOutCsv(vz::SettingOutRows(*axis, step), vz::CsvDialect::Polish);
        benchmark::DoNotOptimize(xml);
        benchmark::DoNotOptimize(csv);
        if (!vz::bench::Check(state, d.computed && !xml.empty() && !csv.empty(),
                              "the factory design wrote no deliverables")) {
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BatchDesign)->Arg(20)->Arg(5);

} // namespace

int main(int argc, char** argv) {
    return vz::bench::RunBenchmarks(argc, argv);
}

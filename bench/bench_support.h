// What every benchmark program shares: the smoke mode CI runs, checks that fail the run, and
// goals stated as CPU-time ratios measured within one run.
#pragma once

#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <vector>

namespace vz::bench {

// Runs the registered benchmarks with Google Benchmark's flags. "--smoke" runs each of them
// once, as briefly as its code allows (CI: a benchmark that aborts or fails its checks fails
// the build). Afterwards every ratio a benchmark reported is listed against its goal. Returns
// 1 when a benchmark failed a check, 0 otherwise; a missed goal is shown, never failed, as a
// loaded host misses goals.
int RunBenchmarks(int argc, char** argv);

// CPU seconds so far: of the whole process, every thread counted (work Qt hands to its thread
// pool is work of the redraw as well), and of the calling thread alone.
struct CpuTime {
    double process = 0;
    double thread = 0;
};
CpuTime CpuSeconds();

// CPU seconds per call of `step`, run `calls` times in a row.
CpuTime CpuSecondsPerCall(int calls, const std::function<void()>& step);

double Median(std::vector<double> values);

// Two measurements taken in turns within one run, so that a host whose speed drifts changes
// both alike.
struct Turns {
    std::vector<CpuTime> numerator;   // CPU seconds per call
    std::vector<CpuTime> denominator; // CPU seconds per call
};

// Reports the medians of the process CPU time in milliseconds as counters `numeratorName` and
// `denominatorName`; the median of the per-turn ratios numerator / denominator as `ratio`
// (process CPU time, the goal's measure) and as `ratio_thread` (the calling thread's alone);
// and `goal` (the largest ratio the goal allows) when it is positive.
void ReportRatio(benchmark::State& state, const Turns& turns, const std::string& numeratorName,
                 const std::string& denominatorName, double goal);

// Fails the benchmark (and so the run) with `message` unless `ok`; returns `ok`.
bool Check(benchmark::State& state, bool ok, const std::string& message);

} // namespace vz::bench

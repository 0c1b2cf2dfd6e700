// What every benchmark program shares: the smoke mode CI runs, checks that fail the run, and
// goals stated as CPU-time ratios measured within one run.
#include "bench/bench_support.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace vz::bench {

namespace {

// A ratio a benchmark reported, with the goal it is held to (0: none).
struct ReportedRatio {
    // Filled from the counters ReportRatio sets; a run without `ratio_thread` or `goal` leaves
    // that field at 0.
    std::string name;
    double ratio = 0;       // process CPU time
    double threadRatio = 0; // the benchmark thread's CPU time
    double goal = 0;
};

// Hands every run to the reporter the flags choose, noting failed checks and ratios.
class GoalReporter final : public benchmark::BenchmarkReporter {
  public:
    // Wraps the display reporter the flags chose and forwards every call to it, so the usual table
    // still appears.
    explicit GoalReporter(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }

    // Any run whose benchmark called Check with false marks the whole program as failed. Only
    // per-repetition runs carrying a `ratio` counter are kept, so a benchmark repeated ten times
    // lists ten ratios, and aggregate rows add none.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) failed_ = true;
            const auto ratio = run.counters.find("ratio");
            if (run.run_type != Run::RT_Iteration || ratio == run.counters.end()) continue;
            const auto thread = run.counters.find("ratio_thread");
            const auto goal = run.counters.find("goal");
            ratios_.push_back({run.benchmark_name(), ratio->second.value,
                               thread == run.counters.end() ? 0.0 : thread->second.value,
                               goal == run.counters.end() ? 0.0 : goal->second.value});
        }
        // Forwarded after the bookkeeping, so the shown output is exactly what the display
        // reporter alone would print.
        shown_->ReportRuns(runs);
    }

    void Finalize() override { shown_->Finalize(); }

    bool Failed() const { return failed_; }

    // The goal is judged on the process ratio only; the thread ratio is printed beside it.
    // Example: ratio 1.60 with goal 2.0 prints "met".
    void PrintGoals() const {
        if (ratios_.empty()) return;
        std::printf("\nRatios of CPU time measured in turns within this run (process; benchmark "
                    "thread alone):\n");
        for (const ReportedRatio& r : ratios_) {
            std::printf("  %-40s %6.2f; %5.2f", r.name.c_str(), r.ratio, r.threadRatio);
            if (r.goal > 0)
                std::printf("  goal <= %.1f: %s", r.goal, r.ratio <= r.goal ? "met" : "NOT met");
            std::printf("\n");
        }
    }

  private:
    benchmark::BenchmarkReporter* shown_; // owned by Google Benchmark
    bool failed_ = false;
    std::vector<ReportedRatio> ratios_;
};

} // namespace

int RunBenchmarks(int argc, char** argv) {
    // "--smoke" becomes the shortest run Google Benchmark allows: the first iteration already
    // exceeds the minimum time, and one repetition.
    std::vector<char*> args(argv, argv + argc);
    // Static, so these writable strings outlive this call while `args` points at them.
    static char minTime[] = "--benchmark_min_time=0.000001";
    static char repetitions[] = "--benchmark_repetitions=1";
    const auto smoke = std::find_if(args.begin(), args.end(),
                                    [](const char* a) { return std::strcmp(a, "--smoke") == 0; });
    // Only the first "--smoke" is swapped in place for the minimum-time flag; the repetitions flag
    // is appended.
    if (smoke != args.end()) {
        *smoke = minTime;
        args.push_back(repetitions);
    }
    // Initialize strips the flags it recognises and lowers `count` to what remains.
    int count = static_cast<int>(args.size());
    // The flags' numbers are written with a point, whatever locale the program runs in.
    const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&count, args.data());
    std::setlocale(LC_NUMERIC, numeric.c_str());
    // A leftover argument ends the program with 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    GoalReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Printed after Shutdown, so the ratio list follows the whole report.
    reporter.PrintGoals();
    // Only failed checks set this; a missed goal never changes the exit code.
    if (reporter.Failed()) {
        std::fprintf(stderr, "A benchmark failed its checks.\n");
        return 1;
    }
    return 0;
}

CpuTime CpuSeconds() {
    const auto seconds = [](clockid_t clock) {
        timespec t{};
        clock_gettime(clock, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    return {seconds(CLOCK_PROCESS_CPUTIME_ID), seconds(CLOCK_THREAD_CPUTIME_ID)};
}

// Example: 20 calls taking 0.1 s of CPU give 0.005 s per call.
CpuTime CpuSecondsPerCall(int calls, const std::function<void()>& step) {
    const CpuTime start = CpuSeconds();
    for (int k = 0; k < calls; ++k)
        step();
    const CpuTime end = CpuSeconds();
    return {(end.process - start.process) / calls, (end.thread - start.thread) / calls};
}

// Takes its argument by value, so nth_element reorders only this copy.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) return *middle;
    // For an even count, nth_element leaves every element before `middle` no greater than it, so
    // their maximum is the lower middle. Example {4,1,3,2}: middle 3, lower 2, median 2.5.
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

void ReportRatio(benchmark::State& state, const Turns& turns, const std::string& numeratorName,
                 const std::string& denominatorName, double goal) {
    std::vector<double> numerator, denominator, ratios, threadRatios;
    // Pairs turns up to the shorter list. Each turn gives its own ratio and the median of those is
    // reported, not a ratio of medians: turns 2/1 ms and 3/2 ms give ratios 2 and 1.5, median
    // 1.75.
    for (std::size_t k = 0; k < turns.numerator.size() && k < turns.denominator.size(); ++k) {
        const CpuTime& n = turns.numerator[k];
        const CpuTime& d = turns.denominator[k];
        numerator.push_back(n.process);
        denominator.push_back(d.process);
        ratios.push_back(n.process / d.process);
        threadRatios.push_back(n.thread / d.thread);
    }
    state.counters[numeratorName] = Median(numerator) * 1e3;
    state.counters[denominatorName] = Median(denominator) * 1e3;
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_thread"] = Median(threadRatios);
    // Left unset when not positive; GoalReporter then records 0, meaning no goal.
    if (goal > 0) state.counters["goal"] = goal;
}

bool Check(benchmark::State& state, bool ok, const std::string& message) {
    // SkipWithError marks the run as errored, which GoalReporter turns into a failed program.
    if (!ok) state.SkipWithError(message.c_str());
    return ok;
}

} // namespace vz::bench

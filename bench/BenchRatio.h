#pragma once
// Runs the registered benchmarks and then prints the ratio of two of them,
// so that one run compares our code with its reference on the same input.
//
//   int main(int argc, char** argv) {
//       return benchRatio::run(argc, argv, "BM_Ours", "BM_Reference", "ours / reference");
//   }

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace benchRatio {

class Recorder : public benchmark::ConsoleReporter {
public:
    // Wall-clock time by default; the benchmark thread's CPU time with
    // `cpuTime` (for work whose wall time a busy machine or a driver's own
    // threads would blur).
    explicit Recorder(bool cpuTime = false) : cpuTime_(cpuTime) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With --benchmark_repetitions the median stands for the runs.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type == Run::RT_Iteration && run.iterations > 0) || median) {
                seconds[run.run_name.function_name] = cpuTime_ ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;  // time per iteration, in the run's unit

private:
    bool cpuTime_;
};

// Prints time(measured) / time(reference): what `measured` costs in units of
// `reference` (a big input against a small one), with the goal it has.
inline void printCost(const Recorder& recorder, const char* label, const char* measured, const char* reference,
                      const char* goal) {
    auto m = recorder.seconds.find(measured);
    auto r = recorder.seconds.find(reference);
    if (m == recorder.seconds.end() || r == recorder.seconds.end() || r->second <= 0) return;
    std::printf("%-44s %.2f x  (%s / %s; %s)\n", label, m->second / r->second, measured, reference, goal);
}

// Prints time(reference) / time(measured): above 1 means `measured` is faster.
inline int run(int argc, char** argv, const char* measured, const char* reference, const char* label) {
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    auto m = recorder.seconds.find(measured);
    auto r = recorder.seconds.find(reference);
    if (m != recorder.seconds.end() && r != recorder.seconds.end() && m->second > 0) {
        std::printf("%s: %.3f (speed of %s relative to %s)\n", label, r->second / m->second, measured, reference);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchRatio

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
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;   // time per iteration, in the run's unit
};

// Prints time(reference) / time(measured): above 1 means `measured` is faster.
inline int run(int argc, char** argv, const char* measured, const char* reference,
               const char* label) {
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    auto m = recorder.seconds.find(measured);
    auto r = recorder.seconds.find(reference);
    if (m != recorder.seconds.end() && r != recorder.seconds.end() && m->second > 0) {
        std::printf("%s: %.3f (speed of %s relative to %s)\n", label, r->second / m->second,
                    measured, reference);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchRatio

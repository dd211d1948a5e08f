// Runs every benchmark and then prints, for each case "X" that has a case
// "X_Baseline" beside it, the ratio of their CPU times: how much the real
// work costs compared with the least the same job could cost.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // With repetitions, the median of them; else the one run.
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") m_medians[run.run_name.str()] = run.GetAdjustedCPUTime();
            } else {
                m_times[run.benchmark_name()] = run.GetAdjustedCPUTime();
            }
        }
    }

    void printRatios() {
        for (const auto& [name, time] : m_medians) m_times[name] = time;
        std::printf("\nratios to baselines (CPU time%s):\n", m_medians.empty() ? "" : ", medians");
        for (const auto& [name, time] : m_times) {
            // "BM_Foo_Baseline/100" pairs with "BM_Foo/100".
            const std::string marker = "_Baseline";
            const auto at = name.find(marker);
            if (at == std::string::npos) continue;
            const std::string subject = name.substr(0, at) + name.substr(at + marker.size());
            const auto it = m_times.find(subject);
            if (it == m_times.end() || time <= 0) continue;
            std::printf("  %-50s %8.2fx\n", subject.c_str(), it->second / time);
        }
    }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}

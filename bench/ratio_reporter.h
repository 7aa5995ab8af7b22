#pragma once
// Console output of Google Benchmark plus, at the end, the time ratio of each
// benchmark named ".../ours..." to its twin named ".../reference..." (the
// same job done by a well-known library on the same input), and of each
// ".../vector..." to its ".../plain..." twin (a row loop's vector form against
// its scalar one).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace qmbench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                m_times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        printRatios("/ours", "/reference");
        printRatios("/vector", "/plain");
    }

private:
    void printRatios(const std::string& oursTag, const std::string& theirsTag) const
    {
        for (const auto& [name, ours] : m_times) {
            size_t at = name.find(oursTag);
            if (at == std::string::npos)
                continue;
            std::string twin = name;
            twin.replace(at, oursTag.size(), theirsTag);
            auto ref = m_times.find(twin);
            if (ref != m_times.end() && ref->second > 0)
                std::printf("ratio %-50s %.2f (%s / %s, of times)\n", name.c_str(), ours / ref->second,
                            oursTag.c_str() + 1, theirsTag.c_str() + 1);
        }
    }

    std::map<std::string, double> m_times;
};

}  // namespace qmbench

#define QM_BENCHMARK_MAIN()                                     \
    int main(int argc, char** argv)                             \
    {                                                           \
        benchmark::Initialize(&argc, argv);                     \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) \
            return 1;                                           \
        qmbench::RatioReporter reporter;                        \
        benchmark::RunSpecifiedBenchmarks(&reporter);           \
        benchmark::Shutdown();                                  \
        return 0;                                               \
    }

#pragma once
// Console output of Google Benchmark plus, at the end, how fast we are
// beside each peer: for every benchmark with a name segment "ours..." and a
// twin whose segment is "reference..." (the same job done by a well-known
// library on the same input; otherwise the same name), the speed ratio
// peer time / our time, so that above 1 means ours is faster. Several ours
// and several reference variants of one job ("ours_1thread", "reference",
// "reference_1thread", ...) are paired each with each. A ".../vector..."
// benchmark is likewise paired with its ".../plain..." twin (a row loop's
// vector form against its scalar one).
//
// Every benchmark states the clock it is timed by, and both sides of a ratio
// are read from that clock:
//   ->UseRealTime()            wall time (what a user waits for);
//   ->MeasureProcessCPUTime()  CPU time of every thread of the process;
//   ->UseManualTime()          the benchmark times itself (its header says how).
// Google Benchmark's default, the CPU time of the calling thread alone, misses
// whatever a peer's worker threads do, so the reporter prints no ratio for a
// benchmark that states no clock and says so instead.
//
// Last, each row is held to its goals in bench/goals.txt (bench_goals.h):
// "below goal" names every row that misses one. With QM_BENCH_CHECK=1 in the
// environment (./scripts/bench --check) the program then exits non-zero.
#include "bench_goals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace qmbench {

// Peers with worker pools (libvips, OpenMP in libmypaint and ImageMagick,
// OpenCV, OpenImageIO) run twice: once told to use one thread and once with
// their own default. These are the name segments of the two runs.
constexpr const char* kReferenceOneThread = "reference_1thread";
constexpr const char* kReferenceDefaultThreads = "reference_threads";

class RatioReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { Wall, ProcessCpu, Manual, ThreadCpu };

    static const char* ClockName(Clock clock)
    {
        switch (clock) {
        case Clock::Wall:
            return "wall time";
        case Clock::ProcessCpu:
            return "CPU time, all threads";
        case Clock::Manual:
            return "own timing";
        case Clock::ThreadCpu:
            break;
        }
        return "main thread's CPU time";
    }

    // The clock a run was timed by, from the part of its name that Google
    // Benchmark adds for it.
    static Clock ClockOf(const Run& run)
    {
        const std::string& type = run.run_name.time_type;
        if (type.find("manual_time") != std::string::npos)
            return Clock::Manual;
        if (type.find("real_time") != std::string::npos)
            return Clock::Wall;
        if (type.find("process_time") != std::string::npos)
            return Clock::ProcessCpu;
        return Clock::ThreadCpu;
    }

    // Seconds per iteration on the run's own clock (manual time is kept as
    // real time).
    static double SecondsOf(const Run& run, Clock clock)
    {
        if (run.iterations <= 0)
            return 0;
        const double total =
            clock == Clock::Wall || clock == Clock::Manual ? run.real_accumulated_time : run.cpu_accumulated_time;
        return total / double(run.iterations);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            Timing timing;
            timing.clock = ClockOf(run);
            timing.seconds = SecondsOf(run, timing.clock);
            for (const auto& [counter, value] : run.counters)
                timing.counters[counter] = value.value;
            // Without the clock's part, a fixed iteration count or a minimum
            // time, so that twins on the same clock meet whether or not one
            // side sets how long it runs, and the goals' row globs read the
            // same names on every bench.
            BenchmarkName name = run.run_name;
            name.time_type.clear();
            name.iterations.clear();
            name.min_time.clear();
            name.min_warmup_time.clear();
            m_timings[name.str()] = timing;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nSpeed beside the peer (peer time / our time: above 1, ours is faster):\n");
        PrintRatios("ours", "reference");
        PrintRatios("vector", "plain");
        for (const auto& [name, timing] : m_timings)
            if (timing.clock == Clock::ThreadCpu)
                std::printf("clock not stated: %s (no ratio)\n", name.c_str());
        CheckGoals();
    }

    // 0 when every goal was met or no check was asked for; 1 otherwise.
    int CheckStatus() const
    {
        const char* check = std::getenv("QM_BENCH_CHECK");
        const bool checking = check != nullptr && std::string(check) == "1";
        return checking && m_missed ? 1 : 0;
    }

    // Seconds per iteration of a run by its name without the clock's part;
    // 0 when there was no such run.
    double SecondsOf(const std::string& name) const
    {
        auto found = m_timings.find(name);
        return found != m_timings.end() ? found->second.seconds : 0.0;
    }

private:
    struct Timing {
        Clock clock = Clock::ThreadCpu;
        double seconds = 0;
        std::map<std::string, double> counters;
    };

    // One printed ratio: our row, the peer's name segment, peer / ours.
    struct Pairing {
        std::string row;
        std::string peer;
        double ratio = 0;
    };

    // The segments of a name between slashes.
    static std::vector<std::string> Segments(const std::string& name)
    {
        std::vector<std::string> parts;
        size_t from = 0;
        for (;;) {
            const size_t slash = name.find('/', from);
            parts.push_back(name.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
            if (slash == std::string::npos)
                return parts;
            from = slash + 1;
        }
    }

    // The index of the first segment that starts with tag, or -1.
    static int TagAt(const std::vector<std::string>& parts, const std::string& tag)
    {
        for (size_t i = 0; i < parts.size(); ++i)
            if (parts[i].compare(0, tag.size(), tag) == 0)
                return int(i);
        return -1;
    }

    static std::string Joined(const std::vector<std::string>& parts, int skip)
    {
        std::string joined;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (i > 0)
                joined += '/';
            joined += int(i) == skip ? std::string("*") : parts[i];
        }
        return joined;
    }

    void PrintRatios(const std::string& oursTag, const std::string& theirsTag)
    {
        for (const auto& [name, ours] : m_timings) {
            const std::vector<std::string> parts = Segments(name);
            const int at = TagAt(parts, oursTag);
            if (at < 0)
                continue;
            const std::string pattern = Joined(parts, at);
            for (const auto& [other, theirs] : m_timings) {
                const std::vector<std::string> otherParts = Segments(other);
                const int otherAt = TagAt(otherParts, theirsTag);
                if (otherAt != at || Joined(otherParts, otherAt) != pattern)
                    continue;
                if (ours.clock == Clock::ThreadCpu || theirs.clock == Clock::ThreadCpu)
                    continue;  // listed at the end
                if (ours.clock != theirs.clock) {
                    std::printf("ratio %-48s %-22s  -- clocks differ (%s / %s)\n", name.c_str(),
                                otherParts[size_t(at)].c_str(), ClockName(ours.clock), ClockName(theirs.clock));
                    continue;
                }
                if (ours.seconds <= 0)
                    continue;
                const double ratio = theirs.seconds / ours.seconds;
                std::printf("ratio %-48s %-22s %7.2f  (%s)\n", name.c_str(), otherParts[size_t(at)].c_str(), ratio,
                            ClockName(ours.clock));
                m_pairings.push_back({name, otherParts[size_t(at)], ratio});
            }
        }
    }

    // Holds every row to the goals of this program; a goal that matches no
    // row counts as missed only in a run of every benchmark (a filtered run
    // leaves rows out on purpose).
    void CheckGoals()
    {
        std::vector<Goal> goals;
        std::string error;
        if (!ReadGoals(QM_BENCH_GOALS, QM_BENCH_PROGRAM, goals, error)) {
            std::printf("below goal: %s\n", error.c_str());
            m_missed = true;
            return;
        }
        if (goals.empty())
            return;
        std::printf("\nGoals (bench/goals.txt):\n");
        const bool filtered = !benchmark::GetBenchmarkFilter().empty() && benchmark::GetBenchmarkFilter() != "." &&
                              benchmark::GetBenchmarkFilter() != "all";
        for (const Goal& goal : goals) {
            bool seen = false;
            if (goal.kind == Goal::Kind::Ratio) {
                for (const Pairing& pairing : m_pairings)
                    if (GlobMatches(goal.row, pairing.row) && GlobMatches(goal.peer, pairing.peer)) {
                        seen = true;
                        Report(pairing.row + " vs " + pairing.peer, pairing.ratio, goal);
                    }
            } else {
                for (const auto& [name, timing] : m_timings) {
                    if (!GlobMatches(goal.row, name))
                        continue;
                    double value = timing.seconds * 1000.0;
                    if (goal.kind == Goal::Kind::Counter) {
                        auto counter = timing.counters.find(goal.counter);
                        if (counter == timing.counters.end())
                            continue;
                        value = counter->second;
                    }
                    seen = true;
                    Report(name, value, goal);
                }
            }
            if (!seen && !filtered) {
                std::printf("below goal: no row %s (peer %s) for %s\n", goal.row.c_str(), goal.peer.c_str(),
                            goal.text.c_str());
                m_missed = true;
            }
        }
    }

    void Report(const std::string& what, double value, const Goal& goal)
    {
        const bool met = goal.atLeast ? value >= goal.bound : value <= goal.bound;
        std::printf("%-11s %-60s %9.3g  (goal %s)\n", met ? "goal met:" : "below goal:", what.c_str(), value,
                    goal.text.c_str());
        if (!met)
            m_missed = true;
    }

    using BenchmarkName = benchmark::BenchmarkName;
    std::map<std::string, Timing> m_timings;
    std::vector<Pairing> m_pairings;
    bool m_missed = false;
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
        return reporter.CheckStatus();                          \
    }

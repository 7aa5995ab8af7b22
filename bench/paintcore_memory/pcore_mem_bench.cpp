// new/delete pairs through the paint-core memory manager (operator new and
// delete, as the program calls them), side by side with glibc's malloc/free
// and with mimalloc, on one thread and on eight, for small blocks and for
// large ones (64 KB to 1 MB). Goal for the large ones: at least glibc's
// throughput on one thread and on eight.
// mimalloc is loaded privately (RTLD_LOCAL), so that it replaces neither
// glibc's malloc nor the manager's run-time heap in this process.
//
// Clock: wall time (a thread asleep on a lock uses no CPU but loses pairs),
// and the summary compares throughputs: pairs per second of every
// thread together, so a ratio above 1 means ours does more pairs per second.

#include "paintcore/memory/manager/pcore_mem.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

namespace {

using Malloc = void* (*)(std::size_t);
using Free = void (*)(void*);

struct Allocator {
    Malloc allocate = nullptr;
    Free release = nullptr;
};

Allocator LoadMimalloc()
{
    Allocator mimalloc;
    void* library = dlopen("libmimalloc.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return mimalloc;
    mimalloc.allocate = reinterpret_cast<Malloc>(dlsym(library, "mi_malloc"));
    mimalloc.release = reinterpret_cast<Free>(dlsym(library, "mi_free"));
    return mimalloc;
}

void OursPair(benchmark::State& state, std::size_t size)
{
    for (auto _ : state) {
        char* p = new char[size];
        benchmark::DoNotOptimize(p);
        delete[] p;
    }
}

void ReferencePair(benchmark::State& state, std::size_t size, Allocator allocator)
{
    if (allocator.allocate == nullptr || allocator.release == nullptr) {
        state.SkipWithError("allocator not available");
        return;
    }
    for (auto _ : state) {
        void* p = allocator.allocate(size);
        benchmark::DoNotOptimize(p);
        allocator.release(p);
    }
}

const char* const kAllocators[] = {"ours", "glibc", "mimalloc"};
const std::size_t kSizes[] = {16, 100, 4096, 64 * 1024, 200 * 1024, 512 * 1024, 1024 * 1024};
const int kThreads[] = {1, 8};

std::string BenchmarkName(const char* allocator, std::size_t size)
{
    return std::string("NewDelete/") + allocator + "/" + std::to_string(size);
}

void RegisterPairs()
{
    const Allocator glibc{std::malloc, std::free};
    const Allocator mimalloc = LoadMimalloc();
    for (std::size_t size : kSizes)
        for (int threads : kThreads) {
            benchmark::RegisterBenchmark(BenchmarkName("ours", size).c_str(), OursPair, size)
                ->Threads(threads)
                ->UseRealTime();
            benchmark::RegisterBenchmark(BenchmarkName("glibc", size).c_str(), ReferencePair, size, glibc)
                ->Threads(threads)
                ->UseRealTime();
            benchmark::RegisterBenchmark(BenchmarkName("mimalloc", size).c_str(), ReferencePair, size, mimalloc)
                ->Threads(threads)
                ->UseRealTime();
        }
}

// Console output, then a table of throughputs (million pairs per second, all
// threads together) and their ratios.
class ThroughputReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration && run.real_accumulated_time > 0)
                m_pairsPerSecond[{run.run_name.function_name, static_cast<int>(run.threads)}] =
                    static_cast<double>(run.iterations) / run.real_accumulated_time;
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf(
            "\nThroughput in million new/delete pairs per second (wall clock, all threads);\n"
            "ratios are of throughputs, ours / other (above 1: ours is faster).\n");
        std::printf("%-8s %-8s %10s %10s %10s %12s %14s %12s\n", "size", "threads", "ours", "glibc", "mimalloc",
                    "ours/glibc", "ours/mimalloc", "ours/ours@1");
        for (std::size_t size : kSizes)
            for (int threads : kThreads) {
                double ours = Get("ours", size, threads), glibc = Get("glibc", size, threads),
                       mimalloc = Get("mimalloc", size, threads), oursOne = Get("ours", size, 1);
                std::printf("%-8zu %-8d %10.2f %10.2f %10.2f %12.3f %14.3f %12.3f\n", size, threads, ours / 1e6,
                            glibc / 1e6, mimalloc / 1e6, Ratio(ours, glibc), Ratio(ours, mimalloc),
                            Ratio(ours, oursOne));
            }
    }

private:
    double Get(const char* allocator, std::size_t size, int threads) const
    {
        auto found = m_pairsPerSecond.find({BenchmarkName(allocator, size), threads});
        return found != m_pairsPerSecond.end() ? found->second : 0.0;
    }
    static double Ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

    std::map<std::tuple<std::string, int>, double> m_pairsPerSecond;
};

}  // namespace

int main(int argc, char** argv)
{
    PCoreMemStartup();
    RegisterPairs();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ThroughputReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

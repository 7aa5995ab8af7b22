// new/delete pairs through the paint-core memory manager, side by side with
// glibc's malloc/free and with mimalloc, on one thread and on eight.
// mimalloc is loaded privately (RTLD_LOCAL), so that it replaces neither
// glibc's malloc nor the manager's run-time heap in this process.

#include "paintcore/memory/manager/pcore_mem.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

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

void RegisterPairs()
{
    const Allocator glibc{std::malloc, std::free};
    const Allocator mimalloc = LoadMimalloc();
    const struct {
        const char* name;
        Allocator allocator;
    } references[] = {{"glibc", glibc}, {"mimalloc", mimalloc}};
    for (const auto& reference : references)
        for (std::size_t size : {16, 100, 4096, 200 * 1024})
            for (int threads : {1, 8}) {
                std::string name = std::string("NewDelete/") + reference.name + "/" + std::to_string(size);
                benchmark::RegisterBenchmark((name + "/ours").c_str(), OursPair, size)->Threads(threads);
                benchmark::RegisterBenchmark((name + "/reference").c_str(), ReferencePair, size,
                                             reference.allocator)
                    ->Threads(threads);
            }
}

}  // namespace

int main(int argc, char** argv)
{
    PCoreMemStartup();
    RegisterPairs();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    qmbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

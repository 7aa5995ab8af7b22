// The containers side by side with the standard library on the same input:
// appending pointers (ArrayOf vs std::vector) and sorting a linked list
// (ListOf::sort vs std::list::sort).
// Both on one thread. Clock: wall time.

#include "foundation/containers/container_array_of.h"
#include "foundation/containers/container_list_of.h"

#include "ratio_reporter.h"

#include <list>
#include <random>
#include <vector>

namespace {

// Times two container operations, each written once for our container and once for its standard
// counterpart, with bodies kept parallel so that only the container differs. The append pair grows
// a fresh array from empty in every iteration. The sort pair takes its input from randomValues()
// and stops the clock while lists are built and emptied.
std::vector<int> randomValues(int count)
{
    // The fixed seed gives both sorts the same sequence for a given count. Values run from 0 to
    // 1048576 inclusive and may repeat.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> valueOf(0, 1 << 20);
    std::vector<int> values(static_cast<std::size_t>(count));
    for (int& value : values)
        value = valueOf(random);
    return values;
}

void arrayPushPointers(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    int target = 0;
    for (auto _ : state) {
        // Made anew in each iteration, so growth from empty and the final release are part of the
        // time.
        kyContainer::ArrayOf<int*> array;
        for (int i = 0; i < count; ++i)
            array.pushBack(&target + (i & 1));
        benchmark::DoNotOptimize(array.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void stdVectorPushPointers(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    int target = 0;
    for (auto _ : state) {
        std::vector<int*> vector;
        for (int i = 0; i < count; ++i)
            vector.push_back(&target + (i & 1));
        benchmark::DoNotOptimize(vector.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void listSortRandom(benchmark::State& state)
{
    const std::vector<int> values = randomValues(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The list is refilled with the clock stopped, since sorting last round's list again would
        // time already sorted input.
        state.PauseTiming();
        kyContainer::ListOf<int> list;
        for (int value : values)
            list.pushBack(value);
        state.ResumeTiming();
        list.sort();
        benchmark::DoNotOptimize(list.front());
        // Emptying the list here keeps the freeing of its nodes out of the result; the destructor
        // then finds nothing left. The clock must run again before the iteration ends.
        state.PauseTiming();
        list.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void stdListSortRandom(benchmark::State& state)
{
    const std::vector<int> values = randomValues(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Same pauses as in listSortRandom(), so that both sides time the sort alone.
        state.PauseTiming();
        std::list<int> list(values.begin(), values.end());
        state.ResumeTiming();
        list.sort();
        benchmark::DoNotOptimize(list.front());
        state.PauseTiming();
        list.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(arrayPushPointers)->Name("PushPointers/ours")->Arg(1 << 10)->Arg(1 << 16)->UseRealTime();
BENCHMARK(stdVectorPushPointers)->Name("PushPointers/reference")->Arg(1 << 10)->Arg(1 << 16)->UseRealTime();
BENCHMARK(listSortRandom)->Name("ListSort/ours")->Arg(1 << 10)->Arg(100000)->UseRealTime();
BENCHMARK(stdListSortRandom)->Name("ListSort/reference")->Arg(1 << 10)->Arg(100000)->UseRealTime();

QM_BENCHMARK_MAIN()

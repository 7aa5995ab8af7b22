// Trees and hash tables side by side with the standard library on the same
// input: random inserts then lookups (MapOf vs std::map, HashMapOf vs
// std::unordered_map), and in-order appends with an end hint.
// Both on one thread. Clock: wall time.

#include "foundation/containers/container_hash_of.h"
#include "foundation/containers/container_tree_of.h"

#include "ratio_reporter.h"

#include <map>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

// Times maps under two loads: random keys inserted and then looked up, and ascending keys appended
// with the end as hint. randomKeys() supplies the same keys to our maps and the standard ones. The
// insert-and-find loop exists as two templates because our maps take key and value separately
// while the standard ones take a pair. Each iteration starts with an empty map.
std::vector<int> randomKeys(int count)
{
    std::mt19937 random(4242);
    std::vector<int> keys(static_cast<std::size_t>(count));
    // Clearing the top bit keeps the keys non-negative: 0xFFFFFFFF becomes 2147483647 instead of
    // -1. Keys may repeat.
    for (int& key : keys)
        key = static_cast<int>(random() & 0x7fffffff);
    return keys;
}

template <typename Map>
void insertAndFind(benchmark::State& state)
{
    const std::vector<int> keys = randomKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The map lives inside the loop, so its growth and destruction are timed along with the
        // inserts and lookups.
        Map map;
        for (int key : keys)
            map.insert({key, key});
        long long found = 0;
        for (int key : keys)
            found += map.find(key) != map.end();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <typename Map>
void oursInsertAndFind(benchmark::State& state)
{
    const std::vector<int> keys = randomKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Map map;
        for (int key : keys)
            map.insert(key, key);
        long long found = 0;
        for (int key : keys)
            found += map.find(key) != map.end();
        benchmark::DoNotOptimize(found);
    }
    // One item is a key, which stands for one insert plus one lookup.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void treeAppendHinted(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        kyContainer::MapOf<int, int> map;
        for (int i = 0; i < count; ++i)
            map.insert(map.end(), i, i);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void stdMapAppendHinted(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::map<int, int> map;
        for (int i = 0; i < count; ++i)
            map.emplace_hint(map.end(), i, i);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(oursInsertAndFind<kyContainer::MapOf<int, int>>)
    ->Name("TreeInsertFind/ours")
    ->Arg(1 << 10)
    ->Arg(1 << 16)
    ->UseRealTime();
BENCHMARK(insertAndFind<std::map<int, int>>)
    ->Name("TreeInsertFind/reference")
    ->Arg(1 << 10)
    ->Arg(1 << 16)
    ->UseRealTime();
BENCHMARK(oursInsertAndFind<kyContainer::HashMapOf<int, int>>)
    ->Name("HashInsertFind/ours")
    ->Arg(1 << 10)
    ->Arg(1 << 16)
    ->UseRealTime();
BENCHMARK(insertAndFind<std::unordered_map<int, int>>)
    ->Name("HashInsertFind/reference")
    ->Arg(1 << 10)
    ->Arg(1 << 16)
    ->UseRealTime();
BENCHMARK(treeAppendHinted)->Name("TreeAppendHinted/ours")->Arg(1 << 16)->UseRealTime();
BENCHMARK(stdMapAppendHinted)->Name("TreeAppendHinted/reference")->Arg(1 << 16)->UseRealTime();

QM_BENCHMARK_MAIN()

// Dab generation: a dab image made from scratch for each radius, the same
// through the process-wide cache, and the cache's hit rate over a stroke
// whose pressure grows radius and opacity.
// No peer; one thread. Clock: wall time.

#include "paintcore/stamps/il_stamp_img.h"
#include "paintcore/stamps/stamp_image_cache.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace paintcore;

namespace {

// Holds one reference to the stamp for its own lifetime. Don't copy it: a copy would take no
// reference of its own but still drop one when destroyed.
struct BenchStamp {
    Stamp* stamp = new Stamp;
    BenchStamp() { stamp->Ref(); }
    ~BenchStamp() { stamp->Unref(); }
};

// The caller owns the buffer, so repeated reads of one size reuse its memory. The size allows one
// byte per channel.
void ReadAll(ILStampImg& image, std::vector<uint8_t>& pixels)
{
    const int w = image.getWidth(), h = image.getHeight();
    pixels.resize(static_cast<size_t>(w) * h * image.getCsize());
    image.readTileBox(0, 0, 0, w, h, 1, pixels.data());
}

void BM_DabCold(benchmark::State& state)
{
    BenchStamp holder;
    holder.stamp->SetColor(0.2f, 0.4f, 0.6f, 1);
    holder.stamp->SetSize(static_cast<float>(state.range(0)));
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        // Built inside the loop so that no image object carries over between iterations.
        ILStampImg image(holder.stamp);
        ReadAll(image, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_DabCold)->Arg(2)->Arg(8)->Arg(32)->Arg(128)->Arg(255)->UseRealTime();

void BM_DabThroughCache(benchmark::State& state)
{
    BenchStamp holder;
    holder.stamp->SetColor(0.2f, 0.4f, 0.6f, 1);
    holder.stamp->SetSize(static_cast<float>(state.range(0)));
    // Drops entries left by earlier runs; the stamp then stays unchanged, so every iteration looks
    // up the same dab.
    ClearStampImageCache();
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        StampImageEntry* entry = GetStampImageCache().Lookup(*holder.stamp, 0, 0);
        ReadAll(*entry->GetImage(), pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    ClearStampImageCache();
}
BENCHMARK(BM_DabThroughCache)->Arg(2)->Arg(8)->Arg(32)->Arg(128)->Arg(255)->UseRealTime();

// 500 dabs, radius 10 to 40 and opacity 0.2 to 1 as the pressure rises.
void BM_PressureStroke(benchmark::State& state)
{
    BenchStamp holder;
    holder.stamp->SetColor(0, 0, 0, 1);
    std::vector<uint8_t> pixels;
    constexpr int kDabs = 500;
    int64_t hits = 0, lookups = 0;
    for (auto _ : state) {
        // Each stroke starts with an empty cache, so hits come only from dabs within that stroke,
        // however many iterations run.
        ClearStampImageCache();
        for (int i = 0; i < kDabs; ++i) {
            // Dividing by kDabs - 1 lets the last dab reach t = 1 and radius 40; dividing by 500
            // would stop at 39.94.
            const float t = static_cast<float>(i) / (kDabs - 1);
            holder.stamp->SetSize(10 + 30 * t);
            holder.stamp->SetOpacity(0.2f + 0.8f * t);
            const int32_t before = GetStampImageCache().GetCount();
            StampImageEntry* entry = GetStampImageCache().Lookup(*holder.stamp, 0, 0);
            // An unchanged entry count is taken as a hit, so the count must be read just before
            // the lookup.
            hits += GetStampImageCache().GetCount() == before ? 1 : 0;
            ++lookups;
            ReadAll(*entry->GetImage(), pixels);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(lookups);
    state.SetItemsProcessed(lookups);
    ClearStampImageCache();
}
BENCHMARK(BM_PressureStroke)->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN()

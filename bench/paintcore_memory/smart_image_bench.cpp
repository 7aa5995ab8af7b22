// Smart images of 4096 x 4096 four-channel pixels: reading, writing and
// filling the whole image on the page grid and off it (every page then
// straddles the box edge), and moving pages out to the swap files and back,
// for noise and for content made mostly of long runs. Each benchmark reports
// bytes per second.
// No peer; one thread. Clock: wall time.
#include "ratio_reporter.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "paintcore/memory/smart/smart_page_memory.h"

#include <random>
#include <vector>

namespace {

constexpr int kSide = 4096;
constexpr int64_t kBytes = int64_t(kSide) * kSide * 4;

std::vector<uint32_t>& noise()
{
    static std::vector<uint32_t> pixels = [] {
        std::vector<uint32_t> v(size_t(kSide) * kSide);
        std::mt19937 gen(42);
        for (uint32_t& p : v)
            p = uint32_t(gen());
        return v;
    }();
    return pixels;
}

// Long runs: each row of a page holds one colour but for a few pixels.
std::vector<uint32_t>& solidRich()
{
    static std::vector<uint32_t> pixels = [] {
        std::vector<uint32_t> v(size_t(kSide) * kSide);
        std::mt19937 gen(7);
        for (int y = 0; y < kSide; ++y) {
            const uint32_t colour = 0xff000000u | (uint32_t(y / 128) * 0x010203u);
            for (int x = 0; x < kSide; ++x)
                v[size_t(y) * kSide + size_t(x)] = (x % 128) < 4 ? uint32_t(gen()) : colour;
        }
        return v;
    }();
    return pixels;
}

ilSmartImage* newImage()
{
    auto* image = new ilSmartImage(ilPixel(ilUInt8, 4, nullptr));
    image->ref();
    return image;
}

// The box is shifted off the page grid by `offset` pixels in x and y.
void BM_Write(benchmark::State& state)
{
    const int offset = int(state.range(0));
    ilSmartImage* image = newImage();
    const std::vector<uint32_t>& pixels = noise();
    // The first write allocates the pages; the timed ones reuse them.
    image->writeTile(offset, offset, 0, kSide, kSide, 1, pixels.data(), offset, offset, 0, kSide, kSide, 1);
    for (auto _ : state)
        image->writeTile(offset, offset, 0, kSide, kSide, 1, pixels.data(), offset, offset, 0, kSide, kSide, 1);
    state.SetBytesProcessed(state.iterations() * kBytes);
    image->unref();
}

void BM_Read(benchmark::State& state)
{
    const int offset = int(state.range(0));
    ilSmartImage* image = newImage();
    image->writeTile(0, 0, 0, kSide + 128, kSide + 128, 1, noise().data(), 0, 0, 0, kSide, kSide, 1);
    std::vector<uint32_t> out(size_t(kSide) * kSide);
    for (auto _ : state)
        image->readTile(offset, offset, 0, kSide, kSide, 1, out.data(), offset, offset, 0, kSide, kSide, 1);
    state.SetBytesProcessed(state.iterations() * kBytes);
    image->unref();
}

void BM_Fill(benchmark::State& state)
{
    const int offset = int(state.range(0));
    ilSmartImage* image = newImage();
    uint32_t value = 0xff102030u;
    for (auto _ : state) {
        ++value;
        image->fillTile(offset, offset, 0, kSide, kSide, 1, &value);
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
    image->unref();
}

// Evicts every resident page and hands its memory back.
int64_t evictAll()
{
    SmartImageCache* cache = SmartImageCache::Instance();
    int64_t bytes = 0;
    while (void* memory = cache->EvictForBigPage()) {
        SmartPageMemoryFree(memory, true);
        bytes += kBigPageBytes;
    }
    return bytes;
}

void BM_PageOut(benchmark::State& state, std::vector<uint32_t>& (*content)())
{
    content();
    ilSmartImage* image = newImage();
    int64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        image->writeTile(0, 0, 0, kSide, kSide, 1, content().data(), 0, 0, 0, kSide, kSide, 1);
        state.ResumeTiming();
        bytes += evictAll();
    }
    state.SetBytesProcessed(bytes);
    image->unref();
}

void BM_PageIn(benchmark::State& state, std::vector<uint32_t>& (*content)())
{
    content();
    ilSmartImage* image = newImage();
    image->writeTile(0, 0, 0, kSide, kSide, 1, content().data(), 0, 0, 0, kSide, kSide, 1);
    int64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        evictAll();
        state.ResumeTiming();
        image->prefetch(nullptr);
        bytes += kBytes;
    }
    state.SetBytesProcessed(bytes);
    image->unref();
}

BENCHMARK(BM_Write)->Arg(0)->Arg(37)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Read)->Arg(0)->Arg(37)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Fill)->Arg(0)->Arg(37)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PageOut, random, noise)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PageOut, solid_rich, solidRich)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PageIn, random, noise)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PageIn, solid_rich, solidRich)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN();

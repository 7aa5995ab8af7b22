// Megapixels per second of the picture image's scaled and rotated kernels
// (nearest, bilinear and cubic; four channels and one) at scales 0.5, 1.3
// and 2 and a 30 degree turn, each beside pixman's transform with the same
// filter on the same source and destination buffers where pixman has one;
// and the 4-channel row loops chosen for this processor beside their plain
// forms, at scale 1.3. Both on one thread. Clock: wall time.

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/il_scaled_read_rows.h"

#include "ratio_reporter.h"

#include <pixman.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 768;

struct Setup {
    int channels;
    int filter;
    float scale;
    float angle;
};

struct Buffers {
    std::vector<uint32_t> source;  // words for 4 channels, bytes packed for 1
    std::vector<uint32_t> destination;
    int dw = 0, dh = 0;
};

Buffers makeBuffers(const Setup& s)
{
    Buffers b;
    std::mt19937 random(99);
    b.source.resize(size_t(kWidth) * kHeight);
    for (uint32_t& w : b.source)
        w = random() | 0xFF000000u;
    if (s.angle == 0) {
        b.dw = int(std::ceil(kWidth * s.scale));
        b.dh = int(std::ceil(kHeight * s.scale));
    } else {
        ilMBMemoryImg probe(b.source.data(), ilSize(kWidth, kHeight, 1, 4), ilUInt8, ilInterleaved);
        probe.setDrawTransform(s.scale, s.scale, s.angle, 0, 0);
        int x, y;
        probe.getTransformedBounds(0, 0, kWidth, kHeight, b.dw, b.dh, x, y);
    }
    // Rows of whole words, as pixman wants them, for either channel count.
    b.destination.resize(size_t(b.dw + 4) * b.dh);
    return b;
}

void ours(benchmark::State& state, Setup s)
{
    Buffers b = makeBuffers(s);
    ilMBMemoryImg image(b.source.data(), ilSize(kWidth, kHeight, 1, s.channels), ilUInt8, ilInterleaved);
    image.minifyFilter = image.magnifyFilter = s.filter;
    image.setDrawTransform(s.scale, s.scale, s.angle, 0, 0);
    for (auto _ : state) {
        image.resampleRect(0, 0, kWidth, kHeight, b.destination.data(), 0, 0, b.dw, b.dh);
        benchmark::DoNotOptimize(b.destination.data());
    }
    state.counters["MP/s"] =
        benchmark::Counter(double(b.dw) * b.dh * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void reference(benchmark::State& state, Setup s)
{
    Buffers b = makeBuffers(s);
    const pixman_format_code_t format = s.channels == 4 ? PIXMAN_a8b8g8r8 : PIXMAN_a8;
    const int sourceStride = kWidth * s.channels;
    const int destStride = ((b.dw * s.channels + 3) / 4) * 4;
    pixman_image_t* src = pixman_image_create_bits(format, kWidth, kHeight, b.source.data(), sourceStride);
    pixman_image_t* dst = pixman_image_create_bits(format, b.dw, b.dh, b.destination.data(), destStride);
    pixman_transform_t t;
    // Destination to source: undo the turn, then the scale.
    pixman_f_transform_t f;
    pixman_f_transform_init_identity(&f);
    pixman_f_transform_scale(&f, nullptr, 1.0 / s.scale, 1.0 / s.scale);
    if (s.angle != 0) {
        const double a = s.angle * M_PI / 180.0;
        pixman_f_transform_rotate(&f, nullptr, std::cos(a), std::sin(a));
    }
    pixman_transform_from_pixman_f_transform(&t, &f);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, s.filter == 0 ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    if (s.angle != 0)
        pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, b.dw, b.dh);
        benchmark::DoNotOptimize(b.destination.data());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.counters["MP/s"] =
        benchmark::Counter(double(b.dw) * b.dh * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

// Every row of the source read at scale 1.3 by one row loop of the table.
void rows(benchmark::State& state, int filter, bool vector)
{
    Buffers b = makeBuffers({4, filter, 1.3f, 0});
    const ilScaledReadRows& table = vector ? ScaledReadRowsForCpu() : PlainScaledReadRows();
    if (vector && !table.sse2)
        state.SkipWithError("no vector row loops on this processor");
    const int64_t step = int64_t(65536.0f / 1.3f + 0.5f);
    // Every column read and its right neighbour inside the row.
    const int n = int((int64_t(kWidth - 2) << 16) / step);
    const auto* source = reinterpret_cast<const uint8_t*>(b.source.data());
    auto* out = reinterpret_cast<uint8_t*>(b.destination.data());
    for (auto _ : state) {
        for (int y = 0; y + 1 < kHeight; ++y) {
            const uint8_t* top = source + size_t(y) * kWidth * 4;
            if (filter == 0)
                table.nearest4(top, 0, step, out + size_t(y) * n * 4, n);
            else
                table.bilinear4(top, top + kWidth * 4, 0, step, 77, out + size_t(y) * n * 4, n);
        }
        benchmark::DoNotOptimize(out);
    }
    state.counters["MP/s"] =
        benchmark::Counter(double(n) * (kHeight - 1) * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

const char* filterName(int filter) { return filter == 0 ? "nearest" : (filter == 1 ? "bilinear" : "cubic"); }

int registerAll()
{
    const struct {
        float scale, angle;
        const char* name;
    } placements[] = {{0.5f, 0, "scale0.5"}, {1.3f, 0, "scale1.3"}, {2, 0, "scale2"}, {1, 30, "rotate30"}};
    for (int channels : {4, 1}) {
        for (int filter : {0, 1, 2}) {
            for (const auto& p : placements) {
                const Setup s{channels, filter, p.scale, p.angle};
                const std::string base = std::string(filterName(filter)) + (channels == 4 ? "4" : "1") + "/" + p.name;
                benchmark::RegisterBenchmark((base + "/ours").c_str(), ours, s)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
                if (filter != 2)
                    benchmark::RegisterBenchmark((base + "/reference").c_str(), reference, s)
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime();
            }
        }
    }
    for (int filter : {0, 1})
        for (bool vector : {true, false})
            benchmark::RegisterBenchmark(
                (std::string(filterName(filter)) + "4_row/scale1.3/" + (vector ? "vector" : "plain")).c_str(), rows,
                filter, vector)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    return 0;
}

const int registered = registerAll();

}  // namespace

QM_BENCHMARK_MAIN()

// Megapixels per second of a 1920 x 1080 BitBlt and of a 2x nearest
// StretchBlt (960 x 540 up to 1920 x 1080) through the GDI stand-in, each
// beside pixman doing the same copy directly on the same buffers; and the
// milliseconds to compose a 1920 x 1080 screen of ten overlapping windows,
// two of them layered.
// Both on one thread. Clock: wall time.

#include "platform/w32/testing/w32test.h"
#include "platform/w32/window/composition.h"

#include "ratio_reporter.h"

#include <pixman.h>

#include <cstring>

using namespace w32;

namespace {

// Times copies and window composition, with the surfaces or windows built before each timed loop
// so that their setup is not measured. The copy benchmarks share Surface: the GDI calls reach its
// pixels through the device context, pixman through an image laid over the same words. After each
// copy one destination word goes to DoNotOptimize, and countPixels turns the iterations into a
// rate.
constexpr int kWidth = 1920, kHeight = 1080;

// A top-down 32-bit DIB section in a memory context, its words open to pixman.
struct Surface {
    HBITMAP bitmap = nullptr;
    HDC dc = nullptr;
    std::uint32_t* words = nullptr;
    pixman_image_t* image = nullptr;

    Surface(int width, int height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // The negative height makes row 0 the top row, so row y starts at words[y * width], the
        // layout the pixman image below expects.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        words = static_cast<std::uint32_t*>(bits);
        // The unsigned product wraps modulo 2^32, which gives neighbouring pixels unlike values:
        // word 1 is 2654435761, word 2 is 1013904226.
        for (int i = 0; i < width * height; ++i)
            words[i] = static_cast<std::uint32_t>(i) * 2654435761u;
        dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, bitmap);
        // The stride is in bytes, 7680 for 1920 pixels. The image borrows the bitmap's memory and
        // does not own it.
        image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, words, width * 4);
    }
    ~Surface()
    {
        // The image goes before the memory it points into, and the DC before the bitmap, since GDI
        // does not delete a bitmap that is still selected into a DC.
        pixman_image_unref(image);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

void countPixels(benchmark::State& state)
{
    // The library multiplies this per-iteration value by the iterations and divides by the time:
    // 2.0736 megapixels at 1 ms each give 2073.6 MPix/s. Stretches count destination pixels.
    state.counters["MPix/s"] =
        benchmark::Counter(double(kWidth) * kHeight * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Blit_ours(benchmark::State& state)
{
    Surface from(kWidth, kHeight), to(kWidth, kHeight);
    for (auto _ : state) {
        BitBlt(to.dc, 0, 0, kWidth, kHeight, from.dc, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(to.words[0]);
    }
    countPixels(state);
}

void BM_Blit_reference(benchmark::State& state)
{
    Surface from(kWidth, kHeight), to(kWidth, kHeight);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, from.image, nullptr, to.image, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(to.words[0]);
    }
    countPixels(state);
}

void BM_Stretch2x_ours(benchmark::State& state)
{
    Surface from(kWidth / 2, kHeight / 2), to(kWidth, kHeight);
    // Picks plain pixel replication without blending, to match the nearest filter of the
    // reference.
    SetStretchBltMode(to.dc, COLORONCOLOR);
    for (auto _ : state) {
        StretchBlt(to.dc, 0, 0, kWidth, kHeight, from.dc, 0, 0, kWidth / 2, kHeight / 2, SRCCOPY);
        benchmark::DoNotOptimize(to.words[0]);
    }
    countPixels(state);
}

void BM_Stretch2x_reference(benchmark::State& state)
{
    Surface from(kWidth / 2, kHeight / 2), to(kWidth, kHeight);
    pixman_transform_t half;
    // A pixman transform maps destination to source, so enlarging twice takes a scale of 0.5: the
    // centre of column 1919, 1919.5, lands at 959.75, in the last source column, 959.
    pixman_transform_init_scale(&half, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    pixman_image_set_transform(from.image, &half);
    pixman_image_set_filter(from.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, from.image, nullptr, to.image, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(to.words[0]);
    }
    countPixels(state);
}

void BM_ComposeTenWindows(benchmark::State& state)
{
    w32test::Spy spy;
    for (int i = 0; i < 10; ++i) {
        // True for windows 4 and 9. The last window starts at (1080, 540) and ends at (1880,
        // 1040), so all ten lie within 1920 x 1080.
        const DWORD exStyle = i % 5 == 4 ? WS_EX_LAYERED : 0;
        const HWND hwnd = spy.create(WS_POPUP | WS_VISIBLE, 120 * i, 60 * i, 800, 500, nullptr, exStyle);
        if (i == 4)
            SetLayeredWindowAttributes(hwnd, 0, 160, LWA_ALPHA);
        if (i == 9) {
            // Per-pixel alpha from a half-transparent image.
            Surface image(800, 500);
            // AC_SRC_ALPHA takes premultiplied colour, so no channel may exceed alpha: here 0x40
            // under an alpha of 0x80.
            for (int k = 0; k < 800 * 500; ++k)
                image.words[k] = 0x80404040u;
            const POINT at{120 * i, 60 * i}, origin{0, 0};
            const SIZE size{800, 500};
            const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            UpdateLayeredWindow(hwnd, nullptr, &at, &size, image.dc, &origin, 0, &blend, ULW_ALPHA);
        }
    }
    // Runs before the loop so that messages left over from creating the windows are not handled on
    // the clock.
    w32test::runUntilIdle();
    for (auto _ : state) {
        // The lock is taken anew in each iteration, so its cost is measured too, and it is still
        // held while bits is read through the returned pointer.
        detail::UserLock lock;
        POINT origin{};
        benchmark::DoNotOptimize(detail::composedScreenLocked(&origin)->bits);
    }
}

}  // namespace

BENCHMARK(BM_Blit_ours)->Name("Blit/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Blit_reference)->Name("Blit/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Stretch2x_ours)->Name("Stretch2x/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Stretch2x_reference)->Name("Stretch2x/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ComposeTenWindows)->Name("ComposeTenWindows")->Unit(benchmark::kMillisecond)->UseRealTime();

QM_BENCHMARK_MAIN();

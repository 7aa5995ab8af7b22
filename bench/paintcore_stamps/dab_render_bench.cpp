// Dabs rendered into a 4096 x 4096 layer: our separable renderer through the
// paint operations into a paged image, beside libmypaint drawing dabs of the
// same radius, hardness and colour at the same places on its fixed tiled
// surface. Dabs per second at radius 8, 32 and 128; the ratio of times is
// ours / libmypaint (goal: at most 0.5, twice the dabs per second).

#include "ratio_reporter.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_pixel.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/ops/blend_factor.h"
#include "paintcore/ops/soft_paint_ops.h"
#include "paintcore/stamps/solid_profile.h"
#include "paintcore/stamps/stamp.h"
#include "paintcore/stamps/stamp_renderer_factory.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

#include <cstdlib>
#include <vector>

using namespace paintcore;

namespace {

constexpr int kSide = 4096;
constexpr int kDabsPerBatch = 256;
constexpr float kHardness = 0.8f;

// Both sides are timed on one thread: libmypaint's own worker threads would
// otherwise do part of its work out of sight of the CPU clock.
const bool kOneThread = [] { return setenv("OMP_NUM_THREADS", "1", 1) == 0; }();

// Places spread over the layer, far enough apart that dabs rarely overlap.
std::vector<float> DabPlaces(int radius)
{
    std::vector<float> places;
    const int margin = radius + 4;
    for (int i = 0; i < kDabsPerBatch; ++i) {
        places.push_back(float(margin + (i * 389) % (kSide - 2 * margin)) + 0.25f);
        places.push_back(float(margin + (i * 677) % (kSide - 2 * margin)) + 0.75f);
    }
    return places;
}

void BM_Dabs_ours(benchmark::State& state)
{
    const int radius = int(state.range(0));
    InstallStampRenderers();
    const uint8_t clear[4] = {0, 0, 0, 0};
    ilImageRef layer(new ilSmartImage(ilPixel(ilUInt8, 4, clear)));
    SoftPaintOps ops(layer.get());
    // Paint over what is there, as a brush does.
    ops.set_blend_factors(One, OneMinusSrcAlpha);
    Stamp* stamp = new Stamp;
    stamp->Ref();
    stamp->SetProfile(new SolidProfile(kHardness));
    stamp->SetSize(float(radius));
    stamp->SetColor(0.8f, 0.3f, 0.1f, 1.0f);
    stamp->SetOpacity(1.0f);
    ops.set_stamp(stamp, nullptr);
    const std::vector<float> places = DabPlaces(radius);
    // One batch first: the layer's pages exist before the timing, as the
    // reference surface's memory does.
    ops.draw_stamps(places.data(), kDabsPerBatch, 0);
    for (auto _ : state) {
        ops.begin_stroke();
        ops.draw_stamps(places.data(), kDabsPerBatch, 0);
        ops.end_stroke();
    }
    state.SetItemsProcessed(state.iterations() * kDabsPerBatch);
    ops.set_stamp(nullptr, nullptr);
    stamp->Unref();
}

void BM_Dabs_reference(benchmark::State& state)
{
    const int radius = int(state.range(0));
    (void)kOneThread;
    MyPaintFixedTiledSurface* surface = mypaint_fixed_tiled_surface_new(kSide, kSide);
    MyPaintSurface* s = reinterpret_cast<MyPaintSurface*>(surface);
    const std::vector<float> places = DabPlaces(radius);
    for (auto _ : state) {
        mypaint_surface_begin_atomic(s);
        for (int i = 0; i < kDabsPerBatch; ++i)
            mypaint_surface_draw_dab(s, places[2 * i], places[2 * i + 1], float(radius), 0.8f, 0.3f, 0.1f, 1.0f,
                                     kHardness, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(s, &roi);
    }
    state.SetItemsProcessed(state.iterations() * kDabsPerBatch);
    mypaint_surface_unref(s);
}

}  // namespace

BENCHMARK(BM_Dabs_ours)->Name("Dabs/ours/radius8")->Arg(8);
BENCHMARK(BM_Dabs_reference)->Name("Dabs/reference/radius8")->Arg(8);
BENCHMARK(BM_Dabs_ours)->Name("Dabs/ours/radius32")->Arg(32);
BENCHMARK(BM_Dabs_reference)->Name("Dabs/reference/radius32")->Arg(32);
BENCHMARK(BM_Dabs_ours)->Name("Dabs/ours/radius128")->Arg(128);
BENCHMARK(BM_Dabs_reference)->Name("Dabs/reference/radius128")->Arg(128);

QM_BENCHMARK_MAIN();

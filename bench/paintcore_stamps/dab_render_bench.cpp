// Dabs rendered into a 4096 x 4096 layer: our separable renderer through the
// paint operations into a paged image, beside libmypaint drawing dabs of the
// same radius, hardness and colour at the same places on its fixed tiled
// surface. Dabs per second at radius 8, 32 and 128, and whole strokes of
// 1000 pixels at radius 20 with as many dabs per radius as ours. Ours works
// on one thread; libmypaint runs once told to use one OpenMP thread
// ("reference_1thread") and once with its default ("reference_threads").
// Clock: wall time. Goal: twice libmypaint's dabs per second.

#include "ratio_reporter.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_pixel.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/ops/blend_factor.h"
#include "paintcore/ops/soft_paint_ops.h"
#include "paintcore/stamps/flt_interpolate_2d.h"
#include "paintcore/stamps/solid_profile.h"
#include "paintcore/stamps/stamp.h"
#include "paintcore/stamps/stamp_renderer_factory.h"
#include "paintcore/stamps/stamp_stroke_impl.h"
#include "paintcore/stamps/stroke.h"

#include <benchmark/benchmark.h>

#include <omp.h>

extern "C" {
#include <mypaint-brush.h>
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace paintcore;

namespace {

constexpr int kSide = 4096;
constexpr int kDabsPerBatch = 256;
constexpr float kHardness = 0.8f;

int defaultOmpThreads = 1;

// libmypaint's OpenMP workers: one, or as many as it would take.
void PeerThreads(bool one) { omp_set_num_threads(one ? 1 : defaultOmpThreads); }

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

// A paged layer painted over by a stamp of the radius, hardness and colour.
struct OurLayer {
    explicit OurLayer(int radius)
    {
        InstallStampRenderers();
        const uint8_t clear[4] = {0, 0, 0, 0};
        layer = new ilSmartImage(ilPixel(ilUInt8, 4, clear));
        ops = new SoftPaintOps(layer.get());
        // Paint over what is there, as a brush does.
        ops->set_blend_factors(One, OneMinusSrcAlpha);
        stamp = new Stamp;
        stamp->Ref();
        stamp->SetProfile(new SolidProfile(kHardness));
        stamp->SetSize(float(radius));
        stamp->SetColor(0.8f, 0.3f, 0.1f, 1.0f);
        stamp->SetOpacity(1.0f);
        ops->set_stamp(stamp, nullptr);
    }
    ~OurLayer()
    {
        ops->set_stamp(nullptr, nullptr);
        delete ops;
        stamp->Unref();
    }
    ilImageRef layer;
    SoftPaintOps* ops = nullptr;
    Stamp* stamp = nullptr;
};

void BM_Dabs_ours(benchmark::State& state)
{
    const int radius = int(state.range(0));
    OurLayer our(radius);
    const std::vector<float> places = DabPlaces(radius);
    // One batch first: the layer's pages exist before the timing, as the
    // reference surface's memory does.
    our.ops->draw_stamps(places.data(), kDabsPerBatch, 0);
    for (auto _ : state) {
        our.ops->begin_stroke();
        our.ops->draw_stamps(places.data(), kDabsPerBatch, 0);
        our.ops->end_stroke();
    }
    state.SetItemsProcessed(state.iterations() * kDabsPerBatch);
}

void BM_Dabs_reference(benchmark::State& state, bool oneThread)
{
    const int radius = int(state.range(0));
    PeerThreads(oneThread);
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

// A wavy stroke 1000 pixels wide, sampled every 4 pixels as a pen reports it.
constexpr int kStrokeRadius = 20;
std::vector<float> StrokePath()
{
    std::vector<float> path;
    for (int x = 0; x <= 1000; x += 4) {
        path.push_back(float(200 + x));
        path.push_back(600.0f + 60.0f * std::sin(float(x) / 70.0f));
    }
    return path;
}

void BM_Stroke_ours(benchmark::State& state)
{
    OurLayer our(kStrokeRadius);
    const std::vector<float> path = StrokePath();
    auto paint = [&] {
        Interpolate2D* walk = new FltInterpolate2D(true);
        walk->Ref();
        Stroke stroke;
        StampStrokeImpl impl(&stroke, our.ops, our.stamp, walk, 1.0);
        our.ops->begin_stroke();
        stroke.MarkStart();
        for (size_t i = 0; i < path.size(); i += 2) {
            stroke.AddPoint(path[i], path[i + 1], float(kStrokeRadius), 1.0f, 1.0f, 0.0f);
            impl.Process();
        }
        stroke.MarkEnd();
        impl.Process();
        our.ops->end_stroke();
        walk->Unref();
    };
    paint();
    for (auto _ : state)
        paint();
}

void BM_Stroke_reference(benchmark::State& state, bool oneThread)
{
    PeerThreads(oneThread);
    MyPaintFixedTiledSurface* surface = mypaint_fixed_tiled_surface_new(kSide, kSide);
    MyPaintSurface* s = reinterpret_cast<MyPaintSurface*>(surface);
    MyPaintBrush* brush = mypaint_brush_new();
    mypaint_brush_from_defaults(brush);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_RADIUS_LOGARITHMIC, std::log(float(kStrokeRadius)));
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_HARDNESS, kHardness);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_OPAQUE, 1.0f);
    // Our spacing at this radius is 6 pixels: 20 / 6 dabs per radius.
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_ACTUAL_RADIUS, float(kStrokeRadius) / 6.0f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_BASIC_RADIUS, 0.0f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_SECOND, 0.0f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_H, 0.05f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_S, 0.875f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_V, 0.8f);
    const std::vector<float> path = StrokePath();
    auto paint = [&] {
        mypaint_brush_reset(brush);
        mypaint_surface_begin_atomic(s);
        for (size_t i = 0; i < path.size(); i += 2)
            mypaint_brush_stroke_to(brush, s, path[i], path[i + 1], 1.0f, 0.0f, 0.0f, 0.004);
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(s, &roi);
    };
    paint();
    for (auto _ : state)
        paint();
    mypaint_brush_unref(brush);
    mypaint_surface_unref(s);
}

void Register()
{
    for (int radius : {8, 32, 128}) {
        const std::string tail = "/radius" + std::to_string(radius);
        benchmark::RegisterBenchmark(("Dabs/ours" + tail).c_str(), BM_Dabs_ours)->Arg(radius)->UseRealTime();
        for (bool one : {true, false})
            benchmark::RegisterBenchmark(
                (std::string("Dabs/") + (one ? qmbench::kReferenceOneThread : qmbench::kReferenceDefaultThreads) + tail)
                    .c_str(),
                BM_Dabs_reference, one)
                ->Arg(radius)
                ->UseRealTime();
    }
    benchmark::RegisterBenchmark("Stroke1000/ours/radius20", BM_Stroke_ours)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (bool one : {true, false})
        benchmark::RegisterBenchmark(
            (std::string("Stroke1000/") + (one ? qmbench::kReferenceOneThread : qmbench::kReferenceDefaultThreads) +
             "/radius20")
                .c_str(),
            BM_Stroke_reference, one)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv)
{
    defaultOmpThreads = omp_get_max_threads();
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    qmbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.CheckStatus();
}

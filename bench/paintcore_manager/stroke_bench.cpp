// Strokes through the facade on a 4096 x 4096 layer: 64 samples along a
// diagonal with a hard round brush (StrokeTo, which interpolates, places,
// renders and books the damage of every dab), for radii from 1 to 256, on
// one thread. Beside it libmypaint draws as many dabs of the same radius
// along the same line on a 4096 x 4096 fixed tiled surface
// (mypaint_surface_draw_dab between begin and end of an atomic change),
// once told to use one OpenMP thread ("reference_1thread") and once with its
// default ("reference_threads"). And the time EndStroke takes to close a
// stroke. Clock: wall time. Goal: ours at least 1.5 times as fast as
// libmypaint on one thread at radius 1 to 16 and twice as fast above.

#include "ratio_reporter.h"
#include "single_layer_paint_core.h"

#include <benchmark/benchmark.h>
#include <libmypaint/mypaint-fixed-tiled-surface.h>
#include <omp.h>

#include <string>

using namespace paintcore;

namespace {

constexpr int kSide = 4096;
constexpr int kSamples = 64;

int64_t dabCount = 0;
void CountDabs(int count, DabRecord*) { dabCount += count; }

// The facade with one stack whose single layer is kSide pixels square; one
// for the whole run, as the program has one.
struct Facade : qmbench::SingleLayerPaintCore {
    Facade() : SingleLayerPaintCore(kSide, CountDabs) {}

    static Facade& Shared()
    {
        static Facade facade;
        return facade;
    }

    // A hard round brush of the radius.
    void ApplyBrush(float radius)
    {
        StrokeParms stroke;
        stroke.interpolator = StrokeParms::kStraight;
        stroke.maxRadius = radius;
        PaintParms paint;
        paint.color = kyColorRGBA(0.2f, 0.4f, 0.6f, 1.0f);
        paint.minRadius = paint.maxRadius = radius;
        paint.minOpacity = paint.maxOpacity = 1.0f;
        manager.ApplyBrushParms(stroke, paint);
    }

    // A diagonal across the layer, inset by the radius.
    void Samples(float radius)
    {
        const float span = float(kSide) - 4.0f * radius - 2.0f;
        for (int i = 0; i < kSamples; ++i) {
            const float at = 2.0f * radius + 1.0f + span * float(i) / float(kSamples - 1);
            manager.StrokeTo(at, at, radius, 1.0f, 1.0f, 0.0f);
        }
    }
};

// Dabs of the facade's last stroke at the radius.
int64_t DabsPerStroke(Facade& facade, float radius)
{
    facade.ApplyBrush(radius);
    dabCount = 0;
    facade.manager.BeginStroke();
    facade.Samples(radius);
    facade.manager.EndStroke();
    return dabCount;
}

void StrokeDabsOurs(benchmark::State& state, float radius)
{
    Facade& facade = Facade::Shared();
    facade.ApplyBrush(radius);
    dabCount = 0;
    for (auto _ : state) {
        facade.manager.BeginStroke();
        facade.Samples(radius);
        facade.manager.EndStroke();
    }
    state.counters["dabs/s"] = benchmark::Counter(double(dabCount), benchmark::Counter::kIsRate);
}

int defaultOmpThreads = 1;

void StrokeDabsReference(benchmark::State& state, float radius, bool oneThread)
{
    omp_set_num_threads(oneThread ? 1 : defaultOmpThreads);
    const int64_t dabs = DabsPerStroke(Facade::Shared(), radius);
    MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kSide, kSide);
    MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
    const float from = 2.0f * radius + 1.0f, span = float(kSide) - 4.0f * radius - 2.0f;
    for (auto _ : state) {
        mypaint_surface_begin_atomic(surface);
        for (int64_t i = 0; i < dabs; ++i) {
            const float at = from + span * float(i) / float(dabs > 1 ? dabs - 1 : 1);
            mypaint_surface_draw_dab(surface, at, at, radius, 0.2f, 0.4f, 0.6f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f,
                                     0.0f);
        }
        MyPaintRectangle changed;
        mypaint_surface_end_atomic(surface, &changed);
    }
    mypaint_surface_unref(surface);
    state.counters["dabs/s"] =
        benchmark::Counter(double(dabs) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FacadeStrokeDabs(benchmark::State& state, int peer)
{
    const float radius = float(state.range(0));
    if (peer == 0)
        StrokeDabsOurs(state, radius);
    else
        StrokeDabsReference(state, radius, peer == 1);
}

// Ours and the peers one after the other for each radius, so that a change
// of the machine's load falls on both sides of a ratio alike.
void Register()
{
    const char* const names[] = {"FacadeStrokeDabs/ours", "FacadeStrokeDabs/reference_1thread",
                                 "FacadeStrokeDabs/reference_threads"};
    for (int radius : {1, 2, 4, 8, 16, 32, 64, 256})
        for (int peer = 0; peer < 3; ++peer)
            benchmark::RegisterBenchmark(names[peer], BM_FacadeStrokeDabs, peer)
                ->Arg(radius)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
}

void BM_FacadeEndStroke(benchmark::State& state)
{
    const float radius = float(state.range(0));
    Facade& facade = Facade::Shared();
    facade.ApplyBrush(radius);
    for (auto _ : state) {
        state.PauseTiming();
        facade.manager.BeginStroke();
        facade.Samples(radius);
        state.ResumeTiming();
        facade.manager.EndStroke();
    }
}
// The untimed stroke before each measured EndStroke is far longer than the
// EndStroke itself: a fixed count keeps the run short.
BENCHMARK(BM_FacadeEndStroke)->Arg(16)->Arg(256)->Iterations(20)->Unit(benchmark::kMicrosecond)->UseRealTime();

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

// Strokes through the facade on a 4096 x 4096 layer: dabs per second for
// radii from 2 to 256, and the time EndStroke takes to close a stroke.

#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

using namespace paintcore;

namespace {

constexpr int kSide = 4096;
constexpr int kSamples = 64;

int64_t dabCount = 0;
void CountDabs(int count, DabRecord*) { dabCount += count; }

// The facade with one stack whose single layer is kSide pixels square; one
// for the whole run, as the program has one.
struct Facade {
    paintcore_testing::FakePaintCoreHost host;
    PaintManager& manager = PaintManager::Instance();

    Facade()
    {
        host.viewWidth = host.viewHeight = kSide;
        PaintManagerServices::install(&manager);
        manager.Startup();
        manager.SetUndoSuspended(true);
        manager.CreateLayerStack(nullptr);
        manager.GetCurrentLayerStack()->AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent,
                                                 false, 0, 0, false);
        manager.SetStrokeHooks(true, nullptr, nullptr, CountDabs);
    }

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

void BM_FacadeStrokeDabs(benchmark::State& state)
{
    const float radius = float(state.range(0));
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
BENCHMARK(BM_FacadeStrokeDabs)->Arg(2)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_FacadeEndStroke)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace

QM_BENCHMARK_MAIN()

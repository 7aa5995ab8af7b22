// A pen drawing of 2000 strokes of 64 points each painted through the
// importer onto a 2048 x 2048 canvas with a hard round brush: dabs and pen
// points per second, on one thread, beside libmypaint drawing the same dabs
// (the importer's own, as the paint core recorded them) on a fixed tiled
// surface of the same size, once told to use one OpenMP thread
// ("reference_1thread") and once with its default ("reference_threads").
// The importer also reads the pen drawing and interpolates its strokes; the
// peer only draws the dabs. Clock: wall time.

#include "penfiles/importer/marten_importer.h"
#include "ratio_reporter.h"
#include "single_layer_paint_core.h"

#include <benchmark/benchmark.h>
#include <libmypaint/mypaint-fixed-tiled-surface.h>
#include <omp.h>

#include <cmath>
#include <vector>

using namespace paintcore;

namespace {

constexpr int kSide = 2048;
constexpr int kStrokes = 2000;
constexpr int kPointsPerStroke = 64;

std::vector<DabRecord> recordedDabs;
bool recording = false;
int64_t dabCount = 0;
void CountDabs(int count, DabRecord* records)
{
    dabCount += count;
    if (recording)
        recordedDabs.insert(recordedDabs.end(), records, records + count);
}

// Wavy strokes in pen units, spread over a 20000 x 20000 box, with varying
// pressure.
Epos::Document penDrawing()
{
    Epos::Document document;
    Epos::Layer layer;
    for (int s = 0; s < kStrokes; ++s) {
        Epos::Stroke stroke;
        const double x0 = (s * 7919) % 19000, y0 = (s * 104729) % 19000;
        for (int p = 0; p < kPointsPerStroke; ++p) {
            const double t = p / double(kPointsPerStroke - 1);
            stroke.add(Epos::Point(x0 + 1000.0 * t, y0 + 300.0 * std::sin(6.0 * t + s), 0.0,
                                   unsigned(300 + (p * 11) % 700), 0, 0, 0));
        }
        layer.add(stroke);
    }
    document.add(layer);
    document.loaded.set(true);
    return document;
}

struct Canvas : qmbench::SingleLayerPaintCore {
    Epos::Document document = penDrawing();

    Canvas() : SingleLayerPaintCore(kSide, CountDabs)
    {
        StrokeParms stroke;
        stroke.interpolator = StrokeParms::kStraight;
        stroke.maxRadius = 4.0f;
        PaintParms paint;
        paint.color = kyColorRGBA(0.1f, 0.1f, 0.3f, 1.0f);
        paint.profile.index = 4;
        paint.minRadius = 1.0f;
        paint.maxRadius = 4.0f;
        paint.minOpacity = paint.maxOpacity = 1.0f;
        manager.ApplyBrushParms(stroke, paint);
    }

    static Canvas& Shared()
    {
        static Canvas canvas;
        return canvas;
    }

    void Import()
    {
        kyMartenImporter importer;
        importer.renderLayer(manager.GetCurrentStackIndex(), document);
    }
};

void BM_PenImportDabs_ours(benchmark::State& state)
{
    Canvas& canvas = Canvas::Shared();
    dabCount = 0;
    for (auto _ : state)
        canvas.Import();
    state.counters["dabs/s"] = benchmark::Counter(double(dabCount), benchmark::Counter::kIsRate);
    state.counters["points/s"] = benchmark::Counter(double(kStrokes) * kPointsPerStroke * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PenImportDabs_ours)->Name("PenImportDabs/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

int defaultOmpThreads = 1;

void BM_PenImportDabs_reference(benchmark::State& state, bool oneThread)
{
    omp_set_num_threads(oneThread ? 1 : defaultOmpThreads);
    Canvas& canvas = Canvas::Shared();
    recordedDabs.clear();
    recording = true;
    canvas.Import();
    recording = false;
    MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kSide, kSide);
    MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
    for (auto _ : state) {
        mypaint_surface_begin_atomic(surface);
        for (const DabRecord& dab : recordedDabs)
            mypaint_surface_draw_dab(surface, dab.x, dab.y, dab.radius, 0.1f, 0.1f, 0.3f, dab.opacity, 1.0f, 1.0f, 1.0f,
                                     0.0f, 0.0f, 0.0f);
        MyPaintRectangle changed;
        mypaint_surface_end_atomic(surface, &changed);
    }
    mypaint_surface_unref(surface);
    state.counters["dabs/s"] =
        benchmark::Counter(double(recordedDabs.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_PenImportDabs_reference, one, true)
    ->Name("PenImportDabs/reference_1thread")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PenImportDabs_reference, pool, false)
    ->Name("PenImportDabs/reference_threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    defaultOmpThreads = omp_get_max_threads();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    qmbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.CheckStatus();
}

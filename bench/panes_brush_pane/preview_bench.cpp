// The brush pane's preview (306 x 118) rendering the current brush's sample
// stroke and flattening its stack for the pane ("ours"), for the pencil, an
// airbrush of radius 32, a smear and a blur brush. Beside it libmypaint
// draws as many dabs as our stroke made, of the same radii and opacities
// along the same path, on a fixed tiled surface of the same size, on one
// thread ("reference_1thread"). Counter: preview draws per second. One
// thread. Clock: wall time. Goal: within twice libmypaint's time (ratio at
// least 0.5).
#include "brush_editor/preview/brush_preview_renderer.h"
#include "brushes/apply/brush_application.h"
#include "brushes/built_in_presets.h"
#include "brushes/library/brush_library.h"
#include "canvas/host/paint_core_host.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "panes/brush_pane/brush_preview_layout.h"
#include "ratio_reporter.h"
#include "windows/records/viewer_parms.h"

#include <benchmark/benchmark.h>
#include <libmypaint/mypaint-fixed-tiled-surface.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 306;
constexpr int kHeight = 118;

std::int64_t dabCount = 0;
std::vector<float> dabRadii;
void CountDabs(int count, paintcore::DabRecord*) { dabCount += count; }

enum Kind { kPencil, kAirbrush, kSmear, kBlur };

kyBrushPresetParameters brushOf(Kind kind)
{
    switch (kind) {
    case kAirbrush: {
        kyBrushPresetParameters brush = *typeBaseBrushParameters(AirbrushMedia);
        brush.paint.maxRadius = 32;
        return brush;
    }
    case kSmear:
        return *typeBaseBrushParameters(SmearMedia);
    case kBlur:
        return *typeBaseBrushParameters(BlurMedia);
    default:
        return *typeBaseBrushParameters(PencilMedia);
    }
}

// The paint core under the canvas's host and a document stack of its own,
// the preview beside it; each brush a custom brush of the library.
struct World {
    World()
    {
        PCoreMemStartup();
        installPaintCoreHostCallbacks();
        paint.Startup();
        ViewerParms parms;
        parms.height = kHeight;
        parms.viewImage = new ilMBMemoryImg(ilSize(kWidth, kHeight, 1, 4), ilUInt8, ilInterleaved);
        parms.viewImage->ref();
        document = paint.CreateLayerStack(&parms);
        parms.releaseImage();
        paint.SetCurrentLayerStack(document);
        paint.SetStrokeHooks(true, nullptr, nullptr, CountDabs);
        ZnBrushLibrary& library = ZnBrushLibrary::instance();
        library.buildDefaultGroups();
        library.findOrAddGroup(kyString::IString(u"Bench"), group, false);
        for (Kind kind : {kPencil, kAirbrush, kSmear, kBlur}) {
            kyBrushPresetParameters record = brushOf(kind);
            int id = 0;
            library.addCustomBrush(group, record, record, id, false, false, kyString::IString());
            ids.push_back(id);
        }
        preview = std::make_unique<ZnBrushPreviewLayout>(kWidth, kHeight);
    }
    static World& shared()
    {
        static World world;
        return world;
    }
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    int document = -1;
    int group = -1;
    std::vector<int> ids;
    std::unique_ptr<ZnBrushPreviewLayout> preview;
};

void BM_Preview(benchmark::State& state)
{
    World& world = World::shared();
    setCurrentBrushCommand(world.ids[std::size_t(state.range(0))]);
    for (auto _ : state)
        world.preview->requestRender();
    state.counters["draws/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The dabs our preview stroke makes for the brush, spread along the row path
// with the radii and opacities of the stroke's samples.
struct Dabs {
    std::vector<float> xs, ys, radii, opacities;
};

Dabs dabsOf(Kind kind)
{
    World& world = World::shared();
    setCurrentBrushCommand(world.ids[std::size_t(kind)]);
    dabCount = 0;
    world.preview->requestRender();
    const std::int64_t count = std::max<std::int64_t>(dabCount, 1);
    const kyBrushPresetParameters brush = brushOf(kind);
    const ZnBrushPreviewRenderer& renderer = *world.preview->renderer();
    Dabs dabs;
    const float maxRadius = std::min(std::max(brush.paint.maxRadius, 0.1f), brush.paint.smear ? 35.0f : 40.0f);
    for (std::int64_t i = 0; i < count; ++i) {
        const float t = float(i) / float(count);
        const auto& point = renderer.rowPath()[std::size_t(t * float(kWidth - 1))];
        if (brush.paint.smear) {
            const double angle = 2.0 * 3.14159265358979 * 2.0 * t;
            dabs.xs.push_back(float(kWidth / 2.0 + 20.0 * std::cos(angle)));
            dabs.ys.push_back(float(kHeight / 2.0 + 20.0 * std::sin(angle)));
        } else {
            dabs.xs.push_back(point.position);
            dabs.ys.push_back(kHeight / 2.0f - point.offset);
        }
        dabs.radii.push_back(
            std::max(0.5f, brush.paint.minRadius + (maxRadius - brush.paint.minRadius) * point.pressure));
        dabs.opacities.push_back(brush.paint.minOpacity +
                                 (brush.paint.maxOpacity - brush.paint.minOpacity) * point.pressure);
    }
    return dabs;
}

void BM_MyPaint(benchmark::State& state)
{
    omp_set_num_threads(1);
    const Dabs dabs = dabsOf(Kind(state.range(0)));
    MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kWidth, kHeight);
    MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
    for (auto _ : state) {
        mypaint_surface_begin_atomic(surface);
        for (std::size_t i = 0; i < dabs.xs.size(); ++i)
            mypaint_surface_draw_dab(surface, dabs.xs[i], dabs.ys[i], dabs.radii[i], 0.0f, 0.0f, 0.0f,
                                     dabs.opacities[i], 0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        MyPaintRectangle changed;
        mypaint_surface_end_atomic(surface, &changed);
    }
    mypaint_surface_unref(surface);
    state.counters["draws/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

#define QM_PREVIEW_BENCH(kind, label)                                                                               \
    BENCHMARK(BM_Preview)->Arg(kind)->Name("Preview/" label "/ours")->Unit(benchmark::kMicrosecond)->UseRealTime(); \
    BENCHMARK(BM_MyPaint)                                                                                           \
        ->Arg(kind)                                                                                                 \
        ->Name("Preview/" label "/reference_1thread")                                                               \
        ->Unit(benchmark::kMicrosecond)                                                                             \
        ->UseRealTime();

QM_PREVIEW_BENCH(kPencil, "pencil")
QM_PREVIEW_BENCH(kAirbrush, "airbrush32")
QM_PREVIEW_BENCH(kSmear, "smear")
QM_PREVIEW_BENCH(kBlur, "blur")

}  // namespace

QM_BENCHMARK_MAIN()

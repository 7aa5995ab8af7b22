// The brush editor's two hot paths. "SliderStep": one step of the size
// slider of a custom airbrush (the setter, which applies the brush to the
// library, then the 306 x 118 preview drawn again), "ours"; beside it
// libmypaint draws as many dabs as our preview stroke made, of the new
// radius along the preview's row, on a fixed tiled surface of the same
// size on one thread ("reference_1thread"). "Icon": the texture icon of a
// 64 x 64 texture composed on the 40 x 40 (1x) and 80 x 80 (2x) frame
// ("ours"), beside pixman stretching the texture, multiplying it by the
// mask and laying the frame under it ("reference"). Counters: steps or
// icons per second. One thread. Clock: wall time. Goal: within twice the
// reference's time (ratio at least 0.5).
#include "brush_editor/editor/custom_brush_icon_composer.h"
#include "brush_editor/editor/tests/recording_editor.h"
#include "brush_editor/preview/brush_preview_renderer.h"
#include "brushes/apply/brush_application.h"
#include "brushes/built_in_presets.h"
#include "brushes/library/brush_library.h"
#include "canvas/host/paint_core_host.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <libmypaint/mypaint-fixed-tiled-surface.h>
#include <omp.h>
#include <pixman.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 306;
constexpr int kHeight = 118;

std::int64_t g_dabs = 0;
void countDabs(int count, paintcore::DabRecord*) { g_dabs += count; }

struct World {
    World()
    {
        PCoreMemStartup();
        installPaintCoreHostCallbacks();
        paint.Startup();
        paint.SetUndoSuspended(true);
        for (int* stack : {&document, &previewStack}) {
            *stack = paint.CreateLayerStack(nullptr);
            paint.SetCurrentLayerStack(*stack);
            paint.AddLayer(nullptr, nullptr, 0, 0, 0, -2, 0, 0, 0, -2, 1, 0, 1);
        }
        paint.SetCurrentLayerStack(document);
        paint.SetStrokeHooks(true, nullptr, nullptr, countDabs);
        ZnBrushLibrary& library = ZnBrushLibrary::instance();
        library.buildDefaultGroups();
        int group = -1;
        library.findOrAddGroup(kyString::IString(u"Bench"), group, false);
        kyBrushPresetParameters record = *typeBaseBrushParameters(AirbrushMedia);
        record.mediaType = CustomMedia;
        int id = 0;
        library.addCustomBrush(group, record, record, id, false, false, kyString::IString());
        setCurrentBrushCommand(id);
        editor.load();
        renderer = std::make_unique<ZnBrushPreviewRenderer>(kWidth, kHeight, previewStack);
    }
    static World& shared()
    {
        static World world;
        return world;
    }
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    int document = -1;
    int previewStack = -1;
    // The window's operations only note what they are shown.
    RecordingEditor editor;
    std::unique_ptr<ZnBrushPreviewRenderer> renderer;
};

// The radius of step i of a drag from 10 to 40.
float radiusOf(std::int64_t step) { return 10.0f + float(step % 31); }

void BM_SliderStep(benchmark::State& state)
{
    World& world = World::shared();
    std::int64_t step = 0;
    for (auto _ : state) {
        world.editor.setMaxRadius(radiusOf(step++));
        world.renderer->drawPreview();
    }
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SliderStepMyPaint(benchmark::State& state)
{
    omp_set_num_threads(1);
    World& world = World::shared();
    g_dabs = 0;
    world.editor.setMaxRadius(radiusOf(0));
    world.renderer->drawPreview();
    const std::int64_t count = std::max<std::int64_t>(g_dabs, 1);
    const std::vector<ZnBrushPreviewRenderer::PathPoint>& path = world.renderer->rowPath();
    MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kWidth, kHeight);
    MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
    std::int64_t step = 0;
    for (auto _ : state) {
        const float radius = radiusOf(step++);
        mypaint_surface_begin_atomic(surface);
        for (std::int64_t i = 0; i < count; ++i) {
            const auto& point = path[std::size_t(i * (std::int64_t(path.size()) - 1) / count)];
            mypaint_surface_draw_dab(surface, point.position, kHeight / 2.0f - point.offset, radius, 0.0f, 0.0f, 0.0f,
                                     0.5f, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        }
        MyPaintRectangle changed;
        mypaint_surface_end_atomic(surface, &changed);
    }
    mypaint_surface_unref(surface);
    state.counters["dabs"] = double(count);
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

ZnIconPicture picture(int size, int channels, std::uint32_t seed)
{
    ZnIconPicture p;
    p.width = p.height = size;
    p.channels = channels;
    p.pixels.resize(std::size_t(size) * std::size_t(size) * std::size_t(channels));
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
        seed = seed * 214013u + 2531011u;
        p.pixels[i] = std::uint8_t(seed >> 16);
    }
    if (channels == 4)
        for (std::size_t i = 0; i < p.pixels.size(); i += 4)  // premultiplied
            for (int c = 0; c < 3; ++c)
                p.pixels[i + std::size_t(c)] = std::uint8_t(p.pixels[i + std::size_t(c)] * p.pixels[i + 3] / 255);
    return p;
}

void BM_Icon(benchmark::State& state)
{
    const int size = int(state.range(0));
    const ZnIconPicture texture = picture(64, 4, 1), frame = picture(size, 4, 2), mask = picture(size, 1, 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(composeTextureIcon(texture, frame, mask));
    state.counters["icons/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

pixman_image_t* pixmanOf(ZnIconPicture& p)
{
    return pixman_image_create_bits(p.channels == 4 ? PIXMAN_a8b8g8r8 : PIXMAN_a8, p.width, p.height,
                                    reinterpret_cast<std::uint32_t*>(p.pixels.data()), p.width * p.channels);
}

void BM_IconPixman(benchmark::State& state)
{
    const int size = int(state.range(0));
    ZnIconPicture texture = picture(64, 4, 1), frame = picture(size, 4, 2), mask = picture(size, 1, 3);
    ZnIconPicture icon = picture(size, 4, 4);
    pixman_image_t* source = pixmanOf(texture);
    pixman_image_t* frameImage = pixmanOf(frame);
    pixman_image_t* maskImage = pixmanOf(mask);
    pixman_image_t* target = pixmanOf(icon);
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(64.0 / size), pixman_double_to_fixed(64.0 / size));
    pixman_image_set_transform(source, &scale);
    pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        // The stretched texture inside the mask, then the frame under it.
        pixman_image_composite32(PIXMAN_OP_SRC, source, maskImage, target, 0, 0, 0, 0, 0, 0, size, size);
        pixman_image_composite32(PIXMAN_OP_OVER_REVERSE, frameImage, nullptr, target, 0, 0, 0, 0, 0, 0, size, size);
        benchmark::DoNotOptimize(icon.pixels.data());
    }
    for (pixman_image_t* image : {source, frameImage, maskImage, target})
        pixman_image_unref(image);
    state.counters["icons/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SliderStep)->Name("SliderStep/airbrush/ours")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SliderStepMyPaint)
    ->Name("SliderStep/airbrush/reference_1thread")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_Icon)->Arg(40)->Name("Icon/1x/ours")->UseRealTime();
BENCHMARK(BM_IconPixman)->Arg(40)->Name("Icon/1x/reference")->UseRealTime();
BENCHMARK(BM_Icon)->Arg(80)->Name("Icon/2x/ours")->UseRealTime();
BENCHMARK(BM_IconPixman)->Arg(80)->Name("Icon/2x/reference")->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN()

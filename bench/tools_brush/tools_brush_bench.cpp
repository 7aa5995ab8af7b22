// Pen samples painted with the brush tool as the canvas hands them on: the
// view controller's routing, the tool manager's signals, the brush tool's
// pen handlers, its brush action (each sample stored as an event in image
// coordinates and applied at once), the tool's stroke operations and the
// paint core's StrokeTo. Beside it the same samples (the positions and
// pressures the tool ends up painting, in the tool's colour, the dither
// started afresh at each stroke as the tool starts it) go to StrokeTo
// directly ("reference_direct"). Both roads start from a clear layer, and
// before either is timed one stroke of each from a clear layer must leave
// the same bytes: the roads then do the same work. libmypaint draws as many
// dabs of the pencil's radius along the same path on a fixed tiled surface
// of the same size on one thread ("reference_1thread"). Each stroke is 200
// samples 4 pixels apart with the pencil on a 2048 x 2048 layer; the brush
// action's recorded part is let go after each stroke, as a recording part
// would be. Counters: samples per second, and the mean time from a sample
// entering the routing to its dabs being in the layer (there is no screen
// here; the canvas window's own bench measures presenting). One thread.
// Clock: wall time.
// Goal: the tool at least 0.9 of the direct road.
#include "brushes/apply/brush_application.h"
#include "brushes/built_in_presets.h"
#include "canvas/host/paint_core_host.h"
#include "canvas/testing/test_view_controller.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/stroke_values.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/ops/dither.h"
#include "ratio_reporter.h"
#include "services/actions/action_manager.h"
#include "tools/brush/brush_action.h"
#include "tools/brush/brush_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "windows/records/pen_event.h"
#include "windows/records/viewer_parms.h"

#include <benchmark/benchmark.h>
#include <libmypaint/mypaint-fixed-tiled-surface.h>
#include <omp.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 2048;
constexpr int kSamples = 200;
constexpr float kStep = 4.0f;
constexpr float kPressure = 0.7f;

std::int64_t dabCount = 0;
void CountDabs(int count, paintcore::DabRecord*) { dabCount += count; }

// The paint core under the canvas's host, its memory pools started as the
// program starts them, with one stack of one layer shown by a view
// controller at 100 %; every dab counted.
struct Canvas {
    Canvas()
    {
        PCoreMemStartup();
        installPaintCoreHostCallbacks();
        manager.Startup();
        manager.SetUndoSuspended(true);
        ViewerParms parms;
        parms.height = kSide;
        parms.viewImage = new ilMBMemoryImg(ilSize(kSide, kSide, 1, 4), ilUInt8, ilInterleaved);
        parms.viewImage->ref();
        const int stack = manager.CreateLayerStack(&parms);
        parms.releaseImage();
        manager.GetLayerStack(stack)->AddLayer(nullptr, nullptr, false, false, 0, false, 0,
                                               paintcore::LayerStack::kCurrent, false, 0, 0, false);
        manager.SetStrokeHooks(true, nullptr, nullptr, CountDabs);
        view = std::make_unique<TestViewController>(stack, kSide, kSide);
        registerBrushTool();
        tools = ZnSketchToolManager::instance();
        view->setToolManagerPort(&tools->port());
        applyBrushParameters(*typeBaseBrushParameters(PencilMedia));
    }
    static Canvas& shared()
    {
        static Canvas canvas;
        return canvas;
    }
    static float x(int i) { return 20.0f + kStep * float(i) * 0.8f; }
    static float y(int i) { return 20.0f + kStep * float(i) * 0.6f; }

    paintcore::PaintManager& manager = paintcore::PaintManager::Instance();
    std::unique_ptr<TestViewController> view;
    ZnSketchToolManager* tools = nullptr;
};

ZnPenEvent pen(int i, float pressure)
{
    return ZnPenEvent(Canvas::x(i), Canvas::y(i), pressure, 0, ZnPenEvent::kPen, 1.0f);
}

// The pen events of one stroke, built before a timed loop, as the direct
// road builds its samples: both time only what is done with them.
struct ToolSamples {
    ZnPenEvent down = pen(0, kPressure), up = pen(kSamples, 0.0f);
    std::vector<ZnPenEvent> drags;
    ToolSamples()
    {
        for (int i = 1; i <= kSamples; ++i)
            drags.push_back(pen(i, kPressure));
    }
};

void toolStroke(Canvas& canvas, const ToolSamples& samples)
{
    ZnPenRouter& router = canvas.view->router();
    router.onPenDown(samples.down);
    for (const ZnPenEvent& drag : samples.drags)
        router.onPenDrag(drag);
    router.onPenUp(samples.up);
    // The part recorded so far goes, as when another action comes.
    kyActionManager::instance().completeCurrentAction();
}

// What the tool paints for the samples: the view positions restored from the
// recorded image positions and the pressure restored from its 1/65535 form,
// then the thinner sample at the last point with which the tool ends a
// stroke of more than four samples.
struct DirectSamples {
    std::vector<float> xs, ys;
    float radius = 0, opacity = 0;
    float endRadius = 0, endOpacity = 0;
    DirectSamples()
    {
        const kyBrushPresetParameters& pencil = *typeBaseBrushParameters(PencilMedia);
        const float minR = pencil.paint.minRadius, maxR = pencil.paint.maxRadius;
        const float p = float(int(kPressure * 65535.0f)) / 65535.0f;
        radius = paintcore::PressureScaled(p, minR, maxR);
        opacity = paintcore::PressureScaled(p, pencil.paint.minOpacity, pencil.paint.maxOpacity);
        for (int i = 1; i <= kSamples; ++i) {
            xs.push_back(float(int(Canvas::x(i) * 256.0f)) / 256.0f + 0.5f);
            ys.push_back(float(int(Canvas::y(i) * 256.0f)) / 256.0f + 0.5f);
        }
        const float dx = xs[kSamples - 1] - xs[kSamples - 2], dy = ys[kSamples - 1] - ys[kSamples - 2];
        const float len = std::sqrt(dx * dx + dy * dy);
        float t = 0.0f;
        if (maxR > minR && radius / len > 0.05f) {
            const float m = radius - len * 0.05f;
            t = minR < m ? (m - minR) / (maxR - minR) : 0.0f;
        }
        endRadius = paintcore::PressureScaled(t, minR, maxR);
        endOpacity = paintcore::PressureScaled(t, pencil.paint.minOpacity, pencil.paint.maxOpacity);
    }
};

// The paint state the tool sets at a press, set once: its colour (without
// it the paint core's start colour, clear black, would leave every pixel as
// it is), the plain stroke mode and the smoothed stroke.
bool paintInToolColour(Canvas& canvas)
{
    const auto* brush = dynamic_cast<const ZnBrush*>(canvas.tools->currentTool());
    if (!brush)
        return false;
    paintcore::PaintParms parms = *canvas.manager.GetPaintParms();
    parms.color = brush->color;
    canvas.manager.SetStrokeMode(0);
    canvas.manager.SetPaintParms(parms, true);
    paintcore::StrokeParms stroke = *canvas.manager.GetStrokeParms();
    stroke.interpolator = paintcore::StrokeParms::kSmoothed;
    canvas.manager.SetStrokeParms(stroke);
    return true;
}

void directStroke(paintcore::PaintManager& manager, const DirectSamples& samples)
{
    // Each stroke starts the dither afresh, as the tool starts it.
    paintcore::threadDither() = paintcore::DitherState();
    manager.BeginStroke();
    for (int i = 0; i < kSamples; ++i)
        manager.StrokeTo(samples.xs[std::size_t(i)], samples.ys[std::size_t(i)], samples.radius, samples.opacity, 1.0f,
                         0.0f);
    manager.StrokeTo(samples.xs.back(), samples.ys.back(), samples.endRadius, samples.endOpacity, 1.0f, 0.0f);
    manager.EndStroke();
}

// The current layer's bytes; empty when they could not be read.
std::vector<std::uint8_t> layerBytes(Canvas& canvas)
{
    std::vector<std::uint8_t> bytes(std::size_t(kSide) * kSide * 4);
    ilImage* layer = canvas.manager.GetCurrentLayerImage(paintcore::PaintManager::kCurrentStack);
    const ilTile whole(0, 0, 0, kSide, kSide, 1);
    if (!layer || layer->readTile(whole, bytes.data(), whole) != ilOK)
        bytes.clear();
    return bytes;
}

bool clearLayer(Canvas& canvas) { return canvas.manager.ClearLayer(paintcore::PaintManager::kCurrentStack); }

// Null when one stroke of each road from a clear layer leaves the same
// bytes, else why the roads cannot be compared. The layer is left clear.
const char* roadsDiffer(Canvas& canvas)
{
    if (!clearLayer(canvas))
        return "the layer could not be cleared";
    toolStroke(canvas, ToolSamples());
    const std::vector<std::uint8_t> byTool = layerBytes(canvas);
    if (!clearLayer(canvas) || !paintInToolColour(canvas))
        return "the direct road could not be set up as the tool sets it";
    directStroke(canvas.manager, DirectSamples());
    const std::vector<std::uint8_t> direct = layerBytes(canvas);
    if (!clearLayer(canvas))
        return "the layer could not be cleared";
    if (byTool.empty() || direct.empty())
        return "the layer could not be read";
    if (byTool != direct)
        return "the tool and the direct road lay down different pixels";
    if (byTool == layerBytes(canvas))
        return "a stroke left the layer clear";
    return nullptr;
}

// Checked once, before the first road is timed; each road then starts from
// the clear layer.
const char* sameWorkOrWhyNot(Canvas& canvas)
{
    static const char* const why = roadsDiffer(canvas);
    return why;
}

void BM_Tool(benchmark::State& state)
{
    Canvas& canvas = Canvas::shared();
    if (const char* why = sameWorkOrWhyNot(canvas)) {
        state.SkipWithError(why);
        return;
    }
    if (!clearLayer(canvas)) {
        state.SkipWithError("the layer could not be cleared");
        return;
    }
    const ToolSamples samples;
    for (auto _ : state)
        toolStroke(canvas, samples);
    const double count = double(state.iterations()) * kSamples;
    state.counters["samples/s"] = benchmark::Counter(count, benchmark::Counter::kIsRate);
    // Seconds from a sample entering the routing to its dabs in the layer.
    state.counters["latency"] =
        benchmark::Counter(kSamples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Direct(benchmark::State& state)
{
    Canvas& canvas = Canvas::shared();
    if (const char* why = sameWorkOrWhyNot(canvas)) {
        state.SkipWithError(why);
        return;
    }
    if (!clearLayer(canvas) || !paintInToolColour(canvas)) {
        state.SkipWithError("the direct road could not be set up as the tool sets it");
        return;
    }
    const DirectSamples samples;
    for (auto _ : state)
        directStroke(canvas.manager, samples);
    state.counters["samples/s"] =
        benchmark::Counter(double(state.iterations()) * kSamples, benchmark::Counter::kIsRate);
}

void BM_MyPaint(benchmark::State& state)
{
    omp_set_num_threads(1);
    Canvas& canvas = Canvas::shared();
    // As many dabs as the tool's stroke makes.
    dabCount = 0;
    toolStroke(canvas, ToolSamples());
    const std::int64_t dabs = dabCount;
    const DirectSamples samples;
    MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kSide, kSide);
    MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
    const float x0 = Canvas::x(1), y0 = Canvas::y(1), dx = Canvas::x(kSamples) - x0, dy = Canvas::y(kSamples) - y0;
    for (auto _ : state) {
        mypaint_surface_begin_atomic(surface);
        for (std::int64_t i = 0; i < dabs; ++i) {
            const float t = float(i) / float(dabs > 1 ? dabs - 1 : 1);
            mypaint_surface_draw_dab(surface, x0 + dx * t, y0 + dy * t, samples.radius, 0.0f, 0.0f, 0.0f,
                                     samples.opacity, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        }
        MyPaintRectangle changed;
        mypaint_surface_end_atomic(surface, &changed);
    }
    mypaint_surface_unref(surface);
    state.counters["samples/s"] =
        benchmark::Counter(double(state.iterations()) * kSamples, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Tool)->Name("BrushStroke/ours")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Direct)->Name("BrushStroke/reference_direct")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_MyPaint)->Name("BrushStroke/reference_1thread")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN()

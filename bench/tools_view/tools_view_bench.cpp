// Two jobs of the view tools.
//
// Flood fill: a 4096 x 4096 layer, white with one closed ellipse outline
// (5 pixels of black), filled red from the middle. Ours: a press at the
// seed through the tool manager's signal, the flood-fill tool, its
// FloodFill action and the paint core's fill of the current layer (the
// region's graded mask, the colour laid over it, the stack's damage
// composed); the layer is restored untimed before each fill, undo is off.
// Reference: OpenCV's floodFill (4-connected, fixed range, no difference)
// recolouring a copy (made untimed) of the same pixels (their three colour
// channels: OpenCV fills one or three), once on one
// thread and once with its default threads; and the paint core's fill
// called directly with the same arguments ("reference_direct"), which
// shows what the tool and the action add. Goal: ours at least 0.5 of
// OpenCV.
//
// Pan drag: 200 moves of a pan drag through the canvas's pen routing, the
// pan/zoom tool and its PanZoom action on the OpenGL canvas (llvmpipe, EGL)
// over a 4096 x 4096 stack, each move followed by the frame that shows it.
// Reference: the same moves as the view controller's own panBy inside its
// own view gesture (the paint core's interactive mode on, as for the
// tool), each followed by the redraw the tool asks for and the same frame.
// The driver's first frames in the process are drawn beforehand on a canvas
// of their own; three drags a side. Counter: frames per second.
//
// Clock: wall time.
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/host/paint_core_host.h"
#include "canvas/testing/test_view_controller.h"
#include "canvas/view/layer_stack_view.h"
#include "canvas/window/win_sketch_view_controller.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "platform/w32/w32.h"
#include "platform/wgl/wgl.h"
#include "ratio_reporter.h"
#include "tools/brush/brush_action.h"
#include "tools/brush/brush_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/pads/brush_editor_parameters.h"
#include "tools/view/pan_zoom_tool.h"
#include "tools/view/view_tools.h"
#include "windows/records/pen_event.h"
#include "windows/records/viewer_parms.h"
#include "windows/window/win32_window.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <memory>
#include <vector>

using paintcore::PaintManager;

namespace {

constexpr int kSide = 4096;
constexpr int kSeedAt = kSide / 2;

// The paint core with its memory pools started as the program starts them.
void startPaintCore()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    PCoreMemStartup();
    installPaintCoreHostCallbacks();
    PaintManager::Instance().Startup();
    PaintManager::Instance().SetUndoSuspended(true);
    w32::installOpenGLPixelFormats();
    registerBrushTool();
    registerViewTools();
}

// White with one closed ellipse outline; rows as OpenCV holds them, which
// is also the layer's order (the picture is symmetric about the seed).
const cv::Mat& drawing()
{
    static const cv::Mat picture = [] {
        cv::Mat p(kSide, kSide, CV_8UC4, cv::Scalar(255, 255, 255, 255));
        cv::ellipse(p, cv::Point(kSeedAt, kSeedAt), cv::Size(1900, 1700), 0.0, 0.0, 360.0, cv::Scalar(0, 0, 0, 255), 5,
                    cv::LINE_8);
        return p;
    }();
    return picture;
}

// One stack of one layer holding the drawing, shown at 100 % by a view
// controller of the canvas's size, the flood-fill tool current and the
// brush red.
struct FillCanvas {
    FillCanvas()
    {
        startPaintCore();
        ViewerParms parms;
        parms.height = kSide;
        parms.viewImage = new ilMBMemoryImg(ilSize(kSide, kSide, 1, 4), ilUInt8, ilInterleaved);
        parms.viewImage->ref();
        stack = manager.CreateLayerStack(&parms);
        parms.releaseImage();
        layer = ilImageRef(new ilMBMemoryImg(ilSize(kSide, kSide, 1, 4), ilUInt8, ilInterleaved));
        manager.GetLayerStack(stack)->AddLayer(layer.get(), nullptr, false, false, 0, false, 0,
                                               paintcore::LayerStack::kCurrent, false, 0, 0, false);
        restore();
        view = std::make_unique<TestViewController>(stack, kSide, kSide);
        tools = ZnSketchToolManager::instance();
        view->setToolManagerPort(&tools->port());
        tools->setCurrentTool(kFloodFillToolId);
        if (auto* brush = dynamic_cast<ZnBrush*>(tools->toolById(kBrushToolId)))
            brush->color = kyColorRGBA(1, 0, 0, 1);
    }
    ~FillCanvas()
    {
        tools->setCurrentTool(kBrushToolId);
        view.reset();
        manager.DeleteLayerStack(stack);
    }
    void restore()
    {
        ilImage* image = manager.GetCurrentLayerImage(stack);
        const ilTile whole(0, 0, 0, kSide, kSide, 1);
        image->writeTile(whole, drawing().data, whole);
    }

    PaintManager& manager = PaintManager::Instance();
    int stack = -1;
    ilImageRef layer;
    std::unique_ptr<TestViewController> view;
    ZnSketchToolManager* tools = nullptr;
};

void FloodFill_Ours(benchmark::State& state)
{
    FillCanvas canvas;
    const ZnPenEvent press(static_cast<float>(kSeedAt), static_cast<float>(kSeedAt), 1.0f, 0, ZnPenEvent::kMouse, 1.0f);
    const ZnPenEvent release(static_cast<float>(kSeedAt), static_cast<float>(kSeedAt), 0.0f, 0, ZnPenEvent::kMouse,
                             1.0f);
    for (auto _ : state) {
        state.PauseTiming();
        canvas.restore();
        state.ResumeTiming();
        canvas.tools->penPressed.emit<const ZnPenEvent&>(press);
        canvas.tools->penReleased.emit<const ZnPenEvent&>(release);
    }
    std::uint32_t middle = 0;
    canvas.manager.GetCurrentLayerImage(canvas.stack)->readTileBox(kSeedAt, kSeedAt, 0, 1, 1, 1, &middle);
    if (middle != 0xFF0000FFu)
        state.SkipWithError("the fill did not reach the seed");
}

// The paint core's fill called directly with what the tool hands its action.
void FloodFill_Direct(benchmark::State& state)
{
    FillCanvas canvas;
    // The tolerance the tool reads from the brush.
    const float tolerance = brushEditorParameters().parameterValue(0) / 255.0f;
    for (auto _ : state) {
        state.PauseTiming();
        canvas.restore();
        state.ResumeTiming();
        canvas.manager.FloodFill(kSeedAt, kSeedAt, tolerance, kyColorRGBA(1, 0, 0, 1), 0, -2, -2);
    }
}

void FloodFill_OpenCv(benchmark::State& state, bool oneThread)
{
    cv::setNumThreads(oneThread ? 1 : -1);
    // OpenCV fills one or three channels: the same pixels without alpha.
    cv::Mat colour;
    cv::cvtColor(drawing(), colour, cv::COLOR_RGBA2RGB);
    for (auto _ : state) {
        state.PauseTiming();
        cv::Mat copy = colour.clone();
        state.ResumeTiming();
        const int area = cv::floodFill(copy, cv::Point(kSeedAt, kSeedAt), cv::Scalar(255, 0, 0), nullptr, cv::Scalar(),
                                       cv::Scalar(), 4 | cv::FLOODFILL_FIXED_RANGE);
        benchmark::DoNotOptimize(area);
    }
}

// ---- pan drags on the OpenGL canvas ----

constexpr int kClientWidth = 1024, kClientHeight = 768, kMoves = 200;

bool g_rotation = true;
bool rotationQuery() { return g_rotation; }

struct Frame : ZnWin32Window {
    bool make()
    {
        registerClass(u"ToolsViewBenchFrame", nullptr, nullptr, nullptr, 0);
        return createAt(u"ToolsViewBenchFrame", u"", nullptr, w32::WS_POPUP | w32::WS_VISIBLE, 0, nullptr, 0, 0,
                        kClientWidth, kClientHeight);
    }
    ~Frame() override
    {
        if (handle())
            w32::DestroyWindow(handle());
    }
};

struct PanCanvas {
    PanCanvas()
    {
        startPaintCore();
        ZnWin32SketchView::setCanvasRotationQuery(rotationQuery);
        ready = frame.make() && controller.attachToWindow(frame.handle());
        if (!ready)
            return;
        const int first = controller.stackId();
        const int large = controller.createStack(kSide, kSide);
        controller.switchToStack(large);
        PaintManager::Instance().DeleteLayerStack(first);
        controller.requestTextureAllocation();
        tools = ZnSketchToolManager::instance();
        controller.setToolManagerPort(&tools->port());
        controller.redraw();
        ready = controller.window().usesOpenGL();
        // The first frames lay out and fill the canvas's tiles: untimed.
        for (int i = 0; i < 20 && ready; ++i) {
            controller.panBy(i % 2 ? 50.0f : -50.0f, i % 2 ? 40.0f : -40.0f);
            frameNow();
        }
    }
    ~PanCanvas()
    {
        if (tools) {
            tools->setCurrentTool(kBrushToolId);
            controller.setToolManagerPort(nullptr);
        }
        ZnWin32SketchView::setCanvasRotationQuery(nullptr);
    }
    void frameNow() { controller.window().stackView()->refresh(); }

    Frame frame;
    ZnWinSketchViewController controller;
    ZnSketchToolManager* tools = nullptr;
    bool ready = false;
};

ZnPenEvent at(float x, float y) { return ZnPenEvent(x, y, 1.0f, 0, ZnPenEvent::kMouse, 1.0f); }

// The OpenGL driver's first frames in the process (its shaders compiled,
// its threads started) go to a canvas of their own, so that neither side
// pays for them.
void warmUpOnce()
{
    static bool warm = false;
    if (warm)
        return;
    warm = true;
    PanCanvas canvas;
    for (int i = 0; i < kMoves && canvas.ready; ++i) {
        canvas.controller.panBy(i % 2 ? 50.0f : -50.0f, i % 2 ? 40.0f : -40.0f);
        canvas.frameNow();
    }
}

void countFrames(benchmark::State& state)
{
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()) * kMoves, benchmark::Counter::kIsRate);
}

void PanDrag_Ours(benchmark::State& state)
{
    warmUpOnce();
    PanCanvas canvas;
    if (!canvas.ready) {
        state.SkipWithError("no OpenGL canvas here");
        return;
    }
    canvas.tools->setCurrentTool(kPanZoomToolId);
    auto* tool = dynamic_cast<ZnPanZoomTool*>(canvas.tools->toolById(kPanZoomToolId));
    ZnPenRouter& router = canvas.controller.router();
    const float x = 500, y = 400;
    for (auto _ : state) {
        // The puck under the pointer, the press in its pan band.
        tool->puck().hide();
        tool->puck().setOffset(0, 0);
        router.onPenHover(at(x, y - 50));
        router.onPenHover(at(x, y));
        router.onPenDown(at(x, y));
        for (int i = 1; i <= kMoves; ++i) {
            // The compressor's tick forwards each move; no message loop runs here.
            tool->onCompressedDrag(at(x + float(i % 50), y + float(i % 40)));
            canvas.frameNow();
        }
        router.onPenUp(at(x, y));
    }
    countFrames(state);
}

void PanDrag_Reference(benchmark::State& state)
{
    warmUpOnce();
    PanCanvas canvas;
    if (!canvas.ready) {
        state.SkipWithError("no OpenGL canvas here");
        return;
    }
    for (auto _ : state) {
        float lastX = 0, lastY = 0;
        // A view gesture of the controller's own (the touch pan), in the
        // paint core's interactive mode as the tool's drag is.
        canvas.controller.beginGesture();
        for (int i = 1; i <= kMoves; ++i) {
            const float dx = float(i % 50), dy = float(i % 40);
            // The canvas follows the pointer, as under the tool.
            canvas.controller.panBy(lastX - dx, lastY - dy);
            lastX = dx;
            lastY = dy;
            // As the tool does after each view change.
            canvas.controller.redraw();
            canvas.frameNow();
        }
        canvas.controller.endGesture(false);
    }
    countFrames(state);
}

}  // namespace

BENCHMARK(FloodFill_Ours)->Name("flood_fill/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FloodFill_Direct)->Name("flood_fill/reference_direct")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(FloodFill_OpenCv, one, true)
    ->Name("flood_fill/reference_1thread")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(FloodFill_OpenCv, pool, false)
    ->Name("flood_fill/reference_threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(PanDrag_Ours)->Name("pan_drag/gl/ours")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(PanDrag_Reference)
    ->Name("pan_drag/gl/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

QM_BENCHMARK_MAIN();

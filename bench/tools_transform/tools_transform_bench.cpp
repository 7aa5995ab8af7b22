// The transform-layer tool on a 4096 x 4096 layer of gradients.
//
// Rotate preview: a press on the puck's middle ring, then 90 drag steps
// turning by a degree each, every step through the tool's recorded
// action, its rotation and the paint core's proxy transform of the layer
// (the preview, bilinear), in a 2000 x 1500 view. Counter: preview frames
// per second.
//
// Commit: a 30-degree turn about the layer's centre applied to the pixels
// as the tool does when it ends (ours: the commit of the open transform,
// the paint core resampling the layer bilinear), beside OpenCV's
// warpAffine (bilinear) of the same pixels with the same matrix, once on
// one thread and once with its default threads. The layer is restored
// untimed before each commit, after one untimed commit that warms the
// process's memory as the peer's reused output is warmed; undo is off.
// Goal: ours at least 0.5 of OpenCV.
//
// Clock: wall time.
#include "canvas/host/paint_core_host.h"
#include "canvas/testing/test_view_controller.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "ratio_reporter.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/pads/puck.h"
#include "tools/selection/affine_2d.h"
#include "tools/transform/transform_layer_tool.h"
#include "tools/transform/transform_tools.h"
#include "windows/records/pen_event.h"
#include "windows/records/viewer_parms.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <memory>

using paintcore::PaintManager;

namespace {

constexpr int kSide = 4096;
constexpr int kViewWidth = 2000, kViewHeight = 1500;
const int kRings[3] = {23, 47, 62};

class BenchPuck : public ZnPuck {
public:
    BenchPuck() : ZnPuck(3, 70, kRings, nullptr) {}
    void showRegion(int) override {}
    bool isDisabled() const override { return false; }
    void onDisplayScaleChanged() override {}
};

const cv::Mat& picture()
{
    static cv::Mat pixels = [] {
        cv::Mat p(kSide, kSide, CV_8UC4);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                p.at<cv::Vec4b>(y, x) =
                    cv::Vec4b(std::uint8_t(x >> 4), std::uint8_t(y >> 4), std::uint8_t(((x ^ y) >> 6) * 16), 255);
        return p;
    }();
    return pixels;
}

// The paint core, its memory pools started as the program starts them, with
// one stack of the picture, a view controller and the tool manager holding
// the transform-layer tool.
struct Canvas {
    Canvas()
    {
        PCoreMemStartup();
        installPaintCoreHostCallbacks();
        paint.Startup();
        paint.SetUndoSuspended(true);
        registerTransformTools();
        ZnTransformLayerTool::puckMaker() = [] { return new BenchPuck; };
        ViewerParms parms;
        parms.height = kSide;
        parms.viewImage = new ilMBMemoryImg(ilSize(kSide, kSide, 1, 4), ilUInt8, ilInterleaved);
        parms.viewImage->ref();
        stack = paint.CreateLayerStack(&parms);
        parms.releaseImage();
        layer = ilImageRef(new ilMBMemoryImg(ilSize(kSide, kSide, 1, 4), ilUInt8, ilInterleaved));
        restore();
        paint.GetLayerStack(stack)->AddLayer(layer.get(), nullptr, false, false, 0, false, 0,
                                             paintcore::LayerStack::kCurrent, false, 0, 0, false);
        view = std::make_unique<TestViewController>(stack, kViewWidth, kViewHeight);
        tools = ZnSketchToolManager::instance();
        view->setToolManagerPort(&tools->port());
        // The tool is driven directly: no brush joins this manager.
        tool()->deactivate();
    }
    // False when the layer did not come back as the picture alone.
    bool restore()
    {
        const ilTile whole(0, 0, 0, kSide, kSide, 1);
        ilImage* image = paint.GetCurrentLayerImage(stack);
        if (image) {
            // A commit leaves the layer as large as the turned picture: it is
            // cleared and shrunk back, so every round turns the same pixels.
            const uint8_t clear[4] = {0, 0, 0, 0};
            image->fillTile(ilTile(-2 * kSide, -2 * kSide, 0, 5 * kSide, 5 * kSide, 1), clear);
        }
        (image ? image : layer.get())->writeTile(whole, picture().data, whole);
        if (image) {
            paint.GetLayerStack(stack)->GetCurrentLayer()->ShrinkWrap(false, false);
            PaintManager::LayerPlacement placement;
            placement.updateView = 0;
            paint.TransformLayerFloat(placement, -2);
            ilTile content;
            paint.GetLayerStack(stack)->GetCurrentLayer()->GetContentBounds(&content);
            return content == whole;
        }
        return true;
    }
    ZnTransformLayerTool* tool() const
    {
        return dynamic_cast<ZnTransformLayerTool*>(tools->toolById(kTransformLayerToolId));
    }

    PaintManager& paint = PaintManager::Instance();
    int stack = -1;
    ilImageRef layer;
    std::unique_ptr<TestViewController> view;
    ZnSketchToolManager* tools = nullptr;
};

Canvas& canvas()
{
    static Canvas c;
    return c;
}

ZnPenEvent at(float x, float y) { return ZnPenEvent(x, y, 1.0f, 0, ZnPenEvent::kMouse, 1.0f); }

void RotatePreview_Ours(benchmark::State& state)
{
    Canvas& c = canvas();
    constexpr int kSteps = 90;
    for (auto _ : state) {
        state.PauseTiming();
        ZnTransformLayerTool* tool = c.tool();
        c.restore();
        tool->activate();
        tool->puck->setRegion(2);
        const float cx = kSide / 2.0f, cy = kSide / 2.0f, r = 400.0f;
        tool->onPenPressed(at(cx + r, cy));
        state.ResumeTiming();
        for (int i = 1; i <= kSteps; ++i) {
            const float a = float((90 - i) * M_PI / 180.0);
            tool->onPenDragged(at(cx + r * std::sin(a), cy + r * std::cos(a)));
        }
        state.PauseTiming();
        tool->onPenReleased(at(cx, cy + r));
        tool->deactivate();
        state.ResumeTiming();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(double(kSteps) * double(state.iterations()), benchmark::Counter::kIsRate);
}

const tools::Affine2D& turn() { return tools::Affine2D::rotationAbout(kSide / 2.0f, kSide / 2.0f, 30.0f); }

// Restores the layer and opens the turn in the tool; false when the layer
// did not come back.
bool openTurn(Canvas& c)
{
    if (!c.restore())
        return false;
    ZnTransformLayerTool* tool = c.tool();
    tool->activate();
    tool->centreX = tool->centreY = kSide / 2.0f;
    tool->openMatrix = turn();
    return true;
}

void Commit_Ours(benchmark::State& state)
{
    Canvas& c = canvas();
    // One untimed commit first: the process's first one touches every page
    // of the turned layer for the first time, which the peer pays once over
    // its many rounds and ours would pay in one of its three.
    if (!openTurn(c)) {
        state.SkipWithError("the layer was not restored");
        return;
    }
    c.tool()->deactivate();
    for (auto _ : state) {
        state.PauseTiming();
        if (!openTurn(c)) {
            state.SkipWithError("the layer was not restored");
            break;
        }
        state.ResumeTiming();
        // Leaving the tool applies the open transform to the pixels.
        c.tool()->deactivate();
    }
}

void Commit_OpenCv(benchmark::State& state, bool oneThread)
{
    cv::setNumThreads(oneThread ? 1 : -1);
    const tools::Affine2D& m = turn();
    cv::Mat matrix(2, 3, CV_64F);
    for (int r = 0; r < 2; ++r) {
        for (int col = 0; col < 3; ++col)
            matrix.at<double>(r, col) = m.get(r, col);
        matrix.at<double>(r, 2) += 0.5 * (m.get(r, 0) + m.get(r, 1)) - 0.5;
    }
    cv::Mat out;
    for (auto _ : state) {
        cv::warpAffine(picture(), out, matrix, cv::Size(5600, 5600), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                       cv::Scalar(0, 0, 0, 0));
        benchmark::DoNotOptimize(out.data);
    }
    cv::setNumThreads(-1);
}

}  // namespace

// The layer's untimed restore takes longer than what is timed: a fixed
// number of rounds keeps the run short.
BENCHMARK(RotatePreview_Ours)->Name("rotate_preview/ours")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Commit_Ours)->Name("commit/ours")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(Commit_OpenCv, one, true)
    ->Name("commit/reference_1thread")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Commit_OpenCv, pool, false)
    ->Name("commit/reference_threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

QM_BENCHMARK_MAIN();

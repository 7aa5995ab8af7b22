// Two jobs of the selection tools.
//
// Hover near a lasso: a 4096 x 4096 canvas with a lasso selection of 4000
// points (a wavy ring about the middle, its mask filled by the paint core),
// and 4096 hover points on a grid over the canvas. Ours: the tool's
// isNearSelection at each point (the mask, the probe lines and, near the
// outline, the mask neighbourhood). Reference: OpenCV's pointPolygonTest
// with the signed distance at the same points, near meaning inside or
// within the tool's 64 units. Counter: hover tests per second. Goal: ours at
// least 0.3 of OpenCV.
//
// Turned preview: a floating rectangle selection of 1024 x 1024 lifted
// pixels (a coloured ramp), shown turned by 30 degrees about its centre.
// Ours: the tool's applyTransformToLayer with that matrix (the paint core's
// preview resampling the lifted pixels). Reference: OpenCV's warpAffine of
// the same 1024 x 1024 RGBA pixels with the same turn, bilinear, into a
// picture large enough for the turned square. Goal: ours at least 0.5 of
// OpenCV.
//
// Clock: wall time.
#include "canvas/host/paint_core_host.h"
#include "canvas/testing/test_view_controller.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "ratio_reporter.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/selection/select_tool.h"
#include "windows/records/viewer_parms.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

using paintcore::PaintManager;

namespace {

constexpr int kSide = 4096;
constexpr int kLassoPoints = 4000;
constexpr int kGrid = 64;  // 64 x 64 hover points
constexpr float kNear = 64.0f;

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
    registerSelectionTools();
}

// A wavy ring about the middle: radius 1200 varying by 300 over 12 waves.
std::vector<tools::SelectionPoint> lassoPoints()
{
    std::vector<tools::SelectionPoint> points;
    for (int i = 0; i < kLassoPoints; ++i) {
        const double a = 2.0 * M_PI * i / kLassoPoints;
        const double r = 1200.0 + 300.0 * std::sin(12.0 * a);
        points.push_back({float(kSide / 2 + r * std::cos(a)), float(kSide / 2 + r * std::sin(a))});
    }
    return points;
}

std::vector<cv::Point2f> hoverPoints()
{
    std::vector<cv::Point2f> points;
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i)
            points.emplace_back(float(i) * kSide / kGrid + 17.0f, float(j) * kSide / kGrid + 9.0f);
    return points;
}

// One stack of one white layer of the canvas's size, shown at 100 % by a
// view controller of that size, with the tool of the id current.
struct SelectionCanvas {
    explicit SelectionCanvas(int toolId)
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
        view = std::make_unique<TestViewController>(stack, kSide, kSide);
        tools = ZnSketchToolManager::instance();
        view->setToolManagerPort(&tools->port());
        tools->setCurrentTool(toolId);
        tool = dynamic_cast<ZnSelect*>(tools->toolById(toolId));
    }
    ~SelectionCanvas()
    {
        // The selection's marching ants stop while the host's timers still
        // exist (the tools outlive them).
        if (tool) {
            tool->commitFloating();
            tool->reset();
        }
        view.reset();
        manager.DeleteLayerStack(stack);
    }

    PaintManager& manager = PaintManager::Instance();
    int stack = -1;
    ilImageRef layer;
    std::unique_ptr<TestViewController> view;
    ZnSketchToolManager* tools = nullptr;
    ZnSelect* tool = nullptr;
};

void countHovers(benchmark::State& state)
{
    state.counters["hovers/s"] =
        benchmark::Counter(double(state.iterations()) * kGrid * kGrid, benchmark::Counter::kIsRate);
}

void NearSelection_Ours(benchmark::State& state)
{
    SelectionCanvas canvas(kLassoToolId);
    if (!canvas.tool) {
        state.SkipWithError("no lasso tool");
        return;
    }
    // A plain selection: the outline and its mask, nothing lifted.
    canvas.tool->toggleTransformMode(0, 0);
    const std::vector<tools::SelectionPoint> points = lassoPoints();
    tools::ZnSelectionSnapshot snapshot;
    snapshot.setPoints(points.data(), int(points.size()));
    snapshot.updateBounds();
    snapshot.setState(2);
    canvas.tool->restoreSnapshot(snapshot);
    canvas.tool->fillMaskFromOutline();
    const std::vector<cv::Point2f> probes = hoverPoints();
    int near = 0;
    for (auto _ : state) {
        near = 0;
        for (const cv::Point2f& p : probes)
            near += canvas.tool->isNearSelection(p.x, p.y) ? 1 : 0;
        benchmark::DoNotOptimize(near);
    }
    state.counters["near"] = near;
    countHovers(state);
}

void NearSelection_OpenCv(benchmark::State& state)
{
    std::vector<cv::Point2f> contour;
    for (const tools::SelectionPoint& p : lassoPoints())
        contour.emplace_back(p.x, p.y);
    const std::vector<cv::Point2f> probes = hoverPoints();
    int near = 0;
    for (auto _ : state) {
        near = 0;
        for (const cv::Point2f& p : probes)
            near += cv::pointPolygonTest(contour, p, true) >= -double(kNear) ? 1 : 0;
        benchmark::DoNotOptimize(near);
    }
    state.counters["near"] = near;
    countHovers(state);
}

constexpr int kLifted = 1024;
constexpr float kTurn = 30.0f;

void TurnedPreview_Ours(benchmark::State& state)
{
    SelectionCanvas canvas(kRectSelectToolId);
    if (!canvas.tool) {
        state.SkipWithError("no rectangle selection tool");
        return;
    }
    // A ramp under the selection, then a floating selection of it.
    std::vector<std::uint32_t> ramp(std::size_t(kLifted) * kLifted);
    for (int y = 0; y < kLifted; ++y)
        for (int x = 0; x < kLifted; ++x)
            ramp[std::size_t(y) * kLifted + std::size_t(x)] =
                0xFF000000u | std::uint32_t(x / 4) | (std::uint32_t(y / 4) << 8);
    const int x0 = (kSide - kLifted) / 2;
    const ilTile square(x0, x0, 0, kLifted, kLifted, 1);
    canvas.manager.GetCurrentLayerImage(canvas.stack)->writeTile(square, ramp.data(), square);
    tools::ZnSelectionSnapshot snapshot;
    const float a = float(x0), b = float(x0 + kLifted);
    const tools::SelectionPoint corners[] = {{a, a}, {b, a}, {b, b}, {a, b}};
    snapshot.setPoints(corners, 4);
    snapshot.setBox(ilTile(x0, x0, 0, kLifted, kLifted, 1));
    snapshot.setState(0);
    canvas.tool->restoreSnapshot(snapshot);
    canvas.tool->enterFloatingMode(0, 0, 0, 0, false);
    if (!canvas.tool->isFloating()) {
        state.SkipWithError("nothing floats");
        return;
    }
    const float centre = float(kSide / 2);
    const tools::Affine2D turned = tools::Affine2D::rotationAbout(centre, centre, kTurn);
    for (auto _ : state)
        if (!canvas.tool->applyTransformToLayer(turned)) {
            state.SkipWithError("the preview failed");
            return;
        }
}

void TurnedPreview_OpenCv(benchmark::State& state, bool oneThread)
{
    cv::setNumThreads(oneThread ? 1 : -1);
    cv::Mat lifted(kLifted, kLifted, CV_8UC4);
    for (int y = 0; y < kLifted; ++y)
        for (int x = 0; x < kLifted; ++x)
            lifted.at<cv::Vec4b>(y, x) = cv::Vec4b(std::uint8_t(x / 4), std::uint8_t(y / 4), 0, 255);
    const int side = int(std::ceil(kLifted * (std::cos(kTurn * M_PI / 180) + std::sin(kTurn * M_PI / 180))));
    cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(kLifted / 2.0f, kLifted / 2.0f), kTurn, 1.0);
    m.at<double>(0, 2) += (side - kLifted) / 2.0;
    m.at<double>(1, 2) += (side - kLifted) / 2.0;
    cv::Mat out;
    for (auto _ : state) {
        cv::warpAffine(lifted, out, m, cv::Size(side, side), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar());
        benchmark::DoNotOptimize(out.data);
    }
}

}  // namespace

BENCHMARK(NearSelection_Ours)->Name("near_selection/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NearSelection_OpenCv)->Name("near_selection/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TurnedPreview_Ours)->Name("turned_preview/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(TurnedPreview_OpenCv, one, true)
    ->Name("turned_preview/reference_1thread")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(TurnedPreview_OpenCv, pool, false)
    ->Name("turned_preview/reference_threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

QM_BENCHMARK_MAIN();

// The curved guides' full pictures at the size of a 1920 x 1080 view: the
// ellipse guide (its 217-point outline, with the picture's 20 % margin
// about 1920 x 1080) and the french curve (its 201-point outline, scaled to
// the same width), each rendered as after a drag ends (both pen passes and
// the outline copy, through the paint core on the picture's own stack).
// Beside them cairo strokes the same closed polylines in the same two
// passes, white then black, at the pen's width into an ARGB32 surface of
// the picture's size, cleared first ("reference"). Ours keeps its pictures
// on stacks of their own, as in the program: the last render's picture and
// its outline copy, held by no one else, are repainted in the cells the last
// and the new outline paint. One thread. Clock:
// wall time. Goal: ours at most 3 times cairo's time (a ratio of at least
// 0.33).
#include "canvas/host/paint_core_host.h"
#include "guides/ellipse/curve_renderer.h"
#include "guides/ellipse/ellipse_definition.h"
#include "guides/ellipse/ellipse_renderer.h"
#include "guides/shapes/bspline_data_provider.h"
#include "guides/shapes/curve_definition.h"
#include "guides/snap/guide_picture.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/w32.h"
#include "ratio_reporter.h"
#include "services/resources/resource_manager.h"
#include "windows/records/viewer_parms.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kViewWidth = 1920, kViewHeight = 1080;

// The paint core under the canvas's host with the user's document stack of
// the view's size current, as the renderers find it in the program.
void startPaintCore()
{
    static bool started = [] {
        PCoreMemStartup();
        installPaintCoreHostCallbacks();
        paintcore::PaintManager& manager = paintcore::PaintManager::Instance();
        manager.Startup();
        manager.SetUndoSuspended(true);
        Gdiplus::GdiplusStartupInput input;
        static Gdiplus::ULONG_PTR token = 0;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        auto* resources = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        resources->setProgramModule(w32::GetModuleHandleW(nullptr));
        ViewerParms parms;
        parms.height = kViewHeight;
        parms.viewImage = new ilMBMemoryImg(ilSize(kViewWidth, kViewHeight, 1, 4), ilUInt8, ilInterleaved);
        parms.viewImage->ref();
        const int stack = manager.CreateLayerStack(&parms);
        parms.releaseImage();
        manager.GetLayerStack(stack)->AddLayer(nullptr, nullptr, false, false, 0, false, 0,
                                               paintcore::LayerStack::kCurrent, false, 0, 0, false);
        manager.SetCurrentLayerStack(stack);
        return true;
    }();
    (void)started;
}

// An ellipse whose picture, margin included, is about the view's size.
ZnEllipseDefinition& ellipse()
{
    static ZnEllipseDefinition* geometry = [] {
        auto* made = new ZnEllipseDefinition;
        // Half axes a and b about the view's centre; the margin adds a fifth.
        const float cx = kViewWidth / 2.0f, cy = kViewHeight / 2.0f;
        made->setLeftEnd({cx - kViewWidth / 2.4f, cy});
        made->setTopEnd({cx, cy - kViewHeight / 2.4f});
        made->updateDerivedPoints();
        int width = 0, height = 0;
        made->computeImageSize(width, height);
        made->updateImagePosition();
        return made;
    }();
    return *geometry;
}

// The second template scaled so that its outline spans the view's width.
ZnBSplineCurveDefinition& curve()
{
    static ZnFrenchCurve2DataProvider* provider = new ZnFrenchCurve2DataProvider;
    static ZnBSplineCurveDefinition* geometry = [] {
        auto* made = new ZnBSplineCurveDefinition(provider);
        std::vector<ZnCurvePoint> samples;
        made->sample(samples, 0.0f, false);
        float extent = 0.0f;
        for (const ZnCurvePoint& p : samples)
            extent = std::max(extent, std::fabs(p.x));
        if (extent > 0.0f)
            made->setScale(made->scale() * (kViewWidth / 2.0f - float(ZnPaintCoreCurveRenderer::kMargin)) / extent);
        return made;
    }();
    return *geometry;
}

// Full renders of the guide's picture, its size shown beside the time.
template <typename Renderer>
void renderRepeatedly(benchmark::State& state, Renderer& renderer)
{
    for (auto _ : state) {
        ilImageRef picture = renderer.render();
        if (!picture) {
            state.SkipWithError("no picture");
            break;
        }
        benchmark::DoNotOptimize(picture.get());
        state.counters["width"] = picture->getXsize();
        state.counters["height"] = picture->getYsize();
    }
}

void BM_EllipseOurs(benchmark::State& state)
{
    startPaintCore();
    ZnPaintCoreEllipseRenderer renderer(&ellipse());
    renderRepeatedly(state, renderer);
}

void BM_CurveOurs(benchmark::State& state)
{
    startPaintCore();
    ZnPaintCoreCurveRenderer renderer(&curve());
    renderRepeatedly(state, renderer);
}

// Cairo's two passes along the closed polyline into a cleared surface.
void strokeWithCairo(benchmark::State& state, int width, int height, const std::vector<ZnGuideOutlinePoint>& points)
{
    startPaintCore();
    const double lineWidth = 2.0 * GuidePictureScope::penStyle(1.0f).radius;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_line_width(cr, lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (double grey : {1.0, 0.0}) {
            cairo_set_source_rgba(cr, grey, grey, grey, 1.0);
            cairo_move_to(cr, points.front().x, points.front().y);
            for (const ZnGuideOutlinePoint& p : points)
                cairo_line_to(cr, p.x, p.y);
            cairo_close_path(cr);
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_surface_destroy(surface);
}

void BM_EllipseCairo(benchmark::State& state)
{
    ZnEllipseDefinition& geometry = ellipse();
    int width = 0, height = 0;
    geometry.computeImageSize(width, height);
    std::vector<ZnGuideOutlinePoint> points;
    geometry.outline(points);
    strokeWithCairo(state, width, height, points);
}

void BM_CurveCairo(benchmark::State& state)
{
    std::vector<ZnCurvePoint> samples;
    curve().sample(samples, 0.0f, false);
    float extentX = 0.0f, extentY = 0.0f;
    for (const ZnCurvePoint& p : samples) {
        extentX = std::max(extentX, std::fabs(p.x));
        extentY = std::max(extentY, std::fabs(p.y));
    }
    // The renderer's picture: the outline's extent and its margin, the
    // curve's centre in the middle.
    const int w = int(2.0f * extentX + 0.5f), h = int(2.0f * extentY + 0.5f);
    const int margin = ZnPaintCoreCurveRenderer::kMargin;
    std::vector<ZnGuideOutlinePoint> points;
    for (const ZnCurvePoint& p : samples)
        points.push_back({p.x + float(w / 2 + margin), p.y + float(h / 2 + margin), false, false});
    strokeWithCairo(state, w + 2 * margin, h + 2 * margin, points);
}

}  // namespace

BENCHMARK(BM_EllipseOurs)->Name("EllipsePicture/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EllipseCairo)->Name("EllipsePicture/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurveOurs)->Name("FrenchCurvePicture/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurveCairo)->Name("FrenchCurvePicture/reference")->Unit(benchmark::kMillisecond)->UseRealTime();

QM_BENCHMARK_MAIN()

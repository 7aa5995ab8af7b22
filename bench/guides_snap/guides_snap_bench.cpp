// The guides' pictures at 1920 x 1080 and 3840 x 2160: the ruler redrawn as
// it is while a handle is dragged (line and end dots, "ours_draft") and once
// the drag ends (with its body laid under the line, "ours"), and the
// symmetry axes with both switches on ("ours"), each through the paint core
// on the guide's own layer stack and picture. Beside them cairo strokes the
// same lines (and dots) in the same two passes, white then black, at the
// same width into an ARGB32 surface of the same size, cleared first as the
// guide's layer is ("reference"). Ours redraws as the guides do in the
// program: only the cells the last picture and the new one paint are erased
// and composed, and the two rulers a pixel apart share their angle, so the
// ruler's turned body is kept (a turn of the ruler turns it anew); cairo
// clears and strokes its whole surface each time. One thread. Clock: wall
// time. Goal: ours at most 3 times cairo's time (a ratio of at least 0.33).
#include "brushes/apply/brush_application.h"
#include "canvas/host/paint_core_host.h"
#include "canvas/testing/test_view_controller.h"
#include "guides/snap/ruler_line.h"
#include "guides/snap/ruler_tool.h"
#include "guides/snap/symmetry_tool.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/w32.h"
#include "ratio_reporter.h"
#include "services/resources/resource_manager.h"
#include "tools/core/sketch_tool_manager.h"
#include "windows/records/viewer_parms.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <map>
#include <memory>

namespace {

// The paint core under the canvas's host with one document stack of the
// view's size shown by a view controller. The guides are the one tool
// manager's, shared by every size.
struct Canvas {
    Canvas(int width, int height)
    {
        paintcore::PaintManager& manager = paintcore::PaintManager::Instance();
        ViewerParms parms;
        parms.height = height;
        parms.viewImage = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
        parms.viewImage->ref();
        stack = manager.CreateLayerStack(&parms);
        parms.releaseImage();
        manager.GetLayerStack(stack)->AddLayer(nullptr, nullptr, false, false, 0, false, 0,
                                               paintcore::LayerStack::kCurrent, false, 0, 0, false);
        view = std::make_unique<TestViewController>(stack, width, height);
        ZnSketchToolManager* tools = ZnSketchToolManager::instance();
        view->setToolManagerPort(&tools->port());
        static ZnRulerTool* sharedRuler = nullptr;
        static ZnSymmetryTool* sharedSymmetry = nullptr;
        if (!sharedRuler) {
            sharedRuler = new ZnRulerTool(tools);
            tools->addTool(sharedRuler);
            sharedSymmetry = new ZnSymmetryTool(tools);
            tools->addTool(sharedSymmetry);
        }
        ruler = sharedRuler;
        symmetry = sharedSymmetry;
    }
    static Canvas& forSize(int width, int height)
    {
        static bool started = [] {
            PCoreMemStartup();
            installPaintCoreHostCallbacks();
            paintcore::PaintManager::Instance().Startup();
            paintcore::PaintManager::Instance().SetUndoSuspended(true);
            Gdiplus::GdiplusStartupInput input;
            static Gdiplus::ULONG_PTR token = 0;
            Gdiplus::GdiplusStartup(&token, &input, nullptr);
            auto* resources = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
            resources->setProgramModule(w32::GetModuleHandleW(nullptr));
            return true;
        }();
        (void)started;
        static std::map<int, std::unique_ptr<Canvas>> canvases;
        std::unique_ptr<Canvas>& canvas = canvases[width];
        if (!canvas)
            canvas = std::make_unique<Canvas>(width, height);
        // The controller of the size in use is the current one.
        ZnSketchViewController::setCurrent(canvas->view.get());
        paintcore::PaintManager::Instance().SetCurrentLayerStack(canvas->stack);
        return *canvas;
    }

    int stack = -1;
    std::unique_ptr<TestViewController> view;
    ZnRulerTool* ruler = nullptr;
    ZnSymmetryTool* symmetry = nullptr;
};

// Two rulers a pixel apart, so every redraw draws anew.
ZnRulerLine rulerAt(int width, int height, int step)
{
    const float cx = float(width / 2), cy = float(height / 2) + float(step & 1);
    return {{cx - 300.0f, cy - 200.0f}, {cx + 300.0f, cy + 200.0f}};
}

void BM_Ruler(benchmark::State& state, bool draft)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    Canvas& canvas = Canvas::forSize(width, height);
    canvas.ruler->activate();
    if (draft)
        canvas.ruler->beginDrag();
    int step = 0;
    for (auto _ : state)
        canvas.ruler->setLine(rulerAt(width, height, step++));
    if (draft)
        canvas.ruler->endDrag();
    canvas.ruler->deactivate();
}

void BM_RulerFull(benchmark::State& state) { BM_Ruler(state, false); }
void BM_RulerDraft(benchmark::State& state) { BM_Ruler(state, true); }

// Cairo's strokes of one pass: a line, then the two end dots.
void cairoPass(cairo_t* cr, const ZnRulerLine& clipped, const ZnRulerLine& ends, double grey, double width, double dot)
{
    cairo_set_source_rgba(cr, grey, grey, grey, 1.0);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, clipped.start.x, clipped.start.y);
    cairo_line_to(cr, clipped.end.x, clipped.end.y);
    cairo_stroke(cr);
    for (const ZnRulerPoint& p : {ends.start, ends.end}) {
        cairo_arc(cr, p.x, p.y, dot, 0, 6.283185307179586);
        cairo_fill(cr);
    }
}

void BM_RulerCairo(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    const double radius = guideLineBrushParameters().paint.maxRadius;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    int step = 0;
    for (auto _ : state) {
        const ZnRulerLine ends = rulerAt(width, height, step++);
        const ZnRulerLine clipped = clipRulerToView(ends.start.x, ends.start.y, rulerSlope(ends), width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairoPass(cr, clipped, ends, 1.0, 2 * radius, 4.0);
        cairoPass(cr, clipped, ends, 0.0, 2 * radius, 3.0);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_surface_destroy(surface);
}

void BM_Symmetry(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    Canvas& canvas = Canvas::forSize(width, height);
    ZnSymmetryTool::setSymmetry(true, true);
    canvas.symmetry->activate();
    for (auto _ : state)
        canvas.symmetry->updateAxes(false);
    canvas.symmetry->deactivate();
    ZnSymmetryTool::setSymmetry(false, false);
}

void BM_SymmetryCairo(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    const double radius = guideLineBrushParameters().paint.maxRadius;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_line_width(cr, 2 * radius);
        for (double grey : {1.0, 0.0}) {
            cairo_set_source_rgba(cr, grey, grey, grey, 1.0);
            cairo_move_to(cr, 0, height / 2);
            cairo_line_to(cr, width, height / 2);
            cairo_move_to(cr, width / 2, 0);
            cairo_line_to(cr, width / 2, height);
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_surface_destroy(surface);
}

void sizes(benchmark::internal::Benchmark* b) { b->Args({1920, 1080})->Args({3840, 2160}); }

}  // namespace

BENCHMARK(BM_RulerFull)->Name("RulerPicture/ours")->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RulerDraft)->Name("RulerPicture/ours_draft")->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RulerCairo)->Name("RulerPicture/reference")->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Symmetry)->Name("SymmetryPicture/ours")->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SymmetryCairo)
    ->Name("SymmetryPicture/reference")
    ->Apply(sizes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

QM_BENCHMARK_MAIN()

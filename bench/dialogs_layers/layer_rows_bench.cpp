// The layer pane's rows: building the pictures of 100 rows (each with its
// layer's thumbnail, its name label and the state fills) at scale 1 and 2,
// beside cairo drawing the same content into a surface of the row's size:
// the background fill, the thumbnail (the paint core's cached one, as ours
// uses), the name in the same font and size, the divider lines and the
// current row's border. Wall time.
#include "il_cairo_surface.h"
#include "ratio_reporter.h"

#include "dialogs/layers/layers_editor_controller.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "platform/w32/core/process.h"
#include "services/resources/resource_manager.h"

#include <cairo.h>

#include <cstring>
#include <memory>
#include <vector>

using paintcore::PaintManager;

namespace {

constexpr int kLayers = 100;

class BenchController : public ZnLayersEditorController {
public:
    void rowScreenPosition(int, int& x, int& y) override { x = y = 0; }
    void updateCursor() override {}
    void destroyWindow() override {}
    void show() override {}
    void hide() override {}
    bool isVisible() override { return true; }
    void refresh(bool, bool) override {}
    void menuScreenPosition(void*, float&, float&) override {}
};

// 100 layers of 256 x 192 with a coloured band each, their thumbnails and
// icons made once, as a pane that has shown them once has them.
struct Document {
    paintcore_testing::FakePaintCoreHost host;
    PaintManager& paint = PaintManager::Instance();
    std::unique_ptr<BenchController> model;

    Document()
    {
        auto* resources = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        resources->setProgramModule(w32::GetModuleHandleW(nullptr));
        // The fake host gives the stack a view of the canvas's size.
        host.viewWidth = 256;
        host.viewHeight = 192;
        PaintManagerServices::install(&paint);
        paint.Startup();
        paint.SetUndoSuspended(true);
        paint.CreateLayerStack(nullptr);
        for (int i = 0; i < kLayers; ++i) {
            std::vector<uint32_t> pixels(256 * 192, 0);
            const uint32_t word = 0xff000000u | uint32_t(i * 2) | (uint32_t(255 - i * 2) << 8);
            for (int y = 40 + i % 50; y < 100 + i % 50; ++y)
                for (int x = 0; x < 256; ++x)
                    pixels[std::size_t(y * 256 + x)] = word;
            ilImageRef band(new ilMBMemoryImg(pixels.data(), ilSize(256, 192, 1, 4), ilUInt8, ilInterleaved));
            paint.AddLayer(band.get(), nullptr, 0, 0, 0, -2, 0, 0, 0, -2, 1, 0, 1);
        }
        model = std::make_unique<BenchController>();
        for (int scale : {1, 2}) {
            model->setUIScale(scale);
            for (int p = 1; p <= kLayers; ++p)
                model->buildRowImage(p, false, false, false, false, false);
        }
    }
};

Document& document()
{
    static Document made;
    return made;
}

void ours(benchmark::State& state, int scale)
{
    Document& doc = document();
    doc.model->setUIScale(scale);
    for (auto _ : state)
        for (int p = 1; p <= kLayers; ++p) {
            ilImageRef row = doc.model->buildRowImage(p, false, false, false, false, false);
            benchmark::DoNotOptimize(row.get());
        }
}

// The thumbnails as cairo surfaces, made once like the paint core's.
std::vector<cairo_surface_t*> thumbnails(int scale)
{
    Document& doc = document();
    std::vector<cairo_surface_t*> surfaces;
    for (int p = 1; p <= kLayers; ++p) {
        ilImageRef thumb;
        doc.paint.GetScaledLayerImage(thumb, doc.paint.GetLayerHandle(p, -2), -2, float(scale));
        surfaces.push_back(cairoSurfaceOf(thumb.get()));
    }
    return surfaces;
}

void reference(benchmark::State& state, int scale)
{
    Document& doc = document();
    const std::vector<cairo_surface_t*> thumbs = thumbnails(scale);
    const int W = 150 * scale, H = 66 * scale;
    for (auto _ : state)
        for (int p = 1; p <= kLayers; ++p) {
            cairo_surface_t* row = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
            cairo_t* cr = cairo_create(row);
            cairo_set_source_rgb(cr, 240 / 255.0, 240 / 255.0, 240 / 255.0);
            cairo_paint(cr);
            cairo_surface_t* thumb = thumbs[std::size_t(p - 1)];
            const int tw = cairo_image_surface_get_width(thumb), th = cairo_image_surface_get_height(thumb);
            cairo_set_source_surface(cr, thumb, std::max(0, (105 * scale - tw) / 2), std::max(0, (H - th) / 2));
            cairo_paint(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_select_font_face(cr, "Microsoft Sans Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 9.0 * scale * 96.0 / 72.0);
            cairo_move_to(cr, 27 * scale, 14 * scale);
            cairo_show_text(cr, doc.paint.GetLayerName(p, -2));
            if (p == kLayers) {
                cairo_set_source_rgb(cr, 118 / 255.0, 166 / 255.0, 202 / 255.0);
                cairo_set_line_width(cr, scale);
                cairo_rectangle(cr, scale / 2.0, scale / 2.0, W - scale, H - scale);
                cairo_stroke(cr);
                cairo_set_source_rgb(cr, 186 / 255.0, 183 / 255.0, 176 / 255.0);
                cairo_rectangle(cr, 120 * scale, 32 * scale, 28 * scale, scale);
                cairo_fill(cr);
            }
            cairo_destroy(cr);
            cairo_surface_flush(row);
            benchmark::DoNotOptimize(cairo_image_surface_get_data(row));
            cairo_surface_destroy(row);
        }
    for (cairo_surface_t* surface : thumbs)
        cairo_surface_destroy(surface);
}

void registerAll()
{
    for (int scale : {1, 2}) {
        const std::string name = "LayerRows/100rows_scale" + std::to_string(scale);
        benchmark::RegisterBenchmark((name + "/ours").c_str(), [scale](benchmark::State& s) { ours(s, scale); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/reference").c_str(),
                                     [scale](benchmark::State& s) { reference(s, scale); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

const int registered = (registerAll(), 0);

}  // namespace

QM_BENCHMARK_MAIN()

// A forced refresh of the layer pane with 10, 50 and 200 layers on the
// headless window layer: ours asks the pane's controller for a forced
// refresh (the rows laid out from the layers editor model, the rows in view
// refreshed — rows out of view when they are scrolled into view —, the pane
// fitted to them) and draws the pane at once. A row keeps its picture while
// its layer and row state are unchanged: in "ours" nothing changes between
// refreshes, so no row picture is drawn; in "ours_onerowchanged" the top
// layer is renamed before each refresh, so its row's picture is drawn again.
// The peer paints the same row pictures with cairo into a surface of the
// pane's size: the picture of every row in view drawn (its fill, the
// layer's cached thumbnail, its name, the current row's border), then those
// rows painted at their places over the pane's grey, clipped to the rows'
// area. "reference_everyrow" draws the picture of every row, in view or not,
// as a refresh that built them all would.
// One thread each. Clock: wall time.
#include "il_cairo_surface.h"
#include "pane_bench_frame.h"
#include "ratio_reporter.h"

#include "fileformats/bridge_images/gdiplus_session.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "panes/framework/pane_manager.h"
#include "panes/layer_pane/layer_pane.h"
#include "panes/layer_pane/layer_pane_controller.h"
#include "panes/layer_pane/layer_rows.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "ui/win32/win_factory.h"
#include "ui/win32/win_fake_window.h"
#include "windows/modeless/modeless_dialog_manager.h"

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using paintcore::PaintManager;

namespace {

void pumpMessages()
{
    w32::MSG message{};
    while (w32::PeekMessageW(&message, nullptr, 0, 0, w32::PM_REMOVE)) {
        w32::TranslateMessage(&message);
        w32::DispatchMessageW(&message);
    }
}

// The toolkit over a main frame, a paint-core stack on the fake host, and
// the layer pane shown for it.
struct Program {
    paintcore_testing::FakePaintCoreHost host;
    PaintManager& paint = PaintManager::Instance();
    ky::RefPtr<kyUI::WinFactory> factory;
    std::unique_ptr<ZnLayerPaneController> controller;

    Program()
    {
        factory = qmbench::toolkitOverMainFrame(u"QuillmarchLayerPaneBenchMain", 1200, 900);
        host.viewWidth = 256;
        host.viewHeight = 192;
        PaintManagerServices::install(&paint);
        paint.Startup();
        paint.SetUndoSuspended(true);
        paint.CreateLayerStack(nullptr);
        ZnModelessDialogManager::instance().setLayersEditorPosition(32767, 32767);
        controller = std::make_unique<ZnLayerPaneController>();
    }
    // Layers up to count, each with a coloured band; the pane shown once so
    // their thumbnails exist, as in a pane that has shown them.
    void layers(int count)
    {
        for (int i = paint.GetLayerCount(-2); i < count; ++i) {
            std::vector<uint32_t> pixels(256 * 192, 0);
            const uint32_t word = 0xff000000u | uint32_t(i % 128 * 2) | (uint32_t(255 - i % 128 * 2) << 8);
            for (int y = 40 + i % 50; y < 100 + i % 50; ++y)
                for (int x = 0; x < 256; ++x)
                    pixels[std::size_t(y * 256 + x)] = word;
            ilImageRef band(new ilMBMemoryImg(pixels.data(), ilSize(256, 192, 1, 4), ilUInt8, ilInterleaved));
            paint.AddLayer(band.get(), nullptr, 0, 0, 0, -2, 0, 0, 0, -2, 1, 0, 1);
        }
        controller->showPane();
        pumpMessages();
        refresh();
    }
    void refresh()
    {
        controller->refreshLayers(true);
        controller->layerPane()->updateNow();
    }
};

Program& program()
{
    static Program made;
    return made;
}

void ours(benchmark::State& state, int count)
{
    Program& p = program();
    p.layers(count);
    for (auto _ : state)
        p.refresh();
}

void oursOneRowChanged(benchmark::State& state, int count)
{
    Program& p = program();
    p.layers(count);
    const std::string original = p.paint.GetLayerName(count, -2);
    int n = 0;
    for (auto _ : state) {
        p.paint.SetLayerName(++n % 2 ? "Renamed top layer" : "Top layer renamed", count, -2);
        p.refresh();
    }
    p.paint.SetLayerName(original.c_str(), count, -2);
    p.refresh();
}

// The layers' thumbnails as cairo surfaces (rows from the top), made once
// like the paint core's cached ones that ours uses.
std::vector<cairo_surface_t*> thumbnails(int count)
{
    Program& p = program();
    std::vector<cairo_surface_t*> surfaces;
    for (int position = count; position >= 1; --position) {
        ilImageRef thumb;
        p.paint.GetScaledLayerImage(thumb, p.paint.GetLayerHandle(position, -2), -2, 1.0f);
        surfaces.push_back(cairoSurfaceOf(thumb.get()));
    }
    return surfaces;
}

// One row's picture as ours builds it: the fill, the thumbnail, the name,
// and the current row's border.
cairo_surface_t* drawRow(cairo_surface_t* thumb, const char* name, bool current, int w, int h)
{
    cairo_surface_t* row = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(row);
    cairo_set_source_rgb(cr, 240 / 255.0, 240 / 255.0, 240 / 255.0);
    cairo_paint(cr);
    const int tw = cairo_image_surface_get_width(thumb), th = cairo_image_surface_get_height(thumb);
    cairo_set_source_surface(cr, thumb, std::max(0, (105 - tw) / 2), std::max(0, (h - th) / 2));
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "Microsoft Sans Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 9.0 * 96.0 / 72.0);
    cairo_move_to(cr, 27, 14);
    cairo_show_text(cr, name);
    if (current) {
        cairo_set_source_rgb(cr, 118 / 255.0, 166 / 255.0, 202 / 255.0);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(row);
    return row;
}

void reference(benchmark::State& state, int count, bool everyRow)
{
    Program& p = program();
    p.layers(count);
    const std::vector<cairo_surface_t*> thumbs = thumbnails(count);
    ZnLayerPane* pane = p.controller->layerPane();
    const int width = int(pane->frame().width()), height = int(pane->frame().height());
    const int top = ZnLayerPane::kTitleHeight + ZnLayerPane::kFooterHeight;
    const int rowWidth = pane->rowWidth(), rowHeight = pane->rowHeight(), step = rowHeight + 2;
    const int currentRow = count - p.paint.GetCurrentLayerPosition(-2);
    // The refresh shows the top page.
    const int drawn = everyRow ? count : std::min(count, pane->rows()->visibleRows());
    for (auto _ : state) {
        std::vector<cairo_surface_t*> rows;
        for (int i = 0; i < drawn; ++i)
            rows.push_back(drawRow(thumbs[std::size_t(i)], p.paint.GetLayerName(count - i, -2), i == currentRow,
                                   rowWidth, rowHeight));
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(target);
        cairo_set_source_rgb(cr, 198 / 255.0, 198 / 255.0, 198 / 255.0);
        cairo_paint(cr);
        cairo_rectangle(cr, 0, top, width, height - top - ZnLayerPane::kResizeBarHeight);
        cairo_clip(cr);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            cairo_set_source_surface(cr, rows[i], 1, top + double(i) * step);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
        cairo_surface_destroy(target);
        for (cairo_surface_t* row : rows)
            cairo_surface_destroy(row);
    }
    for (cairo_surface_t* surface : thumbs)
        cairo_surface_destroy(surface);
}

void registerAll()
{
    for (int count : {10, 50, 200}) {
        const std::string name = "LayerPaneRefresh/" + std::to_string(count) + "layers";
        benchmark::RegisterBenchmark((name + "/ours").c_str(), [count](benchmark::State& s) { ours(s, count); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/ours_onerowchanged").c_str(),
                                     [count](benchmark::State& s) { oursOneRowChanged(s, count); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/reference").c_str(),
                                     [count](benchmark::State& s) { reference(s, count, false); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/reference_everyrow").c_str(),
                                     [count](benchmark::State& s) { reference(s, count, true); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

const int registered = (registerAll(), 0);

}  // namespace

QM_BENCHMARK_MAIN()

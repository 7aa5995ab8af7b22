// What the colour pad recomposes at each step of a drag.
//
// pad_drag/ours: a luminance drag step on the disc: the previous and the new
// colour kept inside their half masks, the disc cleared and the two halves
// laid over it, then the pad picture cleared and the disc and the ring laid
// over it (95 x 95, the program's pictures). pad_drag/reference: cairo does
// the same with the same masks and pictures: two fills through
// cairo_mask_surface, a clear and two OVER paints, a clear and two OVER
// paints.
//
// palette_drag/ours: a drag step on the hue palette: three fills inside
// their masks (previous half, new half, the diamond), the composite cleared,
// five pictures laid over it and the marker twice (150 x 175).
// palette_drag/reference: cairo with the same masks, fills and pictures.
//
// Recompositions per second are the items counter; the compressor asks for
// at most 100 a second. cairo's ARGB32 words hold blue where ours hold red:
// the same work, another channel order. Clock: wall time, one thread.
#include "canvas/testing/test_view_controller.h"
#include "canvas/view/lsv_base.h"
#include "canvas/views/view_surface.h"
#include "colour/pad/color_pad.h"
#include "colour/pad/pad_fills.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "platform/w32/w32.h"
#include "ratio_reporter.h"
#include "services/resources/resource_manager.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

class OverlayOnlyView : public ZnLSVBase {
public:
    void invalidateBox(const ilTile&, bool) override {}

protected:
    ilTile viewImageBounds() const override { return ilTile(0, 0, 0, 4000, 4000, 1); }
};

OverlayOnlyView* g_view = nullptr;

void programResources()
{
    gdiplusAcquire();
    static_cast<kyWinResourceManager*>(kyResourceManager::createInstance())
        ->setProgramModule(w32::GetModuleHandleW(nullptr));
}

// A cairo surface with a copy of the picture's pixels (A8 for masks).
cairo_surface_t* cairoCopy(ilImage* image)
{
    const int w = image->getWidth(), h = image->getHeight();
    const bool mask = image->getCsize() == 1;
    cairo_surface_t* surface = cairo_image_surface_create(mask ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, w, h);
    const int stride = cairo_image_surface_get_stride(surface);
    const int bytes = mask ? 1 : 4;
    std::vector<uint8_t> row(std::size_t(w) * std::size_t(bytes));
    cairo_surface_flush(surface);
    for (int y = 0; y < h; ++y) {
        image->readTileBox(0, y, 0, w, 1, 1, row.data());
        std::memcpy(cairo_image_surface_get_data(surface) + std::size_t(y) * std::size_t(stride), row.data(),
                    row.size());
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

void cairoFillMasked(cairo_surface_t* target, cairo_surface_t* mask, double r, double g, double b)
{
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, r, g, b, 1.0);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_destroy(cr);
}

void cairoClear(cairo_t* cr)
{
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void cairoOver(cairo_t* cr, cairo_surface_t* source, double x = 0, double y = 0)
{
    cairo_set_source_surface(cr, source, x, y);
    cairo_paint(cr);
}

void padDragOurs(benchmark::State& state)
{
    programResources();
    TestViewController controller(0, 800, 600);
    OverlayOnlyView view;
    g_view = &view;
    setLayerStackViewSource([]() -> ZnLSVBase* { return g_view; });
    ZnColorPad* pad = ZnColorPad::instance();
    pad->toggleShown();
    const kyColorRGBA previous(0.75f, 0.25f, 0.25f, 1.0f);
    float luminance = 0.5f;
    for (auto _ : state) {
        luminance = luminance >= 0.99f ? 0.5f : luminance + 0.002f;
        const kyColorRGBA next(luminance, luminance * 0.5f, luminance * 0.5f, 1.0f);
        pad->indicator()->showChange(previous, next);
        pad->colorChanging(next);
    }
    state.SetItemsProcessed(state.iterations());
    ZnColorPad::destroyInstance();
    setLayerStackViewSource(nullptr);
}

void padDragReference(benchmark::State& state)
{
    programResources();
    TestViewController controller(0, 800, 600);
    const auto mask = [](const char16_t* name) { return alphaMask(loadViewImage(name).get()); };
    ilImageRef lastMask = mask(u"color_puck_down_mask.png"), currentMask = mask(u"color_puck_up_mask.png");
    ilImageRef ringPicture = loadViewImage(u"color_puck.png");
    cairo_surface_t* last = cairoCopy(lastMask.get());
    cairo_surface_t* current = cairoCopy(currentMask.get());
    cairo_surface_t* ring = cairoCopy(ringPicture.get());
    cairo_surface_t* lastHalf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 95, 95);
    cairo_surface_t* currentHalf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 95, 95);
    cairo_surface_t* disc = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 95, 95);
    cairo_surface_t* padPicture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 95, 95);
    double luminance = 0.5;
    for (auto _ : state) {
        luminance = luminance >= 0.99 ? 0.5 : luminance + 0.002;
        cairoFillMasked(lastHalf, last, 0.75, 0.25, 0.25);
        cairoFillMasked(currentHalf, current, luminance, luminance * 0.5, luminance * 0.5);
        cairo_t* cr = cairo_create(disc);
        cairoClear(cr);
        cairoOver(cr, lastHalf);
        cairoOver(cr, currentHalf);
        cairo_destroy(cr);
        cr = cairo_create(padPicture);
        cairoClear(cr);
        cairoOver(cr, disc);
        cairoOver(cr, ring);
        cairo_destroy(cr);
        cairo_surface_flush(padPicture);
    }
    state.SetItemsProcessed(state.iterations());
    for (cairo_surface_t* s : {last, current, ring, lastHalf, currentHalf, disc, padPicture})
        cairo_surface_destroy(s);
}

void paletteDragOurs(benchmark::State& state)
{
    programResources();
    TestViewController controller(0, 800, 600);
    ZnColorPalette palette({0, 0}, 2);
    palette.loadImages();
    const kyColorRGBA previous(0.75f, 0.25f, 0.25f, 1.0f);
    float hue = 0.0f;
    for (auto _ : state) {
        hue = hue >= 359.0f ? 0.0f : hue + 1.0f;
        palette.setHue(hue);
        palette.setSaturationLuminance(0.8f, 0.4f);
        palette.composeSplit(previous, palette.color());
    }
    state.SetItemsProcessed(state.iterations());
}

void paletteDragReference(benchmark::State& state)
{
    programResources();
    TestViewController controller(0, 800, 600);
    const auto mask = [](const char16_t* name) { return alphaMask(loadViewImage(name).get()); };
    ilImageRef masks[3] = {mask(u"color_palette_bkg_last_mask.png"), mask(u"color_palette_bkg_current_mask.png"),
                           mask(u"color_palette_diamond_mask.png")};
    cairo_surface_t* maskSurfaces[3];
    cairo_surface_t* fills[3];
    for (int i = 0; i < 3; ++i) {
        maskSurfaces[i] = cairoCopy(masks[i].get());
        fills[i] = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 150, 175);
    }
    ilImageRef backgroundPicture = loadViewImage(u"color_palette_bkg.png");
    ilImageRef ringPicture = loadViewImage(u"color_palette_hue.png");
    ilImageRef markerPicture = loadViewImage(u"color_palette_hue_indicator.png");
    cairo_surface_t* background = cairoCopy(backgroundPicture.get());
    cairo_surface_t* ring = cairoCopy(ringPicture.get());
    cairo_surface_t* marker = cairoCopy(markerPicture.get());
    cairo_surface_t* composite = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 150, 175);
    double hue = 0.0;
    for (auto _ : state) {
        hue = hue >= 0.99 ? 0.0 : hue + 0.003;
        cairoFillMasked(fills[0], maskSurfaces[0], 0.75, 0.25, 0.25);
        cairoFillMasked(fills[1], maskSurfaces[1], hue, 0.5, 0.2);
        cairoFillMasked(fills[2], maskSurfaces[2], 1.0, hue, 0.0);
        cairo_t* cr = cairo_create(composite);
        cairoClear(cr);
        for (cairo_surface_t* layer : {background, fills[0], fills[1], fills[2], ring})
            cairoOver(cr, layer);
        cairoOver(cr, marker, 114, 80);
        cairoOver(cr, marker, 80, 70);
        cairo_destroy(cr);
        cairo_surface_flush(composite);
    }
    state.SetItemsProcessed(state.iterations());
    for (int i = 0; i < 3; ++i) {
        cairo_surface_destroy(maskSurfaces[i]);
        cairo_surface_destroy(fills[i]);
    }
    for (cairo_surface_t* s : {background, ring, marker, composite})
        cairo_surface_destroy(s);
}

}  // namespace

BENCHMARK(padDragOurs)->Name("pad_drag/ours")->UseRealTime();
BENCHMARK(padDragReference)->Name("pad_drag/reference")->UseRealTime();
BENCHMARK(paletteDragOurs)->Name("palette_drag/ours")->UseRealTime();
BENCHMARK(paletteDragReference)->Name("palette_drag/reference")->UseRealTime();

QM_BENCHMARK_MAIN();

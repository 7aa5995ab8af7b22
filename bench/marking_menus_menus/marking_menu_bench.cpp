// The popup's steady 20 ms repaint tick: the captured background (with the
// menu's eight item images and its centre painted on it) copied into the
// frame, the rubber-band line drawn twice (white under blue) and the frame
// copied to the window, all through the window layer and GDI+ stand-in.
// Beside it cairo alone does the same into 200 x 200 image surfaces: paint
// the background, stroke the two lines, paint the frame onto the window's
// surface. Both on one thread; the ratio (goal: at most 2) is the price of
// the window layer around the same drawing. Clock: wall time.
#include "foundation/core/program_clock.h"
#include "marking_menus/menus/win_mark_menu.h"
#include "platform/gdiplus/graphics.h"
#include "platform/w32/core/headless_backend.h"
#include "platform/w32/w32.h"
#include "ratio_reporter.h"

#include <cairo.h>

#include <cmath>

namespace {

Gdiplus::Image* flatImage(const kyString::IString&)
{
    auto* bitmap = new Gdiplus::Bitmap(32, 32);
    Gdiplus::Graphics graphics(bitmap);
    Gdiplus::SolidBrush brush{Gdiplus::Color(0xFF3070B0)};
    graphics.FillEllipse(&brush, 2.0f, 2.0f, 28.0f, 28.0f);
    return bitmap;
}

void popupRepaintTick(benchmark::State& state)
{
    Gdiplus::ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    kyMarkMenu::setImageLoader(flatImage);
    kyOS::ScopedManualClock clock;
    kyWinMarkMenu menu;
    menu.keepOnScreen = false;
    for (int position = 0; position < 16; position += 2)
        menu.addImageItem(kyString::IString(u"item"), kyString::IString(u"item"), kyString::IString(), {}, position,
                          position);
    int step = 0;
    // The ticks run inside the popup's own loop, once the menu is shown.
    kyWinMarkMenu::setIdleHook([&] {
        w32::HeadlessBackend* backend = w32::headlessBackend();
        switch (step++) {
        case 0:
            backend->injectMouseMove(w32::POINT{460, 330});
            break;
        case 1:
            clock.advanceMilliseconds(100);
            break;
        case 2: {
            const w32::HWND popup = w32::GetActiveWindow();
            for (auto _ : state)
                w32::SendMessageW(popup, w32::WM_TIMER, 4, 0);
            break;
        }
        default:
            backend->injectMouseButton(0, false, w32::POINT{460, 330});
            clock.advanceMilliseconds(1000);
        }
    });
    menu.popup(400, 300, true);
    kyWinMarkMenu::setIdleHook(nullptr);
    kyMarkMenu::resetImageLoader();
    Gdiplus::GdiplusShutdown(token);
}

void cairoRepaint(benchmark::State& state)
{
    cairo_surface_t* background = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    {
        // The background as the popup has it: a screen square with the
        // centre and eight item discs painted on.
        cairo_t* cr = cairo_create(background);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_paint(cr);
        cairo_surface_t* item = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
        cairo_t* itemCr = cairo_create(item);
        cairo_set_source_rgb(itemCr, 0.19, 0.44, 0.69);
        cairo_arc(itemCr, 16, 16, 14, 0, 6.2832);
        cairo_fill(itemCr);
        cairo_destroy(itemCr);
        for (int i = 0; i < 8; ++i) {
            const double angle = i * 0.7854;
            cairo_set_source_surface(cr, item, 100 + 54 * std::cos(angle) - 16, 100 - 54 * std::sin(angle) - 16);
            cairo_paint(cr);
        }
        cairo_surface_destroy(item);
        cairo_destroy(cr);
    }
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(frame);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, background, 0, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        for (const auto& pen : {std::make_pair(5.0, 0xFFFFFF), std::make_pair(3.0, 0x2D4463)}) {
            cairo_set_line_width(cr, pen.first);
            cairo_set_source_rgb(cr, ((pen.second >> 16) & 0xFF) / 255.0, ((pen.second >> 8) & 0xFF) / 255.0,
                                 (pen.second & 0xFF) / 255.0);
            cairo_move_to(cr, 100.5, 100.5);
            cairo_line_to(cr, 160.5, 130.5);
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        cairo_t* out = cairo_create(window);
        cairo_set_operator(out, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(out, frame, 0, 0);
        cairo_paint(out);
        cairo_destroy(out);
        cairo_surface_flush(window);
    }
    cairo_surface_destroy(window);
    cairo_surface_destroy(frame);
    cairo_surface_destroy(background);
}

}  // namespace

BENCHMARK(popupRepaintTick)->Name("popup_repaint_tick/ours")->UseRealTime();
BENCHMARK(cairoRepaint)->Name("popup_repaint_tick/reference")->UseRealTime();

QM_BENCHMARK_MAIN();

// The colour editor's wheel, 132 x 248 with the wheel shown, in two jobs:
//   build: the cached background (the 16-sample hue ring and sector disc,
//     set into a memory bitmap, and the grey bar), beside cairo drawing the
//     ring as a mesh pattern of 72 patches, the six sectors with their
//     spokes and the grey bar into an image surface of the same size;
//   paint: one paint of the window (the cache copied, the hue marker, the
//     value triangle through GradientFill, the crosshair and the number
//     labels), beside cairo copying its background surface and drawing the
//     marker, the triangle as a mesh patch, the crosshair and the labels.
// Goal: each job within twice cairo's time and well under 10 ms. Clock:
// wall time.
#include "colour/editor/color_wheel.h"
#include "platform/w32/w32.h"
#include "ratio_reporter.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kWidth = kyColorWheel::kContentWidth;
constexpr int kHeight = kyColorWheel::kWheelSize + kyColorWheel::kGapBelowWheel + kyColorWheel::kLowerHeight;
constexpr double kPi = 3.141592653589793;
constexpr double kFace = 240 / 255.0;
constexpr int kItem = 1001;

// The pure colour of a hue in degrees.
void pureHue(double hue, double* rgb)
{
    const double h = std::fmod(hue, 360.0) / 60.0;
    const double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
    const int sector = int(h);
    const double table[6][3] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
    for (int i = 0; i < 3; ++i)
        rgb[i] = table[sector % 6][i];
}

// A point at an angle (degrees, 0 right, 90 up) and radius from the wheel's centre.
void polar(double degrees, double radius, double* x, double* y)
{
    *x = 66.0 + radius * std::cos(degrees * kPi / 180.0);
    *y = 66.0 - radius * std::sin(degrees * kPi / 180.0);
}

void drawReferenceBackground(cairo_t* cr)
{
    cairo_set_source_rgb(cr, kFace, kFace, kFace);
    cairo_paint(cr);
    cairo_pattern_t* ring = cairo_pattern_create_mesh();
    for (int i = 0; i < 72; ++i) {
        const double a0 = i * 5.0, a1 = a0 + 5.0;
        double x = 0, y = 0, c0[3], c1[3];
        pureHue(a0, c0);
        pureHue(a1, c1);
        cairo_mesh_pattern_begin_patch(ring);
        polar(a0, 66, &x, &y);
        cairo_mesh_pattern_move_to(ring, x, y);
        polar(a1, 66, &x, &y);
        cairo_mesh_pattern_line_to(ring, x, y);
        polar(a1, 33, &x, &y);
        cairo_mesh_pattern_line_to(ring, x, y);
        polar(a0, 33, &x, &y);
        cairo_mesh_pattern_line_to(ring, x, y);
        cairo_mesh_pattern_set_corner_color_rgb(ring, 0, c0[0], c0[1], c0[2]);
        cairo_mesh_pattern_set_corner_color_rgb(ring, 1, c1[0], c1[1], c1[2]);
        cairo_mesh_pattern_set_corner_color_rgb(ring, 2, c1[0], c1[1], c1[2]);
        cairo_mesh_pattern_set_corner_color_rgb(ring, 3, c0[0], c0[1], c0[2]);
        cairo_mesh_pattern_end_patch(ring);
    }
    cairo_set_source(cr, ring);
    cairo_arc(cr, 66, 66, 66, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(ring);
    // The sectors, centred on the six pure hues, then the spokes between them.
    for (int k = 0; k < 6; ++k) {
        double c[3];
        pureHue(60.0 * k, c);
        cairo_set_source_rgb(cr, c[0], c[1], c[2]);
        cairo_move_to(cr, 66, 66);
        cairo_arc_negative(cr, 66, 66, 32, -(60.0 * k - 30.0) * kPi / 180.0, -(60.0 * k + 30.0) * kPi / 180.0);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, kFace, kFace, kFace);
    cairo_set_line_width(cr, 1.5);
    for (int k = 0; k < 6; ++k) {
        double x = 0, y = 0;
        cairo_move_to(cr, 66, 66);
        polar(30.0 + 60.0 * k, 32, &x, &y);
        cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
    cairo_arc(cr, 66, 66, 32.5, 0, 2 * kPi);
    cairo_stroke(cr);
    for (int i = 0; i < 11; ++i) {
        const double grey = 1.0 - i / 10.0;
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_rectangle(cr, 0, 138 + 10 * i, 18, 10);
        cairo_fill(cr);
    }
}

void drawReferencePaint(cairo_t* cr, cairo_surface_t* background, double hue, double saturation, double value)
{
    cairo_set_source_surface(cr, background, 0, 0);
    cairo_paint(cr);
    double x = 0, y = 0, c[3];
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    polar(hue, 65, &x, &y);
    cairo_move_to(cr, x, y);
    polar(hue, 32.5, &x, &y);
    cairo_line_to(cr, x, y);
    cairo_stroke(cr);
    pureHue(hue, c);
    cairo_pattern_t* triangle = cairo_pattern_create_mesh();
    cairo_mesh_pattern_begin_patch(triangle);
    cairo_mesh_pattern_move_to(triangle, 21, 138);
    cairo_mesh_pattern_line_to(triangle, 131, 138);
    cairo_mesh_pattern_line_to(triangle, 21, 248);
    cairo_mesh_pattern_set_corner_color_rgb(triangle, 0, 1, 1, 1);
    cairo_mesh_pattern_set_corner_color_rgb(triangle, 1, c[0], c[1], c[2]);
    cairo_mesh_pattern_set_corner_color_rgb(triangle, 2, 0, 0, 0);
    cairo_mesh_pattern_end_patch(triangle);
    cairo_set_source(cr, triangle);
    cairo_paint(cr);
    cairo_pattern_destroy(triangle);
    const double cx = std::floor(21 + 109 * saturation * value) + 0.5;
    const double cy = std::floor(138 + 109 * (1 - value)) + 0.5;
    for (int shade = 0; shade < 2; ++shade) {
        cairo_set_source_rgb(cr, shade, shade, shade);
        cairo_move_to(cr, cx + shade, 138);
        cairo_line_to(cr, cx + shade, 247);
        cairo_move_to(cr, 21, cy + shade);
        cairo_line_to(cr, 130, cy + shade);
        cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "Microsoft Sans Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    const char* labels[3] = {"R:", "G:", "B:"};
    // The numbers of the colour the wheel holds.
    const int numbers[3] = {82, 163, 204};
    for (int i = 0; i < 3; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "%d", numbers[i]);
        cairo_move_to(cr, 88, 212 + 16 * i);
        cairo_show_text(cr, labels[i]);
        cairo_move_to(cr, 106, 212 + 16 * i);
        cairo_show_text(cr, text);
    }
}

// A popup with the placeholder item the wheel takes over, as the dialog has.
struct Host {
    w32::HWND window = nullptr;
    kyColorWheel wheel;

    Host()
    {
        kyColorWheel::setWheelShown(true);
        window = w32::CreateWindowExW(0, u"STATIC", u"", w32::WS_POPUP | w32::WS_VISIBLE, 100, 100, kWidth + 20,
                                      kHeight + 20, nullptr, nullptr, nullptr, nullptr);
        w32::CreateWindowExW(0, u"STATIC", u"", w32::WS_CHILD | w32::WS_VISIBLE, 10, 10, kWidth, kHeight, window,
                             reinterpret_cast<w32::HMENU>(kItem), nullptr, nullptr);
        wheel.attachToDialogItem(window, kItem);
        w32::MoveWindow(wheel.handle(), 10, 10, kWidth, kHeight, w32::TRUE);
        wheel.setColor(kyColorRGBA(0.32f, 0.64f, 0.8f, 1.0f));
    }
    ~Host() { w32::DestroyWindow(window); }
};

void buildOurs(benchmark::State& state)
{
    Host host;
    for (auto _ : state)
        host.wheel.buildBackground();
}

void buildReference(benchmark::State& state)
{
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        cairo_t* cr = cairo_create(surface);
        drawReferenceBackground(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        cairo_surface_destroy(surface);
    }
}

void paintOurs(benchmark::State& state)
{
    Host host;
    for (auto _ : state) {
        w32::InvalidateRect(host.wheel.handle(), nullptr, w32::FALSE);
        w32::UpdateWindow(host.wheel.handle());
    }
}

void paintReference(benchmark::State& state)
{
    cairo_surface_t* background = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* made = cairo_create(background);
    drawReferenceBackground(made);
    cairo_destroy(made);
    cairo_surface_t* shown = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(shown);
        drawReferencePaint(cr, background, 200.0, 0.6, 0.8);
        cairo_destroy(cr);
        cairo_surface_flush(shown);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(shown));
    }
    cairo_surface_destroy(shown);
    cairo_surface_destroy(background);
}

}  // namespace

BENCHMARK(buildOurs)->Name("ColorWheel/build/ours")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(buildReference)->Name("ColorWheel/build/reference")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(paintOurs)->Name("ColorWheel/paint/ours")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(paintReference)->Name("ColorWheel/paint/reference")->UseRealTime()->Unit(benchmark::kMicrosecond);

QM_BENCHMARK_MAIN()

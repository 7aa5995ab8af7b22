// One frame of a 300 x 900 pane of 200 coloured items. Ours renders the
// pane into its back buffer (the background, then each item) and presents
// it on the headless screen: opaque (blit), with a constant alpha and the
// black key, and with per-pixel alpha. The peer does the same two steps with
// pixman: it fills the background and the 200 items' rectangles OVER into an
// image of the pane's size, then composites that image onto a screen buffer
// of the same size (SRC for the opaque pane, OVER for the others). Both on
// one thread. Clock: wall time.

#include "ratio_reporter.h"

#include "paintcore/memory/image/il_memory_img.h"
#include "platform/w32/w32.h"
#include "ui/color.h"
#include "ui/image.h"
#include "ui/rep.h"
#include "ui/win32/layered_windows.h"
#include "ui/win32/win_draw_impl.h"
#include "ui/win32/win_factory.h"
#include "ui/win32/win_window.h"
#include "ui/window.h"

#include <pixman.h>

#include <vector>

namespace {

constexpr int kWidth = 300, kHeight = 900, kItems = 200;

class Swatch : public kyUI::WindowLayoutItem {
public:
    explicit Swatch(int i) : WindowLayoutItem("swatch") { kyUI::makeColor(color, 40 + i % 200, 90, 160, 200); }
    bool updateHook(kyUI::WindowUpdateContext& context) override
    {
        kyUI::Image::fillRect(context.target, color.get(), frame(), false);
        return true;
    }
    ky::RefPtr<kyUI::Color> color;
};

kyUI::WinFactory& factory()
{
    static kyUI::WinFactory* made = [] {
        auto* f = new kyUI::WinFactory;
        f->retain();
        return f;
    }();
    return *made;
}

// A pane of two columns of 100 items of 140 x 8.
struct Pane {
    Pane(bool layered, bool rootColour)
    {
        factory();
        kyUI::setLayeredWindowsEnabled(layered);
        panel = new kyUI::PanelWindow;
        panel->rootLayout()->setFrame(kyUI::Rectangle(0, 0, kWidth, kHeight));
        if (rootColour) {
            ky::RefPtr<kyUI::Color> grey;
            kyUI::makeColor(grey, 60, 60, 60, 255);
            panel->rootLayout()->rep()->setColor(grey.get());
        }
        for (int i = 0; i < kItems; ++i) {
            ky::RefPtr<Swatch> item(new Swatch(i));
            item->setPosition(5 + (i % 2) * 150, 5 + (i / 2) * 9)->setSize(140, 8);
            panel->rootLayout()->appendItem(item.get());
        }
        panel->createImpl();
        native = dynamic_cast<kyUI::WinWindow*>(panel->impl());
    }
    ~Pane() { w32::DestroyWindow(native->hwnd()); }
    void frame()
    {
        native->invalidate(false, nullptr);
        w32::UpdateWindow(native->hwnd());
    }
    ky::RefPtr<kyUI::PanelWindow> panel;
    kyUI::WinWindow* native = nullptr;
};

void runPane(benchmark::State& state, bool layered, bool rootColour)
{
    Pane pane(layered, rootColour);
    for (auto _ : state)
        pane.frame();
}

void BM_Opaque_ours(benchmark::State& state) { runPane(state, false, true); }
void BM_ColourKey_ours(benchmark::State& state) { runPane(state, true, true); }
void BM_PerPixel_ours(benchmark::State& state) { runPane(state, true, false); }

// A premultiplied pixman colour from 8-bit straight components.
pixman_color_t PixmanColour(int r, int g, int b, int a)
{
    const auto channel = [a](int v) { return uint16_t(v * a / 255 * 257); };
    return pixman_color_t{channel(r), channel(g), channel(b), uint16_t(a * 257)};
}

// pixman rendering the pane (background, then the items OVER it) and
// putting the image on a screen buffer of the same size.
void runReference(benchmark::State& state, bool opaque, bool rootColour)
{
    std::vector<uint32_t> pane(static_cast<size_t>(kWidth) * kHeight);
    std::vector<uint32_t> screen(static_cast<size_t>(kWidth) * kHeight, 0xFF202020u);
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, pane.data(), kWidth * 4);
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, screen.data(), kWidth * 4);
    const pixman_color_t background = rootColour ? PixmanColour(60, 60, 60, 255) : PixmanColour(0, 0, 0, 0);
    const pixman_rectangle16_t whole{0, 0, uint16_t(kWidth), uint16_t(kHeight)};
    std::vector<pixman_color_t> colours;
    std::vector<pixman_rectangle16_t> rectangles;
    for (int i = 0; i < kItems; ++i) {
        colours.push_back(PixmanColour(40 + i % 200, 90, 160, 200));
        rectangles.push_back(pixman_rectangle16_t{int16_t(5 + (i % 2) * 150), int16_t(5 + (i / 2) * 9), 140, 8});
    }
    for (auto _ : state) {
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, image, &background, 1, &whole);
        for (int i = 0; i < kItems; ++i)
            pixman_image_fill_rectangles(PIXMAN_OP_OVER, image, &colours[size_t(i)], 1, &rectangles[size_t(i)]);
        pixman_image_composite32(opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, image, nullptr, to, 0, 0, 0, 0, 0, 0, kWidth,
                                 kHeight);
        benchmark::DoNotOptimize(screen.data());
    }
    pixman_image_unref(image);
    pixman_image_unref(to);
}

void BM_Opaque_reference(benchmark::State& state) { runReference(state, true, true); }
void BM_ColourKey_reference(benchmark::State& state) { runReference(state, false, true); }
void BM_PerPixel_reference(benchmark::State& state) { runReference(state, false, false); }

}  // namespace

BENCHMARK(BM_Opaque_ours)->Name("PaneFrame/ours/opaque")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColourKey_ours)->Name("PaneFrame/ours/colourKey")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PerPixel_ours)->Name("PaneFrame/ours/perPixel")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Opaque_reference)->Name("PaneFrame/reference/opaque")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColourKey_reference)->Name("PaneFrame/reference/colourKey")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PerPixel_reference)->Name("PaneFrame/reference/perPixel")->Unit(benchmark::kMillisecond)->UseRealTime();

QM_BENCHMARK_MAIN();

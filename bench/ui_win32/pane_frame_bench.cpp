// One frame of a 300 x 900 pane of 200 coloured items: render into the back
// buffer and present it, opaque (blit), with a constant alpha and the black
// key, and with per-pixel alpha; beside pixman compositing the same finished
// image OVER a buffer of the same size.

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

// pixman OVER of the pane's rendered image onto a buffer of the same size.
void BM_Over_reference(benchmark::State& state)
{
    Pane pane(true, false);
    pane.frame();
    kyUI::Image* image = pane.native->drawImpl()->image();
    auto* words = static_cast<uint32_t*>(static_cast<ilMemoryImg*>(image->image())->getBuffer());
    std::vector<uint32_t> target(static_cast<size_t>(kWidth) * kHeight, 0xFF202020u);
    pixman_image_t* from = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, words, kWidth * 4);
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, target.data(), kWidth * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, from, nullptr, to, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(target.data());
    }
    pixman_image_unref(from);
    pixman_image_unref(to);
}

}  // namespace

BENCHMARK(BM_Opaque_ours)->Name("PaneFrame/ours/opaque")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourKey_ours)->Name("PaneFrame/ours/colourKey")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerPixel_ours)->Name("PaneFrame/ours/perPixel")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Over_reference)->Name("PaneFrame/reference/opaque")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Over_reference)->Name("PaneFrame/reference/colourKey")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Over_reference)->Name("PaneFrame/reference/perPixel")->Unit(benchmark::kMillisecond);

QM_BENCHMARK_MAIN();

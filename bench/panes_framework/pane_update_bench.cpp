// One update pass of a 300 x 900 pane of 200 items at scale factors 1 and
// 2. Ours runs the pane's update visit into a picture of the pane's size in
// pixels: every item's representation updates and the pane image draws it,
// a 13 x 13 close button (26 x 26 at scale 2) for half the items and a track
// tile (4 x 16, or 8 x 32) repeated over 65 x 16 for the other half, each
// clipped to the pass's (here whole-window) dirty area. The peer composites
// the same pictures with pixman OVER onto a picture of the same size: the
// buttons once each, the tiles as a repeating source over their rectangles.
// Both on one thread. Clock: wall time.

#include "ratio_reporter.h"

#include "fileformats/bridge_images/gdiplus_session.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "panes/framework/pane.h"
#include "panes/framework/pane_helpers.h"
#include "panes/framework/pane_item_reps.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "ui/image.h"
#include "ui/win32/win_factory.h"
#include "windows/hidpi/resource_scale_scope.h"

#include <pixman.h>

#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 300, kHeight = 900, kItems = 200;
constexpr int kColumns = 4, kRowPitch = 18, kTileWidth = 65, kTileHeight = 16;

void setUp()
{
    static const bool done = [] {
        gdiplusAcquire();
        static_cast<kyWinResourceManager*>(kyResourceManager::createInstance())
            ->setProgramModule(w32::GetModuleHandleW(nullptr));
        (new kyUI::WinFactory)->retain();
        return true;
    }();
    (void)done;
}

// Item i's lower-left corner and whether it is a button (else a track).
struct Place {
    int x, y;
    bool button;
};
Place placeOf(int i) { return Place{5 + (i % kColumns) * 73, 1 + (i / kColumns) * kRowPitch, i % 2 == 0}; }

struct BenchPane {
    explicit BenchPane(float scale)
    {
        pane = new ZnPane;
        pane->rootLayout()->setFrame(kyUI::Rectangle(0, 0, kWidth, kHeight));
        pane->setScaleFactor(scale);
        for (int i = 0; i < kItems; ++i) {
            const Place p = placeOf(i);
            ky::RefPtr<kyUI::WindowLayoutItem> item(new kyUI::WindowLayoutItem("item"));
            item->setPosition(p.x, p.y);
            if (p.button) {
                item->setSize(13, 13);
                item->setRep(new ZnPaneItemImageRep(i, u"pane_close.png", u"pane_close_over.png",
                                                    u"pane_close_over.png", u"pane_close.png"));
            } else {
                item->setSize(kTileWidth, kTileHeight);
                setItemImages(item.get(), u"scrollbar_h_bkg.png", u"scrollbar_h_bkg.png",
                              u"scrollbar_h_bkg_pressed.png", u"scrollbar_h_bkg.png", true);
            }
            pane->rootLayout()->appendItem(item.get());
        }
        const int n = static_cast<int>(scale + 0.5f);
        target = kyUI::Image::createImage(kWidth * n, kHeight * n, nullptr);
    }
    void pass()
    {
        ky::RefPtr<kyUI::WindowUpdateContext> context(new kyUI::WindowUpdateContext(pane.get(), target.get()));
        context->dirtyRects.emplace_back(0, 0, kWidth, kHeight);
        pane->traverse(*context);
    }
    ky::RefPtr<ZnPane> pane;
    ky::RefPtr<kyUI::Image> target;
};

void runOurs(benchmark::State& state, float scale)
{
    setUp();
    BenchPane pane(scale);
    pane.pass();  // the pictures load once, as in a pane shown before
    for (auto _ : state)
        pane.pass();
}

void BM_Scale1_ours(benchmark::State& state) { runOurs(state, 1.0f); }
void BM_Scale2_ours(benchmark::State& state) { runOurs(state, 2.0f); }

// A pixman image over a picture's own pixels (the words are premultiplied
// a8r8g8b8, the back buffer's order).
pixman_image_t* pixmanOf(kyUI::Image* image)
{
    auto* memory = dynamic_cast<ilMBMemoryImg*>(image->image());
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, image->pixelWidth(), image->pixelHeight(),
                                    static_cast<uint32_t*>(memory->getBuffer()), image->pixelWidth() * 4);
}

void runReference(benchmark::State& state, int n)
{
    setUp();
    ky::RefPtr<kyUI::Image> button, tile;
    {
        ZnResourceScaleScope scope(n == 2 ? 1 : 0);
        button = loadToolkitImage(u"pane_close.png");
        tile = loadToolkitImage(u"scrollbar_h_bkg.png");
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth * n) * (kHeight * n));
    pixman_image_t* target =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth * n, kHeight * n, pixels.data(), kWidth * n * 4);
    pixman_image_t* buttonImage = pixmanOf(button.get());
    pixman_image_t* tileImage = pixmanOf(tile.get());
    pixman_image_set_repeat(tileImage, PIXMAN_REPEAT_NORMAL);
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) {
            const Place p = placeOf(i);
            // pixman's rows run from the top.
            if (p.button) {
                const int size = 13 * n;
                pixman_image_composite32(PIXMAN_OP_OVER, buttonImage, nullptr, target, 0, 0, 0, 0, p.x * n,
                                         kHeight * n - p.y * n - size, size, size);
            } else {
                const int w = kTileWidth * n, h = kTileHeight * n;
                pixman_image_composite32(PIXMAN_OP_OVER, tileImage, nullptr, target, 0, 0, 0, 0, p.x * n,
                                         kHeight * n - p.y * n - h, w, h);
            }
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    pixman_image_unref(buttonImage);
    pixman_image_unref(tileImage);
    pixman_image_unref(target);
}

void BM_Scale1_reference(benchmark::State& state) { runReference(state, 1); }
void BM_Scale2_reference(benchmark::State& state) { runReference(state, 2); }

}  // namespace

BENCHMARK(BM_Scale1_ours)->Name("PaneUpdate/ours/scale1")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Scale2_ours)->Name("PaneUpdate/ours/scale2")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Scale1_reference)->Name("PaneUpdate/reference/scale1")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Scale2_reference)->Name("PaneUpdate/reference/scale2")->Unit(benchmark::kMicrosecond)->UseRealTime();

QM_BENCHMARK_MAIN();

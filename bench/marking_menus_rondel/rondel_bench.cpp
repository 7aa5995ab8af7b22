// The Rondel's two costs while the pen moves over it.
//
// rondel_hover/ours: a hover event over the widget with the program's
// pictures, moving within one button, so the picture is not composed again
// (the widget reads the picture's alpha and its hot region); events per
// second as a counter. No peer.
//
// rondel_compose/ours: one composition of the picture after a change: a
// 251 x 200 base and three 48 x 48 button pictures blended over it into a
// cleared picture. rondel_compose/reference: pixman does the same with the
// same four images (clear, then OVER of each). The ratio's goal: ours at
// most 1.5 times pixman's time (ratio >= 0.67). Clock: wall time, one
// thread.
#include "foundation/core/program_clock.h"
#include "marking_menus/rondel/rondel_compositor.h"
#include "marking_menus/rondel/rondel_overlay.h"
#include "marking_menus/rondel/sketch_rondel.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/w32.h"
#include "ratio_reporter.h"
#include "services/resources/resource_manager.h"

#include <pixman.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 251, kHeight = 200, kButton = 48;
const int kCentres[3][2] = {{55, 131}, {96, 111}, {131, 87}};

// Premultiplied words with a soft alpha edge, the same for both sides.
std::vector<uint32_t> pattern(int width, int height, uint32_t seed)
{
    std::vector<uint32_t> words(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t a = uint32_t((x * 7 + y * 3 + seed) % 256);
            const uint32_t c = (a * ((seed * 37 + x) % 256)) / 255;
            words[std::size_t(y) * std::size_t(width) + std::size_t(x)] = (a << 24) | (c << 16) | (c << 8) | c;
        }
    return words;
}

ilImage* pictureOf(const std::vector<uint32_t>& words, int width, int height)
{
    auto* image = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
    image->writeTileBox(0, 0, 0, width, height, 1, words.data());
    return image;
}

class BenchHost : public ZnRondelHost {
public:
    int viewWidth() const override { return 1280; }
    bool setCornerImage(ilImage*, int, int) override { return true; }
    void showTooltip(const kyString::IString&) override {}
    void hideTooltip(bool) override {}
    void viewToScreen(float*, float*) const override {}
    kyColorRGBA currentColor() const override { return kyColorRGBA(0, 0, 0, 1); }
    void setCurrentColor(const kyColorRGBA&) override {}
    void setCursor(int) override {}
    kyUndo::Manager* undoManager() const override { return nullptr; }
    bool isHiDpi() const override { return false; }
};

void rondelHover(benchmark::State& state)
{
    Gdiplus::ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    auto* resources = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
    resources->setProgramModule(w32::GetModuleHandleW(nullptr));
    kyOS::ScopedManualClock clock;
    BenchHost host;
    {
        ZnSketchRondel rondel(&host);
        rondel.onPenHover(ZnPenEvent(55.0f, 131.0f, 0.0f, 0, 0, 1.0f));
        const int composed = rondel.compositor(0).compositions();
        int i = 0;
        for (auto _ : state) {
            // Within the first button's hot spot.
            const float dx = float(i++ % 16) - 8.0f;
            benchmark::DoNotOptimize(rondel.onPenHover(ZnPenEvent(55.0f + dx, 131.0f - dx, 0.0f, 0, 0, 1.0f)));
        }
        if (rondel.compositor(0).compositions() != composed)
            state.SkipWithError("hovering within one button composed the picture again");
        state.counters["events_per_second"] =
            benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    Gdiplus::GdiplusShutdown(token);
}

// One solid overlay picture for every state.
class ButtonOverlay : public ZnMMRondelOverlay {
public:
    ButtonOverlay(int x, int y, ilImage* picture) : ZnMMRondelOverlay(x, y, picture, picture, picture, picture) {}
};

void rondelCompose(benchmark::State& state)
{
    const std::vector<uint32_t> base = pattern(kWidth, kHeight, 11);
    ilImageRef full(pictureOf(base, kWidth, kHeight));
    ZnRondelCompositor compositor(full.get(), full.get(), full.get(), full.get());
    std::vector<std::unique_ptr<ButtonOverlay>> buttons;
    std::vector<ilImageRef> pictures;
    for (int i = 0; i < 3; ++i) {
        pictures.emplace_back(pictureOf(pattern(kButton, kButton, uint32_t(20 + i)), kButton, kButton));
        buttons.push_back(std::make_unique<ButtonOverlay>(kCentres[i][0], kCentres[i][1], pictures.back().get()));
        compositor.addOverlay(buttons.back().get());
    }
    for (auto _ : state) {
        compositor.markDirty();
        benchmark::DoNotOptimize(compositor.image());
    }
}

void pixmanCompose(benchmark::State& state)
{
    std::vector<uint32_t> base = pattern(kWidth, kHeight, 11);
    std::vector<std::vector<uint32_t>> buttons;
    for (int i = 0; i < 3; ++i)
        buttons.push_back(pattern(kButton, kButton, uint32_t(20 + i)));
    std::vector<uint32_t> target(base.size());
    pixman_image_t* out = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, target.data(), kWidth * 4);
    pixman_image_t* under = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, base.data(), kWidth * 4);
    std::vector<pixman_image_t*> over;
    for (auto& words : buttons)
        over.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, kButton, kButton, words.data(), kButton * 4));
    const pixman_color_t clear = {0, 0, 0, 0};
    const pixman_box32_t all = {0, 0, kWidth, kHeight};
    for (auto _ : state) {
        pixman_image_fill_boxes(PIXMAN_OP_SRC, out, &clear, 1, &all);
        pixman_image_composite32(PIXMAN_OP_OVER, under, nullptr, out, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        for (int i = 0; i < 3; ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, over[std::size_t(i)], nullptr, out, 0, 0, 0, 0,
                                     kCentres[i][0] - kButton / 2, kCentres[i][1] - kButton / 2, kButton, kButton);
        benchmark::DoNotOptimize(target.data());
    }
    for (pixman_image_t* image : over)
        pixman_image_unref(image);
    pixman_image_unref(under);
    pixman_image_unref(out);
}

}  // namespace

BENCHMARK(rondelHover)->Name("rondel_hover/ours")->UseRealTime();
BENCHMARK(rondelCompose)->Name("rondel_compose/ours")->UseRealTime();
BENCHMARK(pixmanCompose)->Name("rondel_compose/reference")->UseRealTime();

QM_BENCHMARK_MAIN();

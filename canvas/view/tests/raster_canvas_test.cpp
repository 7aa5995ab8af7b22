// The bitmap canvas: what one raster draw leaves in the window's DIB: the
// picture inside the canvas, grey around it and over it while drawing is
// blocked, the checkerboard under a transparent picture, and the overlays
// and feedback image laid over it.
#include "canvas/view/canvas_outlines.h"
#include "canvas/view/layer_stack_view.h"

#include "canvas/host/paint_core_host.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/stroke_parms.h"
#include "paintcore/manager/undo/pnt_undo_database.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/dither.h"
#include "paintcore/ops/paint_parms.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "services/shell/win_dib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using paintcore::LayerStack;
using paintcore::PaintManager;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

ilImageRef solidImage(int w, int h, std::uint32_t word)
{
    ilImageRef image(new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved));
    auto* words = static_cast<std::uint32_t*>(static_cast<ilMBMemoryImg*>(image.get())->getBuffer());
    for (int i = 0; i < w * h; ++i)
        words[i] = word;
    return image;
}

// A stack shown in a headless window through a DIB, as the bitmap canvas
// shows the document.
class RasterCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        installPaintCoreHostCallbacks();
        PaintManager& manager = PaintManager::Instance();
        manager.Startup();
        window = spy.create(w32::WS_POPUP | w32::WS_VISIBLE, 0, 0, kWidth, kHeight);
        void* bits = nullptr;
        dib = std::make_unique<kyWinDIB>(32, kWidth, kHeight, &bits);
        dib->setUseGdi(true);
        parms.window = window;
        parms.dib = dib.get();
        parms.height = kHeight;
        parms.viewImage = new ilMBMemoryImg(ilSize(kWidth, kHeight, 1, 4), ilUInt8, ilInterleaved);
        parms.viewImage->ref();
        stack = manager.CreateLayerStack(&parms);
        ASSERT_GE(stack, 0);
        manager.GetLayerStack(stack)->AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false,
                                               0, 0, false);
        manager.SetStackRenderTarget(bits, kWidth, kHeight, stack);
        view = static_cast<ZnLayerStackView*>(manager.GetStackView(stack));
        ASSERT_NE(view, nullptr);
        dc = w32::GetDC(window);
        view->viewerParms().deviceContext = dc;
    }
    void TearDown() override
    {
        if (stack >= 0)
            PaintManager::Instance().DeleteLayerStack(stack);
        parms.releaseImage();
        w32::ReleaseDC(window, dc);
        w32::DestroyWindow(window);
    }

    // The DIB's word at (x, y), rows from the bottom.
    std::uint32_t dibAt(int x, int y) const { return static_cast<const std::uint32_t*>(dib->bits())[y * kWidth + x]; }
    // Where a selection's canvas point (rows down from the canvas's top)
    // shows, the view unmoved.
    std::uint32_t shownAt(int x, int y) const { return dibAt(x, kHeight - y); }
    void drawAll() { view->drawRaster(ilTile(0, 0, 0, kWidth, kHeight, 1)); }

    w32test::Spy spy;
    w32::HWND window = nullptr;
    w32::HDC dc = nullptr;
    std::unique_ptr<kyWinDIB> dib;
    ViewerParms parms;
    int stack = -1;
    ZnLayerStackView* view = nullptr;
};

TEST_F(RasterCanvas, TheWhiteCanvasFillsTheDibAndReachesTheWindow)
{
    drawAll();
    ilTile canvas;
    PaintManager::Instance().GetCanvasBox(&canvas, stack);
    EXPECT_EQ(dibAt(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(dibAt(kWidth - 1, kHeight - 1), 0xFFFFFFFFu);
    w32test::runUntilIdle();
    const w32::PixelImage shown = w32test::windowImage(window);
    EXPECT_EQ(shown.pixels[10 * shown.width + 10] & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(RasterCanvas, TheWindowTakesRedAndBlueTheOtherWayRoundWhileTheDibKeepsCanvasWords)
{
    ilImageRef red = solidImage(6, 5, 0xFF0000FF);
    view->addOverlayImage(red.get(), 7, 9, false, 1.0f, false);
    drawAll();
    drawAll();
    EXPECT_EQ(dibAt(8, 10), 0xFF0000FFu) << "red in bits 0-7, after two copies";
    w32test::runUntilIdle();
    const w32::PixelImage shown = w32test::windowImage(window);
    const int row = kHeight - 1 - 10;
    EXPECT_EQ(shown.pixels[row * shown.width + 8] & 0xFFFFFF, 0xFF0000u) << "red in bits 16-23 on the screen";
    EXPECT_EQ(shown.pixels[row * shown.width + 6] & 0xFFFFFF, 0xFFFFFFu);
}

// The copy to the window sends the words the frame left in the DIB over the
// rectangle its damage reaches: after every frame of random paint and damage,
// some of it past the window's edges, the window shows the whole DIB with red
// and blue exchanged.
TEST_F(RasterCanvas, AfterEveryFrameTheWindowShowsTheDibRedAndBlueExchanged)
{
    PaintManager& manager = PaintManager::Instance();
    ilImage* layer = manager.GetLayerStack(stack)->GetCurrentLayer()->GetColorImage();
    std::mt19937 random(143);
    auto someBox = [&] {
        const int x = int(random() % (kWidth + 8)) - 4, y = int(random() % (kHeight + 8)) - 4;
        return ilTile(x, y, 0, 1 + int(random() % 24), 1 + int(random() % 24), 1);
    };
    drawAll();
    for (int frame = 0; frame < 60; ++frame) {
        const ilTile painted = someBox();
        const std::uint32_t word = 0xFF000000u | std::uint32_t(random() & 0xFFFFFFu);
        ASSERT_EQ(layer->fillTile(painted, &word), 0);
        manager.AddDirtyRect(painted, stack);
        view->drawRaster(frame % 3 == 0 ? ilTile(0, 0, 0, 0, 0, 0) : someBox());
        w32test::runUntilIdle();
        const w32::PixelImage shown = w32test::windowImage(window);
        ASSERT_GE(shown.width, kWidth);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t w = dibAt(x, kHeight - 1 - y);
                const std::uint32_t screen = (w & 0xFF00FF00u) | (w & 0xFFu) << 16 | (w >> 16 & 0xFFu);
                ASSERT_EQ(shown.pixels[y * shown.width + x] & 0xFFFFFF, screen & 0xFFFFFF)
                    << "frame " << frame << " at " << x << "," << y;
            }
    }
}

TEST_F(RasterCanvas, OverlaysAndTheFeedbackImageLieOverThePicture)
{
    ilImageRef red = solidImage(4, 4, 0xFF0000FF);
    ilImageRef blue = solidImage(3, 3, 0xFFFF0000);
    ilImageRef halfGreen = solidImage(2, 2, 0x80008000);
    view->addOverlayImage(red.get(), 5, 5, false, 1.0f, false);
    view->setFeedbackImage(blue.get(), 20, 10);
    view->addOverlayImage(halfGreen.get(), 30, 30, false, 1.0f, false);
    drawAll();
    EXPECT_EQ(dibAt(5, 5), 0xFF0000FFu);
    EXPECT_EQ(dibAt(8, 8), 0xFF0000FFu);
    EXPECT_EQ(dibAt(9, 9), 0xFFFFFFFFu);
    EXPECT_EQ(dibAt(21, 11), 0xFFFF0000u);
    // Premultiplied half green over white.
    const std::uint32_t over = dibAt(30, 30);
    EXPECT_NEAR(int(over & 0xFF), 127, 1);
    EXPECT_NEAR(int((over >> 8) & 0xFF), 255, 1);
    EXPECT_EQ(over >> 24, 0xFFu);
}

TEST_F(RasterCanvas, AnOverlayFadedToHalfIsDrawnAt142Of255)
{
    ilImageRef black = solidImage(4, 4, 0xFF000000);
    ZnOverlayItem* item = view->addOverlayImage(black.get(), 0, 0, false, 1.0f, false);
    view->setOverlayItemOpacity(item, 0.5f, false);
    drawAll();
    // Black at alpha 142 over white leaves 255 - 142.
    EXPECT_NEAR(int(dibAt(1, 1) & 0xFF), 255 - 142, 1);
}

TEST_F(RasterCanvas, ABlockedDrawFillsTheBoxGreyAndShowsNothing)
{
    drawAll();
    w32test::runUntilIdle();
    view->setDrawBlocked(true);
    view->drawRaster(ilTile(0, 0, 0, 10, 10, 1));
    EXPECT_EQ(dibAt(3, 3), 0xFF808080u);
    const w32::PixelImage shown = w32test::windowImage(window);
    EXPECT_EQ(shown.pixels[(kHeight - 4) * shown.width + 3] & 0xFFFFFF, 0xFFFFFFu) << "the window keeps white";
}

TEST_F(RasterCanvas, ACopyTheWindowRefusesKeepsTheDamageForTheNextPaint)
{
    PaintManager& manager = PaintManager::Instance();
    const w32::HDC gone = w32::CreateCompatibleDC(dc);
    w32::DeleteDC(gone);
    view->viewerParms().deviceContext = gone;
    view->viewerParms().reserved = 1;
    testing::internal::CaptureStdout();
    drawAll();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Drawing pixels FAILED!\n\n");
    ilTile dirty(0, 0, 0, 0, 0, 0);
    manager.GetStackDirtyBox(&dirty, stack);
    EXPECT_FALSE(dirty.empty()) << "the damage waits for a paint that shows it";
    EXPECT_EQ(view->viewerParms().reserved, 1) << "still pending";

    view->viewerParms().deviceContext = dc;
    drawAll();
    manager.GetStackDirtyBox(&dirty, stack);
    EXPECT_TRUE(dirty.empty());
    EXPECT_EQ(view->viewerParms().reserved, 0);
}

TEST_F(RasterCanvas, ATransparentBackgroundShowsTheCheckerboardUnderThePicture)
{
    PaintManager& manager = PaintManager::Instance();
    manager.GetLayerStack(stack)->SetBackgroundColor(kyColorRGBA(0.0f, 0.0f, 0.0f, 0.0f), true);
    manager.SetCurrentLayerStack(stack);
    drawAll();
    // 10-pixel squares: light grey and white alternate.
    EXPECT_EQ(dibAt(2, 2), 0xFFCCCCCCu);
    EXPECT_EQ(dibAt(12, 2), 0xFFFFFFFFu);
    EXPECT_EQ(dibAt(12, 12), 0xFFCCCCCCu);
}

TEST_F(RasterCanvas, ASuspendedViewIgnoresInvalidationsAndFeedback)
{
    w32test::runUntilIdle();
    spy.clear();
    view->setSuspended(true);
    ilImageRef blue = solidImage(3, 3, 0xFFFF0000);
    view->setFeedbackImage(blue.get(), 1, 1);
    view->invalidateBox(ilTile(0, 0, 0, 10, 10, 1), true);
    view->refresh();
    EXPECT_EQ(spy.count(w32::WM_PAINT, window), 0);
    EXPECT_EQ(view->feedbackImage(), blue.get());
    view->setSuspended(false);
    view->invalidateBox(ilTile(0, 0, 0, 10, 10, 1), true);
    EXPECT_EQ(spy.count(w32::WM_PAINT, window), 1) << "painted at once";
}

TEST_F(RasterCanvas, TheDebugDisplayMarksTheOriginsAndTheLayerBounds)
{
    PaintManager& manager = PaintManager::Instance();
    paintcore::ViewTransform t = *manager.GetViewTransform(stack);
    t.panX = -20.0f;
    t.panY = -15.0f;
    t.Update();
    manager.SetViewTransform(&t, stack);
    LayerStack* layers = manager.GetLayerStack(stack);
    layers->SetFillColor(kyColorRGBA(1, 1, 1, 1));
    manager.FillCurrentLayer(stack);
    drawAll();
    EXPECT_EQ(dibAt(5, 15) & 0xFFFFFF, 0x808080u) << "grey outside the canvas";
    view->setDebugDisplay(true);
    drawAll();
    // The layer's origin lies on the image's (green over red); the layer's
    // bounds (the canvas) in blue over the lines they share.
    EXPECT_EQ(dibAt(5, 15) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(dibAt(20, 5) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(dibAt(40, 15) & 0xFFFFFF, 0x0000FFu) << "blue as the window's pens draw it";
    EXPECT_EQ(dibAt(20, 30) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(dibAt(40, 30) & 0xFFFFFF, 0xFFFFFFu) << "the picture inside stays";
    view->setDebugDisplay(false);
    drawAll();
    EXPECT_EQ(dibAt(5, 15) & 0xFFFFFF, 0x808080u);
}

TEST_F(RasterCanvas, StartingTheRefreshTimerTwiceLeavesOneTimer)
{
    kyOS::ScopedManualClock clock;
    view->startRefreshTimer(20);
    const int first = view->refreshTimer();
    view->startRefreshTimer(20);
    EXPECT_GT(view->refreshTimer(), 0);
    EXPECT_EQ(view->refreshTimer(), first) << "the freed slot comes back";
    view->stopRefreshTimer();
    EXPECT_EQ(view->refreshTimer(), 0);
}

TEST_F(RasterCanvas, ParkingMovesTheViewImageOutAndRestoringBringsItBack)
{
    PaintManager::Instance().SetCurrentLayerStack(stack);
    ilImage* parked = view->parkViewImage();
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(view->viewImage()->getXsize(), 1);
    view->restoreViewImage();
    EXPECT_EQ(view->viewImage()->getXsize(), kWidth);
    EXPECT_EQ(view->viewImage()->getYsize(), kHeight);
    view->discardParkedImage();
    EXPECT_EQ(view->viewImage()->getXsize(), 1);
}

TEST_F(RasterCanvas, MarchingAntsStepThePatternsAndThePhase)
{
    const unsigned short black = ZnLayerStackView::antsPattern(0);
    marchingAntsPhase() = 11.0f;
    view->advanceMarchingAnts();
    EXPECT_EQ(ZnLayerStackView::antsPattern(0), static_cast<unsigned short>((black << 1) | (black >> 15)));
    EXPECT_EQ(marchingAntsPhase(), 0.0f);
    view->advanceMarchingAnts();
    EXPECT_EQ(marchingAntsPhase(), 1.0f);
}

// A tool's outline and crop box as the program's tools would hand them.
class ScriptedOutlines : public ZnCanvasOutlineSource {
public:
    ScriptedOutlines() { setCanvasOutlineSource(this); }
    ~ScriptedOutlines() override { setCanvasOutlineSource(nullptr); }
    bool cropBox(ilTile* box) override
    {
        *box = crop;
        return cropping;
    }
    bool selectionOutline(std::vector<float>* xy) override
    {
        *xy = selection;
        return selection.size() >= 4;
    }
    bool shapeOutline(std::vector<float>* xy, bool* closed) override
    {
        *xy = shape;
        *closed = false;
        return shape.size() >= 4;
    }
    bool cropping = false;
    ilTile crop{0, 0, 0, 0, 0, 0};
    std::vector<float> selection, shape;
};

bool isAnt(std::uint32_t word) { return word == 0xFF000000u || word == 0xFFFFFFFFu; }

TEST_F(RasterCanvas, TheSelectionOutlineIsDrawnAsBlackAndWhiteDashes)
{
    ScriptedOutlines outlines;
    outlines.selection = {10, 10, 40, 10, 40, 30, 10, 30};
    drawAll();
    int black = 0, white = 0;
    for (int x = 10; x < 40; ++x) {
        ASSERT_TRUE(isAnt(shownAt(x, 10))) << x;
        (shownAt(x, 10) == 0xFF000000u ? black : white) += 1;
    }
    EXPECT_GT(black, 8);
    EXPECT_GT(white, 8);
    EXPECT_TRUE(isAnt(shownAt(40, 20))) << "the right side";
    EXPECT_TRUE(isAnt(shownAt(10, 20))) << "closed: the side back to the start";
    EXPECT_EQ(shownAt(25, 20), 0xFFFFFFFFu) << "inside untouched";

    // The ants march: a step of the phase moves the dashes along.
    const std::uint32_t before = shownAt(12, 10);
    for (int step = 0; step < 4; ++step)
        view->advanceMarchingAnts();
    drawAll();
    EXPECT_NE(shownAt(12, 10), before);
}

TEST_F(RasterCanvas, AShapeBeingDrawnIsShownInsteadOfTheSelectionAndStaysOpen)
{
    ScriptedOutlines outlines;
    outlines.selection = {10, 10, 40, 10, 40, 30, 10, 30};
    outlines.shape = {5, 40, 50, 40, 50, 20};
    drawAll();
    // Eight pixels of a dashed side hold black; the white canvas has none.
    auto blackAlong = [&](int x0, int y0, int dx, int dy) {
        for (int i = 0; i < 8; ++i)
            if (dibAt(x0 + i * dx, y0 + i * dy) == 0xFF000000u)
                return true;
        return false;
    };
    EXPECT_TRUE(blackAlong(26, 40, 1, 0));
    EXPECT_TRUE(blackAlong(50, 26, 0, 1));
    EXPECT_FALSE(blackAlong(21, kHeight - 10, 1, 0)) << "the selection gives way to the shape";
    EXPECT_FALSE(blackAlong(24, 30, 1, 0)) << "an open shape is not closed";
}

TEST_F(RasterCanvas, TheCanvasOutsideTheCropBoxIsShaded)
{
    ScriptedOutlines outlines;
    outlines.cropping = true;
    outlines.crop = ilTile(16, 12, 0, 32, 24, 1);
    drawAll();
    const std::uint32_t inside = dibAt(30, 24), outside = dibAt(4, 4);
    EXPECT_EQ(inside, 0xFFFFFFFFu) << "the kept part stays white";
    // White under a quarter grey at half cover: 255 / 2 + 64 = 191.
    EXPECT_NEAR(int(outside & 0xFF), 191, 1);
    EXPECT_NEAR(int((outside >> 8) & 0xFF), 191, 1);
    EXPECT_EQ(outside >> 24, 0xFFu);
}

// Every kind of change reaches the frame after it as it did when the stack
// worked its damage box out on every ask: the same changes on a fresh stack
// of the canvas each time, frames as the canvas draws them (the window's
// damage asked for, then the raster draw), and the DIB after every frame
// the same on both roads.
TEST_F(RasterCanvas, EveryKindOfChangeReachesTheNextFrameAsWhenTheBoxWasWorkedOutOnEveryAsk)
{
    PaintManager& manager = PaintManager::Instance();
    ASSERT_TRUE(manager.CreateUndoQueue());
    const paintcore::DitherState dither = paintcore::threadDither();
    auto run = [&](bool kept) {
        const bool before = LayerStack::SetDirtyBoxKept(kept);
        paintcore::threadDither() = dither;
        std::vector<std::vector<std::uint32_t>> frames;
        const int shown = manager.CreateLayerStack(&parms);
        EXPECT_GE(shown, 0);
        manager.SetCurrentLayerStack(shown);
        auto* canvas = static_cast<ZnLayerStackView*>(manager.GetStackView(shown));
        canvas->viewerParms().deviceContext = dc;
        manager.SetStackRenderTarget(dib->bits(), kWidth, kHeight, shown);
        // As the canvas window shows its stack: the host presents it.
        manager.SetStackDisplayFlags(shown, 1, 1);
        // Both runs start from the same DIB, drawn whole.
        std::fill_n(static_cast<std::uint32_t*>(dib->bits()), kWidth * kHeight, 0u);
        canvas->drawRaster(ilTile(0, 0, 0, kWidth, kHeight, 1));
        auto frame = [&] {
            canvas->refresh();
            canvas->drawRaster(ilTile(0, 0, 0, 0, 0, 0));
            const auto* words = static_cast<const std::uint32_t*>(dib->bits());
            frames.emplace_back(words, words + kWidth * kHeight);
        };
        // With `framed`, a frame follows every sample and the stroke's end;
        // without, the stroke's damage waits, asked for once, as a tool asks
        // between frames.
        auto stroke = [&](float x, float y, const kyColorRGBA& colour, bool framed) {
            paintcore::StrokeParms strokeParms;
            strokeParms.interpolator = paintcore::StrokeParms::kStraight;
            strokeParms.maxRadius = 3.0f;
            paintcore::PaintParms paint;
            paint.color = colour;
            paint.minRadius = paint.maxRadius = 3.0f;
            paint.minOpacity = paint.maxOpacity = 1.0f;
            EXPECT_EQ(manager.ApplyBrushParms(strokeParms, paint), 0);
            manager.BeginStroke();
            for (int i = 0; i < 4; ++i) {
                manager.StrokeTo(x + float(4 * i), y + float(i % 3), 3.0f, 1.0f, 1.0f, 0.0f);
                if (framed)
                    frame();
            }
            manager.EndStroke();
            if (framed) {
                frame();
                return;
            }
            ilTile asked(0, 0, 0, 0, 0, 0);
            manager.GetStackDirtyBox(&asked, shown);
            EXPECT_FALSE(asked.empty());
        };
        const kyColorRGBA red(1.0f, 0.0f, 0.0f, 1.0f), blue(0.0f, 0.0f, 1.0f, 1.0f), green(0.0f, 0.6f, 0.0f, 1.0f);
        // Each change comes after paint whose box was asked for, and the
        // frame after the change shows both.
        auto change = [&](float x, float y, const std::function<void()>& made) {
            stroke(x, y, green, false);
            made();
            frame();
        };
        auto undo = [&] {
            std::uint8_t redraw = 0;
            EXPECT_TRUE(static_cast<paintcore::PntUndoQueue*>(manager.GetUndoDatabase())->Undo(&redraw));
            if (redraw)
                manager.InvalidateCurrentStack(1, 1);
        };
        auto addLayer = [&] {
            manager.AddLayer(nullptr, nullptr, 0, 0, 1, shown, 0, 0, 0, LayerStack::kCurrent, 1, 0, 0);
        };
        frame();
        addLayer();
        frame();
        stroke(8.0f, 10.0f, red, true);
        change(30.0f, 30.0f, addLayer);
        stroke(12.0f, 14.0f, blue, true);
        change(40.0f, 8.0f, [&] { manager.SetLayerOpacity(0.5f, 1, shown); });
        change(44.0f, 20.0f, [&] { manager.SetLayerVisible(0, 1, shown, 0); });
        change(20.0f, 36.0f, [&] { manager.SetLayerVisible(1, 1, shown, 0); });
        change(4.0f, 30.0f, [&] { manager.MoveCurrentLayerTo(1); });
        // The new paint and the one before it taken back.
        change(50.0f, 36.0f, [&] {
            undo();
            undo();
        });
        change(36.0f, 24.0f, [&] { manager.DeleteLayer(shown); });
        manager.DeleteLayerStack(shown);
        manager.SetCurrentLayerStack(stack);
        LayerStack::SetDirtyBoxKept(before);
        return frames;
    };
    const std::vector<std::vector<std::uint32_t>> keptFrames = run(true), workedFrames = run(false);
    ASSERT_EQ(keptFrames.size(), workedFrames.size());
    for (std::size_t i = 0; i < keptFrames.size(); ++i)
        ASSERT_EQ(keptFrames[i], workedFrames[i]) << "frame " << i;
    // The changes showed: a dab, and every change with the paint before it.
    ASSERT_EQ(keptFrames.size(), 19u);
    for (const std::size_t changed : {3, 7, 13, 14, 15, 16, 17, 18})
        EXPECT_NE(keptFrames[changed], keptFrames[changed - 1]) << "frame " << changed;
}

}  // namespace

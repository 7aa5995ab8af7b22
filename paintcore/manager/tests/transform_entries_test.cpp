// Quarter turns, flips, colour adjustment, blurs and sharpening, proxy exits
// and canvas queries through the facade.

#include "foundation/threads/task_status.h"
#include "paintcore/layers/color_adjust/color_adjust_parm.h"
#include "paintcore/layers/proxy_parms.h"
#include "paintcore/manager/tests/layer_ops_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace paintcore {
namespace {

constexpr uint32_t kRed = 0xff0000ffu;
constexpr uint32_t kGreen = 0xff00ff00u;
constexpr uint32_t kBlue = 0xffff0000u;

class TransformEntriesTest : public LayerOpsTest {
protected:
    void SetUp() override {}
    void Open(int width, int height)
    {
        host.viewWidth = width;
        host.viewHeight = height;
        LayerOpsTest::SetUp();
    }
    // The pixel shown at canvas point (x, y) by the layer.
    uint32_t CanvasPixel(int handle, int x, int y)
    {
        int ox = 0, oy = 0;
        manager.GetLayerOffsetByHandle(&ox, &oy, handle);
        return Pixel(handle, x - ox, y - oy);
    }
};

TEST_F(TransformEntriesTest, AQuarterTurnOfAWideCanvasLandsOnTheTallOne)
{
    Open(300, 200);
    const int handle = Add(0);
    Paint(handle, ilTile(10, 20, 0, 1, 1, 1), kRed);
    kyUtil::TaskStatus progress;
    manager.RotateStack(1, -2, &progress);
    // (x, y) goes to (y, width - 1 - x): d = 50 moves it onto the new canvas.
    EXPECT_EQ(CanvasPixel(handle, 20, 289), kRed);
    EXPECT_TRUE(progress.isStarted());
    EXPECT_FLOAT_EQ(progress.fractionDone(), 0.98f);
    EXPECT_EQ(RecordNames(), std::vector<std::string>{"SidLayerStack"});
}

TEST_F(TransformEntriesTest, AQuarterTurnBackOfATallCanvasLandsOnTheWideOne)
{
    Open(200, 300);
    const int handle = Add(0);
    Paint(handle, ilTile(10, 20, 0, 1, 1, 1), kRed);
    manager.RotateStack(0, -2, nullptr);
    // (x, y) goes to (height - 1 - y, x), with d = -50.
    EXPECT_EQ(CanvasPixel(handle, 279, 10), kRed);
}

TEST_F(TransformEntriesTest, FlipsWithoutADirectionDoNothing)
{
    Open(64, 48);
    const int handle = Add(0);
    Paint(handle, ilTile(2, 3, 0, 1, 1, 1), kRed);
    const StackState before = Snapshot();
    manager.FlipStack(0, 0, -2);
    manager.FlipLayer(0, 0, 1, handle);
    EXPECT_EQ(RecordCount(), 0);
    EXPECT_TRUE(Snapshot() == before);

    manager.FlipStack(1, 0, -2);
    EXPECT_EQ(CanvasPixel(handle, 61, 3), kRed);
    manager.FlipLayer(0, 1, 0, handle);
    EXPECT_EQ(CanvasPixel(handle, 61, 44), kRed);
    EXPECT_EQ(RecordNames(), (std::vector<std::string>{"SidLayerStack", "SidStroke"}));
}

// Page memory refused from any allocation on: a whole-picture flip or turn,
// or a layer flip with its trim, either goes through or leaves every layer
// as it was (pixels outside the canvas too), records no undo and tells the
// user once. Some refusals come after the first layer was done.
TEST_F(TransformEntriesTest, AFlipOrTurnWithoutMemoryChangesNothingAndTellsOnce)
{
    Open(64, 48);
    const int lower = Add(0), upper = Add(0);
    // Each case starts from the same two layers, with pixels outside the
    // canvas too.
    const auto paintBoth = [&] {
        for (const int handle : {lower, upper}) {
            ASSERT_EQ(FillWithFillValue(LayerOf(handle)->GetColorImage(), ilTile(-256, -256, 0, 512, 512, 1)), 0);
            LayerOf(handle)->SetOffset(0.0f, 0.0f);
        }
        Paint(lower, ilTile(2, 3, 0, 20, 10, 1), kRed);
        Paint(lower, ilTile(-10, 5, 0, 4, 4, 1), kBlue);
        Paint(upper, ilTile(40, 30, 0, 10, 10, 1), kGreen);
        Paint(upper, ilTile(60, 50, 0, 12, 6, 1), kBlue);
    };
    struct Case {
        const char* name;
        std::function<bool()> run;
        std::string told;
    };
    const Case cases[] = {
        {"flip", [&] { return manager.FlipStack(1, 1, -2); }, "There is not enough memory to flip the canvas.\n"},
        {"turn", [&] { return manager.RotateStack(1, -2, nullptr); },
         "There is not enough memory to rotate the image.\n"},
        {"turn back", [&] { return manager.RotateStack(0, -2, nullptr); },
         "There is not enough memory to rotate the image.\n"},
        {"layer", [&] { return manager.FlipLayer(1, 0, 1, upper); }, "There is not enough memory to flip the layer.\n"},
        {"layer untrimmed", [&] { return manager.FlipLayer(0, 1, 0, lower); },
         "There is not enough memory to flip the layer.\n"},
    };
    // Without undo the layers themselves are put back; with it, the stack
    // the record kept goes back into its slot.
    for (const bool undo : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (undo ? " with undo" : " without undo"));
            manager.SetUndoSuspended(!undo);
            // Pages the history holds could be evicted to give theirs.
            SetUndoDatabase(nullptr);
            queue.reset(new PntUndoQueue(queueLength));
            SetUndoDatabase(queue.get());
            paintBoth();
            ExpectWholeOrUntouched(c.run, c.told, undo, 2);
        }
}

// Page memory refused from any allocation on: a colour adjustment, a blur
// (tile by tile), a sharpening, a flood or tolerance fill of a layer whose
// pixels lie on several pages, the current layer or another, with or
// without a selection, or a magic wand selection, either goes through or
// leaves every layer and the selection as they were, records no undo and
// tells the user once. Some refusals come after part of the layer was
// written.
TEST_F(TransformEntriesTest, AFilterOrFillWithoutMemoryChangesNothingAndTellsOnce)
{
    Open(64, 48);
    const int lower = Add(0), upper = Add(0);
    ASSERT_EQ(Stack().GetCurrentLayerHandle(), upper);
    // Each case starts from the same clear layers: a fill may have changed
    // what a layer holds outside its pixels.
    const auto paintBoth = [&] {
        const uint32_t clear = 0;
        for (const int handle : {lower, upper}) {
            ilImage* image = LayerOf(handle)->GetColorImage();
            image->setFillValue(ilPixel(ilUInt8, 4, &clear));
            ASSERT_EQ(FillWithFillValue(image, ilTile(-256, -256, 0, 512, 512, 1)), 0);
            LayerOf(handle)->SetOffset(0.0f, 0.0f);
        }
        Paint(lower, ilTile(-10, -8, 0, 40, 30, 1), kRed);
        Paint(lower, ilTile(100, 5, 0, 4, 4, 1), kBlue);
        Paint(upper, ilTile(-12, 30, 0, 70, 10, 1), kGreen);
        Paint(upper, ilTile(60, 50, 0, 12, 6, 1), kBlue);
        // A ring for the fill behind to fill.
        for (const ilTile& side : {ilTile(4, 2, 0, 20, 2, 1), ilTile(4, 20, 0, 20, 2, 1), ilTile(4, 2, 0, 2, 20, 1),
                                   ilTile(22, 2, 0, 2, 20, 1)})
            Paint(upper, side, kRed);
    };
    ColorAdjustParm invert;
    invert.SetMode(kAdjustInvert);
    const std::string adjustText = "There is not enough memory to adjust the colors of the layer.\n";
    const std::string filterText = "There is not enough memory to blur or sharpen the layer.\n";
    const std::string fillText = "There is not enough memory to fill the layer.\n";
    const std::string wandText = "There is not enough memory to make this selection.\n";
    const kyColorRGBA green(0.0f, 1.0f, 0.0f, 1.0f), clear(0.0f, 0.0f, 0.0f, 0.0f);
    struct Case {
        const char* name;
        std::function<bool()> run;
        std::string told;
        bool selected;
    };
    const Case cases[] = {
        {"colours", [&] { return manager.AdjustLayerColors(upper, -2, &invert, nullptr); }, adjustText, false},
        {"colours below", [&] { return manager.AdjustLayerColors(lower, -2, &invert, nullptr); }, adjustText, false},
        {"colours selected", [&] { return manager.AdjustLayerColors(upper, -2, &invert, nullptr); }, adjustText, true},
        {"blur",
         [&] {
             return manager.ApplyConvolution({-1.0f, 2.0f, 0.33333334f, upper}, -2);
         },
         filterText, false},
        {"blur below",
         [&] {
             return manager.ApplyConvolution({-1.0f, 2.0f, 0.33333334f, lower}, -2);
         },
         filterText, false},
        {"sharpen",
         [&] {
             return manager.ApplyConvolution({1.0f, 2.0f, 0.33333334f, upper}, -2);
         },
         filterText, false},
        {"blur again", [&] { return manager.ConvolveLayer(lower); }, filterText, true},
        {"fill enclosed",
         [&] { return manager.ToleranceFillCurrentLayer(&green, 0.1f, LayerStack::kFillEnclosed, -2) == 1; }, fillText,
         false},
        {"flood fill", [&] { return manager.FloodFill(50, 24, 0.1f, green, 0, LayerStack::kCurrent, -2) == 0; },
         fillText, false},
        {"flood fill by every layer",
         [&] { return manager.FloodFill(50, 24, 0.1f, green, 1, LayerStack::kCurrent, -2) == 0; }, fillText, false},
        {"wand",
         [&] {
             manager.MagicWandSelect(50, 24, 0.1f, &clear, 1, 1, upper, -2);
             return Calls({"reportMessage"}).empty();
         },
         wandText, false},
        {"fill surroundings",
         [&] { return manager.ToleranceFillCurrentLayer(&green, 0.1f, LayerStack::kFillSurroundings, -2) == 1; },
         fillText, false},
    };
    manager.SetConvolutionKernel({-1.0f, 3.0f, 0.5f, -2});
    for (const bool undo : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (undo ? " with undo" : " without undo"));
            manager.SetUndoSuspended(!undo);
            SetUndoDatabase(nullptr);
            queue.reset(new PntUndoQueue(queueLength));
            SetUndoDatabase(queue.get());
            manager.ClearSelectionMask(-2);
            if (c.selected)
                manager.SelectRect(ilTile(4, 6, 0, 30, 30, 1), -2);
            paintBoth();
            ExpectWholeOrUntouched(c.run, c.told, undo, 1);
        }
}

TEST_F(TransformEntriesTest, CanvasGrowthIsHeldToTheImageSizeLimits)
{
    Open(29950, 4);
    EXPECT_FALSE(manager.IsCanvasResizeAllowed(-100.0f, 0.0f));
    EXPECT_TRUE(manager.IsCanvasResizeAllowed(-50.0f, 0.0f));
    EXPECT_TRUE(manager.IsCanvasResizeAllowed(29000.0f, 3.0f));
    EXPECT_FALSE(manager.IsCanvasResizeAllowed(0.0f, 3e9f));
}

TEST_F(TransformEntriesTest, GrowthWithinTheCanvasChecksTheCanvasItself)
{
    Open(1000, 1000);
    manager.SetImageSizeLimits(1000, 1000000);
    EXPECT_TRUE(manager.IsCanvasResizeAllowed(100.0f, 100.0f));
    EXPECT_FALSE(manager.IsCanvasResizeAllowed(1001.0f, 0.0f));
    EXPECT_FALSE(manager.IsCanvasResizeAllowed(0.0f, -1.0f));
    // A quarter turn of a canvas whose turn is too tall is refused.
    Add(0);
    manager.SetImageSizeLimits(2000, 999999);
    manager.RotateStack(1, -2, nullptr);
    EXPECT_EQ(RecordCount(), 0);
}

TEST_F(TransformEntriesTest, ADeferredProxyExitIsCarriedOutOnce)
{
    Open(64, 48);
    Add(0);
    const int positions[1] = {1};
    ProxyParms parms(1, 1);
    manager.EnterProxy(parms, 1, positions, -2);
    ASSERT_TRUE(manager.IsInProxy(-2));
    manager.DeferProxyExit(-2);
    manager.ClearStackDamage(-2);
    EXPECT_FALSE(manager.IsInProxy(-2));

    ProxyParms again(1, 1);
    manager.EnterProxy(again, 1, positions, -2);
    manager.ClearStackDamage(-2);
    EXPECT_TRUE(manager.IsInProxy(-2));
    // Entering proxy mode drops an exit deferred before it.
    manager.DeferProxyExit(-2);
    ProxyParms third(1, 1);
    manager.EnterProxy(third, 1, positions, -2);
    manager.ClearStackDamage(-2);
    EXPECT_TRUE(manager.IsInProxy(-2));
}

TEST_F(TransformEntriesTest, LayersOfEachKindAndTheCanvasQueries)
{
    Open(64, 48);
    const int paint = Add(0);
    Paint(paint, ilTile(4, 5, 0, 6, 7, 1), kRed);
    EXPECT_TRUE(manager.IsMaskLayer(manager.AddLayerOfKind(-2, 1), -2));
    manager.SetCurrentLayer(1, -2, 0, 0);
    const int copy = manager.AddLayerOfKind(-2, 3);
    ASSERT_NE(copy, -1);
    // The copy shows the current layer's pixels where they were.
    EXPECT_EQ(CanvasPixel(manager.GetLayerHandle(copy, -2), 5, 6), kRed);
    EXPECT_EQ(CanvasPixel(manager.GetLayerHandle(copy, -2), 3, 6), 0u);
    EXPECT_EQ(manager.AddLayerOfKind(9, 1), -1);

    // A copy whose pixels cannot be read back is refused, not added empty.
    ilImageRef mask(NewSmartImage(1, 0));
    const uint8_t some = 100;
    mask->fillTile(ilTile(0, 0, 0, 64, 48, 1), &some);
    Stack().SetMaskImage(mask.get());
    const int layers = manager.GetLayerCount(-2);
    SwapAllPagesOut();
    SmartPageMemoryFailAfter(0, 1 << 30);
    EXPECT_EQ(manager.AddLayerOfKind(-2, 3), -1);
    SmartPageMemoryFailAfter(0, 0);
    EXPECT_EQ(manager.GetLayerCount(-2), layers);
    Stack().SetMaskImage(nullptr);

    int x = -1, y = -1, width = 0, height = 0;
    manager.GetCanvasSize(&x, &y, &width, &height, -2);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    manager.GetCanvasSize(&x, &y, &width, &height, 9);
    EXPECT_EQ(width, 0);
    manager.GetLayerTransformBox(&x, &y, &width, &height, 1, 1, -2, 0);
    EXPECT_EQ(ilTile(x, y, 0, width, height, 1), ilTile(4, 5, 0, 6, 7, 1));
}

}  // namespace
}  // namespace paintcore

// Flood fills, the magic wand and layer filters through the facade. In the
// selection mask 0 means selected and 255 not selected.

#include "paintcore/manager/tests/layer_ops_fixture.h"
#include "paintcore/stamps/stamp.h"

namespace paintcore {
namespace {

constexpr uint32_t kBlue = 0xffff0000u;
constexpr uint32_t kGreenWord = 0xff00ff00u;
const kyColorRGBA kGreen(0.0f, 1.0f, 0.0f, 1.0f);

// One layer with an opaque blue 20 x 20 box at (0, 0) on a 64 x 48 canvas.
class FillEntriesTest : public LayerOpsTest {
protected:
    void SetUp() override
    {
        LayerOpsTest::SetUp();
        layer = Add(0);
        Paint(layer, ilTile(0, 0, 0, 20, 20, 1), kBlue);
    }
    uint32_t Mask(int x, int y) { return PixelAt(Stack().GetSelectionLayer()->GetColorImage(), x, y); }
    int layer = -1;
};

TEST_F(FillEntriesTest, AFillColoursTheReachedRegionOnly)
{
    EXPECT_EQ(manager.FloodFill(30, 30, 0.1f, kGreen, 0, LayerStack::kCurrent, -2), 0);
    EXPECT_EQ(RecordNames(), std::vector<std::string>{"SidStroke"});
    EXPECT_EQ(Pixel(layer, 40, 40), kGreenWord);
    EXPECT_EQ(Pixel(layer, 5, 5), kBlue);
    EXPECT_FALSE(manager.IsInProxy(-2));
}

// The preview records the layer once; refills and recolouring while it
// lasts, and fills made during it, add no record.
TEST_F(FillEntriesTest, APreviewRecordsOnceAndFillsDuringItRecordNothing)
{
    EXPECT_EQ(manager.SetFillColor(kGreen, -2), 0);
    manager.FloodFillPreview(30, 30, 0.1f, kGreen, layer, -2);
    EXPECT_TRUE(manager.IsInProxy(-2));
    EXPECT_EQ(RecordCount(), 1);

    manager.FloodFill(5, 5, 0.1f, kGreen, 0, LayerStack::kCurrent, -2);
    manager.SetFillTolerance(0.5f, -2);
    EXPECT_EQ(manager.SetFillColor(kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f), -2), 1);
    manager.FloodFillPreview(40, 40, 0.2f, kGreen, layer, -2);
    EXPECT_EQ(RecordCount(), 1);
}

TEST_F(FillEntriesTest, TheWandSelectsOrDeselectsTheReachedRegion)
{
    const kyColorRGBA add(0.0f, 0.0f, 0.0f, 0.0f), remove(0.0f, 0.0f, 0.0f, 1.0f);
    manager.MagicWandSelect(5, 5, 0.1f, &add, 1, 1, layer, -2);
    EXPECT_EQ(Mask(5, 5), 0u);
    EXPECT_EQ(Mask(19, 19), 0u);
    EXPECT_EQ(Mask(40, 40), 255u);

    // Deselected: the mask's blend may round the full value down by one.
    manager.MagicWandSelect(5, 5, 0.1f, &remove, 1, 1, layer, -2);
    EXPECT_GE(Mask(5, 5), 254u);
    EXPECT_EQ(Mask(40, 40), 0u);
}

TEST_F(FillEntriesTest, TheWandRecordsAndEndsTheEditOnlyWhenAsked)
{
    const kyColorRGBA add(0.0f, 0.0f, 0.0f, 0.0f);
    host.clearCalls();
    manager.MagicWandSelect(5, 5, 0.1f, &add, 1, 0, layer, -2);
    EXPECT_EQ(Mask(5, 5), 0u);
    EXPECT_EQ(RecordCount(), 0);
    EXPECT_TRUE(Calls({"startTimer"}).empty());

    manager.MagicWandSelect(40, 40, 0.1f, &add, 1, 1, layer, -2);
    EXPECT_EQ(RecordNames(), std::vector<std::string>{"SidStroke"});
    EXPECT_FALSE(Calls({"startTimer"}).empty());
}

TEST_F(FillEntriesTest, WithoutAStackNothingIsFilledOrRecorded)
{
    manager.DeleteLayerStack(0);
    ASSERT_EQ(manager.GetCurrentLayerStack(), nullptr);
    const int records = RecordCount();
    const kyColorRGBA add(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(manager.FloodFill(30, 30, 0.1f, kGreen, 0, LayerStack::kCurrent, -2), 0);
    manager.FloodFillPreview(30, 30, 0.1f, kGreen, layer, -2);
    manager.MagicWandSelect(5, 5, 0.1f, &add, 1, 1, layer, -2);
    EXPECT_EQ(RecordCount(), records);
}

// The caller's colour comes with red and blue exchanged; a straight colour is
// premultiplied.
TEST_F(FillEntriesTest, AToleranceFillOfTheSurroundingsRecordsTheLayerAndTakesTheHostsColour)
{
    struct Case {
        kyColorRGBA hostColour;
        uint32_t word;
    };
    for (const Case& c : {Case{kyColorRGBA(0.0f, 1.0f, 1.0f, 1.0f), 0xff00ffffu},
                          Case{kyColorRGBA(0.0f, 0.0f, 1.0f, 0.5f), 0x80000080u}}) {
        // A fresh layer each time: a filled surrounding is content after.
        const int target = Add(0);
        Paint(target, ilTile(0, 0, 0, 20, 20, 1), kBlue);
        const int records = RecordCount();
        EXPECT_EQ(manager.ToleranceFillCurrentLayer(&c.hostColour, 0.0f, LayerStack::kFillSurroundings, -2), 1);
        EXPECT_EQ(RecordCount(), records + 1);
        EXPECT_EQ(Pixel(target, 40, 40), c.word);
        EXPECT_EQ(Pixel(target, 63, 47), c.word);
        EXPECT_EQ(Pixel(target, 5, 5), kBlue);
    }
    EXPECT_EQ(RecordNames(), (std::vector<std::string>{"SidStroke", "SidStroke"}));
}

TEST_F(FillEntriesTest, AToleranceFillOfTheEnclosedAreasPaintsInsideAFrameOnly)
{
    Paint(layer, ilTile(30, 20, 0, 12, 12, 1), 0xff000000u);
    Paint(layer, ilTile(33, 23, 0, 6, 6, 1), 0u);
    const kyColorRGBA hostRed(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(manager.ToleranceFillCurrentLayer(&hostRed, 0.0f, LayerStack::kFillEnclosed, -2), 1);
    EXPECT_EQ(Pixel(layer, 35, 25), 0xff0000ffu);
    EXPECT_EQ(Pixel(layer, 31, 21), 0xff000000u);
    EXPECT_EQ(Pixel(layer, 50, 40), 0u);
    EXPECT_EQ(Pixel(layer, 5, 5), kBlue);
    EXPECT_EQ(RecordNames(), std::vector<std::string>{"SidStroke"});
}

// A one-channel layer is filled byte by byte: on the selection layer the
// unselected pixels (255) enclose the selected rectangle (0), which the
// enclosed fill turns unselected; the surroundings fill leaves them as they
// were.
TEST_F(FillEntriesTest, AToleranceFillOfTheSelectionLayerReadsItsSingleChannel)
{
    manager.SelectRect(ilTile(10, 10, 0, 12, 12, 1), -2);
    manager.SetCurrentLayer(manager.GetLayerCount(-2) + 1, -2, 0, 0);
    const kyColorRGBA opaque(0.0f, 0.0f, 1.0f, 1.0f);
    manager.ToleranceFillCurrentLayer(&opaque, 0.1f, LayerStack::kFillSurroundings, -2);
    EXPECT_EQ(Mask(15, 15), 0u);
    EXPECT_EQ(Mask(50, 40), 255u);
    manager.ToleranceFillCurrentLayer(&opaque, 0.1f, LayerStack::kFillEnclosed, -2);
    EXPECT_EQ(Mask(15, 15), 255u);
    EXPECT_EQ(Mask(21, 21), 255u);
    EXPECT_EQ(Mask(50, 40), 255u);
}

TEST_F(FillEntriesTest, AToleranceFillNeedsAStackAndAColour)
{
    EXPECT_EQ(manager.ToleranceFillCurrentLayer(nullptr, 0.0f, 0, -2), 0);
    EXPECT_EQ(RecordCount(), 0);
    manager.DeleteLayerStack(0);
    const int records = RecordCount();
    EXPECT_EQ(manager.ToleranceFillCurrentLayer(&kGreen, 0.0f, 0, -2), 0);
    EXPECT_EQ(RecordCount(), records);
}

TEST_F(FillEntriesTest, ABlurSoftensTheEdgeAndIsKeptAsTheKernelInUse)
{
    EXPECT_EQ(manager.GetConvolutionKernel(), nullptr);
    manager.ApplyConvolution({-1.0f, 2.0f, 0.33333334f, layer}, -2);
    EXPECT_EQ(RecordNames(), std::vector<std::string>{"SidStroke"});
    ASSERT_NE(manager.GetConvolutionKernel(), nullptr);
    EXPECT_EQ(manager.GetConvolutionKernel()->GetSharpness(), -1.0f);
    const uint32_t edge = Pixel(layer, 20, 10);
    EXPECT_GT(edge >> 24, 0u);
    EXPECT_LT(edge >> 24, 255u);
    EXPECT_EQ(Pixel(layer, 5, 5), kBlue);
}

TEST_F(FillEntriesTest, ConvolvingALayerNeedsAKernel)
{
    manager.ConvolveLayer(layer);
    EXPECT_EQ(RecordCount(), 0);
    EXPECT_EQ(Pixel(layer, 20, 10), 0u);

    manager.SetConvolutionKernel({-1.0f, 2.0f, 0.33333334f, -2});
    manager.ConvolveLayer(layer);
    EXPECT_EQ(RecordCount(), 1);
    EXPECT_GT(Pixel(layer, 20, 10) >> 24, 0u);
}

// The blur brush paints from a blurred copy reaching past the content; the
// sharpen brush's copy stays within it.
TEST_F(FillEntriesTest, TheBrushesBuildTheirFilteredCopyOfTheLayer)
{
    manager.SetBlurMode(true, true);
    ilImage* blurred = Stack().GetFilteredSource();
    ASSERT_NE(blurred, nullptr);
    EXPECT_EQ(manager.GetStamp()->GetFlags(), 2);
    EXPECT_GT(PixelAt(blurred, 20, 10) >> 24, 0u);
    EXPECT_EQ(PixelAt(blurred, 5, 5), kBlue);
    EXPECT_EQ(Pixel(layer, 20, 10), 0u);
    manager.SetBlurMode(true, true);
    EXPECT_EQ(Stack().GetFilteredSource(), blurred);

    manager.SetSharpenMode(true, true);
    ilImage* sharpened = Stack().GetFilteredSource();
    ASSERT_NE(sharpened, nullptr);
    EXPECT_EQ(PixelAt(sharpened, 20, 10), 0u);
    EXPECT_EQ(PixelAt(sharpened, 19, 10) >> 24, 255u);
}

// A filtered copy of a layer whose pixels cannot be read back is not given
// to the brush, where it would paint clear; with memory back it is built.
TEST_F(FillEntriesTest, AFilteredCopyThatCannotBeMadeWholeIsNotGiven)
{
    SwapAllPagesOut();
    SmartPageMemoryFailAfter(0, 1 << 30);
    manager.SetBlurMode(true, true);
    SmartPageMemoryFailAfter(0, 0);
    EXPECT_EQ(Stack().GetFilteredSource(), nullptr);
    manager.SetBlurMode(true, true);
    ASSERT_NE(Stack().GetFilteredSource(), nullptr);
    EXPECT_EQ(PixelAt(Stack().GetFilteredSource(), 5, 5), kBlue);
}

}  // namespace
}  // namespace paintcore

/*
 * Runs flood fills, magic wand selections and fills behind existing pixels on a layer stack, then
 * reads single pixels back. The fixture adds layers, draws rings that act as walls, and aims a
 * fill at the current layer, so the layer added last receives the paint. Outside proxy mode a fill
 * is finished when the call returns. In proxy mode its operation stays on the stack, where it can
 * be recoloured or run again until it is committed. The expected numbers rest on a canvas of 64 by
 * 48 pixels.
 */
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

// Pixel words hold alpha in the top byte, then blue, green and red in the lowest, so 0xff0000ff is
// opaque red and 0xffff0000 opaque blue.
constexpr uint32_t kBlack = 0xff000000u;
constexpr uint32_t kRedWord = 0xff0000ffu;
const kyColorRGBA kRed{1.0f, 0.0f, 0.0f, 1.0f};

class LayerStackFillsTest : public ::testing::Test {
protected:
    // Declared before the stack, so it is constructed first and destroyed last.
    FakePaintCoreHost host;
    LayerStack stack{nullptr, 0};

    Layer* Add()
    {
        stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        return stack.GetCurrentLayer();
    }

    // An opaque ring of black between radii inner and outer around (cx, cy).
    static void Ring(ilImage* image, int cx, int cy, int inner, int outer, uint32_t word = kBlack)
    {
        for (int y = cy - outer; y <= cy + outer; ++y)
            for (int x = cx - outer; x <= cx + outer; ++x) {
                // Squared distances need no root. With radii 8 and 11 around (30, 24), d from 64
                // to 121 is painted: (30, 34) has d = 100 and is black, while (36, 24) has d = 36
                // and stays open. An inner radius of 0 gives a full disc.
                const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d <= outer * outer && d >= inner * inner)
                    FillBoxWith(image, ilTile(x, y, 0, 1, 1, 1), word);
            }
    }

    // Zero tolerance confines the fill to pixels that match the seed. With all set, the composite
    // decides the region, but the paint still lands in the current layer.
    int32_t Fill(int x, int y, const kyColorRGBA& color, bool all = false)
    {
        LayerStack::FloodFillRecord record;
        record.x = x;
        record.y = y;
        record.tolerance = 0.0f;
        record.color = color;
        record.sampleAllLayers = all;
        record.handle = stack.GetCurrentLayerHandle();
        return stack.FloodFill(record);
    }

    uint8_t SelectionAt(int x, int y) { return uint8_t(PixelAt(stack.GetSelectionLayer()->GetColorImage(), x, y)); }
};

TEST_F(LayerStackFillsTest, AFillOnTheCanvasRightEdgeFillsOnePixelFurtherNothing)
{
    Layer* layer = Add();
    FillBoxWith(layer->GetColorImage(), ilTile(20, 20, 0, 5, 5, 1), kBlack);
    // Column 64 is one past the last pixel and still counts as a seed; 65 is refused. The refused
    // fill has to come first, while (0, 0) is still transparent, or its check would prove nothing.
    Fill(65, 10, kRed);
    EXPECT_EQ(PixelAt(layer->GetColorImage(), 0, 0), 0u);
    Fill(64, 10, kRed);
    EXPECT_EQ(PixelAt(layer->GetColorImage(), 0, 0), kRedWord);
    EXPECT_EQ(PixelAt(layer->GetColorImage(), 63, 47), kRedWord);
    EXPECT_EQ(PixelAt(layer->GetColorImage(), 22, 22), kBlack);
    EXPECT_EQ(stack.GetFloodFillOperation(), nullptr);
    EXPECT_EQ(stack.GetDamageBox(), ilTile(0, 0, 0, 64, 48, 1));
}

TEST_F(LayerStackFillsTest, AFillIntoAnEmptyLayerFillsTheCanvasWithThePremultipliedColour)
{
    Layer* layer = Add();
    Fill(5, 5, kyColorRGBA{1.0f, 0.0f, 0.0f, 0.5f});
    // Alpha 0.5 becomes 0x80, and full red multiplied by it becomes 0x80 too, in the lowest byte.
    // Column 64 lies just past the canvas and stays empty.
    EXPECT_EQ(PixelAt(layer->GetColorImage(), 0, 0), 0x80000080u);
    EXPECT_EQ(PixelAt(layer->GetColorImage(), 63, 47), 0x80000080u);
    EXPECT_EQ(PixelAt(layer->GetColorImage(), 64, 47), 0u);
    EXPECT_EQ(stack.GetFloodFillOperation(), nullptr);
}

TEST_F(LayerStackFillsTest, InProxyModeTheFillIsKeptForRecolouring)
{
    Add();
    FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), ilTile(0, 0, 0, 4, 4, 1), kBlack);
    Layer* layer = Add();
    ilImage* image = layer->GetColorImage();
    Ring(image, 30, 24, 8, 11);
    ProxyParms parms(1, 1);
    int32_t positions[1] = {1};
    // Proxy mode is what keeps the fill operation after the call; in the tests above
    // GetFloodFillOperation() answers null once the fill returns.
    stack.EnterProxy(parms, 1, positions);
    ASSERT_TRUE(stack.IsInProxy());
    Fill(30, 24, kRed);
    ASSERT_NE(stack.GetFloodFillOperation(), nullptr);
    EXPECT_EQ(PixelAt(image, 30, 24), kRedWord);

    // Recolouring reaches the pixels the fill painted and no others: the ring stays black and (2,
    // 2) outside it stays transparent. It also becomes the stack's fill colour.
    stack.RecolourLastFill(kyColorRGBA{0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(stack.GetFillColor(), (kyColorRGBA{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(PixelAt(image, 30, 24), 0xffff0000u);
    EXPECT_EQ(PixelAt(image, 34, 24), 0xffff0000u);
    EXPECT_EQ(PixelAt(image, 30, 24 + 10), kBlack);
    EXPECT_EQ(PixelAt(image, 2, 2), 0u);

    // Committing drops the kept operation and leaves the recoloured pixels as they are.
    EXPECT_EQ(stack.CommitFloodFill(), 0);
    EXPECT_EQ(stack.GetFloodFillOperation(), nullptr);
    EXPECT_EQ(PixelAt(image, 30, 24), 0xffff0000u);
}

TEST_F(LayerStackFillsTest, RefillingWithAToleranceRunsAgainFromTheKeptSeed)
{
    Add();
    Layer* layer = Add();
    ilImage* image = layer->GetColorImage();
    // A dark red band across the inside of the ring: far from white, near
    // the red of the fill.
    FillBoxWith(image, ilTile(22, 16, 0, 17, 17, 1), 0xffffffffu);
    // The band takes columns 33 and 34 over the full height of the ring's inside, so it cuts the
    // white in two. The first fill, from (26, 24) with zero tolerance, stops at column 32.
    FillBoxWith(image, ilTile(33, 16, 0, 2, 17, 1), 0xff0000d7u);
    Ring(image, 30, 24, 8, 11);
    ProxyParms parms(1, 1);
    int32_t positions[1] = {1};
    stack.EnterProxy(parms, 1, positions);
    Fill(26, 24, kRed);
    EXPECT_EQ(PixelAt(image, 26, 24), kRedWord);
    EXPECT_NE(PixelAt(image, 33, 24), kRedWord);

    // The source is the recoloured layer: from the red seed, the band now
    // lies within the tolerance and the white beyond it does not.
    EXPECT_EQ(stack.RefillWithTolerance(0.5f), 0);
    // The band's red is 215, 40 away from the fill's 255 and so within 128. White differs from red
    // by 255 in green and blue, which keeps column 36 out.
    EXPECT_EQ(stack.GetFloodFillOperation()->GetTolerance(), 128);
    EXPECT_EQ(PixelAt(image, 33, 24), kRedWord);
    EXPECT_EQ(PixelAt(image, 34, 24), kRedWord);
    EXPECT_EQ(PixelAt(image, 36, 24), 0xffffffffu);
}

TEST_F(LayerStackFillsTest, SampledAllLayersTheFillFollowsTheCompositeIntoTheCurrentLayer)
{
    Layer* lines = Add();
    Ring(lines->GetColorImage(), 30, 24, 8, 11);
    Layer* paint = Add();
    // The current layer is empty, so sampling it alone would find no wall. The ring that bounds
    // this fill is in the layer below, which itself receives no paint.
    Fill(30, 24, kRed, true);
    EXPECT_EQ(PixelAt(paint->GetColorImage(), 30, 24), kRedWord);
    EXPECT_EQ(PixelAt(paint->GetColorImage(), 2, 2), 0u);
    EXPECT_EQ(PixelAt(lines->GetColorImage(), 30, 24), 0u);
}

TEST_F(LayerStackFillsTest, TheToleranceFillOfALayerFillsTheEnclosedRegionOrTheSurroundings)
{
    Layer* layer = Add();
    ilImage* image = layer->GetColorImage();
    Ring(image, 30, 24, 8, 11);
    stack.FloodFillLayer(30, 24, 0.0f, kRed, layer->GetHandle());
    EXPECT_EQ(PixelAt(image, 30, 24), kRedWord);
    EXPECT_EQ(PixelAt(image, 36, 24), kRedWord);
    EXPECT_EQ(PixelAt(image, 2, 2), 0u);

    const kyColorRGBA green{0.0f, 1.0f, 0.0f, 1.0f};
    // This seed lies outside the ring, so green takes the surroundings and the red disc behind the
    // ring stays.
    stack.FloodFillLayer(2, 2, 0.0f, green, layer->GetHandle());
    EXPECT_EQ(PixelAt(image, 2, 2), 0xff00ff00u);
    EXPECT_EQ(PixelAt(image, 63, 47), 0xff00ff00u);
    EXPECT_EQ(PixelAt(image, 30, 24), kRedWord);
    EXPECT_EQ(stack.GetDamageBox(), ilTile(0, 0, 0, 64, 48, 1));
}

TEST_F(LayerStackFillsTest, MagicWandAddsOrRemovesAnOpaqueDisc)
{
    for (bool add : {true, false}) {
        // A new stack for each pass keeps the first pass's selection out of the second.
        LayerStack fresh(nullptr, 0);
        fresh.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        Layer* layer = fresh.GetCurrentLayer();
        Ring(layer->GetColorImage(), 30, 24, 0, 9, kRedWord);
        // The alpha of the mode colour picks the action: 0 adds the disc, 1 removes it. With the
        // fresh argument true the rest of the selection is reset as well, which is why even (5000,
        // 5000) is checked.
        const kyColorRGBA mode{0.0f, 0.0f, 0.0f, add ? 0.0f : 1.0f};
        fresh.MagicWandSelect(30, 24, 0.0f, &mode, true, layer->GetHandle());
        ilImage* selection = fresh.GetSelectionLayer()->GetColorImage();
        // Removing weights the reached value by itself, (255 x 255) >> 8.
        const uint32_t disc = add ? 0u : 254u, rest = add ? 255u : 0u;
        EXPECT_EQ(PixelAt(selection, 30, 24), disc) << add;
        EXPECT_EQ(PixelAt(selection, 38, 24), disc) << add;
        EXPECT_EQ(PixelAt(selection, 30, 24 + 12), rest) << add;
        EXPECT_EQ(PixelAt(selection, 2, 2), rest) << add;
        EXPECT_EQ(PixelAt(selection, 5000, 5000), rest) << add;
        EXPECT_TRUE(fresh.GetMaskApplies());
    }
}

TEST_F(LayerStackFillsTest, MagicWandWithoutFreshChangesOnlyTheFilledBox)
{
    Layer* layer = Add();
    Ring(layer->GetColorImage(), 30, 24, 0, 5, kRedWord);
    // The offset moves the disc's centre from (30, 24) in the layer to (33, 26) on the canvas, and
    // the seed and the selection pixels below use the moved place.
    layer->SetOffset(3.0f, 2.0f);
    ilImage* selection = stack.GetSelectionLayer()->GetColorImage();
    const uint8_t half = 128;
    // 128 is neither 0 nor 255, the values a fresh selection leaves around the disc, so a pixel
    // that still reads 128 was not touched. (40, 26) is 7 from the centre, outside the radius of
    // 5.
    selection->fillTile(ilTile(-10, -10, 0, 100, 100, 1), &half);
    const kyColorRGBA remove{0.0f, 0.0f, 0.0f, 1.0f};
    stack.MagicWandSelect(33, 26, 0.0f, &remove, false, layer->GetHandle());
    EXPECT_EQ(PixelAt(selection, 33, 26), 255u);
    EXPECT_EQ(PixelAt(selection, 33 + 7, 26), 128u);
    EXPECT_EQ(PixelAt(selection, 2, 2), 128u);
}

TEST_F(LayerStackFillsTest, FillBehindPaintsInsideAClosedRingUnderItsPixels)
{
    Layer* layer = Add();
    ilImage* image = layer->GetColorImage();
    Ring(image, 30, 24, 8, 11);
    const kyColorRGBA blue{0.0f, 0.0f, 1.0f, 1.0f};
    // The closed ring decides what is filled: its open inside turns blue, (40, 24) on the ring
    // keeps its black, and the transparent pixels outside stay empty.
    stack.FillBehind(&blue, 0.0f, 0.0f);
    EXPECT_EQ(PixelAt(image, 30, 24), 0xffff0000u);
    EXPECT_EQ(PixelAt(image, 36, 24), 0xffff0000u);
    EXPECT_EQ(PixelAt(image, 40, 24), kBlack);
    EXPECT_EQ(PixelAt(image, 2, 2), 0u);
    EXPECT_EQ(PixelAt(image, 30, 24 + 13), 0u);
}

TEST_F(LayerStackFillsTest, FillBehindAnEmptyLayerOnlySaysSo)
{
    Layer* layer = Add();
    const kyColorRGBA blue{0.0f, 0.0f, 1.0f, 1.0f};
    // Capturing has to start before the call and lasts until GetCapturedStdout() ends it and hands
    // back the text.
    testing::internal::CaptureStdout();
    stack.FillBehind(&blue, 1.0f, 0.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ShrinkWrap -- empty bounds\n");
    EXPECT_EQ(PixelAt(layer->GetColorImage(), 10, 10), 0u);
}

}  // namespace
}  // namespace paintcore

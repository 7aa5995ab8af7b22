/*
 * Exercises how a LayerStack cuts regions out of its layers: plain region images, turned or
 * squashed samples, paint sources and the temporary copy of the current layer. Most tests use one
 * fixture that adds opaque layers at known canvas offsets, sets a selection where needed, then
 * reads single pixels of the result. In the selection mask 0 means selected and 255 not selected,
 * so the expected values look inverted. Layer pixels are addressed in the image's own coordinates,
 * so canvas positions have the layer's or region's offset subtracted first. The last two tests
 * make page memory fail and expect no image at all rather than a partial one.
 */
#include "layer_test_images.h"

#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/stamps/image_paint_obj.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

// Alpha is the top byte, here 0xFF. The three colour bytes differ from each other, so swapped
// channels would fail a comparison.
constexpr uint32_t kOpaque = 0xFF336699u;

class RegionTest : public ::testing::Test {
protected:
    // Declared before the stack, so it is constructed first and is still alive while the stack is
    // destroyed.
    FakePaintCoreHost host;
    LayerStack stack{nullptr, 0};

    // An opaque `width` x `height` layer at (x, y), made current.
    Layer* AddOpaqueLayer(int x, int y, int width = 10, int height = 10)
    {
        ilImageRef color(NewSmartImage(4, 0));
        // The box is filled at the image's own origin and (x, y) goes to the layer as its offset.
        // With an offset of (5, 7), canvas pixel (9, 16) is therefore image pixel (4, 9).
        FillBoxWith(color.get(), ilTile(0, 0, 0, width, height, 1), kOpaque);
        stack.AddLayer(color.get(), nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, x, y, false);
        return stack.GetCurrentLayer();
    }

    // Only the canvas box `box` selected, the selection active.
    void SelectOnly(const ilTile& box)
    {
        stack.SetSelectionLayerActive(true);
        stack.SelectOnlyBox(box);
    }

    // Takes a canvas position and subtracts the selection layer's offset to find the mask pixel: 0
    // is selected, 255 is not. The offset is read on every call because building a region can
    // change it.
    int SelectionAt(int x, int y)
    {
        Layer* selection = stack.GetSelectionLayer();
        int ox = 0, oy = 0;
        selection->GetOffset(&ox, &oy);
        return int(PixelAt(selection->GetColorImage(), x - ox, y - oy));
    }
};

TEST_F(RegionTest, PlainRegionIsTheLayerAtItsOffset)
{
    AddOpaqueLayer(5, 7);
    ilImageRef out;
    int32_t x = -1, y = -1;
    stack.GetLayerRegionImage(out, &x, &y, LayerStack::kCurrent, false, false, false);
    ASSERT_TRUE(out);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 7);
    const ilTile box = ImageBox(out.get());
    EXPECT_EQ(box.nx, 10);
    EXPECT_EQ(box.ny, 10);
    EXPECT_EQ(PixelAt(out.get(), 0, 0), kOpaque);
    EXPECT_EQ(PixelAt(out.get(), 9, 9), kOpaque);

    // No layer has this handle. The reference still holds the region from the call above, so this
    // also checks that a failed lookup empties it instead of leaving the old image.
    stack.GetLayerRegionImage(out, &x, &y, 12345, false, false, false);
    EXPECT_FALSE(out);
}

TEST_F(RegionTest, InsideTheSelectionKeepsOnlyTheSelectedHalf)
{
    AddOpaqueLayer(5, 7);
    // The layer covers canvas columns 5 to 14, so this box selects its left half, columns 5 to 9,
    // over its full height, rows 7 to 16.
    SelectOnly(ilTile(5, 7, 0, 5, 10, 1));
    ilImageRef out;
    int32_t x = -1, y = -1;
    stack.GetLayerRegionImage(out, &x, &y, LayerStack::kCurrent, false, true, true);
    ASSERT_TRUE(out);
    // The selection's box (5, 7, 5, 10) united with the layer's own (0, 0,
    // 10, 10): the result starts at that union's origin.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    for (int cy = 7; cy < 17; ++cy) {
        EXPECT_EQ(PixelAt(out.get(), 5 - x, cy - y), kOpaque) << cy;
        EXPECT_EQ(PixelAt(out.get(), 9 - x, cy - y), kOpaque) << cy;
        EXPECT_EQ(PixelAt(out.get(), 10 - x, cy - y), 0u) << cy;
        EXPECT_EQ(PixelAt(out.get(), 14 - x, cy - y), 0u) << cy;
    }
    // The layer itself is untouched.
    EXPECT_EQ(PixelAt(stack.GetCurrentLayer()->GetColorImage(), 9, 9), kOpaque);
}

TEST_F(RegionTest, AnOffsetSelectionIsRebasedAndSelectsTheSamePixels)
{
    AddOpaqueLayer(0, 0, 20, 20);
    stack.SetSelectionLayerActive(true);
    stack.ClearSelectionMask();
    stack.SetSelectionLayerOffset(3, 4, 0);
    // SelectBox works in the selection layer's own coordinates, so with the offset (3, 4) this box
    // selects canvas columns 3 to 6 and rows 4 to 7.
    stack.SelectBox(ilTile(0, 0, 0, 4, 4, 1));
    ASSERT_EQ(SelectionAt(3, 4), 0);
    ASSERT_EQ(SelectionAt(2, 4), 255);

    ilImageRef out;
    int32_t x = 0, y = 0;
    // Cutting to the selection has a side effect: the selection layer is moved back to offset (0,
    // 0) and its mask is shifted to match, so the same canvas pixels stay selected.
    stack.GetLayerRegionImage(out, &x, &y, LayerStack::kCurrent, false, true, false);
    int32_t ox = -1, oy = -1;
    stack.GetSelectionLayerOffset(&ox, &oy);
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);
    for (int cy = 0; cy < 12; ++cy)
        for (int cx = 0; cx < 12; ++cx) {
            const bool selected = cx >= 3 && cx < 7 && cy >= 4 && cy < 8;
            EXPECT_EQ(SelectionAt(cx, cy), selected ? 0 : 255) << cx << "," << cy;
            EXPECT_EQ(PixelAt(out.get(), cx - x, cy - y), selected ? kOpaque : 0u) << cx << "," << cy;
        }
}

TEST_F(RegionTest, TheSelectionLayerItselfComesWithItsOffset)
{
    stack.ClearSelectionMask();
    stack.SetSelectionLayerOffset(3, 4, 0);
    stack.SelectBox(ilTile(0, 0, 0, 2, 2, 1));
    ilImageRef out;
    int32_t x = 0, y = 0;
    // A fill value of 255: copied to its canvas place, origin (0, 0).
    stack.GetLayerRegionImage(out, &x, &y, stack.GetSelectionLayerHandle(), false, false, false);
    ASSERT_TRUE(out);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The result is in canvas coordinates here: the selected box begins at (3, 4), and (0, 0)
    // shows the 255 that surrounds it.
    EXPECT_EQ(PixelAt(out.get(), 3, 4), 0u);
    EXPECT_EQ(PixelAt(out.get(), 0, 0), 255u);

    // A fill value of 0: a view of the image at the layer's offset.
    stack.ResetSelectionMask();
    // After the reset everything is selected, and this marks a 2 x 2 box at the mask's own origin
    // as unselected. The offset of (3, 4) survives the reset, which is why the region below is
    // placed there.
    stack.DeselectBox(ilTile(0, 0, 0, 2, 2, 1));
    stack.GetLayerRegionImage(out, &x, &y, stack.GetSelectionLayerHandle(), false, false, false);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(PixelAt(out.get(), 0, 0), 255u);
    EXPECT_EQ(PixelAt(out.get(), 2, 2), 0u);
}

// A 9 x 9 sample of a horizontal bar through the middle.
ilImageRef SampleOfBar(float angle)
{
    ilImageRef source(NewSmartImage(4, 0));
    FillBoxWith(source.get(), ilTile(0, 4, 0, 9, 1, 1), 0xFFFFFFFFu);
    // The region is the 9 x 9 square at the origin, so the bar in row 4 runs through its centre.
    // The last two values are the angle in degrees and the squash, where 1 leaves the shape alone.
    return LayerStack::MakeRegionSample({source.get(), 0, 0, 9, 9, 1, 4, angle, 1.0f});
}

TEST_F(RegionTest, SamplesTurnInThreeDegreeStepsTheOtherWay)
{
    const ilTile all(0, 0, 0, 9, 9, 1);
    const std::vector<uint32_t> straight = PixelsOf(SampleOfBar(0.0f).get(), all);
    // Angles round to the nearest multiple of three: 1.4 / 3 is about 0.47, which gives no step.
    EXPECT_EQ(PixelsOf(SampleOfBar(1.4f).get(), all), straight);
    EXPECT_EQ(PixelsOf(SampleOfBar(-1.4f).get(), all), straight);
    // Half a step already rounds away from zero: 1.5 / 3 is 0.5, which gives one full step. The
    // variable is named for the resulting turn, which has the opposite sign to the angle passed
    // in.
    const std::vector<uint32_t> minusThree = PixelsOf(SampleOfBar(1.5f).get(), all);
    const std::vector<uint32_t> plusThree = PixelsOf(SampleOfBar(-1.5f).get(), all);
    EXPECT_NE(minusThree, straight);
    EXPECT_NE(plusThree, straight);
    EXPECT_NE(minusThree, plusThree);
    EXPECT_EQ(PixelsOf(SampleOfBar(3.0f).get(), all), minusThree);
    EXPECT_EQ(PixelsOf(SampleOfBar(-3.0f).get(), all), plusThree);
    // 4.4 / 3 is about 1.47, so this is still one step; the second would begin at 4.5.
    EXPECT_EQ(PixelsOf(SampleOfBar(4.4f).get(), all), minusThree);

    // The turn goes the opposite way to the angle: the same as turning the
    // picture itself by -3 degrees about its centre.
    ilImageRef source(NewSmartImage(4, 0));
    FillBoxWith(source.get(), ilTile(0, 4, 0, 9, 1, 1), 0xFFFFFFFFu);
    ilMBMemoryImg picture(ilSize(9, 9, 1, 4), ilUInt8, ilInterleaved);
    picture.ref();
    picture.copyRegion(0, 0, 0, 9, 9, 1, source.get(), 0, 0, 0, nullptr, 1);
    picture.setDrawTransform(1, 1, -3, 0, 0);
    int tw = 0, th = 0, tx = 0, ty = 0;
    picture.getTransformedBounds(0, 0, 9, 9, tw, th, tx, ty);
    std::vector<uint32_t> turned(size_t(tw) * size_t(th), 0);
    picture.resampleTransformed(0, 0, 9, 9, turned.data(), tw, th);
    // The turned picture's bounds can be larger than 9 x 9, so the comparison uses the 9 x 9
    // window at their centre, where the sample's pixels should be.
    const int cx = (tw - 9) / 2, cy = (th - 9) / 2;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(minusThree[size_t(y * 9 + x)], turned[size_t((y + cy) * tw + x + cx)]) << x << "," << y;
}

// Leaves freed blocks of the allocator full of a pattern, so that a work
// image that is not cleared would show it.
void DirtyFreedMemory()
{
    for (int side : {9, 13, 20, 40}) {
        ilMBMemoryImg* junk = new ilMBMemoryImg(ilSize(side, side, 1, 4), ilUInt8, ilInterleaved);
        // The reference taken here is the only one, so the unref below frees the image and its
        // pattern-filled buffer. Several sizes are used because an allocator tends to reuse a
        // block for a request of similar size.
        junk->ref();
        std::memset(junk->getBuffer(), 0xAB, size_t(side) * size_t(side) * 4);
        junk->unref();
    }
}

TEST_F(RegionTest, WhatTheResamplingLeavesIsTransparent)
{
    ilImageRef source(NewSmartImage(4, 0));
    FillBoxWith(source.get(), ilTile(0, 0, 0, 20, 20, 1), kOpaque);

    DirtyFreedMemory();
    // At 45 degrees the square's edges lie 10 pixels from the centre along the diagonals, while
    // the sample's corners lie about 14 away, so the corners receive no source pixels and must
    // have been cleared.
    ilImageRef turned = LayerStack::MakeRegionSample({source.get(), 0, 0, 20, 20, 1, 4, 45.0f, 1.0f});
    EXPECT_EQ(PixelAt(turned.get(), 10, 10), kOpaque);
    for (auto [x, y] : {std::pair<int, int>{0, 0}, {19, 0}, {0, 19}, {19, 19}})
        EXPECT_EQ(PixelAt(turned.get(), x, y), 0u) << x << "," << y;

    DirtyFreedMemory();
    // A squash of 2 leaves bands at the top and the bottom.
    ilImageRef squashed = LayerStack::MakeRegionSample({source.get(), 0, 0, 20, 20, 1, 4, 0.0f, 2.0f});
    EXPECT_EQ(PixelAt(squashed.get(), 10, 10), kOpaque);
    // Only the outermost rows are checked, so the exact height of the bands is not fixed by this
    // test.
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(PixelAt(squashed.get(), x, 0), 0u) << x;
        EXPECT_EQ(PixelAt(squashed.get(), x, 19), 0u) << x;
    }
}

TEST_F(RegionTest, PaintSourcesSampleTheRegionAroundThePoint)
{
    Layer* layer = AddOpaqueLayer(0, 0, 40, 40);
    // Gives column 0 an alpha of 0x80 and a colour of its own, so the tests below can tell where
    // the sample starts and whether it carries alpha or colour.
    FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 1, 40, 1), 0x80402010u);

    // The third argument acts as a radius: 10.2 around (10.2, 10.2) gives a side of 20 that starts
    // at layer pixel (0, 0).
    ResourceRef<ImagePaintObj> tip(stack.SetPaintSourceFromRegion(10.2f, 10.2f, 10.2f, 0.0f, 1.0f));
    ASSERT_TRUE(tip);
    ilImage* tipImage = tip->GetImage(0, 0);
    EXPECT_EQ(tipImage->getWidth(), 20);
    EXPECT_EQ(tipImage->getHeight(), 20);
    EXPECT_EQ(tipImage->getCsize(), 1);
    // The tip is the alpha: the corner column is half covered.
    EXPECT_EQ(PixelAt(tipImage, 0, 5), 0x80u);
    EXPECT_EQ(PixelAt(tipImage, 1, 5), 0xFFu);

    ResourceRef<ImagePaintObj> colour(stack.SetPaintSourceFromRegion2(10.2f, 10.2f, 10.2f, 0.0f, 1.0f));
    ASSERT_TRUE(colour);
    ilImage* colourImage = colour->GetImage(0, 0);
    EXPECT_EQ(colourImage->getWidth(), 20);
    EXPECT_EQ(colourImage->getCsize(), 4);
    EXPECT_EQ(PixelAt(colourImage, 0, 5), 0x80402010u);
    EXPECT_EQ(PixelAt(colourImage, 1, 5), kOpaque);

    // A one-channel layer gives a tip but no colour source.
    ilImageRef coverage(NewSmartImage(1, 0));
    const uint8_t full = 200;
    coverage->fillTile(ilTile(0, 0, 0, 40, 40, 1), &full);
    stack.AddLayer(coverage.get(), nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
    ResourceRef<ImagePaintObj> maskTip(stack.SetPaintSourceFromRegion(10, 10, 4, 0.0f, 1.0f));
    ASSERT_TRUE(maskTip);
    // With a single channel there is no separate alpha, so the layer's values serve as the tip
    // directly.
    EXPECT_EQ(PixelAt(maskTip->GetImage(0, 0), 3, 3), 200u);
    EXPECT_EQ(stack.SetPaintSourceFromRegion2(10, 10, 4, 0.0f, 1.0f), nullptr);
}

TEST_F(RegionTest, SamplingTheCurrentLayerTruncatesTheSide)
{
    // With no layer in the stack there is nothing to sample, and the result is an empty reference.
    EXPECT_FALSE(stack.SampleCurrentLayerRegion(10, 10, 5));
    Layer* layer = AddOpaqueLayer(0, 0, 20, 20);
    std::vector<uint32_t> words;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            words.push_back(0xFF000000u | uint32_t(y) << 8 | uint32_t(x));
    WritePixels(layer->GetColorImage(), ilTile(0, 0, 0, 20, 20, 1), words);

    struct Case {
        float size;
        int side;
    };
    // Here the size is the whole side, not a radius, and its fraction is dropped. Both cases start
    // at pixel (8, 8); side 5 ends at (12, 12) and side 4 at (11, 11), which is 7 plus the side.
    // Multiplying by 0x101 puts that number in both the x and y bytes.
    for (const Case c : {Case{5.0f, 5}, Case{4.9f, 4}}) {
        ilImageRef sample = stack.SampleCurrentLayerRegion(10.2f, 10.2f, c.size);
        ASSERT_TRUE(sample) << c.size;
        EXPECT_EQ(sample->getWidth(), c.side) << c.size;
        EXPECT_EQ(sample->getHeight(), c.side) << c.size;
        EXPECT_EQ(PixelAt(sample.get(), 0, 0), 0xFF000808u) << c.size;
        EXPECT_EQ(PixelAt(sample.get(), c.side - 1, c.side - 1), 0xFF000000u | uint32_t(7 + c.side) * 0x101u) << c.size;
    }
}

TEST_F(RegionTest, TheTemporaryCopyLiftsTheSelectedPixels)
{
    Layer* source = AddOpaqueLayer(5, 7);
    // Opacity and pivot are given distinctive values so that the checks below can show the new
    // layer takes them over.
    source->SetOpacity(0.5f);
    source->SetPivot(1.5f, 2.5f, 1);
    SelectOnly(ilTile(5, 7, 0, 5, 10, 1));
    const int count = stack.GetLayerCount();

    EXPECT_EQ(stack.CreateTemporaryLayerCopy(), 0);
    ASSERT_EQ(stack.GetLayerCount(), count + 1);
    Layer* lifted = stack.GetCurrentLayer();
    ASSERT_NE(lifted, source);
    EXPECT_EQ(lifted->GetBelow(), source);
    EXPECT_STREQ(lifted->GetName(), "_______Temporary_Layer_______");
    int x = 0, y = 0;
    lifted->GetOffset(&x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 7);
    EXPECT_FLOAT_EQ(lifted->GetOpacity(), 0.5f);
    float px = 0, py = 0;
    uint8_t valid = 0;
    lifted->GetPivot(&px, &py, &valid);
    EXPECT_FLOAT_EQ(px, 1.5f);
    EXPECT_FLOAT_EQ(py, 2.5f);
    EXPECT_EQ(valid, 1);
    // The selection covers canvas columns 5 to 9, which are layer columns 0 to 4. Columns 4 and 5
    // are the two sides of its edge: the selected pixels move to the new layer and are cleared in
    // the source, the rest stay behind.
    for (int ly = 0; ly < 10; ++ly) {
        EXPECT_EQ(PixelAt(lifted->GetColorImage(), 4, ly), kOpaque) << ly;
        EXPECT_EQ(PixelAt(lifted->GetColorImage(), 5, ly), 0u) << ly;
        EXPECT_EQ(PixelAt(source->GetColorImage(), 4, ly), 0u) << ly;
        EXPECT_EQ(PixelAt(source->GetColorImage(), 5, ly), kOpaque) << ly;
    }
    // The selection is reset: everything selected again.
    EXPECT_EQ(SelectionAt(12, 9), 0);
    EXPECT_EQ(SelectionAt(100, 100), 0);
}

TEST_F(RegionTest, WithoutASelectionTheTemporaryLayerKeepsTheCopy)
{
    Layer* source = AddOpaqueLayer(5, 7);
    stack.SetSelectionLayerActive(false);
    EXPECT_EQ(stack.CreateTemporaryLayerCopy(), 0);
    Layer* lifted = stack.GetCurrentLayer();
    ASSERT_NE(lifted, source);
    EXPECT_EQ(PixelsOf(lifted->GetColorImage(), ilTile(0, 0, 0, 10, 10, 1)), std::vector<uint32_t>(100, kOpaque));
    // Without an active selection the source is not cleared, so both layers hold the full picture.
    EXPECT_EQ(PixelsOf(source->GetColorImage(), ilTile(0, 0, 0, 10, 10, 1)), std::vector<uint32_t>(100, kOpaque));
}

TEST_F(RegionTest, NoTemporaryLayerWithoutAPaintableCurrentLayer)
{
    // The call returns 0 here just as it does when a layer is added, so the layer count is what
    // tells the outcomes apart.
    EXPECT_EQ(stack.CreateTemporaryLayerCopy(), 0);
    EXPECT_EQ(stack.GetLayerCount(), 0);
    AddOpaqueLayer(0, 0);
    stack.GetCurrentLayer()->SetFlagBits(Layer::kShapeLayerFlag, true);
    EXPECT_EQ(stack.CreateTemporaryLayerCopy(), 0);
    EXPECT_EQ(stack.GetLayerCount(), 1);
}

// A layer whose pages cannot be read back gives no sample, turned, squashed
// or straight, rather than one partly clear; with memory back it gives one.
TEST_F(RegionTest, ARegionThatCannotBeReadBackGivesNoSample)
{
    AddOpaqueLayer(0, 0, 40, 40);
    // The pages must be swapped out before memory is made to fail; pages still resident could be
    // read without a new allocation and the failure would not be reached.
    SwapAllPagesOut();
    SmartPageMemoryFailAfter(0, 1 << 30);
    EXPECT_EQ(stack.SetPaintSourceFromRegion(10, 10, 5, 0.0f, 1.0f), nullptr);
    EXPECT_EQ(stack.SetPaintSourceFromRegion2(10, 10, 5, 45.0f, 1.0f), nullptr);
    EXPECT_EQ(stack.SetPaintSourceFromRegion2(10, 10, 5, 0.0f, 2.0f), nullptr);
    EXPECT_FALSE(stack.SampleCurrentLayerRegion(10, 10, 5));
    // Ends the forced failure. The checks above use EXPECT rather than ASSERT, since an early
    // return would skip this line and leave page memory failing.
    SmartPageMemoryFailAfter(0, 0);
    ilImageRef sample = stack.SampleCurrentLayerRegion(10, 10, 5);
    ASSERT_TRUE(sample);
    EXPECT_EQ(PixelAt(sample.get(), 2, 2), kOpaque);
}

// A region of a layer whose pages cannot be read back is no region, be it
// laid on the background, cut to the selection or masked; with memory back
// each is made.
TEST_F(RegionTest, ARegionThatCannotBeDrawnWhole)
{
    struct Case {
        const char* name;
        bool onBackground, insideSelection, masked;
    };
    for (const Case c : {Case{"on the background", true, false, false}, Case{"inside the selection", false, true, false},
                         Case{"masked", false, false, true}}) {
        // A fresh stack for each case keeps the selection or mask of one from affecting the next.
        LayerStack local{nullptr, 0};
        ilImageRef color(NewSmartImage(4, 0));
        FillBoxWith(color.get(), ilTile(0, 0, 0, 40, 40, 1), kOpaque);
        local.AddLayer(color.get(), nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        if (c.insideSelection) {
            local.SetSelectionLayerActive(true);
            local.SelectOnlyBox(ilTile(5, 5, 0, 20, 20, 1));
        }
        if (c.masked) {
            ilImageRef mask(NewSmartImage(1, 0));
            const uint8_t some = 100;
            mask->fillTile(ilTile(0, 0, 0, 40, 40, 1), &some);
            // The region call takes no argument for the mask; it is picked up from the stack once
            // set here.
            local.SetMaskImage(mask.get());
        }
        ilImageRef out;
        int32_t x = 0, y = 0;
        SwapAllPagesOut();
        SmartPageMemoryFailAfter(0, 1 << 30);
        local.GetLayerRegionImage(out, &x, &y, LayerStack::kCurrent, c.onBackground, c.insideSelection, false);
        SmartPageMemoryFailAfter(0, 0);
        EXPECT_FALSE(out) << c.name;
        // The same call with the same arguments now succeeds, so the failed attempt left the
        // layer's pages and the stack usable.
        local.GetLayerRegionImage(out, &x, &y, LayerStack::kCurrent, c.onBackground, c.insideSelection, false);
        EXPECT_TRUE(out) << c.name;
    }
}

}  // namespace
}  // namespace paintcore

/*
 * Checks the selection of a layer stack, which is kept as a one-channel layer where 0 means
 * selected, 255 means not selected and values between are partial. The tests change it through
 * boxes, coverage images, lasso polygons and mask layers, then read single pixels back from that
 * layer's image. Pictures that are added or subtracted run the other way round, with 255 as full
 * coverage. To limit painting, the selection must be active and RefreshMaskImage must then run
 * while no stroke is going on.
 */
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

class SelectionTest : public ::testing::Test {
protected:
    // The host has to exist before a test's stack and outlive it, since the stack calls it both
    // when constructed and when destroyed.
    FakePaintCoreHost host;

    static int Add(LayerStack& stack)
    {
        return stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
    }

    // Reads one pixel in the selection image's own coordinates. When the selection layer has an
    // offset, the caller must subtract it from the canvas position first.
    static int At(const LayerStack& stack, int x, int y)
    {
        // No test expects 77, so a read that leaves the byte untouched makes the check fail.
        uint8_t v = 77;
        stack.GetSelectionLayer()->GetColorImage()->readTile(x, y, 0, 1, 1, 1, &v, x, y, 0, 1, 1, 1);
        return v;
    }

    // A one-channel coverage image with `value` over the box.
    static ilImageRef Coverage(const ilTile& box, uint8_t value)
    {
        // The image reads 0 outside the box, meaning no coverage there. It has one channel, so
        // fillTile needs just the one byte behind the pointer.
        ilImageRef image(NewSmartImage(1, 0));
        image->fillTile(box, &value);
        return image;
    }
};

TEST_F(SelectionTest, ANewStackSelectsEverything)
{
    LayerStack stack(nullptr, 0);
    Layer* selection = stack.GetSelectionLayer();
    ASSERT_NE(selection, nullptr);
    EXPECT_STREQ(selection->GetName(), "Selection");
    EXPECT_TRUE(selection->IsMask());
    // The fill value answers for pixels that were never stored. Being 0, it makes even (-4000,
    // 9000) count as selected without any memory behind it.
    EXPECT_EQ(selection->GetColorImage()->getFillValue().getChannel(0), 0.0);
    EXPECT_EQ(At(stack, 10, 10), 0);
    EXPECT_EQ(At(stack, -4000, 9000), 0);
    EXPECT_TRUE(stack.GetSelectionChanged());
}

TEST_F(SelectionTest, ClearingDeselectsEveryPixelAlsoOutsideStoredPages)
{
    LayerStack stack(nullptr, 0);
    // Selecting a box first puts stored pixels into the image, so that clearing has to deal with
    // those as well as with the fill value.
    stack.SelectBox(ilTile(2, 2, 0, 5, 5, 1));
    stack.ClearSelectionMask();
    for (auto [x, y] : {std::pair<int, int>{3, 3}, {20, 20}, {-5000, 7000}, {90000, -90000}})
        EXPECT_EQ(At(stack, x, y), 255) << x << "," << y;
    // Resetting is the opposite of clearing: everything is selected again, near and far.
    stack.ResetSelectionMask();
    EXPECT_EQ(At(stack, 3, 3), 0);
    EXPECT_EQ(At(stack, -5000, 7000), 0);
}

TEST_F(SelectionTest, BoxesSelectAndDeselect)
{
    LayerStack stack(nullptr, 0);
    // The box starts at (4, 4) and is 3 wide and 2 high, so it covers x 4 to 6 and y 4 to 5.
    // Column 7 and row 6 are the first ones outside.
    stack.SelectOnlyBox(ilTile(4, 4, 0, 3, 2, 1));
    EXPECT_EQ(At(stack, 4, 4), 0);
    EXPECT_EQ(At(stack, 6, 5), 0);
    EXPECT_EQ(At(stack, 7, 5), 255);
    EXPECT_EQ(At(stack, 4, 6), 255);
    // The earlier selection is replaced and not merely reduced: (7, 5) was unselected before this
    // call and is selected after it.
    stack.SelectAllButBox(ilTile(4, 4, 0, 3, 2, 1));
    EXPECT_EQ(At(stack, 4, 4), 255);
    EXPECT_EQ(At(stack, 7, 5), 0);
}

TEST_F(SelectionTest, AddingAndSubtractingCoverage)
{
    LayerStack stack(nullptr, 0);
    const ilTile box(10, 10, 0, 4, 4, 1);
    ilImageRef full = Coverage(box, 255);

    // Adding the same full coverage twice selects what adding it once does.
    stack.ClearSelectionMask();
    // Full coverage takes an unselected 255 down to 0. The second round must stay at 0 and not
    // wrap around.
    stack.AddImageToSelection(full.get(), 0, 0);
    const int once = At(stack, 11, 11);
    stack.AddImageToSelection(full.get(), 0, 0);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(At(stack, 11, 11), 0);
    EXPECT_EQ(At(stack, 9, 11), 255);

    // Offsets are rounded half away from zero.
    stack.ClearSelectionMask();
    // The offset (2.5, -1.5) becomes (3, -2), so the box starts at (13, 8). Rounding halves to
    // even would give 2 and wrongly include column 12.
    stack.AddImageToSelection(full.get(), 2.5f, -1.5f);
    EXPECT_EQ(At(stack, 13, 8), 0);
    EXPECT_EQ(At(stack, 12, 8), 255);

    // Half coverage laid over a fully selected area leaves it half selected.
    stack.ResetSelectionMask();
    ilImageRef half = Coverage(box, 128);
    // Subtracting raises the value: 0 with coverage 128 becomes 128. Where the coverage is 0, as
    // at (20, 20), the selection is unchanged.
    stack.SubtractImageFromSelection(half.get(), 0, 0);
    EXPECT_EQ(At(stack, 12, 12), 128);
    EXPECT_EQ(At(stack, 20, 20), 0);

    // Like the box versions, these two calls start afresh, so the half-selected 128 from before
    // has no influence on the result.
    stack.SelectAllButImage(full.get());
    EXPECT_EQ(At(stack, 12, 12), 255);
    EXPECT_EQ(At(stack, 20, 20), 0);
    stack.SelectOnlyImage(full.get());
    EXPECT_EQ(At(stack, 12, 12), 0);
    EXPECT_EQ(At(stack, 20, 20), 255);
}

TEST_F(SelectionTest, LassoSelectsTheInsideWithSoftEdges)
{
    LayerStack stack(nullptr, 0);
    stack.ClearSelectionMask();
    // Whole-pixel vertices are moved off the sampling lines.
    const float square[] = {10, 10, 30.5f, 10, 30.5f, 25, 10, 25};
    // The second argument counts points, not floats: eight numbers make four vertices. A
    // successful fill returns 0 and leaves the selection active.
    EXPECT_EQ(stack.FillSelectionPolygon(square, 4), 0);
    EXPECT_TRUE(stack.IsSelectionActive());
    EXPECT_EQ(At(stack, 20, 17), 0);
    EXPECT_EQ(At(stack, 11, 11), 0);
    EXPECT_EQ(At(stack, 5, 17), 255);
    EXPECT_EQ(At(stack, 40, 17), 255);
    EXPECT_EQ(At(stack, 20, 30), 255);
    // The left edge lies just right of x = 10: that column is almost all in.
    EXPECT_GT(At(stack, 10, 17), 0);
    EXPECT_LT(At(stack, 10, 17), 20);
    // The right edge halves its column.
    EXPECT_GT(At(stack, 30, 17), 100);
    // An edge at 30.5 covers half of column 30, so about 128 is expected; the wide range leaves
    // room for the way the edge is sampled.
    EXPECT_LT(At(stack, 30, 17), 160);
}

TEST_F(SelectionTest, LassoPointsFollowTheTurnedViewAndTheSelectionOffset)
{
    LayerStack stack(nullptr, 0);
    ViewTransform view;
    view.panX = 7;
    view.panY = 3;
    view.scaleX = view.scaleY = 2;
    view.centerX = view.centerY = 20;
    view.rotation = 90;
    view.Update();
    stack.SetViewTransform(view);
    stack.ClearSelectionMask();
    // With this offset the canvas point (15, 14) is found at (12, 10) in the selection image,
    // which is why the reads below subtract 3 and 4.
    stack.SetSelectionLayerOffset(3, 4, 0);
    // The canvas rectangle (10.5, 10.5)-(20.5, 18.5) as the user sees it.
    float points[] = {10.5f, 10.5f, 20.5f, 10.5f, 20.5f, 18.5f, 10.5f, 18.5f};
    // The polygon is expected in view coordinates, so each point is converted in place first.
    // FillSelectionPolygon has to undo the pan, scale and quarter turn.
    for (int i = 0; i < 4; ++i)
        stack.ImageToView(&points[2 * i], &points[2 * i + 1]);
    EXPECT_EQ(stack.FillSelectionPolygon(points, 4), 0);
    // Read in canvas terms through the selection layer's offset.
    EXPECT_EQ(At(stack, 15 - 3, 14 - 4), 0);
    EXPECT_EQ(At(stack, 11 - 3, 11 - 4), 0);
    // The rectangle is wider than it is high, so this point also catches swapped axes: with x and
    // y exchanged it would end at x = 18.5 and miss column 19.
    EXPECT_EQ(At(stack, 19 - 3, 17 - 4), 0);
    EXPECT_EQ(At(stack, 22 - 3, 14 - 4), 255);
    EXPECT_EQ(At(stack, 15 - 3, 20 - 4), 255);
    EXPECT_EQ(At(stack, 8 - 3, 14 - 4), 255);
}

TEST_F(SelectionTest, AHugeOrFarOffLassoStaysWithinTheCanvas)
{
    LayerStack stack(nullptr, 0);
    stack.ClearSelectionMask();
    // Three billion does not fit a 32-bit integer, so the outline has to be limited to the canvas
    // before it is turned into pixel positions.
    const float huge[] = {-3e9f, -3e9f, 3e9f, -3e9f, 3e9f, 3e9f, -3e9f, 3e9f};
    EXPECT_EQ(stack.FillSelectionPolygon(huge, 4), 0);
    // The whole canvas (64 x 48) is selected; nothing far beyond it is stored.
    EXPECT_EQ(At(stack, 0, 0), 0);
    EXPECT_EQ(At(stack, 63, 47), 0);
    const ilTile stored = ImageBox(stack.GetSelectionLayer()->GetColorImage());
    // Storage may reach somewhat past the 64 x 48 canvas, but it must not grow with the size of
    // the polygon.
    EXPECT_LE(stored.nx, 64 + 512);
    EXPECT_LE(stored.ny, 48 + 512);

    const float farOff[] = {5e8f, 5e8f, 5e8f + 10, 5e8f, 5e8f + 10, 5e8f + 10};
    stack.ClearSelectionMask();
    // A lasso that misses the canvas is no error: it returns 0 and leaves the cleared selection as
    // it was.
    EXPECT_EQ(stack.FillSelectionPolygon(farOff, 3), 0);
    EXPECT_EQ(At(stack, 20, 20), 255);
}

TEST_F(SelectionTest, CreatingFromAPictureNeedsOneChannel)
{
    LayerStack stack(nullptr, 0);
    // A name and an opacity unlike the defaults are given to the old layer, so that the checks
    // below can tell whether anything was carried over.
    stack.GetSelectionLayer()->SetName("Old");
    stack.GetSelectionLayer()->SetOverlayOpacity(0.9f);
    ilImageRef colour(NewSmartImage(4, 0));
    // Capturing has to start before the call, because the refusal of the four-channel picture is
    // reported on standard output.
    testing::internal::CaptureStdout();
    stack.CreateSelectionLayer(colour.get(), 3, 4);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can't copy a 1 channel image to the selection mask\n");
    // The selection layer is fetched anew after the call, as a new object takes the old one's
    // place. It takes its opacity and tint from the stack's settings and starts with everything
    // selected.
    Layer* fresh = stack.GetSelectionLayer();
    EXPECT_STREQ(fresh->GetName(), "Selection");
    EXPECT_FLOAT_EQ(fresh->GetOverlayOpacity(), stack.GetSelectionOverlayOpacity());
    kyColorRGBA tint;
    stack.GetSelectionTint(&tint);
    EXPECT_EQ(fresh->GetOverlayColor().r, tint.r);
    EXPECT_EQ(At(stack, 5, 5), 0);

    // A one-channel picture keeps the old layer's name and is placed.
    fresh->SetName("Kept");
    ilImageRef mask = Coverage(ilTile(0, 0, 0, 2, 2, 1), 200);
    stack.CreateSelectionLayer(mask.get(), 3, 4);
    EXPECT_STREQ(stack.GetSelectionLayer()->GetName(), "Kept");
    int32_t x = 0, y = 0;
    stack.GetSelectionLayerOffset(&x, &y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    // The value 200 is taken over as it is, without being inverted. The read is in image
    // coordinates, so this pixel lies at (4, 5) on the canvas.
    EXPECT_EQ(At(stack, 1, 1), 200);
}

TEST_F(SelectionTest, MaskAppliesWhileAnActiveSelectionIsNotTheCurrentLayer)
{
    LayerStack stack(nullptr, 0);
    // The ordinary layer becomes current, which keeps the selection layer from being the one
    // painted on.
    Add(stack);
    stack.ClearSelectionMask();
    stack.SelectBox(ilTile(0, 0, 0, 8, 8, 1));
    stack.SetSelectionLayerActive(true);
    stack.RefreshMaskImage(0);
    EXPECT_TRUE(stack.GetMaskApplies());
    EXPECT_NE(stack.GetMaskImage(), nullptr);
    // The mask is the selection layer's own image and no copy, so later edits of the selection are
    // visible through it.
    EXPECT_EQ(stack.GetSelectionMaskImage(), stack.GetSelectionLayer()->GetColorImage());

    // Once the selection is inactive the refresh switches the mask off, although the selection
    // layer still holds its pixels.
    stack.SetSelectionLayerActive(false);
    stack.RefreshMaskImage(0);
    EXPECT_FALSE(stack.GetMaskApplies());
    EXPECT_EQ(stack.GetSelectionMaskImage(), nullptr);
    EXPECT_FALSE(stack.IsSelectionActive());
}

TEST_F(SelectionTest, MaskRefreshWaitsForStrokesToEnd)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    stack.ClearSelectionMask();
    stack.SelectBox(ilTile(0, 0, 0, 8, 8, 1));
    stack.SetSelectionLayerActive(true);
    // The flag is forced off so that a refresh that gets through shows as a change to true.
    stack.SetMaskApplies(false);
    const ilImage* before = stack.GetMaskImage();
    // Each round sets just one of the two host flags, the stroke in round 0 and the image stroke
    // in round 1, so either one alone must hold the refresh back.
    for (int kind = 0; kind < 2; ++kind) {
        host.strokeActive = kind == 0;
        host.imageStrokeFlag = kind == 1;
        stack.RefreshMaskImage(0);
        EXPECT_FALSE(stack.GetMaskApplies()) << kind;
        EXPECT_EQ(stack.GetMaskImage(), before) << kind;
    }
    host.strokeActive = false;
    host.imageStrokeFlag = 0;
    // With both flags down, the same call that was ignored before takes effect.
    stack.RefreshMaskImage(0);
    EXPECT_TRUE(stack.GetMaskApplies());
}

TEST_F(SelectionTest, OverlayOpacityReachesAVisibleSelectionLayer)
{
    LayerStack stack(nullptr, 0);
    // While the selection is active, a new overlay opacity is passed on to its layer at once.
    stack.SetSelectionLayerActive(true);
    stack.SetSelectionOverlayOpacity(0.25f);
    EXPECT_FLOAT_EQ(stack.GetSelectionOverlayOpacity(), 0.25f);
    EXPECT_FLOAT_EQ(stack.GetSelectionLayer()->GetOverlayOpacity(), 0.25f);
    stack.SetSelectionLayerActive(false);
    stack.SetSelectionOverlayOpacity(0.75f);
    // When the selection is inactive its layer keeps the old 0.25, even though 0.75 has been set
    // on the stack since.
    EXPECT_FLOAT_EQ(stack.GetSelectionLayer()->GetOverlayOpacity(), 0.25f);
}

TEST_F(SelectionTest, MaskLayersAndTheSelectionExchangePixels)
{
    LayerStack stack(nullptr, 0);
    ilImageRef coverage = Coverage(ilTile(5, 5, 0, 3, 3, 1), 255);
    Layer* mask = new Layer(coverage.get(), nullptr, true, false, kNewLayerFlags, 0, 0);
    // The test holds a reference of its own so that the layer survives the calls below;
    // UnrefResource gives it back after the last use.
    mask->Ref();
    // A copy keeps the values as they are, so 255 in the mask layer means not selected. Adding the
    // same layer further down treats that 255 as coverage and selects the area.
    ASSERT_EQ(stack.CopyMaskLayerToSelection(mask), 0);
    EXPECT_EQ(At(stack, 6, 6), 255);
    EXPECT_EQ(At(stack, 1, 1), 0);

    stack.ClearSelectionMask();
    stack.AddLayerToSelection(mask);
    EXPECT_EQ(At(stack, 6, 6), 0);
    EXPECT_EQ(At(stack, 1, 1), 255);
    // Subtracting the same coverage undoes the addition: the pixel at (6, 6) goes from 0 back to
    // 255.
    stack.SubtractLayerFromSelection(mask);
    UnrefResource(mask);
    EXPECT_EQ(At(stack, 6, 6), 255);

    ilImageRef empty(NewSmartImage(1, 0));
    Layer* target = new Layer(empty.get(), nullptr, true, false, kNewLayerFlags, 0, 0);
    target->Ref();
    // Only x and y from 1 to 2 are selected, so the copy should hold 0 at (1, 1) and 255 at (5,
    // 5), over a target that read 0 everywhere.
    stack.SelectOnlyBox(ilTile(1, 1, 0, 2, 2, 1));
    ASSERT_EQ(stack.CopySelectionToLayer(target), 0);
    uint8_t v = 9;
    target->GetColorImage()->readTile(1, 1, 0, 1, 1, 1, &v, 1, 1, 0, 1, 1, 1);
    EXPECT_EQ(v, 0);
    target->GetColorImage()->readTile(5, 5, 0, 1, 1, 1, &v, 5, 5, 0, 1, 1, 1);
    EXPECT_EQ(v, 255);
    UnrefResource(target);
}

}  // namespace
}  // namespace paintcore

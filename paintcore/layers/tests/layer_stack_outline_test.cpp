/*
 * Checks the outline timer of a LayerStack, the bounds it reports for the selection, and the
 * copying of the selection mask into another image. The fake host supplies the creation flags and
 * counts running timers, while the mask is painted directly through the selection layer's colour
 * image. SelectionBounds gathers the separate output values into one tile so that a single
 * comparison covers them.
 */
#include "paintcore/layers/layer_stack.h"

#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

class LayerStackOutlineTest : public ::testing::Test {
protected:
    FakePaintCoreHost host;

    struct Bounds {
        // Neither 0 nor 1, so a call that leaves the value unwritten shows up in the tests.
        uint8_t empty = 9;
        ilTile box;
    };
    static Bounds SelectionBounds(LayerStack& stack)
    {
        Bounds out;
        // The call below has no output for nz; 1 makes the box comparable with the expected tiles.
        out.box.nz = 1;
        stack.GetSelectionBounds(&out.empty, &out.box.x, &out.box.y, &out.box.nx, &out.box.ny);
        return out;
    }
};

TEST_F(LayerStackOutlineTest, TimerRunsOnlyInOutlineModeOne)
{
    LayerStack dormant(nullptr, 0);
    dormant.CancelOutlineRefresh();
    dormant.ScheduleOutlineRefresh();
    EXPECT_EQ(dormant.GetOutlineTimer(), 0);
    EXPECT_EQ(host.runningTimerCount(), 0);

    host.creationFlags = 1;
    LayerStack animated(nullptr, 1);
    animated.CancelOutlineRefresh();
    EXPECT_EQ(animated.GetOutlineTimer(), 0);
    animated.ScheduleOutlineRefresh();
    const int timer = animated.GetOutlineTimer();
    EXPECT_GT(timer, 0);
    // Scheduling again while the timer runs must keep that timer and start no second one.
    animated.ScheduleOutlineRefresh();
    EXPECT_EQ(animated.GetOutlineTimer(), timer);
    EXPECT_EQ(host.runningTimerCount(), 1);
    animated.CancelOutlineRefresh();
    EXPECT_EQ(host.runningTimerCount(), 0);
}

// The selection mask is 0 where selected and 255 where not.
TEST_F(LayerStackOutlineTest, SelectionBoundsCoverTheSelectedPixels)
{
    LayerStack stack(nullptr, 0);
    Bounds none = SelectionBounds(stack);
    EXPECT_EQ(none.empty, 1);
    EXPECT_EQ(none.box, ilTile(0, 0, 0, 0, 0, 1));

    ilImage* mask = stack.GetSelectionLayer()->GetColorImage();
    // A mask with pixels but none selected reports empty as 0 with a box of zero size, unlike the
    // untouched mask above.
    FillBoxWith(mask, ilTile(0, 0, 0, 20, 20, 1), 255);
    Bounds unselected = SelectionBounds(stack);
    EXPECT_EQ(unselected.empty, 0);
    EXPECT_EQ(unselected.box, ilTile(0, 0, 0, 0, 0, 1));

    // The two boxes span x 5 to 13 and y 2 to 10, so 8 by 8 at (5, 2); the offset (10, -1) moves
    // that to (15, 1). The value 254 already counts as selected.
    FillBoxWith(mask, ilTile(5, 6, 0, 3, 4, 1), 0);
    FillBoxWith(mask, ilTile(12, 2, 0, 1, 1, 1), 254);
    stack.SetSelectionLayerOffset(10.0f, -1.0f, 0);
    Bounds some = SelectionBounds(stack);
    EXPECT_EQ(some.empty, 0);
    EXPECT_EQ(some.box, ilTile(15, 1, 0, 8, 8, 1));
}

TEST_F(LayerStackOutlineTest, SelectionImageCopiesAtTheSamePlace)
{
    LayerStack stack(nullptr, 0);
    ilImage* mask = stack.GetSelectionLayer()->GetColorImage();
    // Filled with 7, so a pixel that the copy did not write can be told from one it did.
    ilImageRef target(NewSmartImage(1, 7));
    ASSERT_EQ(stack.CopySelectionImage(target.get()), 0);
    EXPECT_EQ(PixelAt(target.get(), 0, 0), 7u);

    FillBoxWith(mask, ilTile(2, 3, 0, 4, 4, 1), 200);
    ASSERT_EQ(stack.CopySelectionImage(target.get()), 0);
    EXPECT_EQ(PixelAt(target.get(), 2, 3), 200u);
    EXPECT_EQ(PixelAt(target.get(), 5, 6), 200u);
    EXPECT_EQ(PixelAt(target.get(), 6, 6), 7u);
    stack.CopySelectionImage(nullptr);
}

}  // namespace
}  // namespace paintcore

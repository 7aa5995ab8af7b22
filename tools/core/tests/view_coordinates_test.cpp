// View and image conversions of the current stack, and the point rotation.
#include "tools/core/view_coordinates.h"

#include "paintcore/manager/paint_manager.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "paintcore/testing/view_placement.h"

#include <gtest/gtest.h>

using paintcore::PaintManager;

namespace {

// The host is declared ahead of the paint reference, so it is constructed before Instance is
// called.
class Coordinates : public ::testing::Test {
protected:
    Coordinates()
    {
        PaintManagerServices::install(&paint);
        stack = paint.CreateLayerStack(nullptr);
    }
    void place(float scale, float panX, float panY, float rotation)
    {
        placeStackView(paint, stack, scale, panX, panY, rotation);
    }
    paintcore_testing::FakePaintCoreHost host;
    PaintManager& paint = PaintManager::Instance();
    int stack = -1;
};

TEST_F(Coordinates, PointsGoBothWays)
{
    place(2.0f, 10.0f, -4.0f, 0.0f);
    float x = 3.0f, y = 5.0f;
    imageToView(x, y);
    float ex = 3.0f, ey = 5.0f;
    // The expected point comes from the paint manager itself, so the test checks agreement with it
    // and not a formula of its own.
    paint.ImageToView(&ex, &ey, -2);
    EXPECT_EQ(x, ex);
    EXPECT_EQ(y, ey);
    viewToImage(x, y);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FLOAT_EQ(y, 5.0f);
    int ix = 3, iy = 5;
    imageToViewInt(ix, iy);
    // The integer form cuts the converted float toward zero.
    EXPECT_EQ(ix, int(ex));
    EXPECT_EQ(iy, int(ey));
}

TEST_F(Coordinates, BoxesBecomeTheirBoundingBoxInTheView)
{
    // A single pixel stays a single pixel, and the depth of 3 starting at 4 is flattened to one
    // slice at 0.
    ilTile one(7, 9, 4, 1, 1, 3);
    imageBoxToViewBox(one);
    EXPECT_EQ(one.nx, 1);
    EXPECT_EQ(one.ny, 1);
    EXPECT_EQ(one.z, 0);
    EXPECT_EQ(one.nz, 1);

    place(2.0f, 0.0f, 0.0f, 0.0f);
    ilTile box(0, 0, 0, 10, 5, 1);
    imageBoxToViewBox(box);
    // At scale 2 the first pixel lands on 0 and the last, 9, on 18, which gives 18 - 0 + 1 = 19;
    // the height is 4 * 2 + 1 = 9.
    EXPECT_EQ(box.nx, 19) << "from the first to the last pixel, plus one";
    EXPECT_EQ(box.ny, 9);

    place(1.0f, 0.0f, 0.0f, 90.0f);
    ilTile turned(0, 0, 0, 10, 5, 1);
    imageBoxToViewBox(turned);
    EXPECT_EQ(turned.nx, 5);
    EXPECT_EQ(turned.ny, 10);
}

TEST(RotatePointAround, QuarterTurnAndNoTurn)
{
    float x = 11.0f, y = 20.0f;
    // The offset (1, 0) from the center turns into (0, -1), so y decreases.
    rotatePointAround(x, y, 90.0f, 10.0f, 20.0f);
    EXPECT_NEAR(x, 10.0f, 1e-5);
    EXPECT_NEAR(y, 19.0f, 1e-5);
    x = 3.5f, y = -2.0f;
    rotatePointAround(x, y, 0.0f, 100.0f, 100.0f);
    EXPECT_EQ(x, 3.5f);
    EXPECT_EQ(y, -2.0f);
}

}  // namespace

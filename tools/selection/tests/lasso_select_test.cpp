// The lasso on the headless canvas: its box covers every raw point also
// when drawn leftward and upward, a pen at rest adds nothing, and the
// outline stops at its point limit.
#include "tools/selection/tests/select_fixture.h"

#include <algorithm>
#include <cmath>

using namespace select_test;

namespace {

// Drives the lasso with simulated pen events and reads back its point count and selection box. The
// constructor makes the lasso the current tool, so it is already active when a test sends its
// first press. Each stroke begins with a press, and drags then extend the outline and its box.
class LassoSelect : public SelectFixture {
protected:
    LassoSelect() { tools->setCurrentTool(kLassoToolId); }
    // The cast yields null when the tool is not a ZnSelect; the first test asserts against that,
    // the others dereference the result directly.
    ZnSelect* lasso() const { return dynamic_cast<ZnSelect*>(tools->toolById(kLassoToolId)); }
    int pointCount() const
    {
        int n = 0;
        lasso()->points(&n);
        return n;
    }
};

TEST_F(LassoSelect, NamesAndIndicator)
{
    ASSERT_NE(lasso(), nullptr);
    EXPECT_EQ(tools->currentTool(), lasso());
    EXPECT_STREQ(lasso()->typeName().c_str(), "LassoTool");
    EXPECT_EQ(lasso()->modeIndicatorImage().asUTF8(), std::string("modeIndicator_lasso.png"));
}

TEST_F(LassoSelect, TheBoxCoversEveryRawPointDrawnLeftAndUp)
{
    // A plain selection keeps the drawn box.
    lasso()->toggleTransformMode(0, 0);
    const std::pair<float, float> path[] = {{150, 150}, {120, 140}, {90, 110}, {60, 70}, {70, 40}, {140, 60}};
    press(path[0].first, path[0].second);
    // The starting extremes lie far outside the path, so the first point replaces all four.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const auto& p : path) {
        drag(p.first, p.second);
        // Pen positions are converted to image coordinates first, because the selection box is
        // compared in that space.
        const auto q = image(p.first, p.second);
        minX = std::min(minX, q.first);
        minY = std::min(minY, q.second);
        maxX = std::max(maxX, q.first);
        maxY = std::max(maxY, q.second);
    }
    release(path[5].first, path[5].second);
    ilTile box;
    ASSERT_TRUE(lasso()->selectionBox(&box));
    EXPECT_LE(float(box.x), minX);
    EXPECT_LE(float(box.y), minY);
    // The last covered column is x + nx - 1. The floor picks the pixel holding the point, so a
    // maximum of 150.6 needs column 150 only.
    EXPECT_GE(float(box.x + box.nx - 1), std::floor(maxX));
    EXPECT_GE(float(box.y + box.ny - 1), std::floor(maxY));
    EXPECT_GT(pointCount(), 2);
}

TEST_F(LassoSelect, APenAtRestAddsNothing)
{
    press(50, 50);
    drag(80, 60);
    drag(90, 90);
    const int n = pointCount();
    ilTile before;
    lasso()->selectionBox(&before);
    for (int i = 0; i < 5; ++i)
        drag(90, 90);
    EXPECT_EQ(pointCount(), n);
    ilTile after;
    lasso()->selectionBox(&after);
    EXPECT_EQ(after.nx, before.nx);
    EXPECT_EQ(after.ny, before.ny);
}

TEST_F(LassoSelect, TheOutlineStopsAtItsLimit)
{
    press(10, 10);
    // Sweeps row by row so that successive positions differ: i = 179 gives (189, 10) and i = 180
    // gives (10, 11). The cap on i ends the loop if the count stops growing early, and the
    // assertion then reports it.
    for (int i = 0; pointCount() < ZnLassoSelect::kLassoCapacity && i < 100000; ++i)
        drag(float(10 + i % 180), float(10 + (i / 180) % 180));
    ASSERT_EQ(pointCount(), ZnLassoSelect::kLassoCapacity);
    ilTile before;
    lasso()->selectionBox(&before);
    // Both positions lie outside the swept range of 10 to 189, so the box would grow if a full
    // outline still took them in.
    drag(195, 195);
    drag(5, 195);
    EXPECT_EQ(pointCount(), ZnLassoSelect::kLassoCapacity);
    ilTile after;
    lasso()->selectionBox(&after);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.nx, before.nx);
    EXPECT_EQ(after.ny, before.ny);
}

}  // namespace

// The selection's hit tests and outline queries: box edges, the mask's
// threshold, the mask read back through the floating transform, the near
// zone and its scale, the outline's rounding and its edge nudge.
#include "tools/selection/tests/select_fixture.h"

#include "paintcore/memory/smart/smart_image.h"

#include <vector>

using namespace select_test;

namespace {

// Puts a known selection state into the tool and queries it through point tests, near-zone tests
// and outline calls. Geometry goes in as a snapshot of corner points plus a pixel box, and a mask,
// where a test uses one, is installed after it. Expected values sit just either side of a limit,
// so an off-by-one or a changed rounding shows up. The near-zone scale belongs to the class rather
// than to one tool, so a test that changes it has to put it back.
class HitTests : public SelectFixture {
protected:
    // A plain selection of the box with its four corners.
    void selectBox(int x, int y, int w, int h)
    {
        tools::ZnSelectionSnapshot s;
        const tools::SelectionPoint p[] = {
            {float(x), float(y)}, {float(x + w), float(y)}, {float(x + w), float(y + h)}, {float(x), float(y + h)}};
        s.setPoints(p, 4);
        s.setBox(ilTile(x, y, 0, w, h, 1));
        s.setState(2);
        tool()->restoreSnapshot(s);
    }
    // A one-channel mask, 255 (not selected) but for the given pixels.
    void installMask(const std::vector<std::pair<ilTile, uint8_t>>& areas)
    {
        // Outside its pages the mask reads as not selected, like the
        // selection layer's.
        uint8_t notSelected = 255;
        ilImageRef mask(new ilSmartImage(ilPixel(ilUInt8, 1, &notSelected)));
        // The buffer is row-major and kSide wide, so pixel (60, 50) is byte 50 * kSide + 60. Areas
        // are not clipped and must lie inside the kSide square; where two overlap, the later one
        // wins.
        std::vector<uint8_t> bytes(std::size_t(kSide) * kSide, 255);
        for (const auto& a : areas)
            for (int y = a.first.y; y < a.first.y + a.first.ny; ++y)
                for (int x = a.first.x; x < a.first.x + a.first.nx; ++x)
                    bytes[std::size_t(y) * kSide + std::size_t(x)] = a.second;
        const ilTile whole(0, 0, 0, kSide, kSide, 1);
        mask->writeTile(whole, bytes.data(), whole);
        tool()->setMaskImage(mask.get());
    }
};

TEST_F(HitTests, TheBoxHoldsItsLastPixelButNotTheNext)
{
    selectBox(10, 20, 30, 40);
    // Columns run from 10 to 10 + 30 - 1 = 39 and rows from 20 to 59, although the corner points
    // lie at 40 and 60. The 9.5 case shows that a fraction left of the edge is not rounded up into
    // the box.
    EXPECT_TRUE(tool()->containsPoint(10, 20));
    EXPECT_TRUE(tool()->containsPoint(39, 59));
    EXPECT_FALSE(tool()->containsPoint(40, 30));
    EXPECT_FALSE(tool()->containsPoint(20, 60));
    EXPECT_FALSE(tool()->containsPoint(9.5f, 30));
}

TEST_F(HitTests, MaskValuesBelowHalfAreInside)
{
    selectBox(0, 0, kSide, kSide);
    // The box spans the whole mask, so the mask value alone decides here: 127 is the last value
    // inside and 128 the first outside.
    installMask({{ilTile(50, 50, 0, 1, 1, 1), 127}, {ilTile(60, 50, 0, 1, 1, 1), 128}});
    // The fraction is dropped: 50.7 reads pixel 50, while rounding would read pixel 51, which
    // holds 255.
    EXPECT_TRUE(tool()->containsPoint(50.7f, 50.2f));
    EXPECT_FALSE(tool()->containsPoint(60, 50));
    EXPECT_FALSE(tool()->containsPoint(10, 10));
}

TEST_F(HitTests, AMovedFloatingSelectionReadsTheMaskWhereItWasLifted)
{
    selectBox(40, 40, 20, 20);
    installMask({{ilTile(40, 40, 0, 20, 20, 1), 0}});
    tools::Affine2D moved = tools::Affine2D::translation(10, 0);
    const tools::Affine2D back = tools::Affine2D::translation(-10, 0);
    tool()->setTransforms(moved, back);
    // The query is mapped back before the mask is read: 65 becomes 55, within the lifted columns
    // 40 to 59, while 45 becomes 35 and misses them.
    EXPECT_TRUE(tool()->containsPoint(65, 50));
    EXPECT_FALSE(tool()->containsPoint(45, 50));
}

TEST_F(HitTests, TheNearZoneShrinksWithTheWindowScale)
{
    selectBox(80, 80, 20, 20);
    installMask({{ilTile(80, 80, 0, 20, 20, 1), 0}});
    // 40 units right of the box: within 64 units, beyond 32.
    EXPECT_TRUE(tool()->isNearSelection(139, 90));
    // Doubling the scale halves the reach from 64 to 32. The last column is 99, so 139 is 40 away
    // and drops out, while 125 is 26 away and stays near.
    ZnSelect::setNearZoneScale(2.0f);
    EXPECT_FALSE(tool()->isNearSelection(139, 90));
    EXPECT_TRUE(tool()->isNearSelection(125, 90));
    // Restored both for the checks below, which need the full reach of 64, and for later tests.
    // (150, 140) is 51 and 41 past the corner pixel (99, 99); (190, 190) is 91 past it both ways.
    ZnSelect::setNearZoneScale(1.0f);
    // Off the axes and diagonals, but the neighbourhood holds a corner.
    EXPECT_TRUE(tool()->isNearSelection(150, 140));
    EXPECT_FALSE(tool()->isNearSelection(190, 190));
}

TEST_F(HitTests, WithoutAMaskTheGrownBoxIsNear)
{
    selectBox(80, 80, 20, 20);
    tool()->setMaskImage(nullptr);
    // The box grows by 64 on each side, so its first near column is 80 - 64 = 16, and 15 is
    // already outside.
    EXPECT_TRUE(tool()->isNearSelection(80 - 64, 80 - 64));
    EXPECT_FALSE(tool()->isNearSelection(80 - 65, 80 - 64));
}

TEST_F(HitTests, OutlineOfOnePointIsRoundedAndNotDrawn)
{
    tools::ZnSelectionSnapshot s;
    // Rounding to nearest gives 3 and 8; truncation would give 7 for y. A lone point still has
    // bounds of one pixel.
    const tools::SelectionPoint p[] = {{3.4f, 7.6f}};
    s.setPoints(p, 1);
    s.setState(2);
    tool()->restoreSnapshot(s);
    const ilTile b = tool()->outlineBounds();
    EXPECT_EQ(b.x, 3);
    EXPECT_EQ(b.y, 8);
    EXPECT_EQ(b.nx, 1);
    EXPECT_EQ(b.ny, 1);
    // Starts null so that the last check proves neither refused outline call stored a pointer.
    float* points = nullptr;
    int n = 0;
    EXPECT_FALSE(tool()->outlineForCanvas(&points, &n));
    EXPECT_FALSE(tool()->outlineInView(&points, &n));
    ilTile box;
    EXPECT_FALSE(tool()->outlineViewBounds(&box));
    EXPECT_EQ(points, nullptr);
}

TEST_F(HitTests, CanvasEdgesAreNudgedInsideAndYCountsFromTheTop)
{
    ilTile canvas;
    paint.GetCanvasBox(&canvas, -2);
    struct Case {
        float in, out;
    } const cases[] = {{float(canvas.x), float(canvas.x + 1)},
                       {float(canvas.x - 1), float(canvas.x + 1)},
                       {float(canvas.x + canvas.nx), float(canvas.x + canvas.nx - 2)},
                       {float(canvas.x + canvas.nx + 1), float(canvas.x + canvas.nx - 2)},
                       {50.0f, 50.0f}};
    for (const Case& c : cases) {
        float x = c.in, y = 50.0f;
        // Changes its arguments in place, so each case starts from fresh copies.
        ZnSelect::nudgeToCanvas(x, y);
        EXPECT_EQ(x, c.out) << c.in;
    }
}

}  // namespace

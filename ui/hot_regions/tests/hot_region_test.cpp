/*
 * Pins down the hit rules of kyHotRegion: which edges count, how overlaps are settled, how centres
 * round, and that copies are independent.
 */
#include "ui/hot_regions/hot_region.h"

#include <gtest/gtest.h>

namespace {

struct Probe {
    int x, y, expected;
};

// A failure names the probe's point, since the probes share one assertion.
void expectHits(const kyHotRegion& region, std::initializer_list<Probe> probes)
{
    for (const Probe& probe : probes)
        EXPECT_EQ(region.hitTest(probe.x, probe.y), probe.expected) << "at " << probe.x << ", " << probe.y;
}

TEST(HotRegion, EmptyRegionHitsNothing)
{
    kyHotRegion region;
    expectHits(region, {{0, 0, -1}, {-5, 7, -1}});
}

TEST(HotRegion, RectangleEdgesAreOutside)
{
    kyHotRegion region;
    region.addRect(3, 10, 20, 30, 40);
    // The rectangle spans 10 to 40 and 20 to 60, so (11, 21) and (39, 59) are its outermost hits.
    expectHits(region, {{11, 21, 3}, {39, 59, 3}, {10, 30, -1}, {40, 30, -1}, {20, 20, -1}, {20, 60, -1}});
}

TEST(HotRegion, CircleBoundaryIsInside)
{
    kyHotRegion region;
    region.addCircle(4, 0, 0, 5);
    // (3, 4) gives 9 + 16 = 25, exactly the squared radius; (4, 4) gives 32 and misses.
    expectHits(region, {{5, 0, 4}, {3, 4, 4}, {-3, -4, 4}, {4, 4, -1}, {6, 0, -1}});
}

TEST(HotRegion, DegenerateShapes)
{
    kyHotRegion region;
    region.addRect(1, 0, 0, 0, 10);
    region.addRect(2, 0, 0, -10, -10);
    region.addCircle(3, 50, 50, 0);
    // A circle of radius 0 still holds its centre.
    expectHits(region, {{0, 5, -1}, {-5, -5, -1}, {50, 50, 3}, {51, 50, -1}});
}

TEST(HotRegion, NearestCentreWinsAndTiesGoToTheFirst)
{
    kyHotRegion region;
    region.addRect(1, 0, 0, 100, 100);  // centre (50, 50)
    region.addCircle(2, 20, 20, 10);
    // (22, 22) lies 8 from the circle's centre and 1568 from the rectangle's, both squared. (60,
    // 60) is outside the circle.
    expectHits(region, {{22, 22, 2}, {29, 20, 2}, {60, 60, 1}});

    kyHotRegion tie;
    tie.addCircle(7, 0, 0, 10);
    tie.addCircle(8, 4, 0, 10);
    // Also contains (2, 0), but with its centre 6 away.
    tie.addCircle(9, -4, 0, 10);
    EXPECT_EQ(tie.hitTest(2, 0), 7);  // 7 and 8 are both 2 away: 7 came first
}

TEST(HotRegion, OddWidthCentreTruncates)
{
    kyHotItem item(1, 10, 10, 5, 7);
    EXPECT_EQ(item.distanceSquared(12, 13), 0);  // centre (10 + 2, 10 + 3)
    kyHotItem negative(1, -10, -10, 5, 5);
    // -10 + 5 / 2 is -8 on both axes.
    EXPECT_EQ(negative.distanceSquared(-8, -8), 0);
}

TEST(HotRegion, ClearAndCopy)
{
    kyHotRegion region;
    region.addCircle(1, 0, 0, 3);
    kyHotRegion copy(region);
    region.clear();
    EXPECT_EQ(region.hitTest(0, 0), -1);
    EXPECT_EQ(copy.hitTest(0, 0), 1);

    region = copy;
    // Assigning a region to itself must keep its items.
    region = region;
    EXPECT_EQ(region.items.size(), 1u);
    EXPECT_EQ(region.hitTest(0, 0), 1);
}

}  // namespace

#include "tools/selection/selection_snapshot.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

const SelectionPoint kQuad[] = {{10.7f, 20.2f}, {30.9f, 20.2f}, {30.9f, 40.5f}, {10.7f, 40.5f}};

TEST(ZnSelectionSnapshot, NewSnapshotIsEmpty)
{
    ZnSelectionSnapshot s;
    int n = -1;
    EXPECT_EQ(s.points(&n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(s.box().nz, 1);
    EXPECT_EQ(s.state(), 0);
    EXPECT_EQ(s.transformMode(), 1);
}

TEST(ZnSelectionSnapshot, BoundsTruncateTowardZero)
{
    ZnSelectionSnapshot s;
    s.setPoints(kQuad, 4);
    s.updateBounds();
    EXPECT_EQ(s.box().x, 10);
    EXPECT_EQ(s.box().y, 20);
    EXPECT_EQ(s.box().nx, 21);
    EXPECT_EQ(s.box().ny, 21);
    EXPECT_EQ(s.box().nz, 1);
}

TEST(ZnSelectionSnapshot, NeutralScaleAndTurnLeaveTheBoxAlone)
{
    ZnSelectionSnapshot s;
    s.setPoints(kQuad, 4);
    s.setBox(ilTile(1, 2, 0, 3, 4, 1));
    s.scaleAbout(5, 5, 1, 1);
    s.rotateAbout(5, 5, 0);
    EXPECT_EQ(s.box().x, 1);
    EXPECT_EQ(s.box().nx, 3);
    int n = 0;
    EXPECT_EQ(s.points(&n)[0].x, 10.7f);

    s.scaleAbout(0, 0, 2, 1);
    EXPECT_EQ(s.box().x, 21);
    EXPECT_EQ(s.box().nx, 41);
}

TEST(ZnSelectionSnapshot, CloneCopiesPointsAndFlags)
{
    ZnSelectionSnapshot empty;
    empty.setBox(ilTile(4, 5, 0, 6, 7, 1));
    empty.setState(4);
    empty.setTransformMode(0);
    auto copy = empty.clone();
    int n = -1;
    EXPECT_EQ(copy->points(&n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(copy->box().ny, 7);
    EXPECT_EQ(copy->state(), 4);
    EXPECT_EQ(copy->transformMode(), 0);

    ZnSelectionSnapshot full;
    full.setPoints(kQuad, 4);
    auto second = full.clone();
    full.clearPoints();
    EXPECT_EQ(second->points(&n)[2].y, 40.5f);
    EXPECT_EQ(n, 4);
}

}  // namespace
}  // namespace tools

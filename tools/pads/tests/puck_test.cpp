// The puck base: which region a pointer is in, how hovering pushes the puck
// along, the offset kept from the pointer over hide and show, and the flash
// fade's refusals.
#include "tools/pads/puck.h"

#include "windows/hidpi/view_display_scale.h"

#include <gtest/gtest.h>

namespace {

const int kRings[] = {39, 62};
const int kTab[] = {99, 126, 115, 8};

class TestPuck : public ZnPuck {
public:
    TestPuck() : ZnPuck(2, 70, kRings, kTab) {}
    void showRegion(int region) override
    {
        shownRegions.push_back(region);
        invalidate(true);
    }
    bool isDisabled() const override { return disabled; }
    void onDisplayScaleChanged() override {}
    std::vector<int> shownRegions;
    bool disabled = false;
};

// The region of a pointer offset from a puck shown at (200, 200).
int regionAt(int dx, int dy)
{
    TestPuck puck;
    puck.show(200, 200);
    puck.setRegion(99);  // ignored: the classification decides
    puck.trackPointer(200 + dx, 200 + dy);
    EXPECT_EQ(puck.centreX(), 200);
    return puck.region();
}

TEST(Puck, RegionsByRingWithTheCloseButtonOnTheOuterBand)
{
    struct Case {
        int dx, dy, region;
    } const cases[] = {
        {0, 0, 1},    {38, 0, 1}, {39, 0, 2},  // exactly on the inner radius: the next ring out
        {0, -61, 2},                           // inside the outer ring
        {45, 45, -1},                          // the close button's centre (115 - 70 on both axes)
        {53, 45, -1},                          // exactly on the button's rim (radius 8)
        {54, 45, 2},                           // just beyond it
    };
    for (const Case& c : cases)
        EXPECT_EQ(regionAt(c.dx, c.dy), c.region) << c.dx << "," << c.dy;

    TestPuck disabled;
    disabled.disabled = true;
    disabled.show(0, 0);
    EXPECT_EQ(disabled.region(), 0);

    TestPuck noTab;
    noTab.setCloseTabEnabled(false);
    noTab.show(200, 200);
    noTab.trackPointer(245, 245);
    EXPECT_EQ(noTab.region(), 2);
}

TEST(Puck, HoveringInsideNeverMovesItLeavingPushesIt)
{
    struct Case {
        int x, y;    // pointer, puck shown at (200, 200)
        int cx, cy;  // centre afterwards
    } const cases[] = {
        {250, 230, 200, 200},  // inside the outer ring
        {300, 200, 238, 200},  // out to the right: the pointer back on the ring
        {200, 100, 200, 162},  // below
        {240, 270, 200, 214},  // above the tab: pushed up only, onto its top edge
        {270, 240, 214, 200},  // right of the tab: pushed right only
        {300, 300, 247, 247},  // past the rounded corner: along the diagonal
        {250, 250, 200, 200},  // inside the corner's rounding
        {242, 252, 200, 200},  // on the tab square: stays
    };
    for (const Case& c : cases) {
        TestPuck puck;
        puck.show(200, 200);
        puck.trackPointer(c.x, c.y);
        EXPECT_EQ(puck.centreX(), c.cx) << c.x << "," << c.y;
        EXPECT_EQ(puck.centreY(), c.cy) << c.x << "," << c.y;
    }
}

TEST(Puck, AMoveRedrawsTheOldSquareWithTheNew)
{
    TestPuck puck;
    puck.show(200, 200);
    puck.shownRegions.clear();
    puck.trackPointer(300, 200);
    ASSERT_EQ(puck.shownRegions.size(), 1u);
    EXPECT_TRUE(puck.dirtyBox().empty()) << "flushed by the redraw";
    puck.trackPointer(301, 200);  // same region, no move: nothing redrawn
    EXPECT_EQ(puck.shownRegions.size(), 2u) << "pushed again by one pixel";
    puck.trackPointer(301, 200);
    EXPECT_EQ(puck.shownRegions.size(), 2u);
}

TEST(Puck, HideAndShowKeepTheOffsetFromThePointer)
{
    TestPuck puck;
    puck.show(200, 200);
    puck.trackPointer(300, 200);  // centre 238: 62 left of the pointer
    puck.hide();
    EXPECT_FALSE(puck.isShown());
    EXPECT_EQ(puck.offsetX(), -62);
    EXPECT_EQ(puck.offsetY(), 0);
    puck.show(50, 70);
    EXPECT_EQ(puck.centreX(), -12);
    EXPECT_EQ(puck.centreY(), 70);
    puck.hide();
    puck.setOffset(0, 0);
    puck.show(10, 10);
    EXPECT_EQ(puck.centreX(), 10);
}

TEST(Puck, SetRegionKeepsToMinusOneThroughSeven)
{
    TestPuck puck;
    puck.setRegion(3);
    puck.setRegion(8);
    EXPECT_EQ(puck.region(), 3);
    puck.setRegion(-2);
    EXPECT_EQ(puck.region(), 3);
    puck.setRegion(-1);
    EXPECT_EQ(puck.region(), -1);
    puck.setRegion(7);
    EXPECT_EQ(puck.region(), 7);
}

TEST(Puck, TinyFadeStepsAndShownPucksFlashNothing)
{
    TestPuck puck;
    ZnPuck::startFlashFade(0.0005f, &puck);
    EXPECT_FALSE(ZnPuck::isFlashFading());
    ZnPuck::startFlashFade(-0.0009f, &puck);
    EXPECT_FALSE(ZnPuck::isFlashFading());
    ZnPuck::startFlashFade(-0.125f, &puck);
    EXPECT_TRUE(ZnPuck::isFlashFading());
    ZnPuck::stopFlashFade();
    EXPECT_FALSE(ZnPuck::isFlashFading());

    puck.show(10, 10);
    puck.flashAt(10, 10);
    EXPECT_FALSE(puck.hasFlash());
    EXPECT_FALSE(ZnPuck::isFlashFading());
}

}  // namespace

namespace {

float doubledScale() { return 2.0f; }

TEST(Puck, OnAHighDpiDisplayEverySizeDoubles)
{
    setViewDisplayScaleSource(&doubledScale);
    TestPuck puck;
    EXPECT_FLOAT_EQ(puck.radius(), 140.0f);
    EXPECT_EQ(puck.ringRadius(0), 78);
    EXPECT_EQ(puck.ringRadius(1), 124);
    EXPECT_EQ(puck.tabMin(), 198);
    EXPECT_EQ(puck.tabMax(), 252);
    EXPECT_EQ(puck.closeCentre(), 230);
    EXPECT_EQ(puck.closeRadius(), 16);
    puck.show(400, 400);
    puck.trackPointer(400 + 90, 400 + 90);  // the close button's centre, doubled
    EXPECT_EQ(puck.region(), -1);
    puck.trackPointer(400 + 77, 400);
    EXPECT_EQ(puck.region(), 1);
    puck.trackPointer(400 + 200, 400);  // pushed back onto the doubled outer ring
    EXPECT_EQ(puck.centreX(), 476);
    setViewDisplayScaleSource(nullptr);
}

}  // namespace

// The canvas readout: where the badge goes (top, or bottom below a tool pane
// in the upper half), when its picture is kept and when it is made anew,
// hiding, and the text's size at the display's scale.
#include "marking_menus/rondel/canvas_readout.h"

#include "canvas/view/lsv_base.h"
#include "platform/gdiplus/gdiplus.h"

#include <gtest/gtest.h>

using kyString::IString;

namespace {

class TestView : public ZnLSVBase {
public:
    void invalidateBox(const ilTile&, bool) override {}

protected:
    ilTile viewImageBounds() const override { return ilTile(0, 0, 0, 800, 600, 1); }
};

class TestHost : public ZnCanvasReadoutHost {
public:
    ZnLSVBase* layerStackView() override { return &view; }
    ilTile viewBounds() override { return ilTile(0, 0, 0, 800, 600, 1); }
    float displayScale() override { return scale; }
    bool toolPaneRects(float* paneY, float* mainY, float* mainHeight) override
    {
        *paneY = toolPaneY;
        *mainY = 0;
        *mainHeight = 700;
        return toolPaneShown;
    }

    TestView view;
    float scale = 1.0f;
    bool toolPaneShown = false;
    float toolPaneY = 0;
};

class Readout : public ::testing::Test {
protected:
    Readout() { ZnCanvasReadout::setHost(&host); }
    ~Readout() override
    {
        ZnCanvasReadout::instance()->hide();
        ZnCanvasReadout::setHost(nullptr);
    }
    // The badge's place in the view.
    std::pair<int, int> place() const
    {
        ilImage* image = nullptr;
        int x = 0, y = 0, z = 0;
        ilTile bounds;
        float opacity = 0;
        if (!host.view.overlayAt(0, &image, &x, &y, &bounds, &opacity, &z))
            return {-1, -1};
        return {x, y};
    }

    TestHost host;
    ZnCanvasReadout& readout = *ZnCanvasReadout::instance();
};

TEST_F(Readout, TheBadgeHangsBelowTheTopUnlessTheToolPaneIsHigh)
{
    readout.show(u"Zoom: 100%  Angle: 0");
    ilImage* badge = readout.badge();
    ASSERT_NE(badge, nullptr);
    ASSERT_EQ(host.view.overlayCount(), 1);
    const int w = badge->getWidth(), h = badge->getHeight();
    // Its upper edge 21 pixels below the top, centred.
    EXPECT_EQ(place(), std::make_pair(399 - w / 2, 579 - h));
    // A tool pane in the lower half changes nothing; one in the upper half
    // puts the badge's lower edge 19 pixels above the bottom.
    host.toolPaneShown = true;
    host.toolPaneY = 200;
    readout.show(u"Zoom: 100%  Angle: 0");
    EXPECT_EQ(place(), std::make_pair(399 - w / 2, 579 - h));
    host.toolPaneY = 500;
    readout.show(u"Zoom: 100%  Angle: 0");
    EXPECT_EQ(place(), std::make_pair(399 - w / 2, 19));
    // Hidden, the pane's place does not count.
    host.toolPaneShown = false;
    readout.show(u"Zoom: 100%  Angle: 0");
    EXPECT_EQ(place(), std::make_pair(399 - w / 2, 579 - h));
    EXPECT_EQ(host.view.overlayCount(), 1);
}

TEST_F(Readout, ThePictureIsKeptWhileTheTextFitsTheReuseWindow)
{
    readout.show(u"Size: 1000");
    ilImage* first = readout.badge();
    const int width = first->getWidth();
    readout.show(u"Size: 1001");
    EXPECT_EQ(readout.badge(), first);
    readout.show(u"Size: 1000 pixels across the canvas");
    const int wide = readout.badge()->getWidth();
    EXPECT_GT(wide, width);
    readout.show(u"S");
    EXPECT_LT(readout.badge()->getWidth(), wide) << "less than two thirds of it: made anew";
    EXPECT_EQ(host.view.overlayCount(), 1);
}

TEST_F(Readout, HidingAndShowingAgain)
{
    readout.hide();
    EXPECT_EQ(host.view.overlayCount(), 0);
    readout.show(u"Opacity: 50%");
    readout.hide();
    EXPECT_EQ(readout.badge(), nullptr);
    EXPECT_EQ(host.view.overlayCount(), 0);
    readout.show(u"Opacity: 50%");
    EXPECT_EQ(host.view.overlayCount(), 1);
}

TEST_F(Readout, TextIsMeasuredAtTheDisplaysScale)
{
    float w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    readout.measure(u"Zoom: 100%", &w1, &h1);
    host.scale = 2.0f;
    readout.measure(u"Zoom: 100%", &w2, &h2);
    ASSERT_GT(w1, 10.0f);
    EXPECT_NEAR(w2 / w1, 2.0f, 0.15f);
    EXPECT_NEAR(h2 / h1, 2.0f, 0.15f);
    float pw = 0, ph = 0;
    readout.paddedSize(u"Zoom: 100%", &pw, &ph);
    EXPECT_EQ(pw, w2 + 8);
    EXPECT_EQ(ph, h2 + 8);
}

}  // namespace

// The resize bar's length from its layout and its limited drag reports.

#include "ui/widgets/resize_bar.h"
#include "widget_scene.h"

using namespace kyUI;
using kyUITest::WidgetTest;

namespace {

// Records sizes and start/end events in order of arrival, so a test can check both what was
// reported and how often.
struct SizeProbe {
    void onResized(int size) { sizes.push_back(size); }
    void onStart() { events.push_back("start"); }
    void onEnd() { events.push_back("end"); }
    std::vector<int> sizes;
    std::vector<std::string> events;
};

class ResizeBarTest : public WidgetTest {
protected:
    // A screen point (y down) as the recording platform gives it.
    static MouseEvent at(double screenY, int button, int buttons)
    {
        const Point p(50, screenY);
        return MouseEvent(p, p, p, button, buttons, 0, 0);
    }
};

TEST_F(ResizeBarTest, TakesTheLayoutsLengthOnce)
{
    // With no layout size yet the bar is a 6 by 6 square. The first size sets its length to 120;
    // the later 130 must not change it.
    ky::RefPtr<WindowLayout> target(new WindowLayout("pane", 1));
    ky::RefPtr<ResizeBar> bar(new ResizeBar(window.get(), target.get(), 0, 6));
    EXPECT_EQ(bar->size(), Size(6, 6));
    target->setSize(120, 150);
    EXPECT_EQ(bar->size(), Size(120, 6));
    target->setSize(130, 150);
    EXPECT_EQ(bar->size(), Size(120, 6));

    // This bar takes the layout's height instead of its width, and here setting the position is
    // enough for it to pick that up.
    ky::RefPtr<ResizeBar> side(new ResizeBar(window.get(), target.get(), 3, 4));
    target->setPosition(1, 1);
    EXPECT_EQ(side->size(), Size(4, 150));
}

TEST_F(ResizeBarTest, ReportsEachSizeOnceWithinTheLimits)
{
    ky::RefPtr<WindowLayout> target(new WindowLayout("pane", 1));
    target->setSize(100, 150);
    ky::RefPtr<ResizeBar> bar(new ResizeBar(window.get(), target.get(), 1, 6));
    bar->setLimits(100, 300);
    SizeProbe probe;
    bar->resized.connect(new kyRTB::FunctionArgMember<int, SizeProbe>(&probe, &SizeProbe::onResized));
    bar->dragStarted.connect(kyRTB::bind(&probe, &SizeProbe::onStart));
    bar->dragEnded.connect(kyRTB::bind(&probe, &SizeProbe::onEnd));

    auto drag = at(0, 0, ButtonLeft);
    EXPECT_FALSE(bar->handleMouseEvent(drag)) << "no drag before a press";
    // From height 150 pressed at 500: 450 gives 200; 449.5 gives 200.5, which is no new size; 300
    // gives 350, held to 300; 290 stays at 300; 700 gives -50, held to 100; 500 returns to 150.
    // That leaves four reports from six moves.
    const double screenYs[] = {450, 449.5, 300, 290, 700, 500};
    auto press = at(500, ButtonLeft, ButtonLeft);
    EXPECT_TRUE(bar->handleMouseEvent(press));
    EXPECT_TRUE(bar->isDragging());
    for (double y : screenYs) {
        auto move = at(y, 0, ButtonLeft);
        bar->handleMouseEvent(move);
    }
    auto release = at(500, ButtonLeft, 0);
    bar->handleMouseEvent(release);
    // A top-edge handle grows the layout as the pointer goes up the screen.
    EXPECT_EQ(probe.sizes, std::vector<int>({200, 300, 100, 150}));
    EXPECT_EQ(probe.events, std::vector<std::string>({"start", "end"}));
    EXPECT_FALSE(bar->isDragging());
}

}  // namespace

// Scroll bar layout, position clamping, enabling, part clicks, thumb drags,
// the wheel and painting.

#include "ui/widgets/scroll_bar.h"
#include "ui/color.h"
#include "ui/rep.h"
#include "widget_scene.h"

using namespace kyUI;
using kyUITest::WidgetTest;

namespace {

struct ScrollProbe {
    void onFraction(ScrollBar*, double fraction) { fractions.push_back(fraction); }
    void onDrag(ScrollBar*) { drags.push_back(1); }
    void onDragEnd(ScrollBar*) { drags.push_back(0); }
    std::vector<double> fractions;
    std::vector<int> drags;
};

class ScrollBarTest : public WidgetTest {
protected:
    // Builds a bar at the window's lower left corner and leaves the refresh to the test, which can
    // change more settings first. The length is that of the whole bar, arrows included.
    ScrollBar* addBar(int kind, int length, int content, bool arrows = false)
    {
        bar = new ScrollBar(window.get(), "bar", kind);
        bar->setShowArrows(arrows);
        bar->setLength(length);
        bar->setContentLength(content);
        bar->setPosition(0, 0);
        window->rootLayout()->appendItem(bar.get());
        return bar.get();
    }
    // The fixture's reference goes before the base class takes its own scene down.
    void TearDown() override
    {
        bar.reset();
        WidgetTest::TearDown();
    }
    Size partSize(ScrollBar::Part part) { return bar->part(part)->size(); }
    int state(ScrollBar::Part part) { return bar->part(part)->rep()->state(); }
    // Gives the track, arrows and thumb pieces a colour for each of the four states. The tests
    // that read state() call this first.
    void colourParts()
    {
        ky::RefPtr<Color> c[4];
        for (int i = 0; i < 4; ++i)
            makeColor(c[i], 10 * i, 20, 30, 255);
        bar->setTrackColors(c[0].get(), c[1].get(), c[2].get(), c[3].get());
        for (ScrollBar::Part part :
             {ScrollBar::Home, ScrollBar::End, ScrollBar::ThumbBegin, ScrollBar::ThumbMiddle, ScrollBar::ThumbEnd})
            bar->setItemColors(bar->part(part), c[0].get(), c[1].get(), c[2].get(), c[3].get());
    }
    void send(MouseEvent event) { bar->handleMouseEvent(event); }

    ky::RefPtr<ScrollBar> bar;
};

TEST_F(ScrollBarTest, ThumbAndPageAreasFollowTheContent)
{
    addBar(0, 200, 800);
    bar->refresh();
    // The bar shows 200 of 800, so the thumb gets a quarter of the track, 50, and can travel 200 -
    // 50 = 150.
    EXPECT_EQ(partSize(ScrollBar::Thumb), Size(50, 16));
    int min = -1, max = -1;
    bar->getRange(min, max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 150);
    EXPECT_EQ(bar->pageStep(), 200);
    bar->setPositionFraction(0.5);
    EXPECT_EQ(bar->pixels(), 75);
    bar->refresh();
    // Half of 150 puts the thumb at 75. The page areas fill what is left on each side: 75 before
    // it and 200 - 75 - 50 = 75 after.
    EXPECT_EQ(partSize(ScrollBar::PreviousPage), Size(75, 14));
    EXPECT_EQ(partSize(ScrollBar::NextPage), Size(75, 14));
    EXPECT_EQ(bar->part(ScrollBar::Thumb)->position(), Point(75, 1));
    // The end pieces take 5 each from the thumb's 50, which leaves 40 between them and starts the
    // last one at 45.
    EXPECT_EQ(partSize(ScrollBar::ThumbMiddle), Size(40, 14));
    EXPECT_EQ(bar->part(ScrollBar::ThumbEnd)->position(), Point(45, 0));
}

TEST_F(ScrollBarTest, ThumbHasAMinimumAndArrowsShortenTheTrack)
{
    addBar(0, 200, 100000);
    bar->refresh();
    // In proportion the thumb would be less than one pixel long, so the minimum of 14 applies.
    EXPECT_EQ(partSize(ScrollBar::Thumb).x, 14);
    bar.reset();

    addBar(1, 232, 464, true);
    bar->refresh();
    // Track 200 at the top, thumb (200 + 1) x 232 / 464 = 100; arrows together at the bottom.
    EXPECT_EQ(partSize(ScrollBar::Track), Size(16, 200));
    EXPECT_EQ(bar->part(ScrollBar::Track)->position(), Point(0, 32));
    EXPECT_EQ(partSize(ScrollBar::Thumb), Size(16, 100));
    // y grows upward, so End at 1 is the lowest part, with Home above it; together they use the 32
    // below the track.
    EXPECT_EQ(bar->part(ScrollBar::Home)->position(), Point(1, 17));
    EXPECT_EQ(bar->part(ScrollBar::End)->position(), Point(1, 1));
}

TEST_F(ScrollBarTest, PositionsAreClamped)
{
    addBar(0, 200, 800);
    bar->refresh();
    struct Case {
        double fraction;
        // Out-of-range fractions are stored clamped. 0.25 x 150 = 37.5 truncates to 37 pixels, yet
        // the stored fraction stays 0.25 rather than becoming 37 / 150.
        int pixels;
        double stored;
    } fractions[] = {{1.7, 150, 1.0}, {-0.3, 0, 0.0}, {0.25, 37, 0.25}};
    for (const Case& c : fractions) {
        bar->setPositionFraction(c.fraction);
        EXPECT_EQ(bar->pixels(), c.pixels);
        EXPECT_EQ(bar->fraction(), c.stored);
    }
    // Setting pixels goes the other way: the clamped pixel position determines the fraction.
    bar->setPositionPixels(-5);
    EXPECT_EQ(bar->pixels(), 0);
    EXPECT_EQ(bar->fraction(), 0.0);
    bar->setPositionPixels(500);
    EXPECT_EQ(bar->pixels(), 150);
    EXPECT_EQ(bar->fraction(), 1.0);
}

TEST_F(ScrollBarTest, ShortContentDisablesAndLongContentEnablesAgain)
{
    addBar(0, 200, 800, true);
    colourParts();
    // Content of 100 fits in a bar of 200, so there is nothing to scroll: the thumb and its pieces
    // hide and the other parts go to state 3, disabled.
    bar->setContentLength(100);
    bar->refresh();
    EXPECT_FALSE(bar->part(ScrollBar::Thumb)->isVisible());
    EXPECT_FALSE(bar->part(ScrollBar::ThumbMiddle)->isVisible());
    for (ScrollBar::Part part : {ScrollBar::Track, ScrollBar::Home, ScrollBar::End})
        EXPECT_EQ(state(part), 3) << part;
    send(press(190, 8));  // on the end arrow: disabled, nothing moves
    EXPECT_EQ(bar->pixels(), 0);
    bar->setContentLength(800);
    bar->refresh();
    EXPECT_TRUE(bar->part(ScrollBar::Thumb)->isVisible());
    EXPECT_TRUE(bar->part(ScrollBar::ThumbEnd)->isVisible());
    for (ScrollBar::Part part : {ScrollBar::Track, ScrollBar::Home, ScrollBar::End})
        EXPECT_EQ(state(part), 0) << part;
}

TEST_F(ScrollBarTest, ClicksStepByLinesAndPages)
{
    addBar(0, 200, 800, true);
    colourParts();
    bar->setLineStep(40);
    bar->refresh();
    // Track 168, thumb (168 + 1) x 200 / 800 = 42, page step 42 x 800 / 168 = 200.
    EXPECT_EQ(bar->pageStep(), 200);
    ScrollProbe probe;
    bar->lineForward.connect(kyRTB::bind(&probe, &ScrollProbe::onFraction));
    bar->pageForward.connect(kyRTB::bind(&probe, &ScrollProbe::onFraction));
    bar->pageBackward.connect(kyRTB::bind(&probe, &ScrollProbe::onFraction));
    send(press(190, 8));  // end arrow at x 185-198
    // A line step of 40 in content units is 40 x 168 / 800 = 8.4 on the track, truncated to 8.
    EXPECT_EQ(bar->pixels(), 8);
    EXPECT_EQ(state(ScrollBar::End), 2);
    send(release(190, 8));
    send(hover(120, 8));  // next page
    EXPECT_EQ(state(ScrollBar::End), 0);
    send(press(120, 8));
    // A page moves the thumb by its own length: 8 + 42 = 50, and the click on the previous page
    // goes back to 8.
    EXPECT_EQ(bar->pixels(), 50);
    // The refresh puts the thumb at x 50-92, which leaves x 10 on the previous page area. At 0 or
    // 8 the thumb, 42 long, would cover that point.
    bar->refresh();
    send(release(120, 8));
    send(press(10, 8));  // previous page
    EXPECT_EQ(bar->pixels(), 8);
    EXPECT_EQ(probe.fractions.size(), 3u);
    // The thumb can travel 168 - 42 = 126, and the fraction reported is the pixel position over
    // that.
    EXPECT_DOUBLE_EQ(probe.fractions[0], 8.0 / 126);
}

TEST_F(ScrollBarTest, DraggingAVerticalThumbDownScrollsForward)
{
    addBar(1, 200, 800);
    colourParts();
    bar->refresh();
    ScrollProbe probe;
    bar->dragStarted.connect(kyRTB::bind(&probe, &ScrollProbe::onDrag));
    bar->dragged.connect(kyRTB::bind(&probe, &ScrollProbe::onFraction));
    bar->dragEnded.connect(kyRTB::bind(&probe, &ScrollProbe::onDragEnd));
    // The thumb is at the top: y 150-200.
    send(hover(8, 170));
    EXPECT_EQ(state(ScrollBar::ThumbMiddle), 1);
    send(press(8, 170));
    EXPECT_TRUE(bar->isDragging());
    EXPECT_EQ(state(ScrollBar::ThumbBegin), 2);
    // y grows upward, so going from 170 down to 140 scrolls forward by 30, a fraction of 30 / 150
    // = 0.2. The next drag asks for 260 and is held at 150.
    send(drag(8, 140));
    EXPECT_EQ(bar->pixels(), 30);
    send(drag(300, -90));  // off the bar, still the thumb's drag
    EXPECT_EQ(bar->pixels(), 150);
    send(release(300, -90));
    EXPECT_FALSE(bar->isDragging());
    EXPECT_EQ(probe.drags, std::vector<int>({1, 0}));
    EXPECT_EQ(probe.fractions, std::vector<double>({0.2, 1.0}));
    EXPECT_EQ(state(ScrollBar::ThumbMiddle), 0);
}

TEST_F(ScrollBarTest, WheelScrollsByTrackShare)
{
    addBar(1, 200, 800);
    bar->refresh();
    bar->setPositionPixels(100);
    ScrollProbe probe;
    bar->wheelScrolled.connect(kyRTB::bind(&probe, &ScrollProbe::onFraction));
    const Point p(8, 100);
    WheelEvent notch(15, true, p, p, p, 0, 0);
    bar->handleWheelEvent(notch);
    // 100 - 200 x 37.5 / 800 = 90.625, truncated.
    EXPECT_EQ(bar->pixels(), 90);
    // The fraction reported follows the truncated pixel position, 90, and not 90.625.
    EXPECT_EQ(probe.fractions, std::vector<double>({90.0 / 150}));
}

TEST_F(ScrollBarTest, PaintsTrackStretchedAndThumbPieces)
{
    addBar(0, 200, 800);
    // Two pixels stretched over a bar of 200 give 100 columns each, so the colour changes between
    // x 99 and x 100.
    ky::RefPtr<Image> stripe(Image::createImage(2, 1, nullptr));
    ky::RefPtr<Color> left, right, cap;
    makeColor(left, 255, 0, 0, 255);
    makeColor(right, 0, 0, 255, 255);
    makeColor(cap, 0, 255, 0, 255);
    Image::fillRect(stripe.get(), left.get(), Rectangle(0, 0, 1, 1), true);
    Image::fillRect(stripe.get(), right.get(), Rectangle(1, 0, 1, 1), true);
    bar->setTrackImages(stripe.get(), nullptr, nullptr, nullptr);
    // Only the begin piece gets a colour, so the track shows through just past it, at x 155.
    bar->setItemColors(bar->part(ScrollBar::ThumbBegin), cap.get(), nullptr, nullptr, nullptr);
    // The end position puts the thumb at 200 - 50 = 150.
    bar->setPositionFraction(1);
    render();
    EXPECT_EQ(pixel(0, 5), left->toPixel());
    EXPECT_EQ(pixel(99, 15), left->toPixel());
    EXPECT_EQ(pixel(100, 0), right->toPixel());
    // The thumb's begin piece: x 150-154, y 1-14.
    EXPECT_EQ(pixel(150, 1), cap->toPixel());
    EXPECT_EQ(pixel(154, 14), cap->toPixel());
    EXPECT_EQ(pixel(155, 14), right->toPixel());
}

}  // namespace

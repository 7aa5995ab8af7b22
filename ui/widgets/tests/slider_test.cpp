// Slider layout, value snapping, engagement states, mouse-driven values and
// painting into a back buffer.

#include "ui/widgets/slider.h"
#include "ui/color.h"
#include "ui/rep.h"
#include "widget_scene.h"

using namespace kyUI;
using kyUITest::WidgetTest;

namespace {

struct SliderProbe {
    void onTracking(Slider*, bool on) { tracking.push_back(on); }
    void onValue(Slider*, int value) { values.push_back(value); }
    std::vector<bool> tracking;
    std::vector<int> values;
};

class SliderTest : public WidgetTest {
protected:
    // A slider of the given size at (5, 5) inside a pane at (10, 20).
    Slider* addSlider(int kind, int width, int height)
    {
        ky::RefPtr<WindowLayout> pane(new WindowLayout("pane", 0));
        pane->setPosition(10, 20)->setSize(300, 300);
        window->rootLayout()->appendItem(pane.get());
        slider = new Slider("slider", kind);
        // The size has to be set before applyDefaultLook(), which lays out the line from it.
        // Together with the pane's position this puts the slider at window (15, 25).
        slider->setPosition(5, 5)->setSize(width, height);
        pane->appendItem(slider.get());
        slider->trackingChanged.connect(kyRTB::bind(&probe, &SliderProbe::onTracking));
        slider->valueChanged.connect(kyRTB::bind(&probe, &SliderProbe::onValue));
        slider->applyDefaultLook();
        return slider.get();
    }
    int markState() { return slider->mark()->rep()->state(); }
    void send(MouseEvent event) { slider->handleMouseEvent(event); }

    void TearDown() override
    {
        // The slider's signals are bound to probe, a member of this fixture, so the slider is let
        // go while probe still exists.
        slider.reset();
        WidgetTest::TearDown();
    }

    ky::RefPtr<Slider> slider;
    SliderProbe probe;
};

TEST_F(SliderTest, PartsAreSizedAndCentredOnTheAxis)
{
    addSlider(0, 150, 30);
    slider->setValue(50);
    slider->refresh();
    int l, t, r, b;
    slider->line()->getMargins(l, t, r, b);
    EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({1, 7, 1, 7}));
    EXPECT_EQ(slider->line()->size(), Size(148, 16));
    EXPECT_EQ(slider->mark()->size(), Size(8, 12));
    // The line is 148 long and the mark 8, so the track is 140 and value 50 of 100 falls at 70.
    // Across the line, (16 - 12) / 2 = 2.
    EXPECT_EQ(slider->mark()->marginLeft(), 70);
    EXPECT_EQ(slider->mark()->marginBottom(), 2);
    EXPECT_EQ(slider->line()->position(), Point(1, 7));
    EXPECT_EQ(slider->mark()->position(), Point(70, 2));
}

TEST_F(SliderTest, VerticalLineRunsAlongY)
{
    addSlider(1, 20, 200);
    int l, t, r, b;
    slider->line()->getMargins(l, t, r, b);
    // The 16 thick line is centred in the width of 20, which leaves 2 on each side; along y it
    // keeps 1 at each end.
    EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({2, 1, 2, 1}));
    EXPECT_EQ(slider->line()->size(), Size(16, 198));
    EXPECT_EQ(slider->mark()->size(), Size(12, 8));
}

TEST_F(SliderTest, ValuesSnapToTheStepAndStayInRange)
{
    struct Case {
        // 57 loses its remainder of 2 and becomes 55. -7 snaps to -5 and is then raised to 0. With
        // step 10, 99 goes down to 90 and not to the nearer 100.
        int step, value, stored;
    } cases[] = {{5, 57, 55}, {5, -7, 0}, {1, 250, 100}, {1, -20, 0}, {10, 99, 90}};
    for (const Case& c : cases) {
        Slider s("s", 0);
        s.setRange(0, 100, c.step);
        s.setValue(c.value);
        EXPECT_EQ(s.value(), c.stored) << c.step << " " << c.value;
    }
    Slider s("s", 0);
    // The ends may come in either order; the smaller one becomes the minimum.
    s.setRange(100, 0, 1);
    int min = -1, max = -1;
    s.getRange(min, max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 100);
}

TEST_F(SliderTest, PointerEngagementHighlightsTheMark)
{
    addSlider(0, 150, 30);
    slider->setValue(50);
    slider->refresh();
    // Before the first paint the slider does not know where it is.
    send(hover(90, 40));
    EXPECT_EQ(markState(), 0);
    render();
    // The mark spans window x 86-94, y 34-46; the line x 16-164, y 32-48.
    send(hover(90, 40));
    EXPECT_EQ(markState(), 1);
    send(press(90, 40));
    EXPECT_EQ(markState(), 1) << "a press on a highlighted mark keeps it highlighted";
    send(release(90, 40));
    send(hover(30, 40));
    // Moving on to the line makes it the active part, and that sets the mark back to normal.
    EXPECT_EQ(markState(), 0);
    EXPECT_EQ(slider->activePart(), slider->line());
    slider->setDisabled(true);
    EXPECT_FALSE(slider->isEnabled());
    send(hover(90, 40));
    // The pointer is on the mark again, but a disabled mark keeps state 3.
    EXPECT_EQ(markState(), 3);
    // The only press was on the mark and no drag followed it, so no value was ever signalled.
    EXPECT_EQ(probe.values, std::vector<int>());
}

TEST_F(SliderTest, PressOnTheLineJumpsAndDragFollows)
{
    addSlider(0, 150, 30);
    slider->setValue(50);
    slider->refresh();
    render();
    // 163 is 147 along the line, and 143 less half the mark. That maps to 102, which setValue()
    // clamps to 100.
    send(press(163, 40));  // beyond the end of the track
    EXPECT_EQ(slider->value(), 100);
    // The line starts at window x 16 and half the mark is 4, so this point maps to 14 of 140, or
    // value 10.
    send(drag(16 + 4 + 14, 40));  // 14 px into the 140 px track
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(slider->mark()->position().x, 14);
    send(drag(-50, 40));
    EXPECT_EQ(slider->value(), 0);
    send(release(-50, 40));
    // The release at the same far point adds no fourth value; it only ends the tracking.
    EXPECT_EQ(probe.values, std::vector<int>({100, 10, 0}));
    EXPECT_EQ(probe.tracking, std::vector<bool>({true, false}));
}

TEST_F(SliderTest, PressOnTheMarkWaitsForTheDrag)
{
    addSlider(1, 20, 200);
    // The value starts at 100, so it is set to 0 to bring the mark to the bottom, under the press
    // below.
    slider->setValue(0);
    slider->refresh();
    render();
    // Vertical: the mark sits at the bottom of the line, window y 26-34.
    send(press(20, 30));
    EXPECT_EQ(slider->value(), 0);
    // The line starts at y 26 and half the mark is 4. The track is 198 - 8 = 190, so 95 is its
    // middle, value 50.
    send(drag(20, 26 + 4 + 95));
    EXPECT_EQ(slider->value(), 50);
    EXPECT_EQ(probe.values, std::vector<int>({50}));
}

TEST_F(SliderTest, PaintsTheLineAsABandAndTheMarkWhole)
{
    addSlider(0, 150, 30);
    slider->setValue(50);
    slider->refresh();
    render();
    ky::RefPtr<Color> line, mark;
    makeColor(line, 200, 240, 250, 255);
    makeColor(mark, 100, 200, 200, 255);
    // The line covers y 32-48, and its band of 2 starts (16 - 2) / 2 = 7 above 32: rows 39 and 40,
    // with nothing painted on either side.
    EXPECT_EQ(pixel(30, 39), line->toPixel());
    EXPECT_EQ(pixel(30, 40), line->toPixel());
    EXPECT_EQ(pixel(30, 38), 0u);
    EXPECT_EQ(pixel(30, 41), 0u);
    EXPECT_EQ(pixel(86, 34), mark->toPixel());
    EXPECT_EQ(pixel(93, 45), mark->toPixel());
    // The mark is 8 wide from x 86, so 93 is its last column.
    EXPECT_EQ(pixel(94, 45), 0u);
}

}  // namespace

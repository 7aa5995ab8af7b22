// The draggable pad: the regions of its face, the close button, dragging
// with the view's clamp, its default place, the hotkey mode, a lost
// release, the display-scale reload and the compressor's verdicts.
#include "canvas/views/pad_view.h"
#include "canvas/views/tests/view_test_support.h"
#include "foundation/log/testing/log_lines.h"
#include "services/preferences/user_preference.h"

#include <gtest/gtest.h>

namespace {

// Gives the pad two pictures and counts the centre's operations, the one effect of a centre press
// that the pad leaves to its subclass.
class TestPad : public ZnPadView {
public:
    explicit TestPad(ZnViewPoint at = {100, 100}) : ZnPadView(at, 5) {}
    std::vector<kyString::IString> imageNames() override { return {u"test_pad.png", u"test_pad_over.png"}; }
    void onCenterPressed() override { ++centrePresses; }
    int centrePresses = 0;
};

class Pads : public ::testing::Test {
protected:
    // A pad shown at (x, y) of the 800 x 600 view.
    std::unique_ptr<TestPad> shownPad(int x, int y)
    {
        auto pad = std::make_unique<TestPad>(ZnViewPoint{x, y});
        // Showing through toggleShown applies the default place and the clamp, so a pad asked for
        // at x = 760 does not stay there.
        pad->toggleShown();
        return pad;
    }
    // A fixture member outlives the pads local to a test body, so their destructors still find the
    // view.
    ViewCanvas canvas;
};

TEST_F(Pads, RegionsOfTheFace)
{
    TestPad pad;
    // The pairs sit on the borders: 71 gives 25 * 25 = 625, within 675, while 72 gives 676. (82,
    // 94) is exactly 10 from the close disc's middle and still counts. (72, 94) misses the corner,
    // which needs y < 94, and its squared distance of 2701 is outside.
    struct Case {
        int x, y, region;
    } const cases[] = {
        {82, 84, ZnPadView::kCloseButton}, {91, 93, ZnPadView::kRing},    {46, 49, ZnPadView::kCentre},
        {71, 49, ZnPadView::kCentre},      {72, 49, ZnPadView::kRing},    {93, 49, ZnPadView::kRing},
        {94, 49, ZnPadView::kOutside},     {72, 94, ZnPadView::kOutside}, {82, 94, ZnPadView::kCloseButton},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pad.regionAt(c.x, c.y), c.region) << c.x << ", " << c.y;
}

TEST_F(Pads, TheCloseButtonHidesOnlyWithPressAndReleaseOnIt)
{
    auto pad = shownPad(100, 100);
    ASSERT_EQ(canvas.view.overlayCount(), 1);
    // With the pad at (100, 100) this is (82, 84) on the face, the middle of the close button.
    EXPECT_TRUE(pad->onPress(pen(182, 184)));
    // (50, 50) on the face is the centre: the click is dropped, yet the release is still taken.
    EXPECT_TRUE(pad->onRelease(pen(150, 150)));
    EXPECT_TRUE(pad->isVisible());
    EXPECT_TRUE(pad->onPress(pen(182, 184)));
    EXPECT_TRUE(pad->onRelease(pen(183, 185)));
    EXPECT_FALSE(pad->isVisible());
    EXPECT_EQ(canvas.view.overlayCount(), 0);
    EXPECT_FALSE(pad->onPress(pen(182, 184)));  // hidden: taken by nothing
}

TEST_F(Pads, RingDragsStopAtTheViewEdges)
{
    auto pad = shownPad(100, 100);
    EXPECT_TRUE(pad->onPress(pen(110, 149)));  // ring
    EXPECT_TRUE(pad->isDragging());
    // The pen went 50 left and 10 up from the press, and the pad follows by the same amount.
    EXPECT_TRUE(pad->onDrag(pen(60, 139)));
    EXPECT_EQ(pad->position(), (ZnViewPoint{50, 90}));
    // A step of -260 would put the pad at -210, so the clamp holds it at 0.
    EXPECT_TRUE(pad->onDrag(pen(-200, 139)));
    EXPECT_EQ(pad->position().x, 0);
    // The step counts from the last pen at -200: 0 + 2200 is clamped to 705.
    EXPECT_TRUE(pad->onDrag(pen(2000, 139)));
    EXPECT_EQ(pad->position().x, 800 - 95);
    EXPECT_TRUE(pad->onRelease(pen(2000, 139)));
    EXPECT_FALSE(pad->isDragging());
    EXPECT_EQ(canvas.view.overlayCount(), 1);
    EXPECT_EQ(canvas.overlayPosition(0), (ZnViewPoint{705, 90}));
}

TEST_F(Pads, ACentreDragIsTakenButDoesNotMoveThePad)
{
    auto pad = shownPad(100, 100);
    EXPECT_TRUE(pad->onPress(pen(146, 149)));
    EXPECT_EQ(pad->centrePresses, 1);
    EXPECT_FALSE(pad->isIdle());
    // The centre-pressed state takes the drag without using its distance.
    EXPECT_TRUE(pad->onDrag(pen(300, 300)));
    EXPECT_EQ(pad->position(), (ZnViewPoint{100, 100}));
    EXPECT_FALSE(pad->onPress(pen(500, 500)));  // outside
}

TEST_F(Pads, DefaultPlaces)
{
    // The pad reads this same preference when it picks a side. It outlives the test, so it is set
    // back to false at the end.
    bool* leftHanded = kyUserPreferenceBool::registerOrGet(kyString::IString(u"Left Handed"), false);
    // Half of 95 is 47 in whole numbers, so x is kept from -47 to 753 and y from -47 to 553. The
    // first case replaces only y, with 600 - 42 - 95 = 463; the last, at -48, replaces both.
    struct Case {
        int x, y;
        bool leftHanded;
        ZnViewPoint shownAt;
    } const cases[] = {
        {92, 32767, false, {92, 600 - 42 - 95}}, {300, 200, false, {300, 200}},
        {760, 200, true, {800 - 92 - 95, 200}},  // more than half beyond the right edge
        {740, 200, true, {800 - 95, 200}},       // less than half: kept, clamped into the view
        {-48, -48, false, {92, 600 - 42 - 95}},
    };
    for (const Case& c : cases) {
        *leftHanded = c.leftHanded;
        auto pad = shownPad(c.x, c.y);
        EXPECT_EQ(pad->position(), c.shownAt) << c.x << ", " << c.y;
    }
    *leftHanded = false;
}

TEST_F(Pads, KeepInsideViewLogsBeforeAndAfterOnTheLogChannel)
{
    auto pad = shownPad(100, 100);
    // setPosition stores the place without clamping, which leaves something for keepInsideView to
    // correct.
    pad->setPosition({900, -5});
    LogLines log("Pads");
    EXPECT_EQ(pad->keepInsideView(), (ZnViewPoint{705, 0}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Pads: Before: 900, -5\n", "Pads: After: 705, 0\n"}));
    EXPECT_EQ(canvas.overlayPosition(0), (ZnViewPoint{705, 0}));
}

TEST_F(Pads, HotkeyModeTakesEveryPressForTheCentreAndArmsNoClose)
{
    bool brushActive = false;
    // The query refers to a local variable, so it must be removed before the test returns.
    ZnPadView::setBrushToolQuery([&] { return brushActive; });
    auto pad = shownPad(100, 100);
    EXPECT_FALSE(pad->hotkeyDown());
    brushActive = true;
    EXPECT_TRUE(pad->hotkeyDown());
    // The hover is taken, but the close button stays unlit while the hotkey is held.
    EXPECT_TRUE(pad->onHover(pen(182, 184)));
    EXPECT_EQ(pad->state(), ZnView::kNormal);  // no highlight
    // The pen is on the close button, yet the hotkey branch runs before any region is looked up.
    EXPECT_TRUE(pad->onPress(pen(182, 184)));
    EXPECT_FALSE(pad->isButtonClickPending());
    EXPECT_EQ(pad->centrePresses, 1);
    pad->hotkeyUp();
    EXPECT_TRUE(pad->onHover(pen(182, 184)));
    EXPECT_EQ(pad->state(), ZnView::kOver);
    EXPECT_EQ(canvas.view.overlayCount(), 1);
    EXPECT_TRUE(canvas.view.hasOverlayImage(pad->currentImage().get()));
    ZnPadView::setBrushToolQuery(nullptr);
}

TEST_F(Pads, ADragWhoseReleaseIsLostEnds)
{
    auto pad = shownPad(100, 100);
    std::vector<ZnViewPoint> told;
    pad->setPositionListener([&](float x, float y) { told.push_back({int(x), int(y)}); });
    pad->onPress(pen(110, 149));
    // Moves the pad from x = 100 to 110, the place the listener must hear last.
    pad->onDrag(pen(120, 149));
    pad->cancelDrag();
    EXPECT_FALSE(pad->isDragging());
    EXPECT_EQ(pad->state(), ZnView::kNormal);
    EXPECT_EQ(told.back(), (ZnViewPoint{110, 100}));
    // A fresh press without the release first: the old drag does not go on.
    pad->onPress(pen(120, 149));
    // The pad is at x = 110 now, so 156 is 46 on the face. This press first ends the ring drag
    // left open by the one before.
    pad->onPress(pen(146 + 10, 149));  // centre now
    EXPECT_FALSE(pad->isDragging());
    EXPECT_FALSE(pad->onDrag(pen(500, 500)) && pad->position().x != 110);
    EXPECT_EQ(pad->position(), (ZnViewPoint{110, 100}));
}

TEST_F(Pads, ADisplayScaleChangeLeavesOneItemOfTheDoublePicture)
{
    auto pad = shownPad(100, 100);
    // The pad reloads through its listener on the controller; the test does not call it.
    canvas.setDisplayScale(2.0f);
    ASSERT_EQ(canvas.view.overlayCount(), 1);
    // The image has 190 device pixels, while width() divides by the scale and stays at 95.
    EXPECT_EQ(pad->currentImage()->getWidth(), 190);
    EXPECT_EQ(pad->width(), 95);
    EXPECT_EQ(canvas.overlayPosition(0), (ZnViewPoint{200, 200}));
    // Destroying a visible pad must also take its item out of the overlay.
    pad.reset();
    EXPECT_EQ(canvas.view.overlayCount(), 0);
    canvas.setDisplayScale(1.0f);  // the gone pad's listener does nothing
}

TEST_F(Pads, DisabledPadsTakeNothingAndDim)
{
    auto pad = shownPad(100, 100);
    pad->setEnabled(false);
    EXPECT_FALSE(pad->onPress(pen(146, 149)));
    EXPECT_FALSE(pad->onHover(pen(146, 149)));
    // Full opacity times the 0.3 of a disabled view.
    EXPECT_FLOAT_EQ(pad->effectiveOpacity(), 0.3f);
}

// Moves wait for a flush; presses and releases pass at once.
class QueueingCompressor : public ZnPadEventCompressor {
public:
    void press(const ZnPenEvent& e) override { forward(pressed, e); }
    void move(const ZnPenEvent& e) override { queued.push_back(e); }
    void release(const ZnPenEvent& e) override
    {
        // Keeps the order the interface asks for: waiting moves arrive before the release that
        // ends their drag.
        flush();
        forward(released, e);
    }
    void flush()
    {
        for (const ZnPenEvent& e : queued)
            forward(moved, e);
        queued.clear();
    }
    std::vector<ZnPenEvent> queued;
};

TEST_F(Pads, ADragAnswersTheVerdictOnTheLastForwardedEvent)
{
    // Borrowed: the pad owns the compressor, so the pointer is good only while the pad lives.
    QueueingCompressor* compressor = nullptr;
    setPadEventCompressorFactory([&](double interval) {
        EXPECT_DOUBLE_EQ(interval, 0.01);
        auto made = std::make_unique<QueueingCompressor>();
        compressor = made.get();
        return std::unique_ptr<ZnPadEventCompressor>(std::move(made));
    });
    auto pad = shownPad(100, 100);
    // The pad already has its compressor; clearing the factory here keeps later tests on the
    // immediate one.
    setPadEventCompressorFactory(nullptr);
    ASSERT_NE(compressor, nullptr);
    EXPECT_FALSE(pad->onPress(pen(500, 500)));  // outside: not handled
    EXPECT_FALSE(pad->onDrag(pen(110, 149)));   // queued: the press's verdict
    EXPECT_TRUE(pad->onPress(pen(110, 149)));
    EXPECT_TRUE(pad->onDrag(pen(130, 149)));  // queued: the press's verdict again
    // The move is still in the queue, so nothing has reached handleDrag.
    EXPECT_EQ(pad->position(), (ZnViewPoint{100, 100}));
    // Two moves arrive. The first, at (110, 149), equals the press and adds 0; the second adds 130
    // - 110 = 20.
    compressor->flush();
    EXPECT_EQ(pad->position(), (ZnViewPoint{120, 100}));
    EXPECT_TRUE(pad->onRelease(pen(130, 149)));
}

}  // namespace

// The brush along the active guide: the stroke's interpolation comes from
// the guide (smooth without one), every sample (the first too, and with
// Shift held) is moved onto the guide, and the routing offers the guide
// presses first.
#include "guides/snap/ruler_line.h"
#include "guides/snap/snap_guide_wiring.h"
#include "guides/snap/snap_tool.h"
#include "guides/snap/tests/guide_fixture.h"

#include "paintcore/manager/stroke_parms.h"
#include "services/actions/action_manager.h"

using guide_test::GuideFixture;

namespace {

// A horizontal guide at y = 120 whose presses left of x = 20 are its own.
class FlatGuide : public ZnSnapTool {
public:
    int interpolationMode() const override { return mode; }
    void* interpolationCurve() const override { return curve; }
    void snapPoint(float& x, float& y) const override { projectOntoRuler(0, 120, 0.0f, x, y); }
    void close() override { clearActiveSnapTool(); }
    bool penDown(const ZnPenEvent& event) override { return event.x() < 20; }
    bool penDrag(const ZnPenEvent& event) override { return event.x() < 20; }

    int mode = 0;
    void* curve = nullptr;
};

class Snapping : public GuideFixture {
protected:
    Snapping() { connectBrushToSnapGuides(); }
    ~Snapping() override { ZnSnapTool::clearActiveSnapTool(); }
    FlatGuide guide;
};

TEST_F(Snapping, EverySampleLiesOnTheGuideHoweverFarAndHoweverConstrained)
{
    guide.makeActiveSnapTool();
    for (int modifiers : {0, int(ZnPenEvent::kShift)}) {
        brush->samples.clear();
        press(30, 20, modifiers);
        for (float x = 40; x <= 150; x += 10)
            drag(x, 20 + x, 0.8f);
        release(150, 170);
        ASSERT_GT(brush->samples.size(), 5u);
        for (const brush_test::Sample& s : brush->samples)
            EXPECT_FLOAT_EQ(s.y, 120.0f) << modifiers;
        EXPECT_NEAR(brush->samples.back().x, 150.0f, 1.0f) << "x is kept: Shift does not hold it";
    }
}

TEST_F(Snapping, TheStrokeTakesItsInterpolationFromTheGuide)
{
    struct Case {
        bool guided;
        int mode;
        void* curve;
        int modifiers;
        int expected;
    };
    const Case cases[] = {
        {false, 0, nullptr, 0, paintcore::StrokeParms::kSmoothed},
        {true, 0, nullptr, 0, paintcore::StrokeParms::kStraight},
        {true, 2, nullptr, 0, paintcore::StrokeParms::kPath},
        {true, 2, nullptr, int(ZnPenEvent::kShift), paintcore::StrokeParms::kStraight},
    };
    for (const Case& c : cases) {
        guide.mode = c.mode;
        guide.curve = c.curve;
        if (c.guided)
            guide.makeActiveSnapTool();
        else
            ZnSnapTool::clearActiveSnapTool();
        press(50, 50, c.modifiers);
        EXPECT_EQ(paint.GetStrokeParms()->interpolator, c.expected) << c.mode;
        if (c.guided && !c.modifiers) {
            EXPECT_EQ(paint.GetStrokeParms()->path, c.curve);
        }
        release(50, 50);
    }
}

TEST_F(Snapping, ARecordedStrokeReplaysAlongTheGuideWithTheGuideOff)
{
    guide.makeActiveSnapTool();
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    press(30, 20);
    for (float x = 40; x <= 150; x += 10)
        drag(x, 20 + x, 0.8f);
    release(150, 170);
    actions.stopRecording();
    const std::vector<brush_test::Sample> live = brush->samples;

    ZnSnapTool::clearActiveSnapTool();
    brush->samples.clear();
    kyActionPlaybackResult result;
    ASSERT_TRUE(actions.play(result));
    ASSERT_EQ(brush->samples.size(), live.size());
    // The recording keeps the snapped positions; without the guide to snap
    // them once more they come back through the recorded image
    // coordinates, within half a pixel of the line.
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_NEAR(brush->samples[i].x, live[i].x, 0.01f) << i;
        EXPECT_NEAR(brush->samples[i].y, 120.0f, 0.51f) << i;
    }
    actions.clearRecording();
}

TEST_F(Snapping, TheRoutingOffersTheActiveGuidePressesAndDragsBeforeTheTools)
{
    ZnSnapGuideClient client;
    view->clients().snapGuide = &client;
    EXPECT_FALSE(client.onPenDown(at(5, 5))) << "no guide takes nothing";
    guide.makeActiveSnapTool();
    view->router().onPenDown(at(10, 50));
    view->router().onPenDrag(at(12, 50));
    EXPECT_TRUE(brush->samples.empty()) << "the guide's handle took the press";
    view->router().onPenDown(at(60, 50));
    view->router().onPenDrag(at(80, 50));
    view->router().onPenDrag(at(90, 50));
    view->router().onPenUp(at(90, 50));
    EXPECT_FALSE(brush->samples.empty());
    view->clients().snapGuide = nullptr;
}

}  // namespace

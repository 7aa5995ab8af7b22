// The brush tool's samples on the headless canvas: the start taper of a
// mouse stroke, the tap dot, the end taper, the Shift and D constraints, a
// stroke along a guide, the steady stroke, the refusals with their
// warnings, the colour a stroke paints with, the outline shown while
// hovering and a stamp capture that gets no sample.
#include "tools/brush/tests/brush_fixture.h"

#include "foundation/maths/classic_random.h"
#include "paintcore/layers/layer_text_obj.h"
#include "paintcore/manager/stroke_parms.h"
#include "paintcore/ops/paint_parms.h"
#include "paintcore/stamps/image_paint_obj.h"
#include "services/preferences/user_preference.h"

#include <cmath>

using namespace brush_test;

namespace {

class BrushTool : public BrushFixture {
protected:
    const kyBrushPresetParameters& pencil() const { return *typeBaseBrushParameters(PencilMedia); }
    // The radius a pressure gives the pencil.
    float radiusAt(float pressure) const
    {
        return pencil().paint.minRadius + (pencil().paint.maxRadius - pencil().paint.minRadius) * pressure;
    }
};

TEST_F(BrushTool, AMouseStrokeTapersInAndAPenStrokeDoesNot)
{
    press(20, 100);
    drag(30, 100);
    EXPECT_TRUE(brush->samples.empty()) << "the first sample waits for the second";
    drag(40, 100);
    ASSERT_EQ(brush->samples.size(), 2u);
    for (int x = 50; x <= 120; x += 10)
        drag(float(x), 100);
    const float factors[] = {0.05f, 0.1f, 0.25f, 0.5f, 0.813f, 0.9f, 1.0f};
    for (std::size_t i = 0; i < std::size(factors); ++i)
        EXPECT_NEAR(brush->samples[i].radius, radiusAt(factors[i]), 1e-5f) << i;
    release(120, 100);

    brush->samples.clear();
    press(20, 150);
    drag(30, 150, 0.7f);
    drag(40, 150, 0.7f);
    ASSERT_EQ(brush->samples.size(), 2u);
    EXPECT_NEAR(brush->samples[0].radius, radiusAt(0.7f), 1e-5f);
    release(40, 150);
}

TEST_F(BrushTool, ATapPaintsADotAndALongStrokeEndsThinner)
{
    press(50, 50);
    release(50, 50);
    ASSERT_EQ(brush->samples.size(), 2u);
    const Sample& a = brush->samples[0];
    const Sample& b = brush->samples[1];
    EXPECT_NEAR(b.x - a.x, 0.1f, 1e-4f);
    EXPECT_NEAR(b.y - a.y, 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(a.radius, pencil().paint.minRadius);
    EXPECT_FLOAT_EQ(a.opacity, pencil().paint.maxOpacity);

    brush->samples.clear();
    press(20, 100);
    for (int x = 30; x <= 100; x += 10)
        drag(float(x), 100, 0.8f);
    const std::size_t painted = brush->samples.size();
    release(100, 100);
    ASSERT_EQ(brush->samples.size(), painted + 1);
    const Sample& last = brush->samples.back();
    EXPECT_NEAR(last.x, brush->samples[painted - 1].x, 1e-3f);
    EXPECT_LT(last.radius, brush->samples[painted - 1].radius);
}

TEST_F(BrushTool, ShiftWaitsTenPixelsThenHoldsTheLineTheDragChose)
{
    struct Case {
        float dx, dy;
        bool horizontal;
    };
    for (const Case& c : {Case{30, 8, true}, Case{8, 30, false}, Case{20, -20, true}}) {
        brush->samples.clear();
        press(100, 100, ZnPenEvent::kShift);
        drag(104, 101, 0.6f);
        drag(106, 103, 0.6f);  // within 10 pixels: nothing decided, nothing painted
        EXPECT_TRUE(brush->samples.empty());
        drag(100 + c.dx, 100 + c.dy, 0.6f);
        drag(100 + c.dx * 1.5f, 100 + c.dy * 1.2f, 0.6f);
        ASSERT_GE(brush->samples.size(), 3u);
        // It starts exactly at the press point.
        EXPECT_FLOAT_EQ(brush->samples[0].x, 100.5f);
        EXPECT_FLOAT_EQ(brush->samples[0].y, 100.5f);
        for (const Sample& s : brush->samples) {
            if (c.horizontal)
                EXPECT_FLOAT_EQ(s.y, 100.5f) << c.dx << "," << c.dy;
            else
                EXPECT_FLOAT_EQ(s.x, 100.5f) << c.dx << "," << c.dy;
        }
        release(100 + c.dx * 1.5f, 100 + c.dy * 1.2f);
    }
}

TEST_F(BrushTool, WithDHeldTheLineLiesOnADiagonal)
{
    ZnBrush::surroundings().dKeyHeld = [] { return true; };
    for (const float sign : {1.0f, -1.0f}) {
        brush->samples.clear();
        press(100, 100);
        drag(102, 101, 0.6f);
        drag(100 + 30, 100 + sign * 20, 0.6f);
        drag(100 + 40, 100 + sign * 50, 0.6f);
        for (const Sample& s : brush->samples)
            EXPECT_NEAR(s.y - 100.5f, sign * (s.x - 100.5f), 1e-3f) << sign;
        EXPECT_GE(brush->samples.size(), 3u);
        release(140, 100 + sign * 50);
    }
    ZnBrush::surroundings().dKeyHeld = nullptr;
}

// Along a guide every painted sample lies on it, although the recorded
// position comes back half a pixel off it; Shift does not pull the samples
// off the guide onto a line of its own, nor hold the first ones back.
TEST_F(BrushTool, AGuidedStrokePaintsOnTheGuideWithOrWithoutShift)
{
    constexpr float kGuideY = 60.0f;
    struct NoGuideAfterwards {
        ~NoGuideAfterwards()
        {
            ZnBrush::surroundings().guideInterpolation = nullptr;
            ZnBrush::surroundings().snapToGuide = nullptr;
        }
    } noGuideAfterwards;
    ZnBrush::surroundings().guideInterpolation = [](int& interpolation, void*& curve) {
        interpolation = paintcore::StrokeParms::kSmoothed;
        curve = nullptr;
        return true;
    };
    ZnBrush::surroundings().snapToGuide = [](float&, float& y) { y = kGuideY; };
    for (const int modifiers : {0, int(ZnPenEvent::kShift)}) {
        brush->samples.clear();
        press(20, 70, modifiers);
        drag(24, 75, 0.6f);
        drag(40, 52, 0.6f);
        drag(70, 90, 0.6f);
        ASSERT_EQ(brush->samples.size(), 3u) << modifiers;
        for (const Sample& s : brush->samples)
            EXPECT_EQ(s.y, kGuideY) << modifiers;
        EXPECT_FLOAT_EQ(brush->samples[0].x, 24.5f) << modifiers;
        release(70, 90);
    }
}

TEST_F(BrushTool, ASteadyStrokeTrailsThePenByTheSmoothnessDistance)
{
    ZnBrush::surroundings().steadyStrokeActive = [] { return true; };
    *kyUserPreferenceFloat::registerOrGet(kyString::IString(u"Steady Stroke Smoothness"), 0.2f) = 0.2f;
    press(20, 100);
    EXPECT_TRUE(brush->steadyTimerRunning());
    for (int x = 25; x <= 60; x += 5)
        drag(float(x), 100, 0.5f);
    EXPECT_TRUE(brush->samples.empty()) << "within 40 pixels the brush point stays";
    drag(120, 100, 0.5f);
    drag(160, 100, 0.5f);
    ASSERT_EQ(brush->samples.size(), 2u);
    // Positions reach the tool at the centre of their pixel.
    EXPECT_NEAR(brush->samples[0].x, 120.5f - 40.0f, 1e-3f);
    EXPECT_NEAR(brush->samples[1].x, 160.5f - 40.0f, 1e-3f);
    EXPECT_NE(brush->steadyOverlayImage(), nullptr);
    release(160, 100);
    EXPECT_FALSE(brush->steadyTimerRunning());
    EXPECT_EQ(brush->steadyOverlayImage(), nullptr);
    ZnBrush::surroundings().steadyStrokeActive = nullptr;
}

// A white marker is refused with its warning; the same white with another
// brush paints. A refused stroke leaves no steady timer or overlay running.
TEST_F(BrushTool, AWhiteMarkerWarnsAndPaintsNothing)
{
    ZnBrush::surroundings().steadyStrokeActive = [] { return true; };
    brush->color = kyColorRGBA(1, 1, 1, 1);
    applyBrushParameters(*typeBaseBrushParameters(MarkerMedia));
    const std::vector<std::uint32_t> before = layerPixels();
    press(50, 50);
    EXPECT_EQ(view->warnings, 1);
    EXPECT_FALSE(paint.IsStrokeActive());
    EXPECT_FALSE(brush->steadyTimerRunning());
    drag(60, 50);
    drag(70, 50);
    release(70, 50);
    EXPECT_EQ(layerPixels(), before);
    ZnBrush::surroundings().steadyStrokeActive = nullptr;

    applyBrushParameters(*typeBaseBrushParameters(PenMedia));
    brush->color = kyColorRGBA(1, 1, 1, 1);
    press(50, 50);
    EXPECT_TRUE(paint.IsStrokeActive());
    EXPECT_EQ(view->warnings, 1);
    release(50, 50);
}

TEST_F(BrushTool, AnEraserPaintsTransparentAndNotOnAPreservedLayer)
{
    applyBrushParameters(*typeBaseBrushParameters(EraserMedia));
    press(50, 50);
    EXPECT_EQ(paint.GetPaintParms()->color.a, 0.0f);
    release(50, 50);
    paint.SetPreserveTransparency(1, -2, -2);
    press(80, 80);
    EXPECT_FALSE(paint.IsStrokeActive());
    EXPECT_EQ(view->warnings, 1);
}

TEST_F(BrushTool, WithoutJitterTheStrokePaintsTheBrushColour)
{
    brush->color = kyColorRGBA(0.2f, 0.4f, 0.6f, 1.0f);
    press(50, 50);
    const kyColorRGBA painted = paint.GetPaintParms()->color;
    EXPECT_EQ(painted.r, 0.2f);
    EXPECT_EQ(painted.g, 0.4f);
    EXPECT_EQ(painted.b, 0.6f);
    release(50, 50);

    paintcore::StrokeParms stroke;
    stroke.jitterG = 100.0f;
    int next = 0;
    const kyColorRGBA grey(0.5f, 0.5f, 0.5f, 0.75f);
    const kyColorRGBA darker = ZnBrush::jitterColor(grey, stroke, [&next] { return next; });
    EXPECT_EQ(darker.r, 0.0f);  // lightness 0 at the bottom of the range
    EXPECT_EQ(darker.a, 0.75f);
    next = 254;
    EXPECT_NEAR(ZnBrush::jitterColor(grey, stroke, [&next] { return next; }).r, 254.0f / 255.0f, 1e-5f);
}

// A faint brush shows its outline while hovering, for radii of 2 to 640
// view pixels, and 1 to 896 while the resize tool forces it.
TEST_F(BrushTool, TheOutlineShowsForRadiiInItsBounds)
{
    struct Case {
        float radius;
        bool forced;
        bool shown;
    };
    const Case cases[] = {{1.9f, false, false}, {2.0f, false, true},  {640.0f, false, true}, {641.0f, false, false},
                          {1.0f, true, true},   {896.0f, true, true}, {0.9f, true, false},   {900.0f, true, false}};
    for (const Case& c : cases) {
        kyBrushPresetParameters airbrush = *typeBaseBrushParameters(AirbrushMedia);
        airbrush.paint.maxRadius = c.radius;
        applyBrushParameters(airbrush);
        brush->setOutlineForced(c.forced);
        brush->hover(100, 100);
        EXPECT_EQ(brush->outlineImage() != nullptr, c.shown) << c.radius << " " << c.forced;
        if (c.shown) {
            // Odd, so the image has a centre pixel.
            EXPECT_EQ(brush->outlineImage()->getXsize() % 2, 1);
        }
        brush->setOutlineForced(false);
        brush->removeOutline();
    }
    // An ordinary opaque brush shows none.
    applyBrushParameters(*typeBaseBrushParameters(BrushMedia));
    brush->hover(100, 100);
    EXPECT_EQ(brush->outlineImage(), nullptr);
}

// A preference reset with bit 0 brings the five outline switches back on;
// other bits leave them, and the steady-stroke switch is never reset here.
TEST_F(BrushTool, ResetBitZeroRestoresTheOutlineSwitches)
{
    bool* eraserOutline = kyUserPreferenceBool::valueFor(kyString::IString(u"Display Brush Outline For Eraser"));
    bool* steady = kyUserPreferenceBool::valueFor(kyString::IString(u"Enable Steady Stroke"));
    *eraserOutline = false;
    *steady = true;
    kyPreferenceResetEventHandler::notifyAll(2 | 16);
    EXPECT_FALSE(*eraserOutline);
    kyPreferenceResetEventHandler::notifyAll(1);
    EXPECT_TRUE(*eraserOutline);
    EXPECT_TRUE(*steady);
}

TEST_F(BrushTool, NoStrokeOnAHiddenOrLockedLayer)
{
    for (int step = 0; step < 2; ++step) {
        if (step == 0)
            paint.SetLayerVisible(0, -2, -2, 0);
        else
            paint.SetLayerLocked(1, -2, -2);
        hoverAt(50, 50);
        EXPECT_EQ(view->router().cursorId(), 13);
        press(50, 50);
        EXPECT_FALSE(paint.IsStrokeActive()) << step;
        release(50, 50);
        paint.SetLayerVisible(1, -2, -2, 0);
        paint.SetLayerLocked(0, -2, -2);
    }
}

// With the pen down a drag shows the cursor again only when it changes, as
// the Windows controller is wired: through the router, which calls the
// controller's refresh.
TEST_F(BrushTool, ADragShowsTheCursorOnlyWhenItChanges)
{
    struct ShowingView : CountingView {
        using CountingView::CountingView;
        void refreshCursor() override { ++shown; }
        int shown = 0;
    };
    view.reset();
    auto* showing = new ShowingView(stack, kSide, kSide);
    view.reset(showing);
    view->setToolManagerPort(&tools->port());
    ZnPenRouter& router = view->router();
    router.refreshCursor = [showing] { showing->refreshCursor(); };
    const auto at = [](float x) { return ZnPenEvent(x, 50.0f, 1.0f, 0, ZnPenEvent::kPen, 1.0f); };
    router.onPenDown(at(20));
    showing->shown = 0;
    router.onPenDrag(at(30));
    router.onPenDrag(at(40));
    EXPECT_EQ(showing->shown, 0);
    paint.SetLayerLocked(1, -2, -2);
    router.onPenDrag(at(50));
    router.onPenDrag(at(60));
    EXPECT_EQ(showing->shown, 1);
    EXPECT_EQ(router.cursorId(), 13);
    router.onPenUp(at(60));
}

// A capture from a layer that gives no sample (a brush too small for one
// pixel) captures nothing: it says nothing would show, not that the stamp
// held from before was captured, and that stamp stays.
TEST_F(BrushTool, ACaptureThatGetsNoSampleSaysItIsEmptyAndKeepsTheStamp)
{
    ilImageRef tip(new ilMBMemoryImg(ilSize(4, 4, 1, 1), ilUInt8, ilInterleaved));
    const std::vector<std::uint8_t> solid(16, 200);
    const ilTile whole(0, 0, 0, 4, 4, 1);
    ASSERT_EQ(tip->writeTile(whole, solid.data(), whole), 0);
    paintcore::ImagePaintObj* stamp = new paintcore::ImagePaintObj(tip.get());
    paintcore::PaintParms parms = *paint.GetPaintParms();
    parms.SetStampImage(stamp);
    parms.maxRadius = 0.2f;
    paint.SetPaintParms(parms, true);
    std::vector<int> told;
    ZnBrush::surroundings().captureMessage = [&told](int message) { told.push_back(message); };
    setBrushCaptureMode(1);
    brush->captureStamp(100, 100);
    setBrushCaptureMode(0);
    ZnBrush::surroundings().captureMessage = nullptr;
    EXPECT_EQ(told, std::vector<int>{ZnBrush::kCaptureEmpty});
    EXPECT_EQ(paint.GetPaintParms()->GetStampImage(), stamp);
}

// The brush refuses a text layer whatever its handle: here the text layer's
// handle no longer matches its place once a layer under it has gone.
TEST_F(BrushTool, NoStrokeOnATextLayerWhoseHandleIsNotItsPosition)
{
    paintcore::LayerStack& layers = *paint.GetLayerStack(stack);
    layers.AddLayer(nullptr, nullptr, false, false, 0, false, 0, paintcore::LayerStack::kCurrent, false, 0, 0, false);
    const int below = paint.GetCurrentLayerPosition(stack);
    paintcore::LayerTextStyle style;
    const char* run = "Ab";
    const float origin[2] = {40, 40};
    auto* text = new paintcore::LayerTextObj(&run, &style, 1, 1.0f, 1.0f, 0.0f, origin);
    text->Ref();
    ASSERT_NE(paint.AddTextLayer(text, 30, 30, stack), -1);
    text->Unref();
    const int textHandle = layers.GetCurrentLayerHandle();
    paint.SetCurrentLayer(below, stack, 0, 1);
    paint.DeleteLayer(stack);
    paint.SetCurrentLayer(paint.GetLayerCount(stack), stack, 0, 1);
    ASSERT_EQ(layers.GetCurrentLayerHandle(), textHandle);
    ASSERT_TRUE(paint.IsTextLayer(-2, -2));
    ASSERT_NE(paint.GetCurrentLayerPosition(stack), textHandle);

    EXPECT_FALSE(brush->canPaintOnCurrentLayer());
    press(50, 50);
    drag(60, 60);
    EXPECT_FALSE(paint.IsStrokeActive());
    release(60, 60);
    EXPECT_TRUE(brush->samples.empty());
}

}  // namespace

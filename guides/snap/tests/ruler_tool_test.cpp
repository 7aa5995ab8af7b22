// The ruler on the headless canvas: where it first appears, what it draws
// and shows, its handles' presses, double taps and drags, the stroke that
// fades it, a view resize, and strokes drawn along it.
#include "guides/snap/ruler_tool.h"
#include "guides/snap/snap_guide_wiring.h"
#include "guides/snap/tests/guide_fixture.h"
#include "tools/view/pan_zoom_tool.h"

#include "canvas/view/lsv_base.h"
#include "guides/snap/guide_view.h"
#include "tools/core/event_compress_helper.h"
#include "windows/hidpi/view_display_scale.h"

#include <cmath>
#include <cstdint>
#include <vector>

using guide_test::GuideFixture;

namespace {

class Ruler : public GuideFixture {
protected:
    Ruler()
    {
        // Double taps count from a press at a clock above 0.
        clock.advanceMilliseconds(10000);
        resizeTo(1000, 800);
        connectBrushToSnapGuides();
        ruler = new ZnRulerTool(tools);
        tools->addTool(ruler);
        clock.advanceMilliseconds(1000);
    }
    void resizeTo(int width, int height)
    {
        resizeView(width, height);
        view->clients().snapGuide = &guideClient;
    }
    ~Ruler() override
    {
        view->clients().snapGuide = nullptr;
        ZnSnapTool::clearActiveSnapTool();
    }

    // The pen through the view controller's routing, as the canvas gives it.
    void penDown(float x, float y) { view->router().onPenDown(at(x, y)); }
    void penDrag(float x, float y)
    {
        view->router().onPenDrag(at(x, y));
        ruler->eventCompressor()->forwardQueuedMove();
    }
    void penUp(float x, float y) { view->router().onPenUp(at(x, y)); }
    void tap(int x, int y)
    {
        penDown(float(x), float(y));
        penUp(float(x), float(y));
    }
    void handleCentre(int index, int& x, int& y) const { ruler->handle(index)->position(x, y); }
    // A stroke across the ruler's line; while the pen is down only the line
    // shows, faded, and the lift shows the whole ruler and its readout again.
    void strokeFadesTheRulerUntilLifted()
    {
        ilImage* guide = ruler->guideImage();
        penDown(100, 700);
        EXPECT_TRUE(ruler->lineOnly());
        EXPECT_EQ(ruler->shownImage(), ruler->lineImage());
        EXPECT_FLOAT_EQ(overlayOpacity(ruler->lineImage()), 0.3f);
        EXPECT_FLOAT_EQ(overlayOpacity(ruler->readoutImage()), 0.0f);
        penDrag(120, 650);
        penUp(120, 650);
        EXPECT_FALSE(ruler->lineOnly());
        EXPECT_EQ(ruler->shownImage(), guide);
        EXPECT_FLOAT_EQ(overlayOpacity(guide), 1.0f);
        EXPECT_FLOAT_EQ(overlayOpacity(ruler->readoutImage()), 1.0f);
    }

    // The alpha of a picture's pixel (rows from the bottom).
    static std::uint32_t alphaAt(ilImage* image, int x, int y)
    {
        std::uint32_t pixel = 0;
        const ilTile one(x, y, 0, 1, 1, 1);
        image->readTile(one, &pixel, one);
        return pixel >> 24;
    }

    ZnSnapGuideClient guideClient;
    ZnRulerTool* ruler = nullptr;
};

TEST_F(Ruler, TheFirstActivationCentresItAndShowsLineHandlesAndReadout)
{
    ASSERT_TRUE(ruler->activate());
    EXPECT_EQ(ZnSnapTool::activeSnapTool(), ruler);
    EXPECT_FLOAT_EQ(ruler->line().start.x, 350);
    EXPECT_FLOAT_EQ(ruler->line().start.y, 250);
    EXPECT_FLOAT_EQ(ruler->line().end.x, 650);
    EXPECT_FLOAT_EQ(ruler->line().end.y, 550);
    EXPECT_FLOAT_EQ(ruler->slope(), 1.0f);
    EXPECT_EQ(ruler->minimumLength(), 42 + 42 + 8);
    EXPECT_NE(std::u16string(ruler->readoutText().c_str()).find(u" = 45\u00b0"), std::u16string::npos);

    // The readout's badge is centred near the top of the view, its top edge
    // 21 pixels below the view's.
    ASSERT_TRUE(ruler->readoutImage());
    int rx = 0, ry = 0;
    ruler->readoutPosition(rx, ry);
    EXPECT_EQ(rx, 499 - ruler->readoutImage()->getXsize() / 2);
    EXPECT_EQ(ry + ruler->readoutImage()->getYsize(), 779);
    // Guide, readout and four handles are over the canvas.
    EXPECT_EQ(guideOverlayView()->overlayCount(), 6);
    ilImage* guide = ruler->guideImage();
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->getXsize(), 1000);
    EXPECT_EQ(guide->getYsize(), 800);
    EXPECT_GT(alphaAt(guide, 500, 400), 100u) << "on the line";
    EXPECT_GT(alphaAt(guide, 100, 0), 100u) << "the unbounded line, to the view's edge";
    EXPECT_EQ(alphaAt(guide, 100, 700), 0u) << "off the line, away from the body";
    // The body's centre: 100 pixels off the line on the handles' side.
    EXPECT_GT(alphaAt(guide, 571, 329), 100u) << "the ruler's body";
    EXPECT_EQ(alphaAt(ruler->lineImage(), 571, 329), 0u) << "the line image has no body";
    EXPECT_GT(alphaAt(ruler->lineImage(), 500, 400), 100u);

    ASSERT_TRUE(ruler->deactivate());
    EXPECT_EQ(ZnSnapTool::activeSnapTool(), nullptr);
    EXPECT_EQ(guideOverlayView()->overlayCount(), 0);
}

TEST_F(Ruler, OnADoubleResolutionDisplayTheHandlesAndTheirOffsetsDouble)
{
    setViewDisplayScaleSource([] { return 2.0f; });
    ruler->activate();
    setViewDisplayScaleSource(nullptr);
    EXPECT_EQ(ruler->handle(0)->width(), 84);
    EXPECT_EQ(ruler->minimumLength(), 84 + 84 + 16);
    // The start's rotate handle 80 pixels off the line, on the handles' side.
    int x = 0, y = 0;
    handleCentre(1, x, y);
    EXPECT_EQ(x, int(350 + 80 * std::sin(std::atan(1.0f))));
    EXPECT_EQ(y, int(250 - 80 * std::cos(std::atan(1.0f))));
}

TEST_F(Ruler, WhileTheViewIsPannedOrZoomedTheRulerLeavesThePenToTheViewAndHidesItsReadout)
{
    ruler->activate();
    int x = 0, y = 0;
    handleCentre(0, x, y);
    tools->addTool(new ZnPanZoomTool(tools));
    tools->pushTemporaryTool(kPanZoomToolId);
    EXPECT_FALSE(ruler->penDown(at(float(x), float(y)))) << "the handle is not pressed";
    tools->popTemporaryTool();

    hideGuidesDuringGesture(true);
    EXPECT_FLOAT_EQ(overlayOpacity(ruler->readoutImage()), 0.0f);
    hideGuidesDuringGesture(false);
    EXPECT_FLOAT_EQ(overlayOpacity(ruler->readoutImage()), 1.0f);
}

TEST_F(Ruler, HoveringLightsTheHandleUnderThePenOnly)
{
    ruler->activate();
    int x = 0, y = 0;
    handleCentre(1, x, y);
    hoverAt(float(x), float(y));
    auto state = [&](int i) { return static_cast<ZnRulerManipulator*>(ruler->handle(i))->imageState(); };
    EXPECT_EQ(state(1), 1);
    EXPECT_EQ(state(0), 0);
    EXPECT_EQ(state(2), 0);
    hoverAt(float(x + 100), float(y + 300));
    EXPECT_EQ(state(1), 0);
}

TEST_F(Ruler, DrawingTheGuideLeavesThePaintCoreAsItWas)
{
    paint.SetUndoSuspended(false);
    paint.SetBlurMode(true, true);
    paintcore::mirrorX = 1;
    const int document = paint.GetCurrentStackIndex();
    const paintcore::PaintParms paintBefore = *paint.GetPaintParms();
    const paintcore::StrokeParms strokeBefore = *paint.GetStrokeParms();
    const int stacksBefore = stacksInUse();

    ruler->activate();
    EXPECT_EQ(stacksInUse(), stacksBefore + 1) << "one stack of its own";
    int x = 0, y = 0;
    handleCentre(0, x, y);
    penDown(float(x), float(y));
    penDrag(float(x + 30), float(y - 10));
    penUp(float(x + 30), float(y - 10));
    ruler->onViewResized();
    ruler->deactivate();
    ruler->activate();

    EXPECT_EQ(stacksInUse(), stacksBefore + 1);
    EXPECT_EQ(paint.GetCurrentStackIndex(), document);
    EXPECT_EQ(paint.blurMode, 1);
    EXPECT_EQ(paint.sharpenMode, 0);
    EXPECT_EQ(paintcore::mirrorX, 1);
    EXPECT_EQ(paintcore::mirrorY, 0);
    EXPECT_FALSE(paint.SetUndoSuspended(false)) << "undo was not left suspended";
    EXPECT_EQ(paint.GetPaintParms()->color.r, paintBefore.color.r);
    EXPECT_EQ(paint.GetPaintParms()->maxRadius, paintBefore.maxRadius);
    EXPECT_EQ(paint.GetStrokeParms()->spacing, strokeBefore.spacing);
    EXPECT_EQ(paint.GetStrokeParms()->interpolator, strokeBefore.interpolator);
    paintcore::mirrorX = 0;
}

// A redraw erases and composes only what the last picture and the new one
// paint, and the body is turned again only for a new angle: after moves,
// turns and drafts the pictures equal those of a first drawing of the last
// line.
TEST_F(Ruler, ARedrawShowsWhatAFirstDrawingOfTheSameLineShows)
{
    ASSERT_TRUE(ruler->activate());
    const ZnRulerLine lines[] = {{{350, 260}, {650, 540}}, {{100, 700}, {900, 90}},  {{500, 40}, {500, 760}},
                                 {{120, 400}, {880, 400}}, {{300, 300}, {700, 520}}, {{320, 290}, {720, 510}}};
    const ZnRulerLine last{{260, 610}, {740, 180}};

    // While a handle is dragged: the line alone, redrawn over the last one.
    ruler->beginDrag();
    for (const ZnRulerLine& line : lines)
        ruler->setLine(line);
    DitherKept dither;
    ruler->setLine(last);
    const std::vector<std::uint32_t> draft = picturePixels(ruler->guideImage());
    dither.restore();
    ruler->onViewResized();
    EXPECT_EQ(draft, picturePixels(ruler->guideImage())) << "draft";
    ruler->endDrag();

    // Once the drag ends: the body under the line, and the line alone kept.
    for (const ZnRulerLine& line : lines)
        ruler->setLine(line);
    dither = DitherKept();
    ruler->setLine(last);
    const std::vector<std::uint32_t> full = picturePixels(ruler->guideImage());
    const std::vector<std::uint32_t> line = picturePixels(ruler->lineImage());
    ruler->deactivate();

    // A ruler of its own, its picture, line image and body made anew.
    auto* fresh = new ZnRulerTool(tools);
    tools->addTool(fresh);
    ASSERT_TRUE(fresh->activate());
    fresh->setLine(last);
    fresh->deactivate();
    ASSERT_TRUE(fresh->activate());
    dither.restore();
    fresh->onViewResized();
    EXPECT_EQ(full, picturePixels(fresh->guideImage()));
    EXPECT_EQ(line, picturePixels(fresh->lineImage()));
    fresh->deactivate();
}

TEST_F(Ruler, WithEveryStackSlotTakenNothingIsDrawnAndTheDocumentIsUntouched)
{
    const std::vector<std::uint32_t> before = layerPixels();
    const int document = paint.GetCurrentStackIndex();
    const guide_test::EveryStackSlotTaken taken;
    ASSERT_EQ(stacksInUse(), paintcore::PaintManager::kStackSlots);

    ruler->activate();
    EXPECT_EQ(paint.GetCurrentStackIndex(), document);
    EXPECT_EQ(layerPixels(), before) << "the document's layer was not drawn on";
    EXPECT_EQ(ruler->guideImage() ? ruler->guideImage()->getXsize() : 0, 1000);
    ruler->deactivate();
}

TEST_F(Ruler, APressOffTheHandlesFadesTheRulerUntilThePenIsLifted)
{
    ruler->activate();
    strokeFadesTheRulerUntilLifted();
    EXPECT_FALSE(brush->samples.empty()) << "the press went on to paint";
    for (const brush_test::Sample& s : brush->samples)
        EXPECT_NEAR(s.y, s.x - 100.0f, 0.01f) << "painted on the ruler's line, far from where the pen was";
}

// Within a double tap's time of a handle press, or of the ruler's making,
// a press off the handles is a stroke all the same: its lift shows the
// ruler again.
TEST_F(Ruler, AStrokeSoonAfterAHandlePressOrTheRulersMakingStillEndsWithTheRulerShown)
{
    ruler->activate();
    int x = 0, y = 0;
    handleCentre(0, x, y);
    tap(x, y);
    clock.advanceMilliseconds(100);
    {
        SCOPED_TRACE("just after a handle tap");
        strokeFadesTheRulerUntilLifted();
    }
    ruler->deactivate();

    ruler = new ZnRulerTool(tools);
    tools->addTool(ruler);
    clock.advanceMilliseconds(100);
    ruler->activate();
    SCOPED_TRACE("a ruler just made");
    strokeFadesTheRulerUntilLifted();
}

TEST_F(Ruler, HandlePressesPaintNothingAndDoubleTapsRecentreOrStraighten)
{
    ruler->activate();
    ZnRulerLine tilted{{100, 100}, {400, 250}};  // slope 0.5 exactly: straightens horizontal
    ruler->setLine(tilted);
    int x = 0, y = 0;
    handleCentre(2, x, y);
    tap(x, y);
    clock.advanceMilliseconds(300);
    tap(x, y);
    EXPECT_FLOAT_EQ(ruler->slope(), 0.0f);
    EXPECT_FLOAT_EQ(ruler->line().start.y, 250) << "the end of the tapped handle is kept";
    EXPECT_FLOAT_EQ(ruler->line().end.y, 250);

    clock.advanceMilliseconds(500);
    handleCentre(0, x, y);
    tap(x, y);
    clock.advanceMilliseconds(399);
    tap(x, y);
    float mx = 0, my = 0;
    ruler->centre(mx, my);
    EXPECT_FLOAT_EQ(mx, 500);
    EXPECT_FLOAT_EQ(my, 400);
    EXPECT_TRUE(brush->samples.empty());

    // Two presses 0.4 s apart are two presses.
    clock.advanceMilliseconds(500);
    handleCentre(0, x, y);
    tap(x, y);
    clock.advanceMilliseconds(400);
    penDown(float(x), float(y));
    penDrag(float(x + 100), float(y));
    penUp(float(x + 100), float(y));
    ruler->centre(mx, my);
    EXPECT_FLOAT_EQ(mx, 600) << "dragged, not recentred";
}

TEST_F(Ruler, DragsMoveAndTurnTheRulerButNeverShortenItBelowItsHandles)
{
    ruler->activate();
    int x = 0, y = 0;
    handleCentre(0, x, y);
    penDown(float(x), float(y));
    penDrag(float(x + 40), float(y + 10));
    penUp(float(x + 40), float(y + 10));
    EXPECT_FLOAT_EQ(ruler->line().start.x, 390);
    EXPECT_FLOAT_EQ(ruler->line().start.y, 260);
    EXPECT_FLOAT_EQ(ruler->slope(), 1.0f);
    int hx = 0, hy = 0;
    handleCentre(0, hx, hy);
    EXPECT_EQ(hx - x, 40) << "the handle follows";

    // The end handle towards the far side turns the ruler...
    clock.advanceMilliseconds(1000);
    handleCentre(2, x, y);
    penDown(float(x), float(y));
    penDrag(float(x + 100), float(y - 100));
    penUp(float(x + 100), float(y - 100));
    EXPECT_FLOAT_EQ(ruler->line().end.x, 790);
    EXPECT_FLOAT_EQ(ruler->line().end.y, 460);
    const ZnRulerLine turned = ruler->line();

    // ...but not onto the start: the drag is refused.
    clock.advanceMilliseconds(1000);
    handleCentre(2, x, y);
    penDown(float(x), float(y));
    penDrag(float(x - 380), float(y - 195));
    penUp(float(x - 380), float(y - 195));
    EXPECT_FLOAT_EQ(ruler->line().end.x, turned.end.x);
    EXPECT_FLOAT_EQ(ruler->line().end.y, turned.end.y);
}

TEST_F(Ruler, TheCloseHandleTurnsTheRulerOffAndAResizeRebuildsItsPictures)
{
    ruler->activate();
    ilImage* before = ruler->guideImage();
    resizeTo(800, 600);
    ruler->onViewResized();
    ASSERT_TRUE(ruler->guideImage());
    EXPECT_NE(ruler->guideImage(), before);
    EXPECT_EQ(ruler->guideImage()->getXsize(), 800);
    EXPECT_EQ(guideOverlayView()->overlayCount(), 6);
    EXPECT_FLOAT_EQ(ruler->line().start.x, 350) << "the ruler keeps its place in the view";

    int x = 0, y = 0;
    handleCentre(3, x, y);
    tap(x, y);
    EXPECT_EQ(ZnSnapTool::activeSnapTool(), nullptr);
    EXPECT_FALSE(ruler->isEngaged());
    EXPECT_EQ(guideOverlayView()->overlayCount(), 0);
}

}  // namespace

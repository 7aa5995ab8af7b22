// The symmetry guide on the headless canvas: the axes of the switches that
// are on, the close button, the fading while the pen is down, the axes
// after a zoom, and strokes mirrored by the paint core.
#include "guides/snap/symmetry_tool.h"
#include "guides/snap/ruler_tool.h"
#include "guides/snap/snap_guide_wiring.h"
#include "guides/snap/tests/guide_fixture.h"

#include "canvas/view/lsv_base.h"
#include "guides/snap/guide_view.h"
#include "tools/core/tool_ids.h"

#include <cstdint>

using guide_test::GuideFixture;

namespace {

// Each test flips the two symmetry switches through toggle(), then checks three things that must
// agree: the tool's engaged state, the axes picture read pixel by pixel, and the strokes sent
// through the view's router. The switches are static state of ZnSymmetryTool rather than of one
// tool object, so they outlive a test unless they are reset.
class Symmetry : public GuideFixture {
protected:
    Symmetry()
    {
        symmetry = new ZnSymmetryTool(tools);
        tools->addTool(symmetry);
        installGuideClients(view->clients());
    }
    ~Symmetry() override
    {
        // Clears the view's client pointers and the static switches, so that no later test starts
        // with an axis already on.
        view->clients().snapGuide = nullptr;
        view->clients().symmetryTool = nullptr;
        ZnSymmetryTool::setSymmetry(false, false);
    }

    // What the symmetry commands do: toggle a switch, then redraw the axes
    // of an engaged tool or switch it on.
    void toggle(bool x)
    {
        // setSymmetry takes both switches at once, so the one not being toggled is passed back
        // with its current value.
        ZnSymmetryTool::setSymmetry(x ? !ZnSymmetryTool::symmetryX() : ZnSymmetryTool::symmetryX(),
                                    x ? ZnSymmetryTool::symmetryY() : !ZnSymmetryTool::symmetryY());
        // An engaged tool goes through updateAxes even when the last switch has just gone off, so
        // that call, not activate(), has to disengage it.
        if (symmetry->isEngaged())
            symmetry->updateAxes(true);
        else
            symmetry->activate();
    }
    static std::uint32_t alphaAt(ilImage* image, int x, int y)
    {
        // Starts at 0, so a read that delivers nothing counts as transparent. The alpha is the top
        // byte of the 32-bit pixel.
        std::uint32_t pixel = 0;
        const ilTile one(x, y, 0, 1, 1, 1);
        image->readTile(one, &pixel, one);
        return pixel >> 24;
    }
    // Whether the axes picture shows the horizontal and the vertical
    // centre line of the 200 x 200 canvas.
    bool showsHorizontal() const { return alphaAt(symmetry->axesImage(), 40, 100) > 0; }
    // Samples (100, 40), on the vertical centre line but 60 pixels from the horizontal one, so the
    // other axis cannot satisfy the check. It holds only while the canvas is unzoomed.
    bool showsVertical() const { return alphaAt(symmetry->axesImage(), 100, 40) > 0; }

    ZnSymmetryTool* symmetry = nullptr;
};

TEST_F(Symmetry, TheAxesFollowTheSwitchesAndBothOffSwitchTheToolOff)
{
    toggle(true);
    ASSERT_TRUE(symmetry->isEngaged());
    EXPECT_FALSE(showsHorizontal());
    EXPECT_TRUE(showsVertical());
    EXPECT_EQ(guideOverlayView()->overlayCount(), 2) << "axes and close button";
    int x = 0, y = 0;
    symmetry->closeHandle()->position(x, y);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 125);

    // From x alone, the switches step through both on, y alone and both off.
    toggle(false);
    EXPECT_TRUE(showsHorizontal());
    EXPECT_TRUE(showsVertical());
    toggle(true);
    EXPECT_TRUE(showsHorizontal());
    EXPECT_FALSE(showsVertical());
    toggle(false);
    EXPECT_FALSE(symmetry->isEngaged());
    EXPECT_EQ(guideOverlayView()->overlayCount(), 0);
}

TEST_F(Symmetry, TheShownAxisIsTheLineTheStrokeIsMirroredAbout)
{
    toggle(true);
    ASSERT_TRUE(showsVertical());
    view->router().onPenDown(at(30, 40));
    for (float x = 35; x <= 60; x += 5)
        view->router().onPenDrag(at(x, 40));
    view->router().onPenUp(at(60, 40));
    const auto pixels = layerPixels();
    // This lambda hides the fixture's at() from here on, so the pen events have to come before it.
    // Pixels are indexed row by row, kSide to a row.
    auto at = [&](int x, int y) { return pixels[std::size_t(y) * kSide + std::size_t(x)]; };
    EXPECT_NE(at(45, 40), 0xFFFFFFFFu);
    EXPECT_NE(at(154, 40), 0xFFFFFFFFu) << "mirrored across the vertical axis";
    // Row 159 is 199 - 40, where a vertical mirror image would fall. With only the x switch on it
    // must stay white.
    EXPECT_EQ(at(45, 159), 0xFFFFFFFFu);
    EXPECT_EQ(at(154, 159), 0xFFFFFFFFu);
}

TEST_F(Symmetry, ARedrawShowsWhatAFirstDrawingOfTheSameAxesShows)
{
    toggle(true);
    toggle(false);
    toggle(true);
    // Both drawings have to start from the same dither state, or equal axes could still differ in
    // their pixels.
    const DitherKept dither;
    toggle(true);
    ASSERT_TRUE(symmetry->isEngaged());
    const std::vector<std::uint32_t> redrawn = picturePixels(symmetry->axesImage());
    dither.restore();
    // Makes the picture anew from the unchanged switches, as the reference for the redraw above.
    symmetry->onViewResized();
    EXPECT_EQ(redrawn, picturePixels(symmetry->axesImage()));
}

TEST_F(Symmetry, SwitchedOnAfterTheViewWasResizedWhileOffTheAxesFillTheNewView)
{
    toggle(true);
    toggle(true);
    ASSERT_FALSE(symmetry->isEngaged());
    // Larger, and the canvas zoomed to cover 400 x 400 of it: the vertical
    // axis's lower half lies beyond the old picture's edges.
    resizeView(500, 400);
    installGuideClients(view->clients());
    view->zoomAt(2.0f, 0.0f, 0.0f);
    toggle(true);
    ASSERT_TRUE(symmetry->isEngaged());
    ilImage* axes = symmetry->axesImage();
    ASSERT_EQ(axes->getXsize(), 500);
    ASSERT_EQ(axes->getYsize(), 400);
    float x = 100.0f, y = 150.0f;
    paint.ImageToView(&x, &y, stack);
    // Guards the check below: at or under 200 the point would also fit the old picture, and the
    // test would prove nothing.
    ASSERT_GT(y, 200.0f);
    EXPECT_GT(alphaAt(axes, int(x + 0.5f), int(y)), 0u) << "the vertical axis below the old picture's bottom edge";
}

TEST_F(Symmetry, ThePressOnTheCloseButtonTurnsSymmetryOffAndPaintsNothing)
{
    toggle(true);
    toggle(false);
    // Taken once the axes are up, so the comparison covers the press alone.
    const auto before = layerPixels();
    // (150, 125) is the close button's position with the canvas unzoomed.
    view->router().onPenDown(at(150, 125));
    view->router().onPenUp(at(150, 125));
    EXPECT_FALSE(ZnSymmetryTool::symmetryX());
    EXPECT_FALSE(ZnSymmetryTool::symmetryY());
    EXPECT_FALSE(symmetry->isEngaged());
    EXPECT_EQ(guideOverlayView()->overlayCount(), 0);
    EXPECT_TRUE(brush->samples.empty());
    EXPECT_EQ(layerPixels(), before);
}

TEST_F(Symmetry, TheAxesFadeWhileThePenIsDownAndStrokesAreMirrored)
{
    toggle(true);
    toggle(false);
    view->router().onPenDown(at(30, 40));
    // Has to be read between press and lift, since the lift restores full opacity.
    EXPECT_FLOAT_EQ(symmetry->axesOpacity(), 0.15f);
    for (float x = 35; x <= 60; x += 5)
        view->router().onPenDrag(at(x, 40));
    view->router().onPenUp(at(60, 40));
    EXPECT_FLOAT_EQ(symmetry->axesOpacity(), 1.0f);
    EXPECT_TRUE(symmetry->isEngaged());

    // The stroke and its three mirror images; the canvas elsewhere stays
    // white.
    const auto pixels = layerPixels();
    auto at = [&](int x, int y) { return pixels[std::size_t(y) * kSide + std::size_t(x)]; };
    // Mirroring maps x to 199 - x and y to 199 - y: 45 gives 154 and 40 gives 159.
    for (auto [x, y] : {std::pair{45, 40}, std::pair{154, 40}, std::pair{45, 159}, std::pair{154, 159}})
        EXPECT_NE(at(x, y), 0xFFFFFFFFu) << x << "," << y;
    // Both points lie on the shown axes, so white here also means that the guide lines are not
    // painted into the layer.
    EXPECT_EQ(at(100, 100), 0xFFFFFFFFu);
    EXPECT_EQ(at(45, 100), 0xFFFFFFFFu);
}

TEST_F(Symmetry, DuringAViewGestureTheAxesAndTheRulerReadoutStepAside)
{
    auto* ruler = new ZnRulerTool(tools);
    tools->addTool(ruler);
    ruler->activate();
    toggle(true);
    hideGuidesDuringGesture(true);
    EXPECT_FLOAT_EQ(symmetry->axesOpacity(), 0.0f);
    EXPECT_TRUE(symmetry->closeHandle()->look().item()) << "the close button stays";
    hideGuidesDuringGesture(false);
    EXPECT_FLOAT_EQ(symmetry->axesOpacity(), 1.0f);
    // Only the opacity went to 0 during the gesture; the picture still holds its axis afterwards.
    EXPECT_TRUE(showsVertical());
    // The Symmetry destructor resets only the clients and switches, so the ruler is turned off
    // here.
    ruler->deactivate();
}

TEST_F(Symmetry, AfterAZoomTheAxesFollowTheCanvasAndTheBlurModeIsBack)
{
    toggle(true);
    // Set before the redraw, so the check below shows that drawing the axes puts the caller's blur
    // mode back.
    paint.SetBlurMode(true, true);
    view->zoomAt(0.5f, 0.0f, 0.0f);
    symmetry->updateAxes(true);
    EXPECT_EQ(paint.blurMode, 1);
    // The canvas now covers 100 x 100 pixels of the view from its corner.
    float cx = 100, cy = 0;
    // Maps image column 100, the centre line, into the view; at half zoom it lands near x = 50,
    // and row 20 is still inside the canvas.
    paint.ImageToView(&cx, &cy, stack);
    EXPECT_GT(alphaAt(symmetry->axesImage(), int(cx + 0.5f), 20), 0u);
    EXPECT_EQ(alphaAt(symmetry->axesImage(), 100, 20), 0u) << "not where the centre line was";
    paint.SetBlurMode(false, true);
}

TEST_F(Symmetry, ClosingSymmetryAndGuidesTurnsOffTheRulerTheSwitchesAndTheTool)
{
    auto* ruler = new ZnRulerTool(tools);
    tools->addTool(ruler);
    ruler->activate();
    toggle(true);
    toggle(false);
    tools->closeSymmetryAndGuides();
    EXPECT_FALSE(ruler->isEngaged());
    EXPECT_EQ(ZnSnapTool::activeSnapTool(), nullptr);
    // Zero covers the overlays of both tools, which were engaged together.
    EXPECT_EQ(guideOverlayView()->overlayCount(), 0);
    EXPECT_FALSE(ZnSymmetryTool::symmetryX());
    EXPECT_FALSE(ZnSymmetryTool::symmetryY());
    EXPECT_FALSE(symmetry->isEngaged());
}

}  // namespace

/*
 * Drives the sketch pad with made-up pen events and checks the paint parameters it puts in force
 * and the pixels it paints. The fixture starts the paint core, makes a document window with the
 * current stack, and then the pad. Tests that draw let the pen enter first, so that the pad's
 * stack and brush are in force, and enable drawing unless its absence is the point. Pictures are
 * copies of the pad's DIB, taken after a pending paint has been carried out.
 */
#include "brushes/apply/brush_application.h"
#include "brushes/built_in_presets.h"
#include "brushes/library/brush_library.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/stroke_parms.h"
#include "platform/w32/w32.h"
#include "services/shell/win_dib.h"
#include "windows/paint_windows/simple_sketch_window.h"
#include "windows/paint_windows/tests/paint_windows_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace w32;
using paintcore::PaintManager;
using paintcore::PaintParms;

namespace {

class SketchPad : public PaintWindows {
protected:
    void SetUp() override
    {
        PaintManager::Instance().Startup();
        PaintWindows::SetUp();
        ASSERT_TRUE(document.createIn(host.handle(), 30, 30));
        // Has to come before the pad is made, because the pad records the stack that is current
        // then as the one to return to.
        PaintManager::Instance().SetCurrentLayerStack(document.stackIndex());
        pad.reset(createSimpleSketchWindow(5, 5, 60, 40, host.handle()));
        ASSERT_NE(pad->handle(), nullptr);
    }
    void TearDown() override
    {
        // The window is destroyed while its object still lives to take the closing messages, and
        // both go before the host that the base destroys.
        DestroyWindow(pad->handle());
        pad.reset();
        DestroyWindow(document.handle());
        PaintWindows::TearDown();
    }

    // The pad's pixels as its window shows them (rows bottom-up).
    std::vector<std::uint32_t> shownPixels()
    {
        // Carries out a pending paint at once, so the strokes made so far are in the DIB before it
        // is read.
        UpdateWindow(pad->handle());
        const auto* bits = static_cast<const std::uint32_t*>(pad->dib()->bits());
        // Returned as a copy, because a later paint changes the DIB's bits and a picture taken
        // before a stroke must stay as it was.
        return std::vector<std::uint32_t>(bits, bits + pad->dib()->width() * pad->dib()->height());
    }
    // The row counts from the bottom, as y does in the pen events, so a test can look up a pixel
    // with the coordinates it drew at.
    std::uint32_t at(const std::vector<std::uint32_t>& pixels, int x, int yUp) const
    {
        return pixels[static_cast<std::size_t>(yUp * pad->dib()->width() + x)];
    }
    // A horizontal drag along y from x0 to x1 at the given pressure.
    void drag(int x0, int x1, int y, float pressure)
    {
        // The first move repeats the touch-down point. From 10 to 40 the loop sends 16 moves, 10,
        // 12 and so on to 40; over an odd distance the last move stops one short and the lift
        // covers the rest.
        pad->onPenDown(ZnPenEvent(x0, y, pressure, 0, ZnPenEvent::kPen, 1.0f));
        for (int x = x0; x <= x1; x += 2)
            pad->onPenDrag(ZnPenEvent(x, y, pressure, 0, ZnPenEvent::kPen, 1.0f));
        pad->onPenUp(ZnPenEvent(x1, y, pressure, 0, ZnPenEvent::kPen, 1.0f));
    }

    Preview document;
    std::unique_ptr<ZnWin32SimpleSketchWindow> pad;
};

TEST_F(SketchPad, PenEnterAndLeaveKeepTheBrushAndPaintParameters)
{
    PaintManager& manager = PaintManager::Instance();
    constexpr int kChosenBrush = 3;
    // The command is set along with the brush, because entering stores only the command and
    // leaving looks the brush up by it.
    setCurrentBrushCommand(kChosenBrush);
    setPaintCoreBrush(ZnBrushLibrary::instance().brushForCommand(kChosenBrush));
    // Red tells the user's colour from the pad's black, so the check after leaving cannot pass by
    // chance.
    manager.SetPaintColor(kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f), true);
    // Both are copies, since the manager's own parameters change when the pen enters.
    const PaintParms before = *manager.GetPaintParms();
    const paintcore::StrokeParms strokeBefore = *manager.GetStrokeParms();

    pad->onPenEnter();
    const PaintParms& inside = *manager.GetPaintParms();
    EXPECT_EQ(inside.color.r, 0.0f);
    EXPECT_EQ(inside.color.a, 1.0f);
    EXPECT_EQ(inside.minRadius, 1.1f);
    EXPECT_EQ(inside.maxRadius, 1.4f);
    EXPECT_EQ(inside.minOpacity, 0.05f);
    EXPECT_EQ(inside.maxOpacity, 0.4f);
    pad->onPenLeave();

    const PaintParms& after = *manager.GetPaintParms();
    EXPECT_EQ(currentBrushCommand(), kChosenBrush);
    EXPECT_EQ(after.color.r, before.color.r);
    EXPECT_EQ(after.color.a, before.color.a);
    EXPECT_EQ(after.minRadius, before.minRadius);
    EXPECT_EQ(after.maxRadius, before.maxRadius);
    EXPECT_EQ(after.minOpacity, before.minOpacity);
    EXPECT_EQ(after.maxOpacity, before.maxOpacity);
    EXPECT_TRUE(after.profile.Equals(before.profile));
    // The pad saves only the paint parameters; the stroke parameters come back because leaving
    // sets the entered brush again.
    const paintcore::StrokeParms& strokeAfter = *manager.GetStrokeParms();
    EXPECT_EQ(strokeAfter.spacing, strokeBefore.spacing);
    EXPECT_EQ(strokeAfter.maxRadius, strokeBefore.maxRadius);
    EXPECT_EQ(strokeAfter.markerBlend, strokeBefore.markerBlend);
    EXPECT_EQ(manager.GetCurrentStackIndex(), document.stackIndex());
}

TEST_F(SketchPad, TheEraserEndPaintsTransparencyWithTheEraserSizes)
{
    PaintManager& manager = PaintManager::Instance();
    pad->onPenEnter();
    pad->onEraserSide();
    EXPECT_EQ(manager.GetPaintParms()->color.a, 0.0f);
    // Read from the same preset the pad uses, so changing the preset's size does not break the
    // test.
    EXPECT_EQ(manager.GetPaintParms()->maxRadius, (*typeBaseBrushParameters(EraserMedia)).paint.maxRadius);
    pad->onTipSide();
    EXPECT_EQ(manager.GetPaintParms()->color.a, 1.0f);
    EXPECT_EQ(manager.GetPaintParms()->maxRadius, 1.4f);

    // Entering with the eraser end already turned takes the eraser at once.
    pad->onEraserSide();
    // Leaving does not clear the eraser flag, so the next entry takes the eraser brush without
    // another side event.
    pad->onPenLeave();
    pad->onPenEnter();
    EXPECT_EQ(manager.GetPaintParms()->color.a, 0.0f);
    pad->onPenLeave();
}

TEST_F(SketchPad, ADragPaintsAlongItsPathOnly)
{
    pad->setDrawingEnabled(true);
    pad->onPenEnter();
    const std::vector<std::uint32_t> blank = shownPixels();
    drag(10, 40, 20, 1.0f);
    EXPECT_FALSE(PaintManager::Instance().IsStrokeActive());
    const std::vector<std::uint32_t> painted = shownPixels();
    pad->onPenLeave();

    // Checks 12, 16 and so on to 36, all inside the stroke, so a longer gap in it would show.
    for (int x = 12; x <= 38; x += 4)
        EXPECT_NE(at(painted, x, 20), at(blank, x, 20)) << x;
    // Points above the path, past its end and below it. The pen's radius is at most 1.4, so paint
    // stays close to row 20.
    EXPECT_EQ(at(painted, 25, 30), at(blank, 25, 30));
    EXPECT_EQ(at(painted, 50, 20), at(blank, 50, 20));
    EXPECT_EQ(at(painted, 25, 5), at(blank, 25, 5));
}

// The stroke covers the way from where the pen touched down to its first
// move and from its last move to where it lifted. A lifted pen reports no
// pressure at the release; the end keeps the pressure it had.
TEST_F(SketchPad, AStrokeReachesWhereThePenTouchedDownAndWhereItLifted)
{
    pad->setDrawingEnabled(true);
    pad->onPenEnter();
    const std::vector<std::uint32_t> blank = shownPixels();
    // Both strokes take the same way and differ only in the pressure at the lift: 1 on row 12, 0
    // on row 28.
    constexpr int kPressedRow = 12, kLiftedRow = 28;
    for (const int y : {kPressedRow, kLiftedRow}) {
        pad->onPenDown(ZnPenEvent(8, y, 1.0f, 0, ZnPenEvent::kPen, 1.0f));
        // The moves run from 20 to 40, so the stretches from 8 to 20 and from 40 to 52 are painted
        // only if the touch-down and the lift count as part of the stroke.
        for (int x = 20; x <= 40; x += 10)
            pad->onPenDrag(ZnPenEvent(x, y, 1.0f, 0, ZnPenEvent::kPen, 1.0f));
        pad->onPenUp(ZnPenEvent(52, y, y == kPressedRow ? 1.0f : 0.0f, 0, ZnPenEvent::kPen, 1.0f));
    }
    const std::vector<std::uint32_t> painted = shownPixels();
    pad->onPenLeave();

    for (const int y : {kPressedRow, kLiftedRow}) {
        // Each end is sampled at its last point and one pixel inside it; 5 and 55 lie three pixels
        // beyond, out of reach of a radius of 1.4.
        for (const int x : {8, 9, 51, 52})
            EXPECT_NE(at(painted, x, y), at(blank, x, y)) << x << ", " << y;
        EXPECT_EQ(at(painted, 5, y), at(blank, 5, y)) << y;
        EXPECT_EQ(at(painted, 55, y), at(blank, 55, y)) << y;
    }
    // Black paint: the red channel tells how dark. The lifted end is as dark
    // as the pressed one, give or take the compositing dither.
    const int pressedEnd = int(at(painted, 51, kPressedRow) & 0xFFu);
    const int liftedEnd = int(at(painted, 51, kLiftedRow) & 0xFFu);
    EXPECT_NEAR(liftedEnd, pressedEnd, 8);
}

TEST_F(SketchPad, HarderPressurePaintsDarker)
{
    pad->setDrawingEnabled(true);
    pad->onPenEnter();
    // The same way at both ends of the pressure range, on separate rows; x = 25 is the middle of
    // each stroke.
    drag(10, 40, 10, 0.0f);
    drag(10, 40, 30, 1.0f);
    const std::vector<std::uint32_t> painted = shownPixels();
    pad->onPenLeave();
    // Opaque black paint over the pad's background: less red is darker.
    EXPECT_LT(at(painted, 25, 30) & 0xFFu, at(painted, 25, 10) & 0xFFu);
}

TEST_F(SketchPad, NothingIsPaintedWhileDrawingIsDisabled)
{
    // Drawing is not enabled here: a new pad starts disabled, and the pen's entry does not change
    // that.
    pad->onPenEnter();
    const std::vector<std::uint32_t> blank = shownPixels();
    pad->onPenDown(ZnPenEvent(10, 20, 1.0f, 0, ZnPenEvent::kPen, 1.0f));
    // Asked after the touch-down alone, since a lift would end the stroke and hide that one had
    // begun.
    EXPECT_FALSE(PaintManager::Instance().IsStrokeActive());
    drag(10, 40, 20, 1.0f);
    EXPECT_EQ(shownPixels(), blank);
    pad->onPenLeave();
}

}  // namespace

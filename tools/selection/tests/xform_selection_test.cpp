// Transform gestures on a plain rectangle selection: which gesture a press
// on the puck starts, the move's canvas stop and undo, the scale's axis
// choice and clamps, the rotation's snaps, and the side resize with its
// readout and a side dragged onto its opposite.
#include "tools/selection/tests/select_fixture.h"

#include "canvas/view/layer_stack_view.h"
#include "tools/core/current_stack_view.h"
#include "tools/pads/canvas_readout.h"
#include "tools/selection/xform_selection.h"

#include <cmath>

using namespace select_test;

namespace {

class XFormSelection : public SelectFixture {
protected:
    // Plain selections: the selection puck's gestures.
    XFormSelection() { tool()->toggleTransformMode(0, 0); }
    // A 60 x 50 view rectangle, its puck shown where the pen entered it
    // at (70, 65).
    void selectWithPuck()
    {
        select(40, 40, 100, 90);
        ASSERT_EQ(tool()->selectionState(), 2);
        // Shown centred on the pen, not where an earlier hide left it.
        tool()->selectionPuckNow().setOffset(0, 0);
        hoverAt(70, 65);
        ASSERT_TRUE(tool()->selectionPuckNow().isShown());
    }
    ilTile box() const
    {
        ilTile b;
        tool()->selectionBox(&b);
        return b;
    }
    // A selection given as four image corners.
    void restoreRectangle(float x, float y, float w, float h)
    {
        tools::ZnSelectionSnapshot snapshot;
        const tools::SelectionPoint p[] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        snapshot.setPoints(p, 4);
        snapshot.updateBounds();
        snapshot.setState(2);
        tool()->restoreSnapshot(snapshot);
    }
    static std::pair<float, float> view(float x, float y)
    {
        imageToView(x, y);
        return {x, y};
    }
};

TEST_F(XFormSelection, APressOnThePuckStartsTheGestureOfItsRegion)
{
    struct Case {
        float dx, dy;  // from the puck's centre at (70, 65)
        int kind;
    } const cases[] = {
        {1, 0, ZnXFormSelection::kScaleProportional},
        {50, 0, ZnXFormSelection::kMove},
        {0, 35, ZnXFormSelection::kTop},
        {35, 0, ZnXFormSelection::kRight},
        {0, -35, ZnXFormSelection::kBottom},
        {-35, 0, ZnXFormSelection::kLeft},
    };
    for (const Case& c : cases) {
        selectWithPuck();
        hoverAt(70 + c.dx, 65 + c.dy);
        press(70 + c.dx, 65 + c.dy);
        EXPECT_EQ(tool()->selectionState(), 3) << c.kind;
        ASSERT_NE(tool()->gesture(), nullptr) << c.kind;
        EXPECT_EQ(tool()->gesture()->kind(), c.kind);
        EXPECT_FALSE(tool()->hasSelection()) << "false under a gesture";
        release(70 + c.dx, 65 + c.dy);
        EXPECT_EQ(tool()->selectionState(), 2);
        EXPECT_EQ(tool()->gesture(), nullptr);
        // A press away from the puck drops the selection and starts anew.
        hoverAt(190, 190);
        EXPECT_FALSE(tool()->selectionPuckNow().isShown()) << "left the near zone";
        press(190, 190);
        EXPECT_EQ(tool()->selectionState(), 1);
        release(190, 190);
    }
}

TEST_F(XFormSelection, AMoveStopsAtTheCanvasEdgeAndUndoesInOneStep)
{
    selectWithPuck();
    const ilTile before = box();
    hoverAt(120, 65);
    press(120, 65);
    ASSERT_EQ(tool()->gesture()->kind(), ZnXFormSelection::kMove);
    drag(130, 65);
    EXPECT_EQ(box().x, before.x + 10);
    drag(2000, 65);
    EXPECT_EQ(box().x, kSide) << "its left edge on the canvas's right edge";
    EXPECT_EQ(box().nx, before.nx);
    drag(2100, 65);  // already at the edge: nothing changes
    EXPECT_EQ(box().x, kSide);
    release(2100, 65);
    ASSERT_TRUE(tool()->hasSelection());
    tools::Affine2D matrix, inverse;
    tool()->transforms(&matrix, &inverse);
    EXPECT_TRUE(matrix.isIdentity()) << "no lifted pixels: the end matrices are the start ones";
    EXPECT_TRUE(inverse.isIdentity());

    ASSERT_TRUE(kyUndo::Manager::global()->undoIt(nullptr));
    EXPECT_EQ(box().x, before.x);
    EXPECT_EQ(box().y, before.y);
    ASSERT_TRUE(kyUndo::Manager::global()->doIt(nullptr));
    EXPECT_EQ(box().x, kSide);
}

TEST_F(XFormSelection, TheScaleChoosesItsAxisOnceThePenWentFarEnough)
{
    struct Case {
        int kind;
        float dx1, dy1;  // first drag from the press
        float dx2, dy2;  // second drag
        float sx, sy;    // expected exponents of 1.005 after the second
    } const cases[] = {
        // Proportional: dx + dy while within 10, then the dominant axis.
        {ZnXFormSelection::kScaleProportional, 3, 4, 4, 5, 9, 9},
        {ZnXFormSelection::kScaleProportional, 8, 3, 20, 40, 20, 20},
        {ZnXFormSelection::kScaleProportional, 3, -9, 30, -9, -9, -9},
        // One axis: decided after 2, ties horizontal.
        {ZnXFormSelection::kScaleOneAxis, 1, 1, 1, 1, 0, 0},
        {ZnXFormSelection::kScaleOneAxis, 2, 2, 30, 50, 30, 0},
        {ZnXFormSelection::kScaleOneAxis, 1, -3, 40, -20, 0, -20},
    };
    for (const Case& c : cases) {
        restoreRectangle(50, 50, 100, 80);
        ZnXFormScaleSelection scale(tool(), c.kind);
        scale.setupPivot();
        scale.begin(100, 100);
        scale.drag(100 + c.dx1, 100 + c.dy1);
        scale.drag(100 + c.dx2, 100 + c.dy2);
        EXPECT_FLOAT_EQ(scale.scaleXNow(), std::pow(1.005f, c.sx)) << c.kind << " " << c.dx1 << "," << c.dy1;
        EXPECT_FLOAT_EQ(scale.scaleYNow(), std::pow(1.005f, c.sy)) << c.kind << " " << c.dx1 << "," << c.dy1;
        scale.end(0, 0);
    }
}

TEST_F(XFormSelection, TheScaleKeepsTenToFourHundredPercentAndSixThousandFourHundredPixels)
{
    struct Case {
        float w, dx, scale;
        const char* readout;
    } const cases[] = {
        {100, 1000, 4.0f, "400%"},  // 1.005^1000 would be 147
        {100, -1000, 0.1f, "10%"},
        {100, 20, std::pow(1.005f, 20.0f), "110%"},
        {3199, 1000, 2.0f, "200%"},  // a box 3200 wide: 6400 pixels before 400 %
    };
    for (const Case& c : cases) {
        restoreRectangle(10, 10, c.w, 50);
        ZnXFormScaleSelection scale(tool(), ZnXFormSelection::kScaleProportional);
        scale.setupPivot();
        scale.begin(100, 100);
        scale.drag(100 + c.dx, 100);
        EXPECT_FLOAT_EQ(scale.scaleXNow(), c.scale) << c.w << " " << c.dx;
        EXPECT_FLOAT_EQ(scale.scaleYNow(), c.scale);
        EXPECT_EQ(std::string(canvasReadout().text().asUTF8()), c.readout);
        scale.end(0, 0);
        EXPECT_TRUE(canvasReadout().text().isEmpty());
    }
}

TEST_F(XFormSelection, TheRotationSnapsToQuarterTurnsWithinOneDegree)
{
    struct Case {
        float degrees, expected;
    } const cases[] = {{89.5f, 90}, {0.5f, 0}, {359.5f, 360}, {45, 45}, {181.5f, 181.5f}};
    for (const Case& c : cases) {
        restoreRectangle(50, 50, 100, 80);  // box 101 x 81, pivot (100.5, 90.5)
        ZnXFormRotateSelection rotate(tool());
        rotate.setupPivot();
        ASSERT_FLOAT_EQ(rotate.pivotXNow(), 100.5f);
        ASSERT_FLOAT_EQ(rotate.pivotYNow(), 90.5f);
        // Pressed straight along +y from the pivot; the pen then turned so
        // that the change of direction is the case's angle.
        const auto p = view(100.5f, 140.5f);
        rotate.begin(p.first, p.second);
        const double a = -double(c.degrees) * M_PI / 180.0;
        const auto q = view(float(100.5 + 50 * std::sin(a)), float(90.5 + 50 * std::cos(a)));
        rotate.drag(q.first, q.second);
        EXPECT_NEAR(rotate.rotationNow(), c.expected, 1e-3) << c.degrees;
        rotate.end(0, 0);
    }
}

TEST_F(XFormSelection, TheRotationShowsItsPivotMarkerWhileItLasts)
{
    restoreRectangle(50, 50, 100, 80);
    ZnXFormRotateSelection rotate(tool());
    EXPECT_EQ(rotate.pivotMarkerImage(), nullptr);
    const auto p = view(100.5f, 140.5f);
    rotate.begin(p.first, p.second);
    ilImage* marker = rotate.pivotMarkerImage();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getWidth(), 16);
    ZnLayerStackView* shown = currentStackView();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->hasOverlayImage(marker));
    const auto q = view(150.5f, 90.5f);
    rotate.drag(q.first, q.second);
    EXPECT_TRUE(shown->hasOverlayImage(marker)) << "it stays while the pen turns";
    rotate.end(0, 0);
    EXPECT_EQ(rotate.pivotMarkerImage(), nullptr);
    EXPECT_FALSE(shown->hasOverlayImage(marker));
}

TEST_F(XFormSelection, ASideResizeMovesOneSideAndKeepsAtLeastOnePixel)
{
    selectWithPuck();
    const ilTile before = box();
    hoverAt(105, 65);
    press(105, 65);
    ASSERT_EQ(tool()->gesture()->kind(), ZnXFormSelection::kRight);
    drag(125, 65);
    const ilTile wider = box();
    EXPECT_EQ(wider.x, before.x) << "the left side stays";
    EXPECT_NEAR(wider.nx, before.nx + 20, 1);
    char expected[64];
    std::snprintf(expected, sizeof expected, " Width: %5d  Height: %5d", wider.nx, wider.ny);
    EXPECT_EQ(std::string(canvasReadout().text().asUTF8()), expected);

    // Dragged exactly onto the left side (the outline's box counts both
    // edge pixels, so one pixel further than the drawn width): one pixel
    // wide, not zero, so the recorded inverse stays finite.
    drag(105.0f - float(before.nx + 1), 65);
    release(105.0f - float(before.nx + 1), 65);
    EXPECT_TRUE(canvasReadout().text().isEmpty());
    EXPECT_EQ(tool()->selectionState(), 2);
    tools::Affine2D matrix, inverse;
    tool()->transforms(&matrix, &inverse);
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 3; ++col) {
            EXPECT_TRUE(std::isfinite(inverse.get(r, col))) << r << "," << col;
            EXPECT_TRUE(std::isfinite(matrix.get(r, col)));
        }
    EXPECT_GT(matrix.get(0, 0), 0.0f);
    EXPECT_LT(matrix.get(0, 0), 0.05f);
    EXPECT_GE(box().nx, 1);
}

}  // namespace

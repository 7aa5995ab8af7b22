// The shape tools' plane geometry: the Shift axis constraint, clipping to a
// rectangle, the even-odd rule, and which points lie on the visible canvas
// of a headless view.
#include "tools/shapes/shape_geometry.h"
#include "tools/brush/tests/brush_fixture.h"
#include "tools/shapes/rect_clipper.h"

#include <algorithm>

namespace {

using brush_test::BrushFixture;

ZnPenEvent event(float x, float y, int modifiers, float scale = 1.0f)
{
    return ZnPenEvent(x, y, 1.0f, modifiers, ZnPenEvent::kMouse, scale);
}

TEST(ConstrainToAxis, ShiftKeepsTheNearerAxisAndATieGoesVertical)
{
    const float previous[2] = {10, 10};
    struct Case {
        float x, y;
        int modifiers;
        float scale;
        float wantX, wantY;
    } const cases[] = {
        {20, 14, 1, 1, 20, 10},  // more horizontal
        {14, 20, 1, 1, 10, 20},  // more vertical
        {15, 15, 1, 1, 10, 15},  // a tie is vertical
        {20, 14, 3, 1, 20, 10},  // Shift with Ctrl still constrains
        {20, 14, 0, 1, 20, 14},  // no Shift: the event itself
        {10, 6, 1, 2, 20, 10},   // judged and given in device pixels
    };
    for (const Case& c : cases) {
        float out[2] = {0, 0};
        constrainToAxis(event(c.x, c.y, c.modifiers, c.scale), previous, out);
        EXPECT_EQ(out[0], c.wantX) << c.x << "," << c.y << " modifiers " << c.modifiers;
        EXPECT_EQ(out[1], c.wantY) << c.x << "," << c.y << " modifiers " << c.modifiers;
    }
}

// The same polygon up to where it starts.
bool sameCycle(const ShapePoints& got, const ShapePoints& want)
{
    if (got.size() != want.size())
        return false;
    for (std::size_t shift = 0; shift < got.size(); ++shift) {
        bool all = true;
        for (std::size_t i = 0; i < got.size() && all; ++i) {
            const ilPointF& a = got[(i + shift) % got.size()];
            all = a.x == want[i].x && a.y == want[i].y;
        }
        if (all)
            return true;
    }
    return false;
}

TEST(RectClipper, CutsASquareToTheRectangleAndDropsWhatLiesOutside)
{
    const RectClipper clipper(ShapeRect{0, 0, 10, 10});
    ShapePoints out{{99, 99}};
    clipper.clipPolygonToRect({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}, out);
    EXPECT_TRUE(sameCycle(out, {{0, 0}, {5, 0}, {5, 5}, {0, 5}})) << out.size();
    clipper.clipPolygonToRect({{20, 20}, {30, 20}, {30, 30}}, out);
    EXPECT_TRUE(out.empty());
    clipper.clipPolygonToRect({}, out);
    EXPECT_TRUE(out.empty());
}

TEST(PointInPolygon, TheEvenOddRuleWithTheXRangeOpenBelow)
{
    const ShapePoints square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        ShapePoints polygon;
        ilPointF q;
        bool inside;
    } const cases[] = {
        {square, {5, 5}, true},                                         // centre
        {square, {0, 5}, false},                                        // on the left edge
        {square, {10, 5}, true},                                        // on the right edge
        {square, {15, 5}, false},                                       // beside it
        {square, {5, 12}, false},                                       // above it
        {{{5, 5}}, {5, 5}, false},                                      // one point contains nothing
        {{}, {5, 5}, false},                                            // nor does none
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}}, {2, 5}, false},  // in a notch
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}}, {8, 5}, true},   // beside it
    };
    for (const Case& c : cases)
        EXPECT_EQ(isPointInPolygon(c.polygon, c.q), c.inside) << c.q.x << "," << c.q.y;
}

class VisibleCanvas : public BrushFixture {
protected:
    VisibleCanvas()
    {
        tools->redrawViewBox = [this](const ilTile& box) { boxes.push_back(box); };
    }
    // The canvas moved right by `shift` view pixels.
    void shift(float by)
    {
        paintcore::ViewTransform t = *paint.GetViewTransform(stack);
        t.panX -= by;
        paint.SetViewTransform(&t, stack);
    }
    // The canvas turned about the view's centre.
    void turn(float degrees)
    {
        paintcore::ViewTransform t;
        t.centerX = t.centerY = kSide / 2.0f;
        t.rotation = degrees;
        t.Update();
        paint.SetViewTransform(&t, stack);
    }
    std::vector<ilTile> boxes;
};

TEST_F(VisibleCanvas, AllPointsMustLieOnTheCanvasPartTheViewShows)
{
    const float inside[] = {20, 20, 180, 20, 180, 180};
    const float pastRight[] = {20, 20, 205, 20};
    EXPECT_TRUE(arePointsOnVisibleCanvas(inside, 3));
    EXPECT_FALSE(arePointsOnVisibleCanvas(pastRight, 2));
    EXPECT_FALSE(arePointsOnVisibleCanvas(inside, 0));
    EXPECT_FALSE(arePointsOnVisibleCanvas(nullptr, 3));
    // Half the canvas scrolled out of the view: its visible half counts.
    shift(100);
    const float leftHalf[] = {50, 50}, rightHalf[] = {150, 50};
    EXPECT_FALSE(arePointsOnVisibleCanvas(leftHalf, 1));
    EXPECT_TRUE(arePointsOnVisibleCanvas(rightHalf, 1));
    // Wholly out of the view.
    shift(400);
    EXPECT_FALSE(arePointsOnVisibleCanvas(rightHalf, 1));
}

TEST_F(VisibleCanvas, ARotatedViewStillAnswersForItsCentreAndCorners)
{
    turn(30);
    const float centre[] = {100, 100}, corner[] = {2, 2};
    EXPECT_TRUE(arePointsOnVisibleCanvas(centre, 1));
    // The view's corner shows the rotated canvas's background.
    EXPECT_FALSE(arePointsOnVisibleCanvas(corner, 1));
}

TEST_F(VisibleCanvas, TheBoundsOfPointsAreRedrawnInWholePixels)
{
    const float one[] = {3.7f, 4.2f};
    redrawPointBounds(one, 1);
    const float two[] = {10.5f, 30.2f, 2.0f, 5.9f};
    redrawPointBounds(two, 2);
    redrawPointBounds(two, 0);
    ASSERT_EQ(boxes.size(), 2u);
    const ilTile want[] = {ilTile(3, 4, 0, 1, 1, 1), ilTile(2, 5, 0, 9, 25, 1)};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(boxes[i].x, want[i].x) << i;
        EXPECT_EQ(boxes[i].y, want[i].y) << i;
        EXPECT_EQ(boxes[i].nx, want[i].nx) << i;
        EXPECT_EQ(boxes[i].ny, want[i].ny) << i;
        EXPECT_EQ(boxes[i].z, 0) << i;
        EXPECT_EQ(boxes[i].nz, 1) << i;
    }
}

}  // namespace

/*
 * Checks ZnEllipseDefinition against hand-worked arithmetic: picture size and place, snapping,
 * handle places, outline, size limits, and scaled or restored geometry. The helper makeEllipse
 * takes a definition through the steps in the order they depend on each other, and the tests then
 * read the results back. The usual ellipse has half axes 300 and 100 about (700, 500). Here y
 * grows upwards and a negative rotation turns the ellipse counterclockwise.
 */
#include "guides/ellipse/ellipse_definition.h"

#include "paintcore/manager/paint_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// An ellipse of half axes a and b about (cx, cy), turned by rotation
// degrees, with its picture size and place brought up to date.
ZnEllipseDefinition makeEllipse(float cx, float cy, float a, float b, float rotation)
{
    // Between them the two ends fix the centre: the top end gives its x, the left end its y. Both
    // must therefore be set before updateDerivedPoints. The picture size depends on the rotation
    // and the place on the size, so those steps follow in this order.
    ZnEllipseDefinition e;
    e.setLeftEnd({cx - a, cy});
    e.setTopEnd({cx, cy + b});
    e.updateDerivedPoints();
    e.setRotation(rotation);
    int w = 0, h = 0;
    e.computeImageSize(w, h);
    e.updateImagePosition();
    return e;
}

ZnEllipseDefinition defaultEllipse(float rotation = 0.0f) { return makeEllipse(700, 500, 300, 100, rotation); }

class EllipseDefinition : public ::testing::Test {
protected:
    // The limits sit in a shared PaintManager instance, so they are set before each test rather
    // than taken from whatever ran earlier. The first bounds a side in pixels, the second the
    // pixel count.
    void SetUp() override { paintcore::PaintManager::Instance().SetImageSizeLimits(30000, 40960000); }
};

TEST_F(EllipseDefinition, PictureSizeAndPlaceFollowTheRotatedAxisBox)
{
    // The size is the box around the turned 600 x 200 axis rectangle, enlarged by 1.2 and cut to
    // whole pixels. At 45 degrees that is (600 + 200) * 0.7071 * 1.2 = 678.8, so 678. The place is
    // the centre less half the size: 700 - 339 = 361 and 500 - 339 = 161.
    struct Case {
        float rotation;
        int width, height, x, y;
    } cases[] = {
        {0, 720, 240, 340, 380}, {45, 678, 678, 361, 161}, {90, 240, 720, 580, 140}, {-90, 240, 720, 580, 140}};
    for (const Case& c : cases) {
        ZnEllipseDefinition e = defaultEllipse(c.rotation);
        EXPECT_EQ(e.imageWidth(), c.width) << c.rotation;
        EXPECT_EQ(e.imageHeight(), c.height) << c.rotation;
        EXPECT_EQ(e.imagePosition().x, c.x) << c.rotation;
        EXPECT_EQ(e.imagePosition().y, c.y) << c.rotation;
    }
}

TEST_F(EllipseDefinition, SnapMovesSamplesAlongTheRayFromTheCentre)
{
    // For (1000, 800) the offset from the centre is (300, 300), and the ray meets the ellipse at
    // 300 * 100 / sqrt(300² + 100²) = 94.87 along both axes. A sample on the ellipse stays put,
    // and one inside, such as (710, 500), moves outwards to the end of the axis.
    const ZnEllipseDefinition e = defaultEllipse();
    struct Case {
        float x, y, wantX, wantY;
    } cases[] = {{1000, 800, 794.87f, 594.87f}, {400, 300, 565.84f, 410.56f}, {700, 900, 700, 600},
                 {700, 100, 700, 400},          {1000, 500, 1000, 500},       {710, 500, 1000, 500}};
    for (const Case& c : cases) {
        float x = c.x, y = c.y;
        e.snapPoint(x, y, 0.0f);
        EXPECT_NEAR(x, c.wantX, 0.01f) << c.x << ", " << c.y;
        EXPECT_NEAR(y, c.wantY, 0.01f) << c.x << ", " << c.y;
    }
}

TEST_F(EllipseDefinition, SnapLeavesSamplesWithoutADirectionWhereTheyAre)
{
    // A sample on the centre defines no ray, and a zero half axis leaves no curve for a ray to
    // cross. The comparison is exact because the coordinates must come back untouched, not merely
    // close or as NaN.
    struct Case {
        ZnEllipseDefinition e;
        float x, y;
    } cases[] = {
        {defaultEllipse(), 700, 500}, {defaultEllipse(30), 700, 500}, {makeEllipse(700, 500, 300, 0, 30), 900, 650}};
    for (const Case& c : cases) {
        float x = c.x, y = c.y;
        c.e.snapPoint(x, y, 0.0f);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    // A flat ellipse still has a width: the picture is drawable, only the
    // snap has nowhere to go.
    EXPECT_GT(makeEllipse(700, 500, 300, 0, 30).imageHeight(), 0);
}

// The committed reference (make_snap_reference.py) intersects the ray with
// the ellipse in closed form for random ellipses and samples.
TEST_F(EllipseDefinition, SnapAgreesWithTheClosedFormIntersection)
{
    std::ifstream in(QM_ELLIPSE_TEST_DATA "/snap_reference.txt");
    ASSERT_TRUE(in);
    std::string line;
    int count = 0;
    double worst = 0.0;
    while (std::getline(in, line)) {
        // Each row must hold all nine numbers, so a blank or cut line stops the test here. The
        // sample is read as float because snapPoint overwrites it in place, while the wanted point
        // keeps double precision.
        std::istringstream fields(line);
        float cx, cy, a, b, rotation, x, y;
        double wantX, wantY;
        ASSERT_TRUE(fields >> cx >> cy >> a >> b >> rotation >> x >> y >> wantX >> wantY);
        const ZnEllipseDefinition e = makeEllipse(cx, cy, a, b, rotation);
        e.snapPoint(x, y, 0.0f);
        const double err = std::max(std::fabs(x - wantX), std::fabs(y - wantY));
        worst = std::max(worst, err);
        ++count;
    }
    // Without the count an empty or shortened file would pass, since worst would still be 0.
    EXPECT_EQ(count, 1000);
    // Single-precision trigonometry on axes and centres of a few hundred
    // pixels: the worst of these samples is off by about 2.3e-4 px.
    EXPECT_LE(worst, 3e-4);
}

TEST_F(EllipseDefinition, HandlesSitBeyondTheAxisEnds)
{
    // Each handle lies 42 px past its axis end, measured from the centre: 300 + 42 = 342 gives x =
    // 358 and 1042, and 100 + 42 = 142 gives y = 642 and 358.
    ZnEllipseDefinition e = defaultEllipse();
    ZnEllipsePoint top, left, right, bottom;
    e.handlePositions(42, top, left, right, bottom);
    EXPECT_EQ(top.x, 700);
    EXPECT_EQ(top.y, 642);
    EXPECT_EQ(left.x, 358);
    EXPECT_EQ(left.y, 500);
    EXPECT_EQ(right.x, 1042);
    EXPECT_EQ(right.y, 500);
    EXPECT_EQ(bottom.x, 700);
    EXPECT_EQ(bottom.y, 358);

    // Turned by -90 degrees the right end points straight up (larger y).
    e.setRotation(-90);
    // The new rotation takes effect without another updateDerivedPoints. The top handle's offset
    // (0, 142) becomes (-142, 0), hence x = 558.
    e.handlePositions(42, top, left, right, bottom);
    EXPECT_NEAR(right.x, 700, 1e-3);
    EXPECT_NEAR(right.y, 842, 1e-3);
    EXPECT_NEAR(top.x, 558, 1e-3);
    EXPECT_NEAR(top.y, 500, 1e-3);
}

TEST_F(EllipseDefinition, OutlineIsAClosedPolygonOnTheEllipse)
{
    const ZnEllipseDefinition cases[] = {defaultEllipse(), defaultEllipse(33), makeEllipse(5000, 5000, 4000, 2, -170),
                                         makeEllipse(700, 500, 300, 0, 0)};
    for (const ZnEllipseDefinition& e : cases) {
        // The vector starts with three entries to show that outline replaces what it is given
        // instead of adding to it.
        std::vector<ZnGuideOutlinePoint> points(3);
        e.outline(points);
        ASSERT_EQ(points.size(), 217u);
        EXPECT_NEAR(points.front().x, points.back().x, 1e-3);
        EXPECT_NEAR(points.front().y, points.back().y, 1e-3);
        const double a = e.halfWidth(), b = e.halfHeight();
        // The stored rotation has the opposite sign to the usual mathematical angle, so it is
        // negated before the sine and cosine below undo the turn.
        const double theta = -e.rotation() * M_PI / 180.0;
        for (const ZnGuideOutlinePoint& p : points) {
            EXPECT_FALSE(p.flagA || p.flagB);
            // Back to the unrotated frame about the picture's centre.
            const double dx = p.x - (e.imageWidth() >> 1), dy = p.y - (e.imageHeight() >> 1);
            const double u = std::cos(theta) * dx + std::sin(theta) * dy;
            const double v = -std::sin(theta) * dx + std::cos(theta) * dy;
            // A flat ellipse would divide by zero in the ellipse equation, so its points are
            // checked to lie on the long axis instead.
            if (b > 0)
                EXPECT_NEAR(u * u / (a * a) + v * v / (b * b), 1.0, 1e-3);
            else
                EXPECT_NEAR(v, 0.0, 1e-3);
        }
    }
    // Degree steps around the axis ends, two degrees between them.
    std::vector<ZnGuideOutlinePoint> points;
    // A circle of radius 100 has a 240 px picture, so its centre is at (120, 120) and the angle of
    // a point can be read off directly. Adding 360 before the remainder brings negative atan2
    // results into 0 to 359.
    makeEllipse(500, 500, 100, 100, 0).outline(points);
    auto degrees = [&](int i) {
        return std::lround(std::atan2(points[i].y - 120, points[i].x - 120) * 180.0 / M_PI + 360) % 360;
    };
    // Index 10 is the end of the one-degree steps; 36 steps of two degrees lead to 82 at index 46,
    // where single degrees resume. Going on to 90 that makes 10 + 36 + 8 = 54 steps a quarter, and
    // four quarters plus the closing point give 217.
    EXPECT_EQ(degrees(10), 10);
    EXPECT_EQ(degrees(11), 12);
    EXPECT_EQ(degrees(45), 80);
    EXPECT_EQ(degrees(46), 82);
    EXPECT_EQ(degrees(47), 83);
}

TEST_F(EllipseDefinition, TripleSizeMustFitThePaintCoreLimits)
{
    // Three times the plain axis box is tested, without the picture's 1.2 margin. A half width of
    // 5000 gives exactly 30000 and passes, while 5001 gives 30006. Half axes of 1000 need 6000 x
    // 6000 = 36 million pixels, but 1100 needs 43.56 million and is over the limit. A zero half
    // axis is refused whatever its size.
    struct Case {
        float a, b, rotation;
        bool allowed;
    } cases[] = {{300, 100, 0, true},  {300, 0, 0, false},     {5000, 100, 0, true}, {5001, 100, 0, false},
                 {300, 100, 30, true}, {1100, 1100, 0, false}, {1000, 1000, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(makeEllipse(6000, 6000, c.a, c.b, c.rotation).isTripleSizeAllowed(), c.allowed) << c.a << " " << c.b;
}

TEST_F(EllipseDefinition, RestoreBringsBackTheSavedGeometryButNotTheFactors)
{
    ZnEllipseDefinition e = defaultEllipse(12.5f);
    // makeEllipse sets no base half axes, and the factors below multiply those. The vertical one
    // is negative, as in the default ellipse.
    e.setBaseHalfWidth(300);
    e.setBaseHalfHeight(-100);
    e.saveState();
    e.applyScale(1.5f);
    e.applyProportion(2.0f);
    e.setRotation(80);
    // The centre is moved on its own, away from the axis ends, to show that it is saved too and
    // the picture's place with it.
    e.setCentre({1, 2});
    e.updateImagePosition();
    e.restoreState();
    EXPECT_EQ(e.leftEnd().x, 400);
    EXPECT_EQ(e.leftEnd().y, 500);
    EXPECT_EQ(e.topEnd().x, 700);
    EXPECT_EQ(e.topEnd().y, 600);
    EXPECT_EQ(e.centre().x, 700);
    EXPECT_EQ(e.centre().y, 500);
    EXPECT_EQ(e.rotation(), 12.5f);
    EXPECT_EQ(e.imagePosition().x, defaultEllipse(12.5f).imagePosition().x);
    EXPECT_EQ(e.imagePosition().y, defaultEllipse(12.5f).imagePosition().y);
    EXPECT_EQ(e.scale(), 1.5f);
    EXPECT_EQ(e.proportion(), 2.0f);
}

TEST_F(EllipseDefinition, FactorsApplyToTheBaseHalfAxes)
{
    ZnEllipseDefinition e;
    // A new definition has no picture size yet, so the first check resets it
    // to the default ellipse with its base half axes.
    EXPECT_FALSE(e.resetIfImageTooLarge());
    EXPECT_EQ(e.baseHalfWidth(), 300);
    EXPECT_EQ(e.baseHalfHeight(), -100);
    // The left end goes to 700 - 300 * 1.5 = 250 and the top end to 500 + 100 * 1.5 = 650.
    e.applyScale(1.5f);
    EXPECT_EQ(e.leftEnd().x, 250);
    EXPECT_EQ(e.topEnd().y, 650);
    // The proportion works from the base height and not from the scaled one: 500 + 100 * 3 = 800,
    // where building on the scale would give 950. The width keeps its scale.
    e.applyProportion(3.0f);
    EXPECT_EQ(e.leftEnd().x, 250);
    EXPECT_EQ(e.topEnd().y, 800);
    // The factors move the left and top ends; the opposite ends are brought up to date by this
    // call.
    e.updateDerivedPoints();
    EXPECT_EQ(e.rightEnd().x, 1150);
    EXPECT_EQ(e.bottomEnd().y, 200);
    int w, h;
    e.computeImageSize(w, h);
    // True means the picture fits and the geometry was kept, which the left end at 250 confirms.
    EXPECT_TRUE(e.resetIfImageTooLarge());
    EXPECT_EQ(e.leftEnd().x, 250);
    EXPECT_EQ(e.imageName(), kyString::IString(u"ellipse.png"));
}

}  // namespace

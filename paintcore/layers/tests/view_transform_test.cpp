/*
 * Checks that points and boxes go from image to view and back with the expected numbers, and that
 * equality, the cache and a placement read from the host behave as declared. Most cases build a
 * transform through one helper and then convert a point in place, so a second call carries on from
 * the first one's result. Tolerances appear where sines and cosines enter.
 */
#include "paintcore/layers/view_transform.h"

#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

namespace paintcore {
namespace {

// Update has to come after the fields are set: ViewToImage reads the reciprocals and both
// conversions read the sines from the cache, so without it a scale of 2 would be undone by a
// factor of 1.
ViewTransform Make(float scale, float panX, float panY, float rotation = 0.0f, float cx = 0.0f, float cy = 0.0f)
{
    ViewTransform t;
    t.scaleX = t.scaleY = scale;
    t.panX = panX;
    t.panY = panY;
    t.rotation = rotation;
    t.centerX = cx;
    t.centerY = cy;
    t.Update();
    return t;
}

void ToView(const ViewTransform& t, float* x, float* y, bool withoutRotation = false)
{
    t.ImageToView(x, y, 0, withoutRotation);
}

void ToImage(const ViewTransform& t, float* x, float* y, bool withoutRotation = false)
{
    t.ViewToImage(x, y, 0, withoutRotation);
}

TEST(ViewTransformTest, IdentityLeavesPointsAlone)
{
    ViewTransform t;
    t.scaleX = 3.0f;
    t.rotation = 45.0f;
    t.centerX = 7.0f;
    t.spare[0] = 9.0f;
    t.setIdentity();
    EXPECT_EQ(t, ViewTransform());
    // Equality does not look at spare, so the comparison above cannot show that it was reset.
    EXPECT_EQ(t.spare[0], 0.0f);
    float x = 12.25f, y = -3.5f;
    ToView(t, &x, &y);
    EXPECT_EQ(x, 12.25f);
    EXPECT_EQ(y, -3.5f);
    ToImage(t, &x, &y);
    EXPECT_EQ(x, 12.25f);
    EXPECT_EQ(y, -3.5f);
}

TEST(ViewTransformTest, UpdateFillsTheCache)
{
    ViewTransform t = Make(4.0f, 0, 0, 90.0f);
    // A zero scale gets a zero reciprocal instead of infinity; the x axis keeps 1 / 4 = 0.25.
    t.scaleY = 0.0f;
    t.Update();
    EXPECT_EQ(t.inverseScaleX, 0.25f);
    EXPECT_EQ(t.inverseScaleY, 0.0f);
    EXPECT_FLOAT_EQ(t.sine, 1.0f);
    EXPECT_FLOAT_EQ(t.inverseSine, -1.0f);
    EXPECT_NEAR(t.cosine, 0.0f, 1e-7f);
    EXPECT_NEAR(t.inverseCosine, 0.0f, 1e-7f);
}

TEST(ViewTransformTest, ScaleAndPan)
{
    const ViewTransform t = Make(2.0f, 10.0f, 4.0f);
    float x = 3.0f, y = 5.0f;
    ToView(t, &x, &y);
    // 3 * 2 - 10 = -4 and 5 * 2 - 4 = 6; the way back adds the pan before halving.
    EXPECT_EQ(x, -4.0f);
    EXPECT_EQ(y, 6.0f);
    ToImage(t, &x, &y);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 5.0f);
}

// A scale within 1e-6 of 1 skips the multiplication, so the point comes
// through bit for bit.
TEST(ViewTransformTest, NearlyUnitScaleIsUnitScale)
{
    const float big = 1000000.0f;
    float x = big, y = big;
    ToView(Make(1.0000005f, 0, 0), &x, &y);
    // Multiplying would give about 1000000.5, which a float can tell from a million, so exact
    // equality shows that the step was skipped.
    EXPECT_EQ(x, big);
    x = big;
    y = big;
    ToView(Make(1.00001f, 0, 0), &x, &y);
    EXPECT_EQ(x, big * 1.00001f);
}

TEST(ViewTransformTest, RotationAboutACentre)
{
    const ViewTransform t = Make(1.0f, 0, 0, 90.0f, 100.0f, 100.0f);
    float x = 100.0f, y = 0.0f;
    ToView(t, &x, &y);
    // Relative to the centre the point is (0, -100); the quarter turn makes it (100, 0), and
    // adding the centre gives (200, 100).
    EXPECT_NEAR(x, 200.0f, 1e-3f);
    EXPECT_NEAR(y, 100.0f, 1e-3f);
    ToImage(t, &x, &y);
    EXPECT_NEAR(x, 100.0f, 1e-3f);
    EXPECT_NEAR(y, 0.0f, 1e-3f);

    // Without the rotation step the point only moves by the pan.
    x = 100.0f;
    y = 0.0f;
    ToView(t, &x, &y, true);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 0.0f);
    ToImage(t, &x, &y, true);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 0.0f);
}

// Every combination of centre, scale, pan and rotation maps back to the
// point it started from.
TEST(ViewTransformTest, ConversionsAreInverseForEveryCentre)
{
    const float centres[][2] = {{0, 0}, {100, 100}, {-37.5f, 12}};
    // The last scale and its reciprocal both lie within 1e-6 of one, so both directions skip the
    // multiplication.
    const float scales[] = {1.0f, 2.0f, 0.25f, 1.0000005f};
    const float rotations[] = {0.0f, 30.0f, -90.0f};
    for (const auto& c : centres)
        for (float s : scales)
            for (float r : rotations) {
                const ViewTransform t = Make(s, 10.0f, -6.0f, r, c[0], c[1]);
                float x = 13.0f, y = -21.0f;
                ToView(t, &x, &y);
                ToImage(t, &x, &y);
                EXPECT_NEAR(x, 13.0f, 1e-3f) << c[0] << " " << s << " " << r;
                EXPECT_NEAR(y, -21.0f, 1e-3f) << c[0] << " " << s << " " << r;
            }
}

TEST(ViewTransformTest, CentreWithoutRotationShiftsTheView)
{
    const ViewTransform t = Make(2.0f, 10.0f, 4.0f, 0.0f, 100.0f, 50.0f);
    float x = 3.0f, y = 5.0f;
    ToView(t, &x, &y);
    // 3 * 2 - 10 + 100 = 96: with no rotation the centre acts as a plain shift.
    EXPECT_EQ(x, 96.0f);
    EXPECT_EQ(y, 56.0f);
    ToImage(t, &x, &y);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 5.0f);
}

TEST(ViewTransformTest, ZeroScaleMapsTheViewToTheOrigin)
{
    const ViewTransform t = Make(0.0f, 0, 0);
    float x = 40.0f, y = 30.0f;
    ToImage(t, &x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST(ViewTransformTest, BoxModes)
{
    // The expected boxes show halves rounded away from zero, 2.5 to 3 and -2.5 to -3, with z and
    // depth carried through. Mode 2 agrees with mode 0 at scale 0.5 but leaves the box unscaled at
    // 2.
    struct Case {
        float scale;
        int mode;
        ilTile image;
        ilTile view;
    };
    const Case cases[] = {
        {0.5f, 0, {10, 10, 3, 5, 5, 2}, {5, 5, 3, 3, 3, 2}},     {0.5f, 2, {10, 10, 3, 5, 5, 2}, {5, 5, 3, 3, 3, 2}},
        {0.5f, 1, {10, 10, 3, 5, 5, 2}, {10, 10, 3, 5, 5, 2}},   {2.0f, 2, {10, 10, 0, 5, 5, 1}, {10, 10, 0, 5, 5, 1}},
        {2.0f, 0, {10, 10, 0, 5, 5, 1}, {20, 20, 0, 10, 10, 1}}, {-0.5f, 0, {5, 5, 0, 5, 5, 1}, {-3, -3, 0, -3, -3, 1}},
    };
    for (const Case& c : cases) {
        const ViewTransform t = Make(c.scale, 0, 0);
        ilTile box = c.image;
        t.ImageBoxToView(&box, c.mode, 0);
        EXPECT_EQ(box, c.view) << c.scale << " mode " << c.mode;
    }
}

TEST(ViewTransformTest, BoxesPanThenScaleBack)
{
    const ViewTransform t = Make(0.5f, 2.5f, -3.0f);
    ilTile box(10, 10, 0, 5, 5, 1);
    t.ImageBoxToView(&box, 0, 0);
    EXPECT_EQ(box, ilTile(3, 8, 0, 3, 3, 1));  // 5 - 2.5 rounds away from zero
    box = ilTile(3, 8, 0, 3, 3, 1);
    t.ViewBoxToImage(&box, 0, 0);
    // (3 + 2.5) * 2 = 11, (8 - 3) * 2 = 10 and 3 * 2 = 6. The width went from 5 to 3 and returns
    // as 6, so rounding keeps boxes from surviving the round trip exactly.
    EXPECT_EQ(box, ilTile(11, 10, 0, 6, 6, 1));
    box = ilTile(3, 8, 0, 3, 3, 1);
    t.ViewBoxToImage(&box, 1, 0);
    EXPECT_EQ(box, ilTile(6, 5, 0, 3, 3, 1));  // 5.5 rounds to 6
}

TEST(ViewTransformTest, EqualityIgnoresTheCache)
{
    ViewTransform a = Make(2.0f, 1, 1, 30.0f);
    ViewTransform b = a;
    b.sine = 0.75f;
    b.spare[1] = 3.0f;
    EXPECT_EQ(a, b);
    b.centerY = 1.0f;
    EXPECT_NE(a, b);
}

// Reports whatever pan and zoom a test stores in it. The transform is not handed this object but
// asks the current host, so the test creates it before building the transform.
class ZoomedHost : public paintcore_testing::FakePaintCoreHost {
public:
    float offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;
    void viewTransform(void*, float* ox, float* oy, float* sx, float* sy) override
    {
        *ox = offsetX;
        *oy = offsetY;
        *sx = scaleX;
        *sy = scaleY;
    }
};

TEST(ViewTransformTest, TakenFromTheHostView)
{
    ZoomedHost host;
    host.offsetX = 12.0f;
    host.offsetY = -3.0f;
    host.scaleX = 2.0f;
    host.scaleY = 0.0f;
    // Only the address matters, since this host ignores the image pointer.
    int image = 0;
    const ViewTransform t(&image);
    EXPECT_EQ(t.panX, -12.0f);
    EXPECT_EQ(t.panY, 3.0f);
    EXPECT_EQ(t.scaleX, 2.0f);
    EXPECT_EQ(t.scaleY, 1.0f);
    EXPECT_EQ(t.inverseScaleX, 0.5f);
    // A null image skips the host call, so the values set above have no influence here.
    EXPECT_EQ(ViewTransform(nullptr), ViewTransform());
}

}  // namespace
}  // namespace paintcore

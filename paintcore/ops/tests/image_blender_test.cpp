/*
 * Checks that a blender paints into its target through the ops it hands out, and that paint
 * parameters copy and compare correctly. The blend type chosen on the blender decides the factor
 * pair those ops report, and Blend, FillRect and a direct rect_copy then work under that type. The
 * parameter tests follow a reference count through copies and assignments, and separate the values
 * that matter to the stamp from the colour.
 */
#include "paintcore/ops/image_blender.h"
#include "paged_test_image.h"
#include "paintcore/ops/paint_parms.h"

#include <gtest/gtest.h>

using namespace paintcore;

namespace {

TEST(ImageBlender, BlendTypesSetTheirFactorPairs)
{
    PagedTestImage target(8, 8, 4, 8, 8);
    ImageBlender blender(&target);
    const int pairs[5][2] = {{1, 0}, {1, 7}, {9, 1}, {0, 6}, {0, 7}};
    for (int type = 0; type < 5; ++type) {
        blender.SetBlendType(type);
        // Starting from -1, which is in none of the pairs, shows that both outputs are written.
        int s = -1, d = -1;
        blender.GetOps()->get_blend_factors(s, d);
        EXPECT_EQ(s, pairs[type][0]);
        EXPECT_EQ(d, pairs[type][1]);
        EXPECT_EQ(blender.GetBlendType(), type);
    }
    // The loop left type 4 set, so an out-of-range type falls back to 0 and does not keep the last
    // one.
    blender.SetBlendType(7);
    EXPECT_EQ(blender.GetBlendType(), 0);
    // Factors set directly on the ops do not last: the type stays 0 and the pair reads (1, 0)
    // again.
    blender.GetOps()->set_blend_factors(8, 0);
    EXPECT_EQ(blender.GetBlendType(), 0);
    int s = -1, d = -1;
    blender.GetOps()->get_blend_factors(s, d);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(blender.GetTarget(), &target);
}

TEST(ImageBlender, BlendsAndFillsThroughItsOps)
{
    PagedTestImage target(8, 8, 4, 8, 8), source(8, 8, 4, 8, 8);
    // The colours are premultiplied, alpha in the top byte. Over keeps 255 - 128 = 127 parts of
    // the target: green becomes 0x7f, and alpha 0x80 + 0x7f = 0xff.
    source.setWord(1, 1, 0x80000080u);
    target.setWord(1, 1, 0xff00ff00u);
    ImageBlender blender(&target);
    blender.SetBlendType(ImageBlender::Over);
    EXPECT_EQ(blender.Blend(0, 0, 8, 8, &source, 0, 0, nullptr), 0);
    EXPECT_EQ(target.word(1, 1), 0xff007f80u);
    blender.SetBlendType(ImageBlender::Copy);
    const uint32_t white = 0xffffffffu;
    EXPECT_EQ(blender.FillRect(2, 2, 2, 2, &white), 0);
    EXPECT_EQ(target.word(3, 3), white);
    EXPECT_EQ(target.word(4, 4), 0u);
}

// A box that starts left of and above the target is clipped; the part that
// stays must still show the source pixels that belong there.
TEST(ImageBlender, ABoxStartingOutsideTheTargetKeepsItsSourcePlaces)
{
    PagedTestImage source(8, 8, 4, 8, 8);
    // Each source pixel is opaque and holds its own x and y, so a wrong place shows up as a wrong
    // word.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            source.setWord(x, y, 0xff000000u | uint32_t(x << 8) | uint32_t(y));
    struct Case {
        float scale;
        int x, y;            // destination corner
        int dx, dy, sx, sy;  // a destination pixel and the source pixel it must show
    };
    // At scale 2 with the corner at -2, target pixel 0 is 2 pixels in and shows source 2 / 2 = 1.
    // Pixel 1 is 3 in, and 1.5 goes up to source 2.
    const Case cases[] = {
        {1.0f, -2, -1, 0, 0, 2, 1}, {1.0f, -2, -1, 3, 4, 5, 5}, {1.0f, 2, 3, 2, 3, 0, 0},
        {2.0f, -2, -2, 0, 0, 1, 1}, {2.0f, -2, -2, 1, 0, 2, 1}, {2.0f, 0, 0, 3, 3, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " corner " << c.x << "," << c.y);
        PagedTestImage target(8, 8, 4, 8, 8);
        ImageBlender blender(&target);
        blender.SetBlendType(ImageBlender::Over);
        ASSERT_EQ(blender.GetOps()->rect_copy(c.x, c.y, 8, 8, &source, 0, 0, nullptr, c.scale, c.scale), 0);
        EXPECT_EQ(target.word(c.dx, c.dy), source.word(c.sx, c.sy));
    }
}

struct CountedImage : Resource {};

TEST(PaintParms, CopiesHoldTheirOwnReferences)
{
    auto* image = new CountedImage;
    // The test's own reference brings the count to 1 and keeps the image alive after all the
    // parameters are gone.
    image->Ref();
    {
        PaintParms parms;
        EXPECT_EQ(parms.index, -1);
        parms.SetStampImage(image);
        EXPECT_EQ(image->GetRefCount(), 2);
        {
            PaintParms copy(parms);
            EXPECT_EQ(image->GetRefCount(), 3);
            PaintParms assigned;
            assigned = parms;
            EXPECT_EQ(image->GetRefCount(), 4);
            // Assigning empty parameters must release the image held before, taking the count from
            // 4 to 3.
            assigned = PaintParms();
            EXPECT_EQ(image->GetRefCount(), 3);
        }
        EXPECT_EQ(image->GetRefCount(), 2);
    }
    EXPECT_EQ(image->GetRefCount(), 1);
    image->Unref();
}

// Compare answers true when the two differ. Opacity, blend parameter and colour do not count for
// it, while smear and a single value of the profile do.
TEST(PaintParms, CompareLooksOnlyAtTheStampValues)
{
    PaintParms a, b;
    b.blendParamA = 0.7f;
    b.minOpacity = 0.2f;
    b.color = kyColorRGBA(1, 0, 0, 1);
    EXPECT_FALSE(a.Compare(b));
    EXPECT_TRUE(a.colorDiffers(b));
    b.smear = true;
    EXPECT_TRUE(a.Compare(b));
    b.smear = false;
    b.profile.definition.values[61] = 3;
    EXPECT_TRUE(a.Compare(b));
}

}  // namespace

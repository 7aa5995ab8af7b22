// The base record of each brush type: the values every preset of the type
// starts from, with the fields the records never set at their fixed values.
#include "brushes/built_in_presets.h"

#include <gtest/gtest.h>

namespace {

// Each flag has its own bit so that one column can hold several: kMarker | kTimer is 3.
enum Flags { kNone = 0, kMarker = 1, kTimer = 2, kSmear = 4, kEraser = 8 };

// Member order is the column order of the table below, which is filled by position; moving a
// member would silently shift the expectations.
struct Row {
    int type;
    float spacing;
    int profile;
    float minRadius, maxRadius, minOpacity, maxOpacity, squish, angle, paintOpacity;
    int flags;
    int blendStyle;
};

// As an example, the row for type 4 expects spacing 2.5, profile 2, a radius of 16 and an opacity
// of 0.66 at both ends, squish 0.6, angle 120, and both the marker and timer flags. The types jump
// from 13 to 20; the numbers between are covered by the last test.
const Row kRows[] = {
    {-1, 1.0f, 0, 1.1f, 1.4f, 0.05f, 0.4f, 1, 0, 1, kNone, 0},
    {0, 1.25f, 0, 1.1f, 2.25f, 0.07f, 0.55f, 1, 0, 1, kNone, 0},
    {1, 1, 0, 1.7f, 1.7f, 0.4f, 0.5f, 1, 0, 1, kNone, 0},
    {2, 1, 2, 32, 32, 0.95f, 0.95f, 1, 0, 1, kNone, 0},
    {3, 1, 0, 32, 32, 0.005f, 0.05f, 1, 0, 1, kNone, 0},
    {4, 2.5f, 2, 16, 16, 0.66f, 0.66f, 0.6f, 120, 1, kMarker | kTimer, 0},
    {5, 1, 2, 32, 32, 0.95f, 0.95f, 1, 0, 1, kSmear, 0},
    {6, 1, 2, 8, 8, 0.9f, 0.9f, 1, 0, 0, kEraser, 0},
    {7, 1, 0, 8, 8, 0.74f, 0.82f, 0.11f, 41, 1.2f, kNone, 0},
    {8, 1, 0, 1.4f, 7, 0.55f, 1, 1, 0, 1, kMarker | kTimer, 0},
    {9, 1, 0, 32, 32, 0.005f, 0.05f, 1, 0, 0, kEraser, 0},
    {10, 1, 2, 96, 96, 1, 1, 1, 0, 1, kSmear, 0},
    {11, 1, 2, 96, 96, 1, 1, 1, 0, 1, kSmear, 0},
    {12, 1, 0, 32, 32, 0.95f, 0.95f, 1, 20, 1, kNone, 0},
    {13, 1, 0, 1, 4, 0.95f, 0.95f, 1, 20, 1, kNone, 0},
    {20, 0.1f, 2, 32, 32, 1, 1, 1, 0, 1, kNone, 2},
    {21, 0.1f, 2, 32, 32, 1, 1, 1, 0, 1, kNone, 3},
    {22, 0.1f, 2, 32, 32, 1, 1, 1, 0, 1, kNone, 4},
};

TEST(TypeBaseRecords, EachTypeStartsFromItsFixedValues)
{
    for (const Row& row : kRows) {
        const kyBrushPresetParameters* r = typeBaseBrushParameters(row.type);
        // Stops the test on a missing record, since the lines below dereference it.
        ASSERT_NE(r, nullptr) << row.type;
        EXPECT_EQ(r->mediaType, row.type);
        // Floats are compared exactly because these are stored constants and not computed results.
        // The type is streamed so that a failure names its row.
        EXPECT_EQ(r->stroke.spacingBias, row.spacing) << row.type;
        EXPECT_EQ(r->stroke.profile, row.profile) << row.type;
        EXPECT_EQ(r->paint.minRadius, row.minRadius) << row.type;
        EXPECT_EQ(r->paint.maxRadius, row.maxRadius) << row.type;
        EXPECT_EQ(r->paint.minOpacity, row.minOpacity) << row.type;
        EXPECT_EQ(r->paint.maxOpacity, row.maxOpacity) << row.type;
        EXPECT_EQ(r->paint.squish, row.squish) << row.type;
        EXPECT_EQ(r->paint.angle, row.angle) << row.type;
        EXPECT_EQ(r->paint.paintOpacity, row.paintOpacity) << row.type;
        // Masking leaves 0 or the flag's bit, and the comparison turns that into a bool: flags 3
        // give true here and for the timer, and false for smear and eraser.
        EXPECT_EQ(r->stroke.useMarkerBlend, (row.flags & kMarker) != 0) << row.type;
        EXPECT_EQ(r->stroke.useStrokeTimer, (row.flags & kTimer) != 0) << row.type;
        EXPECT_EQ(r->paint.smear, (row.flags & kSmear) != 0) << row.type;
        EXPECT_EQ(r->paint.eraser, (row.flags & kEraser) != 0) << row.type;
        EXPECT_EQ(r->stroke.stampBlendStyle, row.blendStyle) << row.type;
        // What no base record sets.
        EXPECT_EQ(r->stroke.spacingNoise, 0.0f);
        EXPECT_EQ(r->stroke.colorJitterL, 0.0f);
        EXPECT_FALSE(r->stroke.scaleSaturation) << row.type;
        EXPECT_FALSE(r->stroke.rotateToStroke);
        // Wetness rests at 1, unlike the noise and jitter fields, which rest at 0.
        EXPECT_EQ(r->paint.wetness, 1.0f);
        // Base records carry no metas.
        EXPECT_TRUE(r->metaParameters.empty());
        EXPECT_TRUE(r->customBrushName.isEmpty());
        EXPECT_TRUE(r->useTextureIcon);
        EXPECT_EQ(r->cmdId, 0);
    }
}

TEST(TypeBaseRecords, TheNibsAndTheCustomTypeHaveNone)
{
    // These numbers fill the gap between 13 and 20 and lie just past both ends of the table. -1
    // does have a record, so the lower end is tested with -2. A caller must be ready for null.
    for (int type : {14, 15, 16, 17, 18, 19, 23, 24, -2})
        EXPECT_EQ(typeBaseBrushParameters(type), nullptr) << type;
}

}  // namespace

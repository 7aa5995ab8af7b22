// Colour jitter: each stroke paints in a colour drawn with the classic random
// sequence around the brush colour (hue, saturation and lightness by their
// percentages); the brush colour comes back when the stroke ends.

#include "foundation/maths/classic_random.h"
#include "paintcore/manager/tests/stroke_fixture.h"

namespace paintcore {
namespace {

class ColourJitterTest : public StrokeTest {};

struct JitterCase {
    const char* name;
    float hue, saturation, lightness;
    kyColorRGBA expected;
};

// The brush is pure red (hue 0, saturation 1, lightness 127.5); the sequence
// from seed 1 starts 41, 18467.
const JitterCase kCases[] = {
    {"no amounts keep the colour", 0, 0, 0, kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f)},
    // Hue -180 + 41 wraps to 221 degrees; saturation 18467 % 100 / 100.
    {"hue and saturation", 100, 100, 0, kyColorRGBA(0.165f, 0.377167f, 0.835f, 1.0f)},
    // Lightness 63.75 + 41 of 0..255.
    {"lightness", 0, 0, 50, kyColorRGBA(0.821569f, 0.0f, 0.0f, 1.0f)},
};

// The paint colour while a stroke is open.
kyColorRGBA StrokeColour(PaintManager& manager)
{
    manager.BeginStroke();
    const kyColorRGBA colour = manager.GetPaintParms()->color;
    manager.EndStroke();
    return colour;
}

void ExpectRgb(const kyColorRGBA& colour, const kyColorRGBA& expected)
{
    EXPECT_NEAR(colour.r, expected.r, 1e-5f);
    EXPECT_NEAR(colour.g, expected.g, 1e-5f);
    EXPECT_NEAR(colour.b, expected.b, 1e-5f);
    EXPECT_EQ(colour.a, expected.a);
}

const kyColorRGBA kRed(1.0f, 0.0f, 0.0f, 1.0f);

TEST_F(ColourJitterTest, EachStrokeTakesItsColourFromTheRandomSequenceAndGivesItBack)
{
    manager.SetColorJitterEnabled(1);
    for (const JitterCase& c : kCases) {
        SCOPED_TRACE(c.name);
        manager.SetColorJitterAmounts(c.hue, c.saturation, c.lightness);
        kyRandom::ClassicRandomSeed(1);
        ExpectRgb(StrokeColour(manager), c.expected);
        ExpectRgb(manager.GetPaintParms()->color, kRed);
    }
}

TEST_F(ColourJitterTest, TheStrokePaintsInTheJitteredColourAndTheNextDrawsAgain)
{
    manager.SetColorJitterEnabled(1);
    manager.SetColorJitterAmounts(100, 100, 0);
    kyRandom::ClassicRandomSeed(1);
    Paint({{20, 20}, {30, 20}});
    const uint32_t first = Pixel(25, 20);
    ASSERT_EQ(first >> 24, 0xffu);
    // Blue above red: hue 221 degrees.
    EXPECT_GT((first >> 16) & 0xff, first & 0xff);
    // Two strokes in a row: the second takes the next values (6334, 26500),
    // hue 34 and saturation 0: grey.
    kyRandom::ClassicRandomSeed(1);
    StrokeColour(manager);
    ExpectRgb(StrokeColour(manager), kyColorRGBA(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(ColourJitterTest, SwitchedOffTheBrushColourIsUsedAsItIs)
{
    manager.SetColorJitterAmounts(100, 100, 100);
    ExpectRgb(StrokeColour(manager), kRed);
}

}  // namespace
}  // namespace paintcore

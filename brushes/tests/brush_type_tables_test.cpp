/*
 * Checks the tables that turn a media type into what the user sees, and the curves that turn a
 * slider value into brush numbers. For the tables the input is a type plus a slider index or key,
 * and the result is a label, a pencil grade or a formatted value. One test changes the environment
 * for a moment to show which values follow the user's decimal sign. The curve tests look up points
 * between rows, on a row and beyond both ends.
 */
#include "brushes/brush_type_tables.h"
#include "brushes/brush_curves.h"
#include "brushes/brush_preset_parameters.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

using kyString::IString;

TEST(BrushTypeTables, DisplayNames)
{
    EXPECT_EQ(brushTypeDisplayName(PencilMedia), IString(u"Pencil"));
    EXPECT_EQ(brushTypeDisplayName(FloodFillAllMedia), IString(u"Flood Fill All Visible Layers"));
    EXPECT_EQ(brushTypeDisplayName(SharpenMedia), IString(u"Sharpen"));
    EXPECT_EQ(brushTypeDisplayName(CustomMedia), IString(u"Do-It-Yourself Brush"));
    // Not each number in the range of types has a display name; the ones without give empty text,
    // not an error.
    for (int type : {-1, 14, 20, 22, 24})
        EXPECT_TRUE(brushTypeDisplayName(type).isEmpty()) << type;
}

TEST(BrushTypeTables, SliderKeysAndLabels)
{
    struct {
        int type;
        int slider;
        const char16_t* key;
        const char16_t* label;
    } cases[] = {
        {PencilMedia, 0, u"size", u"Hardness/Size:"},
        {PencilMedia, 1, nullptr, nullptr},
        {SmearMedia, 1, u"smear_amount", u"Amount of Smear:"},
        {SoftEraserMedia, 1, u"flow", u"Amount Erased:"},
        {FloodFillMedia, 0, u"tolerance", u"Tolerance:"},
        {BlurMedia, 2, nullptr, nullptr},
        {SharpenMedia, 2, u"sharpness", u"Sharpness:"},
        {MarloOvalMedia, 2, nullptr, nullptr},
        {MarloWideMedia, 2, u"slant", u"Slant:"},
        {SyntheticPaintMedia, 2, u"smudge_strength", u"Paint Load:"},
        {CustomMedia, 0, u"size", u"Size:"},
        {DisabledMedia, 0, nullptr, nullptr},
        {PenMedia, 3, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // The preset text reveals a write: when the type has no such slider, the function returns
        // null and must leave the label alone.
        IString label(u"untouched");
        const char16_t* key = metaSliderLabel(c.type, c.slider, label);
        if (!c.key) {
            EXPECT_EQ(key, nullptr) << c.type << "/" << c.slider;
            EXPECT_EQ(label, IString(u"untouched"));
            continue;
        }
        // Stops before a null key is turned into a string.
        ASSERT_NE(key, nullptr) << c.type << "/" << c.slider;
        EXPECT_EQ(IString(key), IString(c.key));
        EXPECT_EQ(label, IString(c.label));
    }
}

TEST(BrushTypeTables, PencilGrades)
{
    struct {
        // A grade's lower bound belongs to it: 4.99 is still 4B, while 5 is 6B. Sizes beyond the
        // last bound stay at 14B.
        float size;
        const char* grade;
    } cases[] = {{0.1f, "4H"}, {0.66f, "2H"}, {1.8f, "HB"},    {2.05f, "2B"},  {4.99f, "4B"},
                 {5, "6B"},    {11, "12B"},   {13.25f, "12B"}, {13.3f, "14B"}, {100, "14B"}};
    for (const auto& c : cases)
        EXPECT_STREQ(IString(pencilGradeName(c.size)).asUTF8(), c.grade) << c.size;
}

TEST(BrushTypeTables, FormattedValues)
{
    struct {
        int type;
        const char16_t* key;
        float value;
        const char16_t* text;
    } cases[] = {
        {PencilMedia, u"size", 1.8f, u"HB/1.8"},
        {PencilMedia, u"SIZE", 5, u"6B/5.0"},
        {PenMedia, u"size", 12.25f, u"12.2"},
        {PenMedia, u"opacity", 0.5f, u"50%"},
        {SmudgeMedia, u"smudge_blending", 1, u"100%"},
        {MarkerMedia, u"slant", 45, u"45\u00B0"},
        {MarloOvalMedia, u"wetness", 0.5f, u"0.50"},
        {FloodFillMedia, u"tolerance", 3, u"3.0"},
        {PenMedia, u"", 3, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatMetaValue(c.type, IString(c.key), c.value), IString(c.text)) << IString(c.key).asUTF8();
}

TEST(BrushTypeTables, UserDecimalCommaOnlyWhereTheUserSeesIt)
{
    const char* before = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = before ? before : "";
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    // Both texts are made while the German setting is in force, so the formatter has to consult
    // the environment during the call. Size takes the comma; wetness keeps the point.
    const IString pencil = formatMetaValue(PencilMedia, IString(u"size"), 1.8f);
    const IString wetness = formatMetaValue(MarloOvalMedia, IString(u"wetness"), 0.5f);
    // Later tests of this process must see the environment they started with.
    if (before)
        ::setenv("LC_ALL", saved.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    EXPECT_EQ(pencil, IString(u"HB/1,8"));
    EXPECT_EQ(wetness, IString(u"0.50"));
    // The process-wide locale is never switched.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST(BrushCurves, LookupInterpolatesAndHoldsTheEnds)
{
    BrushSizeCurve brush = brushSizeCurve(BrushSizeCurveId::Brush);
    // A position between two rows blends their columns linearly; column 0 is the position itself,
    // so it comes back as 20.
    BrushCurveRow8 r = lookupBrushCurve(brush, 20);
    EXPECT_FLOAT_EQ(r[0], 20);
    EXPECT_FLOAT_EQ(r[1], 15);
    EXPECT_FLOAT_EQ(r[7], 0.975f);
    // Out of range, the lookup returns the end row unchanged instead of extrapolating. On a row's
    // own position, 32, it must return that row exactly, hence the strict comparison.
    EXPECT_EQ(lookupBrushCurve(brush, -3), brush.rows[0]);
    EXPECT_EQ(lookupBrushCurve(brush, 1000), brush.rows[brush.count - 1]);
    EXPECT_EQ(lookupBrushCurve(brush, 32), brush.rows[2]);

    BrushFactorCurve felt = brushFactorCurve(BrushFactorCurveId::FeltHardness);
    BrushCurveRow4 c = lookupBrushCurve(felt, 0.65f);
    EXPECT_FLOAT_EQ(c[1], 1.75f);
    EXPECT_EQ(lookupBrushCurve(felt, 0), felt.rows[0]);
}

TEST(BrushCurves, SmudgeRatios)
{
    EXPECT_EQ(smudgeRadiusRatio(111), 0.50574714f);
    EXPECT_EQ(smudgeOpacityRatio(102), 0.25609756f);
    EXPECT_EQ(smudgeRadiusRatio(156), 0.21474358f);
    // Ids without a ratio of their own get 1, which changes nothing when multiplied.
    EXPECT_EQ(smudgeRadiusRatio(110), 1.0f);
    EXPECT_EQ(smudgeOpacityRatio(0), 1.0f);
}

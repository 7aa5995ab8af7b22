// The units of sizes and resolutions: conversions, keys and the texts the
// dialogs show, in the user's number format without touching the process's.
#include "canvas/document/document_units.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

TEST(DocumentUnits, FormattedLengthsAndResolutions)
{
    // The same unit number means different things in the two lists. For lengths 0 to 3 are pixels,
    // inches, cm and mm; for resolutions 0 to 2 are pixels per inch, per cm and per mm.
    struct Case {
        bool resolution;
        float value;
        int unit;
        const char* text;
    };
    // The number of decimals depends on the unit: 299.6 pixels round to 300, 1.23456 mm to 1.23
    // and 0.12345 inches to 0.1235. Trailing zeros are dropped, so 2.0 cm reads "2 cm".
    const Case cases[] = {
        {false, 2.5f, 1, "2.5 inches"},          {false, 300.0f, 0, "300 pixels"},
        {false, 299.6f, 0, "300 pixels"},        {false, 2.0f, 2, "2 cm"},
        {false, 1.23456f, 3, "1.23 mm"},         {false, 0.12345f, 1, "0.1235 inches"},
        {true, 118.11f, 1, "118.11 pixels/cm"},  {true, 300.0f, 0, "300 pixels/inch"},
        {true, 11.8111f, 2, "11.811 pixels/mm"},
    };
    for (const Case& c : cases) {
        const kyString::IString text = c.resolution ? formatResolution(c.value, c.unit) : formatLength(c.value, c.unit);
        EXPECT_EQ(utf8(text), c.text) << c.value;
    }
}

TEST(DocumentUnits, ConversionsBetweenPixelsAndPhysicalUnits)
{
    // The arguments are value, from unit, to unit, resolution and resolution unit: 600 pixels at
    // 300 per inch are 2 inches.
    EXPECT_FLOAT_EQ(convertToUnit(600.0f, 0, 1, 300.0f, 0), 2.0f);
    EXPECT_FLOAT_EQ(convertToUnit(2.0f, 2, 0, 100.0f, 0), 2.0f * 100.0f / 2.54f);
    EXPECT_NEAR(convertToUnit(2.0f, 2, 0, 100.0f, 0), 78.74f, 0.005f);
    EXPECT_FLOAT_EQ(convertToUnit(10.0f, 3, 0, 10.0f, 2), 100.0f);
    // Between two physical units the resolution plays no part, so even 0 does no harm.
    EXPECT_FLOAT_EQ(convertToUnit(1.0f, 1, 2, 0.0f, 0), 2.54f);
    EXPECT_FLOAT_EQ(convertToUnit(5.0f, 0, 0, 1.0f, 0), 5.0f);
    EXPECT_EQ(convertToUnit(5.0f, 0, 7, 100.0f, 0), 0.0f) << "to an unknown unit";
    EXPECT_EQ(convertToUnit(5.0f, 7, 0, 100.0f, 0), 0.0f) << "from an unknown unit";
    EXPECT_EQ(convertToUnit(5.0f, 7, 2, 100.0f, 0), 5.0f) << "between non-pixel units an unknown one is no change";
    EXPECT_FLOAT_EQ(convertLength(25.4f, 3, 1), 1.0f);
    EXPECT_FLOAT_EQ(convertLength(3.0f, 2, 3), 30.0f);
    EXPECT_FLOAT_EQ(convertResolution(254.0f, 0, 1), 100.0f);
    EXPECT_FLOAT_EQ(convertResolution(10.0f, 2, 1), 100.0f);
    // 3 is mm among the lengths but no unit among the resolutions, so the result is 0.
    EXPECT_EQ(convertResolution(10.0f, 3, 0), 0.0f);
    EXPECT_EQ(convertResolution(10.0f, 0, -1), 0.0f);
}

TEST(DocumentUnits, KeysCompareWithoutCase)
{
    EXPECT_EQ(lengthUnitFromKey(u"INCH"), 1);
    // "pixels" is what unit 0 displays, yet it is not a length key, and an unknown key gives -1.
    EXPECT_EQ(lengthUnitFromKey(u"pixels"), -1);
    EXPECT_EQ(resolutionUnitFromKey(u"Pixels/CM"), 1);
    EXPECT_EQ(utf8(lengthUnitKey(3)), "mm");
    EXPECT_TRUE(lengthUnitKey(4).isEmpty());
    EXPECT_TRUE(resolutionUnitKey(-1).isEmpty());
    EXPECT_EQ(utf8(resolutionUnitDisplayName(2)), "pixels/mm");
}

// The user's decimal comma reaches the shown text only: the process keeps
// the "C" convention that worker threads parse numbers in.
TEST(DocumentUnits, TheUsersDecimalCommaLeavesTheProcessLocaleAlone)
{
    // Changing the environment does not change the locale of a running process; only a setlocale
    // call would. The formatter therefore has to pick up the user's convention by itself.
    ASSERT_EQ(setenv("LC_ALL", "de_DE.UTF-8", 1), 0);
    EXPECT_EQ(utf8(formatLength(convertToUnit(2.0f, 2, 0, 100.0f, 0), 2)).substr(0, 5), "78,74");
    EXPECT_EQ(utf8(formatResolution(118.11f, 1)), "118,11 pixels/cm");
    // A null locale only asks for the current setting and changes nothing.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.2f", 78.74);
    EXPECT_STREQ(printed, "78.74");
    // Later tests in this process expect decimal points in the formatted texts.
    unsetenv("LC_ALL");
}

}  // namespace

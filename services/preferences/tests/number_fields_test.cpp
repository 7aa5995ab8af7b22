// The number fields of rectangles, points and colours are read without
// sscanf when their text has the file's own shape; every text must read as
// sscanf reads it, values and count alike.
#include "services/preferences/number_fields.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

using kyString::IString;

// Decoding turns "\xC3\xA9,1" into a single unit before the comma, while sscanf is handed the two
// raw bytes. No number begins at either, so both counts must still be 0.
IString wide(const std::string& text) { return IString(text.c_str(), kyString::UTF8Encoding); }

// The integer test runs the reals too, which checks where an integer read stops: "1.5,2,3,4" gives
// only the 1, as the point stands where a comma is required. One literal is split after \x8C
// because a hex escape would otherwise take the 3 that follows as another digit.
const char* const Texts[] = {
    "1,2,3,4",
    "-1,-2,-3,-4",
    "0,0",
    "+5,6,7,8",
    "+-5,6",
    "--5,6",
    "-,6",
    "- 5,6",
    " 5,6,7,8",
    "5 ,6,7,8",
    "5, 6,7,8",
    "5,6,7,8 ",
    "5,6,7,8,9",
    "5,6,7",
    "5,6",
    "5",
    "5,",
    ",5,6,7",
    "5,,6,7",
    "0x10,0x20",
    "007,08,-09,0",
    "123456789,-123456789,999999999,-999999999",
    "1234567890,2147483647,2147483648,-2147483649",
    "99999999999999999999,-99999999999999999999,1,2",
    "1,2,3,4xyz",
    "1,2,3,4.5",
    "1.5,2,3,4",
    "x",
    "-",
    "",
    "\xC3\xA9,1",
    "1,\xC3\xA9",
    "1,2\xEF\xBC\x8C"
    "3,4",
    // Reals, as the file writes them and otherwise.
    "0.250000,0.500000,0.750000,1.000000",
    "-0.000000,0.0,-0,1",
    "1.,2.,3.,4.",
    ".5,.5,.5,.5",
    "-.5,1,2,3",
    "1e5,2E-3,3e+2,4",
    "1.5e,2,3,4",
    "inf,-inf,nan,infinity",
    "0x1p3,0X1.8P1,1,2",
    "1.5,2,3",
    "1.5,2,3,4,5",
    "340282346638528859811704183484516925440.000000,-340282346638528859811704183484516925440.000000,0,0",
    "340282356779733661637539395458142568448.000000,1,2,3",
    "999999999999999999999999999999999999999999.0,1,2,3",
    "0.000000000000000000000000000000000000000000001,1,2,3",
    "0.1,0.2,0.3,0.30000001192092896",
    "16777217,16777219,0.1000000000000000055511151231257827,3",
    "1,2,3,4\n",
    "\t1,2,3,4",
};

TEST(NumberFields, IntegersReadAsScanfReadsThem)
{
    for (const char* text : Texts) {
        // The differing start values make fields that were not read comparable. After "5," the
        // count is 1 and both arrays must hold 5, 12, 13, 14, so the scanner may not clear or
        // touch what it did not read.
        int ours[4] = {11, 12, 13, 14}, theirs[4] = {11, 12, 13, 14};
        EXPECT_EQ(scanIntFields(wide(text), ours, 4),
                  std::sscanf(text, "%d,%d,%d,%d", &theirs[0], &theirs[1], &theirs[2], &theirs[3]))
            << text;
        EXPECT_EQ(std::memcmp(ours, theirs, sizeof ours), 0) << text;
        // With two fields wanted, "5,6,7,8" counts 2 and whatever follows the second number is
        // ignored.
        int ours2[2] = {21, 22}, theirs2[2] = {21, 22};
        EXPECT_EQ(scanIntFields(wide(text), ours2, 2), std::sscanf(text, "%d,%d", &theirs2[0], &theirs2[1])) << text;
        EXPECT_EQ(std::memcmp(ours2, theirs2, sizeof ours2), 0) << text;
    }
}

void expectRealsAsScanf(const std::string& text)
{
    float ours[4] = {0.5f, 1.5f, 2.5f, 3.5f}, theirs[4] = {0.5f, 1.5f, 2.5f, 3.5f};
    EXPECT_EQ(scanFloatFields(wide(text), ours),
              std::sscanf(text.c_str(), "%f,%f,%f,%f", &theirs[0], &theirs[1], &theirs[2], &theirs[3]))
        << text;
    // Bit for bit: signed zeros and NaNs too.
    EXPECT_EQ(std::memcmp(ours, theirs, sizeof ours), 0) << text;
}

TEST(NumberFields, RealsReadAsScanfReadsThem)
{
    for (const char* text : Texts)
        expectRealsAsScanf(text);
    // Fixed six-decimal texts of random floats of every size, as the file
    // writes them, and the same digits cut short.
    std::mt19937 random(11);
    // The fixed seed gives the same 5000 texts on each run, so a failing text comes up again.
    for (int round = 0; round < 5000; ++round) {
        std::string text;
        for (int field = 0; field < 4; ++field) {
            // Random bits taken as a float spread over all exponents, subnormals included, where
            // random decimal values would crowd near one size.
            std::uint32_t bits = static_cast<std::uint32_t>(random());
            float value;
            std::memcpy(&value, &bits, sizeof value);
            // The second condition catches infinity, since infinity less itself is a NaN, which
            // differs from 0. The odd divisor is never 0, so the replacement is finite.
            if (value != value || value - value != 0)
                value = 1.0f / static_cast<float>(bits | 1);
            // The longest text has a sign, 39 digits, a point and 8 decimals: 49 characters and
            // the NUL.
            char number[64];
            std::snprintf(number, sizeof number, "%.*f", static_cast<int>(random() % 9), static_cast<double>(value));
            text += (field ? "," : "") + std::string(number);
        }
        expectRealsAsScanf(text);
    }
}

TEST(NumberFields, RealsFollowTheLocalesDecimalPoint)
{
    // Copied into a string at once, because a later setlocale call may overwrite the text it
    // returned.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    for (const char* text : Texts)
        expectRealsAsScanf(text);
    // The locale belongs to the whole process. Left changed, it would alter how later tests print
    // and read decimals.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberFields, ATextCutAtANulReadsAsEmpty)
{
    EXPECT_TRUE(isEmptyNumberText(IString()));
    EXPECT_TRUE(
        isEmptyNumberText(IString(u"\0"
                                  u"1,2",
                                  4)));
    EXPECT_FALSE(isEmptyNumberText(IString(u" ")));
    int values[2] = {1, 2};
    // The length of 3 keeps the 2 behind the NUL inside the string, yet the scan must stop at the
    // NUL and count one field.
    EXPECT_EQ(scanIntFields(IString(u"1\0"
                                    u"2",
                                    3),
                            values, 2),
              1);
}

}  // namespace

/*
 * Pins down how XML value text becomes booleans, integers, floating-point numbers and times, and
 * how such values are printed back. Each parsing call takes the text and a fallback, and gets the
 * fallback when the text holds no usable value. The last test runs the output of
 * normalizeDecimalText through the C library as a reference for parseFloat and parseDouble.
 * Neither the process locale nor the local time zone may change a result, and two tests set these
 * to awkward values first.
 */
#include "foundation/xml/xml_value_text.h"
#include "foundation/strings/tests/locale_guard.h"

#include <gtest/gtest.h>

#include <locale.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

using kyString::IString;
using namespace kyXML;

namespace {

std::string utf8(const IString& text) { return text.asUTF8(); }

// 2013-05-01T12:00:00Z
constexpr int64_t May2013Noon = 1367409600;

}  // namespace

TEST(XmlValueText, NormalizesDecimalTexts)
{
    // A lone comma counts as the decimal sign, so "1,000" is one with three decimals and not a
    // thousand; a dot before a comma only groups digits and is dropped. "abc" leaves a bare ".",
    // which is no number and so leads to the fallback.
    struct Case {
        const char16_t* in;
        const char* out;
    } cases[] = {
        {u"1 234,5", "1234.5"},  {u"1.234,5", "1234.5"}, {u"3.14", "3.14"}, {u"1,000", "1.000"},
        {u"-2,5e+3", "-2.5e+3"}, {u" 7 \t", "7"},        {u"abc", "."},     {u"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(normalizeDecimalText(c.in)), c.out) << utf8(IString(c.in));
}

TEST(XmlValueText, ParsesBooleansAgainstTheirDefault)
{
    EXPECT_FALSE(parseBool(u"NO", true));
    EXPECT_FALSE(parseBool(u"False", true));
    EXPECT_TRUE(parseBool(u"off", true));
    EXPECT_TRUE(parseBool(u"", true));
    EXPECT_TRUE(parseBool(u"YES", false));
    EXPECT_TRUE(parseBool(u"true", false));
    EXPECT_FALSE(parseBool(u"1", false));
    EXPECT_TRUE(equalsNoCase(u"Brush", u"bRUSH"));
    EXPECT_FALSE(equalsNoCase(u"Brush", u"Brushes"));
}

TEST(XmlValueText, ParsesIntegers)
{
    EXPECT_EQ(parseInt(u" -42", 7), -42);
    EXPECT_EQ(parseInt(u"12px", 7), 12);
    EXPECT_EQ(parseInt(u"px", 7), 7);
    EXPECT_EQ(parseInt(u"", 7), 7);
    EXPECT_EQ(parseInt(u"99999999999", 7), 7);  // does not fit
    EXPECT_EQ(parseUInt(u"4000000000", 7u), 4000000000u);
    EXPECT_EQ(parseUInt(u"x", 7u), 7u);
    EXPECT_EQ(parseLong(u"0", 7L), 0L);
    EXPECT_EQ(parseLong(u"-13", 7L), -13L);
    EXPECT_EQ(parseLong(u"z", 7L), 7L);
    EXPECT_EQ(parseULong(u"0x1F", 7UL), 31UL);
    EXPECT_EQ(parseULong(u"0X1f", 7UL), 31UL);
    EXPECT_EQ(parseULong(u"31", 7UL), 31UL);
    EXPECT_EQ(parseULong(u"zz", 7UL), 7UL);
    EXPECT_EQ(parseULong(u"0", 7UL), 0UL);
    // Out-of-range bytes give the fallback and do not wrap: cut to eight bits, 300 would become 44
    // and 0x100 would become 0.
    EXPECT_EQ(parseByte(u"300", 9), 9);
    EXPECT_EQ(parseByte(u"255", 9), 255);
    EXPECT_EQ(parseByte(u"0x80", 9), 0x80);
    EXPECT_EQ(parseByte(u"0x100", 9), 9);
}

TEST(XmlValueText, ParsesFloatingPointInAnyLocale)
{
    LocaleGuard guard("de_DE.UTF-8");  // decimal comma, where installed
    EXPECT_DOUBLE_EQ(parseDouble(u"2,5", 1.0), 2.5);
    // With a decimal comma in force, strtod would stop at the dot and give 2. The printed forms
    // below must keep the dot for the same reason.
    EXPECT_DOUBLE_EQ(parseDouble(u"2.5", 1.0), 2.5);
    EXPECT_DOUBLE_EQ(parseDouble(u"1.234,5", 1.0), 1234.5);
    EXPECT_DOUBLE_EQ(parseDouble(u"0", 1.0), 0.0);
    EXPECT_DOUBLE_EQ(parseDouble(u"abc", 1.0), 1.0);
    EXPECT_FLOAT_EQ(parseFloat(u"", 4.0f), 4.0f);
    EXPECT_FLOAT_EQ(parseFloat(u"-0,25", 4.0f), -0.25f);
    EXPECT_EQ(utf8(doubleToString(2.5, 3)), "2.500");
    EXPECT_EQ(utf8(floatToString(0.125f, 2)), "0.12");
}

TEST(XmlValueText, ParsesDateTimesAsUtc)
{
    setenv("TZ", "America/New_York", 1);  // the local zone must not matter
    tzset();
    // Four spellings of one instant: 14:00 less two hours and 06:30 plus five and a half are both
    // 12:00 UTC. Read as New York summer time, the text without a zone would land 14400 seconds
    // later.
    for (const char16_t* text :
         {u"2013-05-01T12:00:00Z", u"2013-05-01T14:00:00+02:00", u"2013-05-01T12:00:00", u"2013-05-01T06:30:00-05:30"})
        EXPECT_EQ(parseDateTime(text, -5), May2013Noon) << utf8(IString(text));
    // An offset without minutes, stray characters after the seconds or a missing time reject the
    // whole text; no partial time is returned.
    for (const char16_t* text : {u"2013-05-01T12:00:00+02", u"2013-05-01T12:00:00X", u"2013-05-01T12:00:00*02:00",
                                 u"2013-05-01", u"", u"soon"})
        EXPECT_EQ(parseDateTime(text, -5), -5) << utf8(IString(text));
    // Offsets carry into the previous day.
    EXPECT_EQ(parseDateTime(u"2013-05-01T01:00:00+02:00", 0), May2013Noon - 13 * 3600);
}

TEST(XmlValueText, PrintsExactForms)
{
    // The values are converted while the table is built, so the loop only compares. A byte in
    // hexadecimal keeps two digits, giving "0x0a" for 10.
    struct Case {
        IString out;
        const char* expected;
    } cases[] = {
        {boolToString(true), "true"},
        {boolToString(false), "false"},
        {byteToString(10, true), "0x0a"},
        {byteToString(200, false), "200"},
        {intToString(-7), "-7"},
        {uintToString(4000000000u), "4000000000"},
        {longToString(-1234567L), "-1234567"},
        {ulongToString(255UL, true), "0xff"},
        {ulongToString(255UL, false), "255"},
        {doubleToString(-1.0 / 3.0, 4), "-0.3333"},
        {doubleToString(2.0, 0), "2"},
        {floatToString(1.5f, 1), "1.5"},
        {dateTimeToString(May2013Noon), "2013-05-01T12:00:00Z"},
        {dateTimeToString(0), "1970-01-01T00:00:00Z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(c.out), c.expected);
}

TEST(XmlValueText, LongNumbersArePrintedWhole)
{
    std::string text = utf8(doubleToString(1e80, 2));
    // 1e80 has 81 digits before the point; the point and two decimals make 84. The nearest double
    // is not exactly 1e80, so only the first digits are compared, and reading the text back checks
    // the value.
    EXPECT_EQ(text.size(), 84u);
    EXPECT_EQ(text.substr(0, 2), "10");
    EXPECT_EQ(text.substr(text.size() - 3), ".00");
    EXPECT_DOUBLE_EQ(parseDouble(IString(text.c_str(), kyString::UTF8Encoding), 0.0), 1e80);
}

// Texts that need no normalising take a shorter road; every text reads as
// the normalised text read by the C library in the "C" conventions.
TEST(XmlValueText, FloatsReadAsTheirNormalisedText)
{
    const char16_t* const texts[] = {
        u"0.5", u"-1.25e3", u"+7", u"1e", u"e5", u"+", u"-", u".", u"..5", u"1.2.3", u"", u"1,5", u" 2.5",
        u"2.5 ", u"1.234,5", u"nan", u"inf", u"-infinity", u"0x1p3", u"1e400", u"-1e-50", u"--1", u"5.",
        u".25", u"1E+2", u"12345678901234567890123456789012345678901234567890123456789012.",
        u"123456789012345678901234567890123456789012345678901234567890123.",
        u"1234567890123456789012345678901234567890123456789012345678901234.5", u"\u0661.5",
    };
    const locale_t cNumbers = newlocale(LC_ALL_MASK, "C", locale_t(0));
    ASSERT_NE(cNumbers, locale_t(0));
    for (const char16_t* text : texts) {
        const IString normalised = kyXML::normalizeDecimalText(IString(text));
        std::string ascii;
        // Units outside ASCII become 0x7F, which ends a number. A plain cast would keep the low
        // byte, and U+0131 would turn into the digit "1".
        for (char16_t unit : normalised.text())
            ascii += unit < 0x80 ? static_cast<char>(unit) : '\x7f';
        char* end = nullptr;
        const float read = strtof_l(ascii.c_str(), &end, cNumbers);
        // No characters consumed means no number, so the expected value is the same -3 that is
        // passed as fallback below. This must be settled before strtod_l overwrites end.
        const float expectedFloat = end == ascii.c_str() ? -3.0f : read;
        const double readDouble = strtod_l(ascii.c_str(), &end, cNumbers);
        const double expectedDouble = end == ascii.c_str() ? -3.0 : readDouble;
        const float gotFloat = kyXML::parseFloat(IString(text), -3.0f);
        const double gotDouble = kyXML::parseDouble(IString(text), -3.0);
        // Comparing bytes lets a NaN match itself, which == never does, and tells -0.0 from 0.0.
        EXPECT_EQ(std::memcmp(&gotFloat, &expectedFloat, sizeof gotFloat), 0) << IString(text).asUTF8();
        EXPECT_EQ(std::memcmp(&gotDouble, &expectedDouble, sizeof gotDouble), 0) << IString(text).asUTF8();
    }
    freelocale(cNumbers);
}

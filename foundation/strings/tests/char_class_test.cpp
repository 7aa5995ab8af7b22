/*
 * Checks the character classes for UTF-16 units and for narrow characters, which share function
 * names and are told apart by argument type. The wide classes also take in letterlike symbols, so
 * the circled digit U+2460 counts as alphabetic.
 */
#include "foundation/strings/char_class.h"

#include <gtest/gtest.h>

using namespace kyString;

TEST(CharClass, WideClassesCountLetterlikeSymbols)
{
    EXPECT_FALSE(isPrint(u'\t'));
    EXPECT_TRUE(isPrint(u'a'));
    EXPECT_TRUE(isAlnum(char16_t(0x2460)));
    EXPECT_TRUE(isAlpha(char16_t(0x2460)));
    EXPECT_TRUE(isGraph(char16_t(0x2460)));
    EXPECT_FALSE(isPunct(char16_t(0xFF04)));
    EXPECT_TRUE(isPunct(u'!'));
    EXPECT_FALSE(isAlpha(u'7'));
    EXPECT_TRUE(isNewline(u'\r'));
    EXPECT_TRUE(isAsciiChar(u'\x7F'));
    EXPECT_FALSE(isAsciiChar(u'\x80'));
}

TEST(CharClass, LetterlikeTableBoundaries)
{
    struct Case {
        char16_t unit;
        bool letterlike;
    };
    // Pairs units on both sides of a range's edge: U+2193 is in and U+2194 is out, U+2473 is in
    // and U+2474 is out.
    const Case cases[] = {
        {0x2102, false}, {0x2103, true}, {0x2190, true}, {0x2193, true},  {0x2194, false}, {0x2473, true},
        {0x2474, false}, {0x3005, true}, {0xFFE5, true}, {0xFFE6, false}, {0x0041, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isLetterlikeSymbol(c.unit), c.letterlike) << std::hex << unsigned(c.unit);
    EXPECT_FALSE(isLetterlikeSymbol('A'));
}

TEST(CharClass, NarrowClasses)
{
    EXPECT_TRUE(isAlpha('a'));
    EXPECT_FALSE(isAlpha('1'));
    EXPECT_TRUE(isHexDigit('F'));
    EXPECT_TRUE(isSpace(' '));
    EXPECT_EQ(toUpperChar('q'), 'Q');
    // The cast picks the text overload; a null text counts as ASCII.
    EXPECT_TRUE(isAsciiChar(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(isAsciiChar("ab\xC3\xA9"));
}

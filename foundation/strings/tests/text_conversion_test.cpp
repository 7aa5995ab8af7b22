/*
 * Checks the conversions between UTF-16 and UTF-8 or the locale's encoding on raw buffers. A call
 * with a null buffer of size 0 returns the length needed, and a second call with a buffer of at
 * least that length converts. Replaced input still yields a length; the exact flag reports the
 * loss.
 */
#include "foundation/strings/text_conversion.h"

#include "locale_guard.h"

#include <gtest/gtest.h>

#include <string>

using namespace kyString;

TEST(TextConversion, CountsThenConvertsIntoLargeEnoughBuffers)
{
    const char* utf8 = "h\xC3\xA9\xF0\x9F\x98\x80";  // h, U+00E9, U+1F600
    bool exact = false;
    // The length -1 means up to the terminating NUL. The count is 1 + 1 + 2, as U+1F600 takes two
    // units.
    EXPECT_EQ(utf8ToWide(utf8, -1, nullptr, 0, false, &exact), 4u);
    EXPECT_TRUE(exact);
    char16_t wide[8] = {};
    // One unit short gives 0, not a partial length.
    EXPECT_EQ(utf8ToWide(utf8, -1, wide, 3, false, nullptr), 0u);  // too small
    EXPECT_EQ(utf8ToWide(utf8, -1, wide, 4, false, nullptr), 4u);
    EXPECT_EQ(std::u16string(wide, 4), u"h\u00E9\U0001F600");

    EXPECT_EQ(wideToUTF8(wide, 4, nullptr, 0, &exact), 7u);
    EXPECT_TRUE(exact);
    char narrow[8] = {};
    EXPECT_EQ(wideToUTF8(wide, 4, narrow, 6, nullptr), 0u);
    EXPECT_EQ(wideToUTF8(wide, 4, narrow, 7, nullptr), 7u);
    EXPECT_EQ(std::string(narrow, 7), utf8);
}

TEST(TextConversion, EmptyNullAndByteOrderMark)
{
    bool exact = false;
    EXPECT_EQ(utf8ToWide("", -1, nullptr, 0, false, &exact), 0u);
    EXPECT_TRUE(exact);
    // Null and empty texts both give 0; only the flag tells them apart.
    EXPECT_EQ(utf8ToWide(nullptr, -1, nullptr, 0, false, &exact), 0u);
    EXPECT_FALSE(exact);
    EXPECT_EQ(utf8ToWide("\xEF\xBB\xBF"
                         "A",
                         -1, nullptr, 0, true, nullptr),
              2u);
    EXPECT_EQ(utf8BOMLength("\xEF\xBB\xBF", 3), 3);
    EXPECT_EQ(utf8BOMLength("\xEF\xBB\xBF", 2), 0);
    EXPECT_EQ(utf8BOMLength("\xEF", -1), 0);
    EXPECT_EQ(utf8BOMLength(nullptr, -1), 0);
}

TEST(TextConversion, LoneSurrogateIsReplacedAndReportedInexact)
{
    const char16_t lone[] = {u'a', char16_t(0xD800), u'b', 0};
    bool exact = true;
    char out[8] = {};
    // The surrogate becomes U+FFFD, three bytes in UTF-8, so the total is 1 + 3 + 1.
    EXPECT_EQ(wideToUTF8(lone, -1, out, sizeof out, &exact), 5u);
    EXPECT_EQ(std::string(out, 5),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_FALSE(exact);
}

TEST(TextConversion, InvalidLocaleBytesBecomeQuestionMarks)
{
    LocaleGuard locale(Utf8Locale);
    ASSERT_TRUE(locale.ok());
    bool exact = true;
    EXPECT_EQ(localeToWide("a\xFF"
                           "b",
                           WholeText, nullptr, 0, &exact),
              3u);
    EXPECT_FALSE(exact);
    // Zero-filled with room for a fourth unit, so the text read back below ends after three.
    char16_t out[4] = {};
    EXPECT_EQ(localeToWide("a\xFF"
                           "b",
                           WholeText, out, 4, nullptr),
              3u);
    EXPECT_EQ(std::u16string(out), u"a?b");
    // The source length may not be shorter than the text.
    EXPECT_EQ(localeToWide("abc", 2, nullptr, 0, nullptr), 0u);
}

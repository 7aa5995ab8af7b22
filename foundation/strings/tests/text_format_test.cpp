/*
 * Checks the formatting that IString and CString offer and the kyString functions beneath them, by
 * comparing returned lengths and resulting text. Success returns the number of units and replaces
 * the text; failure, which includes an empty output, returns npos and leaves the text alone. The
 * growth tests read lastFormatAttempts straight after a call, since the next growing format on the
 * thread overwrites it.
 */
#include "foundation/strings/text_format.h"
#include "foundation/strings/cstring.h"
#include "foundation/strings/istring.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

using kyString::CString;
using kyString::IString;

// The length prefix or the letter's case picks the argument's kind, whatever the kind of the
// format string: %s is narrow and %S is UTF-16 in both.
TEST(TextFormat, NarrowAndWideLettersFollowTheProgramRule)
{
    using Format = unsigned (*)(IString&);
    struct Case {
        Format format;
        std::u16string expected;
    };
    // Lengths count UTF-16 units. "[%-12.3s]" cuts to 3, pads to 12 and gives 14 with the
    // brackets; "%.3S" would split the surrogate pair at units 3 and 4, so it stops at 2.
    const Case cases[] = {
        {[](IString& s) { return s.format(u"%s", "x"); }, u"x"},
        {[](IString& s) { return s.format(u"%S", u"wide"); }, u"wide"},
        {[](IString& s) { return s.format(u"[%-12.3s]", "abcdef"); }, u"[abc         ]"},
        {[](IString& s) { return s.format(u"[%5C]", u'w'); }, u"[    w]"},
        {[](IString& s) { return s.format(u"[%c%C]", 'n', u'\u00E9'); }, u"[n\u00E9]"},
        {[](IString& s) { return s.format(u"%%s"); }, u"%s"},
        {[](IString& s) { return s.format(u"%ls|%hs", u"l", "h"); }, u"l|h"},
        {[](IString& s) { return s.format(u"%S: program not found.", u"\u00FCber"); },
         u"\u00FCber: program not found."},
        {[](IString& s) { return s.format(u"%5.1f|%-4d|%04x|%I64d", 2.25, 7, 255u, 1LL << 40); },
         u"  2.2|7   |00ff|1099511627776"},
        {[](IString& s) { return s.format("%s=%S", "narrow format", u"ok"); }, u"narrow format=ok"},
        {[](IString& s) { return s.format(u"%*d|%.*s", 4, 9, 2, "xyz"); }, u"   9|xy"},
        {[](IString& s) { return s.format(u"%.3S", u"ab\U0001F600"); }, u"ab"},
    };
    for (const Case& c : cases) {
        IString s;
        EXPECT_EQ(c.format(s), c.expected.size());
        EXPECT_EQ(s.text(), c.expected);
    }

    CString n;
    EXPECT_EQ(n.format("%s/%S/%c/%C", "a", u"b", 'c', u'd'), 7u);
    EXPECT_STREQ(n.asChar(), "a/b/c/d");
    EXPECT_EQ(n.format("[%-12.3s]", "abcdef"), 14u);
    EXPECT_STREQ(n.asChar(), "[abc         ]");
}

TEST(TextFormat, FailureLeavesTheTextAsItWas)
{
    IString s(u"before");
    EXPECT_EQ(s.format(u"%s", ""), IString::npos);  // empty output counts as failure
    EXPECT_EQ(s.text(), u"before");
    EXPECT_EQ(s.format(u"%n", nullptr), IString::npos);  // refused directive
    EXPECT_EQ(s.format(u"abc%"), IString::npos);         // incomplete directive
    EXPECT_EQ(s.format(static_cast<const char16_t*>(nullptr)), IString::npos);
    EXPECT_EQ(s.text(), u"before");

    CString n("kept");
    EXPECT_EQ(n.format("%s", ""), CString::npos);
    EXPECT_STREQ(n.asChar(), "kept");
}

TEST(TextFormat, BuffersGrowGeometricallyAfterTheFirst)
{
    struct Case {
        unsigned outputUnits;
        unsigned first;
        unsigned attempts;
    };
    // An attempt needs the length plus 3 to fit: 254 + 3 is above 256, so the size grows by 1024
    // to 1280. With a first size of 8 the step is still 1024, so 10 units fit in the second buffer
    // of 1032.
    const Case cases[] = {
        {253, 256, 1},  // a 256-unit buffer holds at most 253 units
        {254, 256, 2},  // the second buffer holds 1280 units
        {1277, 256, 2}, {1278, 256, 3},
        {10, 8, 2},     {2557, 256, 3},  // the third holds 2560 units: each doubles the last
        {2558, 256, 4}, {500000, 256, 11},
    };
    for (const Case& c : cases) {
        // The filler is ASCII, so narrow and UTF-16 outputs have the same length and take the same
        // attempts.
        std::string filler(c.outputUnits, 'x');
        IString wide;
        EXPECT_EQ(wide.formatSized(c.first, u"%s", filler.c_str()), c.outputUnits);
        EXPECT_EQ(kyString::lastFormatAttempts(), c.attempts) << c.outputUnits;
        CString narrow;
        EXPECT_EQ(narrow.formatSized(c.first, "%s", filler.c_str()), c.outputUnits);
        EXPECT_EQ(kyString::lastFormatAttempts(), c.attempts) << c.outputUnits;
    }
}

TEST(TextFormat, LastBufferStopsJustShortOfTheLimit)
{
    // 0 can stand for failure because an empty output fails as well.
    auto grow = [](unsigned limit, const char* fmt, ...) {
        va_list args;
        va_start(args, fmt);
        std::string out;
        const bool fitted = kyString::formatGrowing(out, 256, limit, fmt, args);
        va_end(args);
        return fitted ? out.size() : size_t(0);
    };
    // 256, 1280, 2560, then 2999 rather than 5120.
    EXPECT_EQ(grow(3000, "%s", std::string(2996, 'x').c_str()), 2996u);
    EXPECT_EQ(kyString::lastFormatAttempts(), 4u);
    // 2997 + 3 is above 2999, and no larger size is below the limit.
    EXPECT_EQ(grow(3000, "%s", std::string(2997, 'x').c_str()), 0u);
}

TEST(TextFormat, CheckedFormatterKeepsRoomForTheTerminator)
{
    char16_t buffer[8];
    auto run = [&](unsigned count, const char16_t* fmt, ...) {
        va_list args;
        va_start(args, fmt);
        int r = kyString::vsnwprintfChecked(buffer, count, fmt, args);
        va_end(args);
        return r;
    };
    // The result must stay below count - 1, here 6: five units pass, six are refused although they
    // and a terminator would fit in 7.
    EXPECT_EQ(run(7, u"%s", "12345"), 5);
    EXPECT_EQ(std::u16string(buffer), u"12345");
    EXPECT_EQ(run(7, u"%s", "123456"), -1);
    EXPECT_EQ(run(7, u"%s", "1234567"), -1);
}

// Five units are produced, but the text and the returned length stop before the NUL.
TEST(TextFormat, OutputEndsAtAnEmbeddedNul)
{
    IString s;
    EXPECT_EQ(s.format(u"ab%cde", 0), 2u);
    EXPECT_EQ(s.text(), u"ab");
}

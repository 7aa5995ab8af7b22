#include "foundation/core/text_split.h"
#include "foundation/core/time_value.h"
#include "foundation/core/tokenize.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using kyString::CString;
using kyString::IString;
using kyUtil::CStringArray;

namespace {

std::vector<std::string> asVector(const CStringArray& pieces)
{
    std::vector<std::string> out;
    for (const CString& piece : pieces)
        out.push_back(piece.text());
    return out;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(TextSplit, LinesBreakAtEveryCarriageReturnAndLineFeed)
{
    EXPECT_EQ(asVector(kyUtil::splitLines("a\r\nb")), (Strings{"a", "", "b"}));
    EXPECT_EQ(asVector(kyUtil::splitLines("a\n")), (Strings{"a", ""}));
    EXPECT_EQ(asVector(kyUtil::splitLines("")), (Strings{""}));
    EXPECT_EQ(kyUtil::lineCount(""), 1);
    EXPECT_EQ(kyUtil::lineCount("a\nb"), 2);
    EXPECT_EQ(kyUtil::lineCount("a\r\nb"), 3);
}

TEST(TextSplit, SplitTable)
{
    struct Case {
        const char* text;
        bool skipEmpty;
        bool keepSeparators;
        Strings expected;
    };
    const Case cases[] = {
        {"a,,b", false, false, {"a", "", "b"}},
        {"a,,b", true, false, {"a", "b"}},
        {",a", false, false, {"", "a"}},
        {"a,b,", false, false, {"a", "b"}},
        {"a,b", false, true, {"a", ",", "b"}},
        {",,", false, true, {",", ","}},
        {"", false, false, {}},
        {"abc", false, false, {"abc"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(asVector(kyUtil::split(CString(c.text), ',', c.skipEmpty, c.keepSeparators)), c.expected)
            << c.text << " skip " << c.skipEmpty << " keep " << c.keepSeparators;
        // The predicate form and the wide form cut the same way.
        auto isComma = [](int ch) { return ch == ','; };
        EXPECT_EQ(asVector(kyUtil::split(CString(c.text), +isComma, c.skipEmpty, c.keepSeparators)), c.expected);
        kyUtil::IStringArray wide = kyUtil::split(IString(c.text), u',', c.skipEmpty, c.keepSeparators);
        ASSERT_EQ(static_cast<std::size_t>(wide.size()), c.expected.size());
        for (int i = 0; i < wide.size(); ++i)
            EXPECT_STREQ(wide[i].asUTF8(), c.expected[static_cast<std::size_t>(i)].c_str());
    }
    auto isSpace = [](int ch) { return std::isspace(ch) != 0; };
    EXPECT_EQ(kyUtil::split(IString(u"x y\tz"), +isSpace).size(), 3);
}

TEST(TextSplit, JoinEscapeAndSortedUnique)
{
    EXPECT_STREQ(kyUtil::join(CStringArray{"a", "", "bc"}).asChar(), "abc");
    EXPECT_TRUE(kyUtil::join(CStringArray()).isEmpty());
    EXPECT_STREQ(kyUtil::join(kyUtil::IStringArray{IString(u"x"), IString(u"y")}).asUTF8(), "xy");

    EXPECT_STREQ(kyUtil::escapeBackslashes(IString(u"a\\b\\\\")).asUTF8(), "a\\\\b\\\\\\\\");
    EXPECT_STREQ(kyUtil::escapeBackslashes(IString(u"plain")).asUTF8(), "plain");
    EXPECT_STREQ(kyUtil::escapeBraces(IString(u"{a\\b}")).asUTF8(), "\\{a\\\\b\\}");

    EXPECT_EQ(asVector(kyUtil::sortedUnique(CStringArray{"b", "a", "b", "c", "a"})), (Strings{"a", "b", "c"}));
    EXPECT_TRUE(kyUtil::sortedUnique(CStringArray()).empty());
}

TEST(Tokenize, Table)
{
    using Tokenizer = kyUtil::Error (*)(const CString&, CStringArray&);
    struct Case {
        Tokenizer tokenizer;
        const char* text;
        Strings tokens;  // those completed, also on failure
        int code;
        const char* message;  // null for success
    };
    const Tokenizer plain = &kyUtil::tokenize;
    const Tokenizer escaped = &kyUtil::tokenizeEscaped;
    const Case cases[] = {
        {plain, "  a  \"b c\" d", {"a", "b c", "d"}, 0, nullptr},
        {plain, "", {}, 0, nullptr},
        {plain, "   ", {}, 0, nullptr},
        {plain, "\"\"", {""}, 0, nullptr},
        {plain, "a\\b", {"a\\b"}, 0, nullptr},
        {plain, "ab\"c", {}, 2, "Unexpected character before a double quote: 'b'"},
        {plain, "\"ab\"c", {}, 5, "Unexpected character after double quote: 'c'"},
        {plain, "x \"ab", {"x"}, 3, "Unmatched double quote"},
        {plain, "x \"", {"x"}, 3, "Unmatched double quote"},
        {escaped,
         "a\"b c\"d",
         {"a"
          "b c"
          "d"},
         0,
         nullptr},
        {escaped, "a\\\"b", {"a\"b"}, 0, nullptr},
        {escaped, "x \\\\ \"\"", {"x", "\\", ""}, 0, nullptr},
        {escaped, "a\\", {}, 2, "Single backslash character"},
        {escaped, "a\\n", {}, 3, "Illegal escape of character 'n'"},
        {escaped, "x \"a\" \"b", {"x", "a"}, 7, "Unmatched double quote"},
    };
    for (const Case& c : cases) {
        CStringArray tokens{"stale"};
        const kyUtil::Error error = c.tokenizer(CString(c.text), tokens);
        EXPECT_EQ(asVector(tokens), c.tokens) << c.text;
        EXPECT_EQ(error.code(), c.code) << c.text;
        if (c.message)
            EXPECT_STREQ(error.messageAsChar(), c.message) << c.text;
        else
            EXPECT_EQ(error.message(), nullptr) << c.text;
    }
}

TEST(TimeValue, FromText)
{
    struct Case {
        const char* text;
        int seconds;
        int microseconds;
    };
    const Case good[] = {
        {"250ms", 0, 250000}, {"1500us", 0, 1500},   {"2min", 120, 0}, {"3h", 10800, 0},
        {"7s", 7, 0},         {"2500ms", 2, 500000}, {"0us", 0, 0},
    };
    for (const Case& c : good)
        EXPECT_EQ(kyUtil::TimeValue(CString(c.text)), kyUtil::TimeValue(c.seconds, c.microseconds)) << c.text;

    const char* bad[] = {"", "5", "5 s", "5S", "s", "-5s", " 5s", "5ss", "5s5", "5ms1s", "99999999999s", "999999999h"};
    for (const char* text : bad) {
        try {
            kyUtil::TimeValue value{CString(text)};
            ADD_FAILURE() << text << " was accepted";
        } catch (const kyUtil::Error& error) {
            EXPECT_EQ(error.code(), 1) << text;
            EXPECT_STREQ(error.messageAsChar(), "Bad time string") << text;
        }
    }
}

TEST(TimeValue, FromNumberAndOrder)
{
    EXPECT_EQ(kyUtil::TimeValue(-1.25), kyUtil::TimeValue(1, 250000));
    EXPECT_EQ(kyUtil::TimeValue(0.0000015), kyUtil::TimeValue(0, 1));
    EXPECT_DOUBLE_EQ(kyUtil::TimeValue(2, 500000).toDouble(), 2.5);
    EXPECT_TRUE(kyUtil::TimeValue(1, 999999) < kyUtil::TimeValue(2, 0));
    EXPECT_TRUE(kyUtil::TimeValue(2, 1) < kyUtil::TimeValue(2, 2));
    EXPECT_FALSE(kyUtil::TimeValue(2, 2) < kyUtil::TimeValue(2, 2));
}

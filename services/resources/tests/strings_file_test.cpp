#include "services/resources/strings_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

struct ParseCase {
    const char16_t* text;
    int count;
};

TEST(StringsFile, CountsEntriesOrRefusesTheWholeText)
{
    const ParseCase cases[] = {
        {u"", 0},
        {u" \n\t/* nothing */\n", 0},
        {u"\"a\" = \"x\";\n\"b\"=\"y\";", 2},
        {u"\"a\" = \"x\"; \"a\" = \"y\";", 1},
        {u"/* a * b */ \"k\" = \"v\";", 1},
        // The comment ends at the first '/' after any '*': "three" follows.
        {u"/* one * two / three */ \"k\" = \"v\";", -1},
        {u"\"k\"=\"v\"", -1},
        {u"// comment\n\"k\" = \"v\";", -1},
        {u"\"k\" = \"v\"; // trailing", -1},
        {u"\"k\" : \"v\";", -1},
        {u"\"k\" = v;", -1},
        {u"\"k\" = \"v\" x;", -1},
        {u"\"unterminated", -1},
        {u"/* open comment", -1},
        {u"\"k\" = \"v\";\n/", -1},
    };
    for (const ParseCase& c : cases) {
        kyStringTable table = {{u"stale", u"entry"}};
        const int count = parseStringsFile(c.text, table);
        EXPECT_EQ(count, c.count) << utf8(c.text);
        EXPECT_EQ(table.size(), c.count < 0 ? 0u : unsigned(c.count)) << utf8(c.text);
    }
}

TEST(StringsFile, LastDuplicateWinsAndEscapesDecode)
{
    kyStringTable table;
    ASSERT_EQ(parseStringsFile(u"\"a\" = \"x\"; \"a\" = \"y\";", table), 1);
    EXPECT_EQ(utf8(table.at(u"a")), "y");

    ASSERT_EQ(parseStringsFile(u"\"tab\\there\" = \"q\\\"uote\\\\\";", table), 1);
    EXPECT_EQ(utf8(table.at(u"tab\there")), "q\"uote\\");

    ASSERT_EQ(parseStringsFile(u"\"line\\nfeed\\r\" = \"\";", table), 1);
    EXPECT_EQ(utf8(table.at(u"line\nfeed\r")), "");

    // An unknown escape appends nothing, so this is the empty key.
    ASSERT_EQ(parseStringsFile(u"\"\\x\" = \"v\";", table), 1);
    EXPECT_EQ(utf8(table.at(u"")), "v");
}

TEST(StringsFile, KeysAreCaseSensitive)
{
    kyStringTable table;
    ASSERT_EQ(parseStringsFile(u"\"Open\" = \"Öffnen\"; \"open\" = \"öffnen\";", table), 2);
    EXPECT_EQ(utf8(table.at(u"Open")), "Öffnen");
    EXPECT_EQ(utf8(table.at(u"open")), "öffnen");
}

}  // namespace

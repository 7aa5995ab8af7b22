/*
 * Checks the small helpers that the pen file readers stand on: text conversion between UTF-8 and
 * UTF-16, number and token reading, removal of a document type, dates, and building and querying
 * XML trees. Most tests compare a helper with a literal answer. The number tests instead take the
 * C library's atoi as the reference and add random texts to a fixed list. The tests share no
 * state, so they can run in any order.
 */
#include "penfiles/epos_datetime.h"
#include "penfiles/epos_text.h"
#include "penfiles/epos_text_converter.h"
#include "penfiles/epos_xml.h"
#include "penfiles/epos_xpath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>

using namespace Epos;

TEST(TextConverter, EncodesAndDecodesUtf8)
{
    // The rows cover each length of a UTF-8 sequence, from one byte to four. U+1F600 is also a
    // surrogate pair in UTF-16, so two wide units become four bytes and must come back as the same
    // two units.
    struct Case {
        std::u16string wide;
        std::string narrow;
    } cases[] = {
        {u"A", "A"},
        {u"\u00E9", "\xC3\xA9"},
        {u"\u20AC", "\xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {u"a\u00E9\U0001F600z", "a\xC3\xA9\xF0\x9F\x98\x80z"},
    };
    for (const Case& c : cases) {
        TextConverter fromWide(c.wide.c_str());
        EXPECT_EQ(fromWide.narrow(), c.narrow);
        TextConverter fromNarrow(c.narrow.c_str());
        EXPECT_EQ(fromNarrow.wide(), c.wide);
    }
}

TEST(TextConverter, InvalidInputBecomesReplacementCharacter)
{
    // The literal is split after \xFF because a hexadecimal escape takes in all hexadecimal digits
    // that follow, and 'b' is one of them.
    EXPECT_EQ(std::u16string(TextConverter("a\xFF"
                                           "b")
                                 .wide()),
              u"a\uFFFD"
              u"b");
    // 0xD800 opens a surrogate pair that 'y' does not complete. It alone is replaced, by U+FFFD
    // (EF BF BD in UTF-8), and 'y' survives.
    const char16_t lone[] = {u'x', 0xD800, u'y', 0};
    EXPECT_EQ(std::string(TextConverter(lone).narrow()), "x\xEF\xBF\xBDy");
}

TEST(TextConverter, EmptyWideTextIsNotValidFromThenOn)
{
    TextConverter converter(u"");
    // The order of the two calls matters: the failed conversion is asked for first, and after it
    // even the wide text the converter was made from is answered with null.
    EXPECT_EQ(converter.narrow(), nullptr);
    EXPECT_EQ(converter.wide(), nullptr);
    // With true the two bytes of each unit come back swapped: 0x0102 is given as 0x0201.
    EXPECT_EQ(TextConverter(u"\u0102").wide(true), std::u16string(1, char16_t(0x0201)));
}

TEST(TextHelpers, ToIntAndSplitTokens)
{
    EXPECT_EQ(toInt(nullptr), 0);
    EXPECT_EQ(toInt("  -15abc"), -15);
    EXPECT_EQ(toInt("abc"), 0);
    EXPECT_EQ(concat("layer", intToString(12)), "layer12");

    // splitTokens appends, so a token already in the list stays. A caller that reuses a list has
    // to clear it first, as the steps below do.
    std::vector<std::string> tokens{"kept"};
    splitTokens(" one two  three ", tokens, " ");
    EXPECT_EQ(tokens, (std::vector<std::string>{"kept", "one", "two", "three"}));
    tokens.clear();
    // The delimiters are a set of characters, not one string: ", " splits at a comma or a blank
    // alone. Runs of them give no empty tokens.
    splitTokens(",,a, b,,", tokens, ", ");
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b"}));
    tokens.clear();
    splitTokens(",,,", tokens, ",");
    EXPECT_TRUE(tokens.empty());
}

// A token read in place reads as the C library reads a copy of it: signs,
// leading white space, trailing junk and numbers past int's range.
TEST(TextHelpers, ATokenReadsAsTheCLibraryReadsItsCopy)
{
    // Reads in two steps: readShortInt tries first, and what it declines goes to toIntOfToken.
    // Both get the end of the token as a pointer, since a token inside a longer text has no NUL
    // after it.
    const auto read = [](const std::string& token) {
        int value = 0;
        const char* stop = nullptr;
        const char* end = token.data() + token.size();
        return readShortInt(token.data(), end, value, stop) ? value : toIntOfToken(token.data(), end);
    };
    const std::string fixed[] = {"",
                                 "-",
                                 "+",
                                 "7",
                                 "-0",
                                 "+12x",
                                 "\v\t\n\f\r5",
                                 "\n-3",
                                 "-\t3",
                                 "123456789",
                                 "1234567890",
                                 "2147483647",
                                 "2147483648",
                                 "-2147483648",
                                 "-2147483649",
                                 "4294967296",
                                 "99999999999999999999999",
                                 "9223372036854775807",
                                 "9223372036854775808",
                                 "-9223372036854775808",
                                 "-9223372036854775809",
                                 "18446744073709551616",
                                 "-18446744073709551615",
                                 "+-5",
                                 "-+5",
                                 "\t+4294967295y",
                                 "12345678901x",
                                 "-00000000000000000000000000007",
                                 "000000000000042",
                                 "12\n",
                                 "1e3"};
    // Where atoi is strtol cut down to int and long has 64 bits, as in glibc on 64-bit Linux,
    // 4294967296 reads as 0, 4294967295 as -1, and a number past long's range is first held at its
    // limit. The helpers have to agree with that too.
    for (const std::string& text : fixed)
        EXPECT_EQ(read(text), std::atoi(text.c_str())) << text;

    // The repeated 9 makes long digit runs likelier. The alphabet has no blank, which the last
    // loop relies on to know where the token ends.
    const char alphabet[] = "0123456789999999-+\r\t\n.ae";
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 32, ' ');
        // One is taken from sizeof to leave out the literal's closing NUL.
        for (char& c : text)
            c = alphabet[random() % (sizeof alphabet - 1)];
        EXPECT_EQ(read(text), std::atoi(text.c_str())) << text;
    }

    // Numbers past nine digits, within int, long and past them.
    for (int i = 0; i < 20000; ++i) {
        std::string text = random() % 2 ? "-" : random() % 2 ? "+" : "";
        // Ten to 21 digits, which spans the limits of int and of a 64-bit long.
        for (int n = 10 + int(random() % 12); n > 0; --n)
            text += char('0' + random() % 10);
        text += random() % 2 ? "" : ".5e3";
        EXPECT_EQ(read(text), std::atoi(text.c_str())) << text;
    }

    // Read inside a longer text, the number stops at the blank that ends
    // its token, never past it.
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 12, ' ');
        for (char& c : text)
            c = alphabet[random() % (sizeof alphabet - 1)];
        // The digits after the blank would show up in the value if the read ran on: "12" must
        // still give 12, with stop at most two characters in. A refusal by readShortInt is not
        // checked here.
        const std::string line = text + " 12345678 9";
        int value = 0;
        const char* stop = nullptr;
        if (readShortInt(line.data(), line.data() + line.size(), value, stop)) {
            EXPECT_EQ(value, std::atoi(text.c_str())) << text;
            EXPECT_LE(stop, line.data() + text.size()) << text;
        }
    }
}

TEST(TextHelpers, StripDoctype)
{
    EXPECT_EQ(stripDoctype("<ink/>"), "<ink/>");
    // The internal subset has '>' characters of its own, so the cut must run to the one that
    // closes the whole declaration.
    EXPECT_EQ(stripDoctype("<?xml?><!DOCTYPE ink [<!ELEMENT ink (a)><!ENTITY e \"x\">]><ink/>"), "<?xml?><ink/>");
    // A declaration that never ends takes the rest of the text with it.
    EXPECT_EQ(stripDoctype("a<!DOCTYPE ink [<!ELEMENT ink"), "a");
}

TEST(DateTime, ReadsTheFourFormsOnly)
{
    EXPECT_EQ(DateTime("20240131T102030Z").format("%Y"), "2024");
    struct tm utc = {};
    // struct tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    utc.tm_year = 124;
    utc.tm_mon = 0;
    utc.tm_mday = 31;
    utc.tm_hour = 10;
    utc.tm_min = 20;
    utc.tm_sec = 30;
    // timegm takes the fields as UTC, which ties the form ending in Z to UTC whatever the
    // machine's time zone.
    EXPECT_EQ(DateTime("20240131T102030Z").seconds(), timegm(&utc));
    EXPECT_EQ(DateTime("20240131").format("%Y-%m-%d %H:%M:%S"), "2024-01-31 00:00:00");
    EXPECT_EQ(DateTime("20240131102030").format("%H:%M:%S"), "10:20:30");
    EXPECT_EQ(DateTime("20240131T102030").format("%d %H"), "31 10");
    // Anything else keeps the current time.
    DateTime now;
    // A date with dashes is not one of the forms. The clock may tick between the two objects,
    // hence the allowance of one second.
    EXPECT_LE(DateTime("2024-01-31").seconds() - now.seconds(), 1);
    EXPECT_EQ(DateTime(5, 1), DateTime(5, 1));
    // The first argument is the low 32 bits and the second the high ones: (5, 1) is 4294967296 + 5
    // = 4294967301.
    EXPECT_EQ(DateTime(5, 1).seconds(), (int64_t(1) << 32) + 5);
    EXPECT_NE(DateTime(5, 1), DateTime(5, 0));
}

TEST(XmlHelpers, BuildersAndTextQuery)
{
    TiXmlDocument document;
    TiXmlElement* root = addElement(&document, "root");
    addTextElement(root, u"t\u00E9", u"\u20AC");
    TiXmlElement* nested = addElement(root, "outer");
    // The nested width is added before the one directly under root, so document order puts 7 ahead
    // of 9 although 9 is nearer to the root.
    addTextElement(nested, "width", "7");
    addTextElement(root, "width", "9");
    EXPECT_STREQ(root->FirstChildElement()->Value(), "t\xC3\xA9");
    EXPECT_STREQ(root->FirstChildElement()->GetText(), "\xE2\x82\xAC");
    // The first "width" in document order, even deeper down.
    EXPECT_EQ(xpathText(root, "width"), "7");
    EXPECT_EQ(xpathText(root, "height"), "");
    // The context itself is not its own descendant.
    EXPECT_EQ(xpathText(nested->FirstChildElement(), "width"), "");
}

TEST(XmlHelpers, TextQueryFollowsDocumentOrderAndFirstChildRule)
{
    TiXmlDocument document;
    // The outer w holds an element first and its own text 7 after it. The query must give 5, not
    // 7, nor the 57 that joining all text inside the outer w would give.
    document.Parse("<a><w><w>5</w>7</w><b><x/><w>8</w><w>9</w></b></a>");
    // Both w elements qualify; "5" comes first in document order.
    EXPECT_EQ(xpathText(document.RootElement(), "w"), "5");
    const TiXmlElement* b = document.RootElement()->FirstChildElement("b");
    EXPECT_EQ(xpathText(b, "w"), "8");
    // Only direct children are selected, and a leading slash makes no difference: b has two w
    // children and one x.
    EXPECT_EQ(selectChildren(b, "/w").size(), 2u);
    EXPECT_EQ(selectChildren(b, "x").size(), 1u);
}

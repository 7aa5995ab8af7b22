// The RTF the writer states for a text object.
#include "text_obj_support.h"

namespace {

// Builds a text object from runs, writes it with a temporary converter and returns the RTF as
// UTF-8 for comparison. Two tests compare the entire output; the others search for the stretch
// they are about, so they do not depend on the header. Through all of them runs one rule: the
// first run states its full formatting, and later runs state only what changes.
std::string rtfOf(const std::vector<TestRun>& runs)
{
    TextObjPtr textObj = makeTextObj(runs);
    return utf8Of(RtfTextConverter().textObjToRtf(*textObj));
}

TextRunStyle styled(bool bold, bool italic, bool underline, bool strike)
{
    // Everything but the effects is fixed, so runs made here differ from each other in nothing
    // else and a keyword in the output can be traced to its flag.
    return makeTextRunStyle("Arial", 36, kyColorRGBA(0, 0, 0, 1), bold, italic, underline, strike, 0);
}

TEST(RtfWriter, OneRunHelloExactly)
{
    EXPECT_EQ(rtfOf({{"Hello", plainStyle()}}),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n"
              "{\\colortbl ;\\red0\\green0\\blue0;}\n"
              "\\viewkind4\\uc1\\pard\\cf1\\f0\\fs72 Hello}\n");
}

TEST(RtfWriter, EmptyTextObjectHasEmptyTables)
{
    // Both table groups are written even with nothing in them, and the colour table keeps the
    // semicolon of its default entry.
    EXPECT_EQ(rtfOf({}),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl}\n{\\colortbl ;}\n"
              "\\viewkind4\\uc1\\pard}\n");
}

TEST(RtfWriter, EscapesSpecialsAndParagraphs)
{
    const std::string rtf = rtfOf({{"a\\b{c}\nd", plainStyle()}});
    // A line feed becomes "par" and a raw line break. The break ends the keyword before the "d",
    // and a reader does not count it as text.
    EXPECT_NE(rtf.find("\\fs72 a\\\\b\\{c\\}\\par\nd}\n"), std::string::npos) << rtf;
}

TEST(RtfWriter, BytesAboveAsciiAndUnicodeRunsAreEscaped)
{
    const std::string rtf = rtfOf({{"\xc3\xa9t\xc3\xa9", plainStyle()},
                                   {"\xe9\xbe\x8d\n", styled(true, false, false, false)},
                                   {"\xe6\x97\xa5", plainStyle("\xef\xbc\xad\xef\xbc\xb3", 36, 128)}});
    // No space follows "fs72" or "f1" here, because the backslash of the next escape already ends
    // the keyword. The line feed in the unicode run is still written as "par", and size and colour
    // are not repeated, as they do not change.
    EXPECT_NE(rtf.find("\\fs72\\'E9t\\'E9\\b\\u40845?\\par\\b0\\f1\\'93\\'FA}"), std::string::npos) << rtf;
    // The name is written as charset 128 bytes, 82 6C 82 72. Only those above ASCII need escapes,
    // so 6C and 72 appear as the letters l and r.
    EXPECT_NE(rtf.find("{\\f1\\fnil\\fcharset128 \\'82l\\'82r;}"), std::string::npos) << rtf;
    for (unsigned char c : rtf)
        EXPECT_LT(c, 128);
}

TEST(RtfWriter, EffectsChangeBetweenRunsAndCloseAtTheEnd)
{
    TextRunStyle red = styled(false, false, true, false);
    red.color = kyColorRGBA(1, 0, 0, 1);
    red.fontSize = 12;
    const std::string rtf = rtfOf({{"p", plainStyle()},
                                   {"b", styled(true, false, false, false)},
                                   {"q", plainStyle()},
                                   {"all", styled(true, true, true, true)},
                                   {"u", red}});
    // The last run keeps the underline of the run before it, so no "ul" is repeated; it only
    // switches the other three off. The effect still open at the end is closed before the final
    // brace.
    EXPECT_NE(rtf.find("\\cf1\\f0\\fs72 p\\b b\\b0 q\\ul\\b\\i\\strike all\\cf2\\b0\\i0\\strike0\\fs24 u"
                       "\\ulnone}\n"),
              std::string::npos)
        << rtf;
}

TEST(RtfWriter, FirstRunPrefixNamesEveryEffect)
{
    const std::string rtf = rtfOf({{"x", styled(true, true, true, true)}});
    // In the first run the effects stand between colour and font. At the end each one is switched
    // off in the order in which it was switched on.
    EXPECT_NE(rtf.find("\\pard\\cf1\\ul\\b\\i\\strike\\f0\\fs72 x\\ulnone\\b0\\i0\\strike0}\n"), std::string::npos)
        << rtf;
}

}  // namespace

// The converter's tables: runs as the reader builds them, the tables a text
// object fills, and the code pages between them.
#include "text_obj_support.h"
#include "windows/drawing/code_page_text.h"

#include <cstring>

namespace {

// Calls the converter's building steps by hand, as a parser would, and checks the run, font and
// colour tables they fill and the text object made from them. The collectRuns tests go the other
// way and fill the same tables from a text object. Between the two stand the code page functions,
// which turn bytes into text and back by a font's charset. Order matters in the building calls:
// name, charset and colour channel calls act on the current entry, so one must have been begun.
TEST(TextRunStyle, DefaultIsArial36InOpaqueRed)
{
    TextRunStyle style;
    EXPECT_STREQ(style.fontName, "Arial");
    EXPECT_EQ(style.fontSize, 36.0f);
    EXPECT_EQ(style.color.r, 1.0f);
    EXPECT_EQ(style.color.g, 0.0f);
    EXPECT_EQ(style.color.a, 1.0f);
    EXPECT_FALSE(runBold(style) || runItalic(style) || runUnderline(style) || runStrikeOut(style));
    EXPECT_EQ(runCharset(style), 0);
}

TEST(TextRunStyle, NamesAreKeptToNinetyNineBytes)
{
    // One name exactly at the limit and one 21 bytes over it, so that a limit off by one fails on
    // one side or the other.
    const std::string exact(99, 'n'), longer(120, 'l');
    EXPECT_EQ(std::string(plainStyle(exact.c_str()).fontName), exact);
    EXPECT_EQ(std::string(plainStyle(longer.c_str()).fontName), longer.substr(0, 99));
    // A null name is allowed and falls back to the default font.
    EXPECT_STREQ(makeTextRunStyle(nullptr, 12, kyColorRGBA(), false, false, false, false, 0).fontName, "Arial");
}

TEST(CodePages, CharsetTableNamesTheLocales)
{
    struct Case {
        int charset;
        const char* locale;
    } cases[] = {{0, ".1252"},   {2, ".42"},     {77, ".10000"}, {89, ".10007"}, {128, ".932"}, {130, ".1361"},
                 {163, ".1258"}, {204, ".1251"}, {238, ".1250"}, {254, ".437"},  {255, ".850"}};
    for (const Case& c : cases)
        EXPECT_STREQ(codePageLocale(c.charset), c.locale) << c.charset;
    // Both the gaps between known charsets and numbers outside 0 to 255 give null, so a caller has
    // to check before using the name as a string.
    for (int none : {1, 3, 76, 90, 127, 200, 256, -1})
        EXPECT_EQ(codePageLocale(none), nullptr) << none;
}

TEST(CodePages, ConvertWithoutTouchingTheProcessLocale)
{
    bool exact = false;
    EXPECT_EQ(textToCodePage(0, u"caf\u00e9", &exact), "caf\xe9");
    EXPECT_TRUE(exact);
    // Only the flag matters here: code page 1252 has no byte for this character, and the flag is
    // how a caller learns that the bytes do not stand for the text.
    textToCodePage(0, u"\u65e5", &exact);
    EXPECT_FALSE(exact);
    // Each of the two characters takes two bytes in charset 128, and the last byte, 7B, lies in
    // the ASCII range. Bytes can therefore not be sorted into characters by their high bit alone.
    EXPECT_EQ(textToCodePage(128, u"\u65e5\u672c", &exact), "\x93\xfa\x96\x7b");
    EXPECT_TRUE(exact);
    EXPECT_EQ(codePageToText(128, "\x93\xfa\x96\x7b"), u"\u65e5\u672c");
    // The symbol charset keeps every byte's value.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(codePageToText(2, std::string(1, char(b))), std::u16string(1, char16_t(b)));
    // A cut-off double-byte character is not lost silently.
    EXPECT_EQ(codePageToText(128, "a\x93"), u"a\uFFFD");
}

TEST(RunBuilding, PropertiesStartNewRunsOnlyAfterText)
{
    RtfTextConverter converter;
    converter.setBold(1);
    // An odd number of half-points loses its half: 73 / 2 = 36.
    converter.setFontSize(73);
    converter.addChar('a', false);
    // Effects are stored as 0 or 1, so the parameter 5 reads back as 1.
    converter.setItalic(5);
    // The run that italic opened is still empty, so the colour goes into it and does not open
    // another.
    converter.setColorIndex(2);
    converter.addChar('b', false);
    // A property after text opens a run at once, even if no character follows. That is why the
    // list ends with an empty run, which buildTextObj has to drop.
    converter.setBold(0);
    const std::vector<StringInfo>& runs = converter.runList();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].bold, 1);
    EXPECT_EQ(runs[0].size, 36);
    EXPECT_EQ(runs[0].italic, 0);
    // A new run starts with the properties of the one before it. Bold and size were set once,
    // ahead of the first character, and still hold here.
    EXPECT_EQ(runs[1].bold, 1);
    EXPECT_EQ(runs[1].italic, 1);
    EXPECT_EQ(runs[1].colorIndex, 2);
    EXPECT_EQ(runs[1].size, 36);
    EXPECT_EQ(runs[2].bold, 0);
    EXPECT_EQ(runs[2].italic, 1);
    EXPECT_TRUE(runs[2].text.empty());
}

TEST(RunBuilding, UnicodeCharactersSplitANarrowRun)
{
    RtfTextConverter converter;
    converter.addChar('a', false);
    converter.addChar(0x9F8D, true);
    converter.addChar(0x4E00, true);
    converter.addChar('b', false);
    const std::vector<StringInfo>& runs = converter.runList();
    // The unicode flag belongs to the run and covers all its values, so a change of kind starts a
    // new run in either direction, while two wide characters in a row share one.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].unicode, 0);
    EXPECT_EQ(runs[1].unicode, 1);
    EXPECT_EQ(runs[1].text.size(), 2u);
    EXPECT_EQ(runs[2].unicode, 0);
}

TEST(RunBuilding, FontAndColourTables)
{
    RtfTextConverter converter;
    converter.addFontNameChar('x');  // no entry yet: nothing
    converter.beginFontEntry(3);
    for (char c : std::string("Times;"))
        converter.addFontNameChar(c);
    // The semicolon has ended the name and is not stored, but the entry is still current and takes
    // the charset.
    converter.setFontCharset(161);
    converter.beginFontEntry(7);
    converter.beginFontEntry(3);  // an existing number: the current entry stays 7
    converter.addFontNameChar('Z');
    converter.setColorGreen(9);  // no entry yet: nothing
    // Red begins a colour entry; green and blue then complete the latest one.
    converter.addColorEntry(10);
    converter.setColorGreen(20);
    converter.setColorBlue(30);
    ASSERT_EQ(converter.fontTable().size(), 2u);
    // fontName takes a position in the table, not an RTF font number: position 0 is font 3 and
    // position 1 is font 7.
    EXPECT_EQ(utf8Of(converter.fontName(0)), "Times");
    EXPECT_EQ(converter.fontTable()[0].charset, 161);
    EXPECT_EQ(utf8Of(converter.fontName(1)), "Z");
    // A position past the end gives an empty name rather than a fault.
    EXPECT_EQ(utf8Of(converter.fontName(2)), "");
    ASSERT_EQ(converter.colorTable().size(), 1u);
    EXPECT_EQ(converter.colorTable()[0].red, 10);
    EXPECT_EQ(converter.colorTable()[0].green, 20);
    EXPECT_EQ(converter.colorTable()[0].blue, 30);
}

TEST(BuildTextObj, DropsOnlyAFinalParagraphMark)
{
    struct Case {
        std::vector<int> lastRun;
        // Counts the run "x" as well. A last run that is empty or holds a single 10 or 13 goes,
        // leaving 1; text followed by a line feed, or two line feeds, stays, giving 2.
        int runsKept;
    } cases[] = {{{10}, 1}, {{13}, 1}, {{}, 1}, {{'a', 'b', 'c', 10}, 2}, {{10, 10}, 2}};
    for (const Case& c : cases) {
        RtfTextConverter converter;
        converter.beginFontEntry(0);
        converter.addChar('x', false);
        // Opens the second run, so that the values under test do not join the "x".
        converter.setBold(1);
        for (int v : c.lastRun)
            converter.addChar(v, false);
        TextObjPtr textObj = adopt(converter.buildTextObj());
        // The caller receives the only reference, and adopt takes it over without adding one.
        EXPECT_EQ(textObj->GetRefCount(), 1);
        EXPECT_EQ(textObj->GetRunCount(), c.runsKept) << c.lastRun.size();
    }
    RtfTextConverter empty;
    // With nothing read the result is an object without runs, not a null pointer.
    EXPECT_EQ(adopt(empty.buildTextObj())->GetRunCount(), 0);
}

TEST(BuildTextObj, RunsTakeTheirFontsColoursAndCharsets)
{
    RtfTextConverter converter;
    converter.beginFontEntry(4);
    for (char c : std::string("\x82\x6c\x82\x72;"))
        converter.addFontNameChar(static_cast<unsigned char>(c));
    // The charset comes after the name's bytes, so these must be kept raw and decoded only when
    // the name is asked for. Decoding them on arrival would use the wrong code page.
    converter.setFontCharset(128);
    converter.addColorEntry(255);
    converter.setColorGreen(128);
    converter.setFont(4);
    converter.setFontSize(48);
    // Colour indexes count from 1, as 0 stands for the default colour; 1 is the entry just added.
    converter.setColorIndex(1);
    for (unsigned char c : std::string("\x93\xfa"))
        converter.addChar(c, false);
    converter.setFont(9);        // not in the table
    converter.setColorIndex(5);  // beyond the table
    converter.addChar('q', false);
    TextObjPtr textObj = adopt(converter.buildTextObj());
    ASSERT_EQ(textObj->GetRunCount(), 2);
    EXPECT_STREQ(textObj->GetRunText(0), "\xe6\x97\xa5");
    const TextRunStyle& first = *textObj->GetRunStyle(0);
    EXPECT_STREQ(first.fontName, "\xef\xbc\xad\xef\xbc\xb3");  // full-width "MS"
    EXPECT_EQ(first.fontSize, 24.0f);
    EXPECT_EQ(runCharset(first), 128);
    EXPECT_EQ(first.color.r, 1.0f);
    EXPECT_EQ(first.color.g, 128.0f / 255.0f);
    // An unknown font gives an empty name and text, an unknown colour black.
    EXPECT_STREQ(textObj->GetRunText(1), "");
    EXPECT_STREQ(textObj->GetRunStyle(1)->fontName, "");
    EXPECT_EQ(textObj->GetRunStyle(1)->color.r, 0.0f);
    EXPECT_EQ(textObj->GetRunStyle(1)->color.a, 1.0f);
}

TEST(CollectRuns, SharesFontsAndColoursInOrderOfFirstUse)
{
    TextRunStyle a = plainStyle("Arial"), b = plainStyle("Courier"), c = plainStyle("Arial");
    a.color = kyColorRGBA(100 / 255.0f, 0, 0, 1);
    b.color = kyColorRGBA(101 / 255.0f, 1 / 255.0f, 0, 1);  // within 1 of a's
    c.color = kyColorRGBA(100 / 255.0f, 0, 0, 0.5f);        // alpha is not stored
    TextObjPtr textObj = makeTextObj({{"one", a}, {"two", b}, {"three", c}});
    RtfTextConverter converter;
    std::vector<StringInfo> runs;
    converter.collectRuns(*textObj, runs);
    ASSERT_EQ(converter.fontTable().size(), 2u);
    EXPECT_EQ(converter.fontTable()[0].number, 0);
    EXPECT_EQ(converter.fontTable()[1].number, 1);
    EXPECT_EQ(utf8Of(converter.fontName(1)), "Courier");
    // The second colour gets an entry of its own, although the later lookup settles for the first.
    // The third equals the first once alpha is left out, so it adds none.
    ASSERT_EQ(converter.colorTable().size(), 2u);
    ASSERT_EQ(runs.size(), 3u);
    // Fonts are numbered from 0 but colours from 1, so the same first entry shows as 0 here and as
    // 1 below.
    EXPECT_EQ(runs[0].fontNumber, 0);
    EXPECT_EQ(runs[1].fontNumber, 1);
    EXPECT_EQ(runs[2].fontNumber, 0);
    // Both near-equal colours find the first entry.
    EXPECT_EQ(runs[0].colorIndex, 1);
    EXPECT_EQ(runs[1].colorIndex, 1);
    EXPECT_EQ(runs[2].colorIndex, 1);
    EXPECT_EQ(runs[0].size, 36);
}

TEST(CollectRuns, TextOutsideTheCodePageBecomesUnicode)
{
    TextObjPtr textObj = makeTextObj({{"caf\xc3\xa9", plainStyle("Arial", 12, 0)},
                                      {"\xe6\x97\xa5\xe6\x9c\xac", plainStyle("Gothic", 12, 128)},
                                      {"\xe6\x97\xa5", plainStyle("Arial", 12, 0)},
                                      {"\xf0\x9f\x98\x80", plainStyle("Gothic", 12, 128)}});
    RtfTextConverter converter;
    std::vector<StringInfo> runs;
    converter.collectRuns(*textObj, runs);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].unicode, 0);
    EXPECT_EQ(runs[0].text, (std::vector<int32_t>{'c', 'a', 'f', 0xE9}));
    EXPECT_EQ(runs[1].unicode, 0);
    EXPECT_EQ(runs[1].text, (std::vector<int32_t>{0x93, 0xFA, 0x96, 0x7B}));
    // One character without a byte in the font's code page turns the whole run to UTF-16 values.
    // The same character in the charset 128 run above stays as bytes.
    EXPECT_EQ(runs[2].unicode, 1);
    EXPECT_EQ(runs[2].text, (std::vector<int32_t>{0x65E5}));
    EXPECT_EQ(runs[3].unicode, 1);
    // A character outside the basic plane is stored as its surrogate pair: 1F600 - 10000 = F600,
    // giving D800 + 3D and DC00 + 200, all in hex.
    EXPECT_EQ(runs[3].text, (std::vector<int32_t>{0xD83D, 0xDE00}));
}

TEST(CollectRuns, EveryChannelValueComesBackUnchanged)
{
    // Running one channel up while another runs down keeps the channels different, so a mix-up of
    // red and green would show.
    for (int v = 0; v < 256; ++v) {
        RtfTextConverter converter;
        converter.addColorEntry(v);
        converter.setColorGreen(255 - v);
        converter.setColorBlue(v);
        converter.setColorIndex(1);
        converter.beginFontEntry(0);
        converter.addChar('x', false);
        const kyColorRGBA color = converter.runColor(0);
        // A second converter starts with an empty table; in the first one the colour is already
        // present and adding it would prove nothing.
        RtfTextConverter writer;
        writer.addColor(color);
        ASSERT_EQ(writer.colorTable().size(), 1u);
        // The channel went through v / 255 as a float. Turning it back has to round, since cutting
        // off a product slightly below v would give v - 1.
        EXPECT_EQ(writer.colorTable()[0].red, v);
        EXPECT_EQ(writer.colorTable()[0].green, 255 - v);
    }
}

TEST(CollectRuns, EmptyTextObjectGivesEmptyTables)
{
    TextObjPtr textObj = makeTextObj({});
    RtfTextConverter converter;
    std::vector<StringInfo> runs;
    converter.collectRuns(*textObj, runs);
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(converter.fontTable().empty());
    // The default colour at index 0 is not a stored entry, so no colours in use means an empty
    // table.
    EXPECT_TRUE(converter.colorTable().empty());
}

}  // namespace

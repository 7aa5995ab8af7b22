// Reading RTF: keywords, escapes, tables and the faults the reader reports.
#include "windows/drawing/rtf_reader.h"
#include "foundation/log/testing/log_lines.h"
#include "text_obj_support.h"
#include "windows/drawing/rtf_keywords.h"

#include <unistd.h>

#include <cstdio>

namespace {

// Feeds hand-written RTF to a converter and checks the numeric parse result, the text and the
// styles of the runs that come back. Most tests append a body to this head, which leaves the outer
// group open, so a well-formed body ends with its own closing brace. readRtf makes a fresh
// converter for each call, so tables and results cannot carry over between cases. The limit tests
// hold the converter themselves because they also look into its tables and step counts.
const std::string kHead =
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fswiss\\fcharset128 Gothic;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\f0\\fs24 ";

struct Read {
    int result;
    std::vector<TestRun> runs;
};

Read readRtf(const std::string& rtf)
{
    RtfTextConverter converter;
    // The call returns only the text object. Whether the parse succeeded has to be asked of the
    // same converter afterwards, which is why both are gathered here.
    TextObjPtr textObj = adopt(converter.rtfToTextObj(rtf));
    return {converter.lastParseResult(), runsOf(*textObj)};
}

std::string textOf(const Read& read)
{
    std::string text;
    for (const TestRun& run : read.runs)
        text += run.text;
    return text;
}

TEST(RtfKeywords, TableHasItsEightySixRowsFirstMatchFirst)
{
    EXPECT_EQ(rtfKeywordCount(), 86);
    ASSERT_NE(findRtfKeyword("b"), nullptr);
    // The default of 1 is what lets a bare "b" switch bold on, while an explicit 0 switches it
    // off.
    EXPECT_EQ(findRtfKeyword("b")->defaultValue, 1);
    EXPECT_EQ(findRtfKeyword("B"), nullptr);
    EXPECT_TRUE(findRtfKeyword("qc")->useDefault);
    // A row can hold a default without using it: paperw has 12240 but leaves useDefault false.
    EXPECT_FALSE(findRtfKeyword("paperw")->useDefault);
    EXPECT_EQ(findRtfKeyword("paperw")->defaultValue, 12240);
    EXPECT_EQ(findRtfKeyword("stylesheet")->kind, RtfKeywordKind::Destination);
    // With no row of its own, "uc" counts as an unknown word, and the cases below expect "uc1" in
    // a body to leave no trace in the text.
    EXPECT_EQ(findRtfKeyword("uc"), nullptr);
}

TEST(RtfReader, UnicodeEscapesTakeTheirFallbackAndOneSpace)
{
    // Negative parameters are 16-bit values wrapped round: -24691 + 65536 = 40845, which is
    // U+9F8D. In the first case the "?" and one space are swallowed, so of the two spaces one
    // stays in the text.
    struct Case {
        const char* body;
        std::string text;
    } cases[] = {
        {"\\u-24691?  x}", "\xe9\xbe\x8d x"}, {"\\u40845?x}", "\xe9\xbe\x8dx"},
        {"\\u40845 x}", "\xe9\xbe\x8d x"},  // only a space after the "?" ends it
        {"\\u40845x}", "\xe9\xbe\x8dx"},      {"\\u233?\\u-24691?}", "\xc3\xa9\xe9\xbe\x8d"},
    };
    for (const Case& c : cases) {
        const Read read = readRtf(kHead + c.body);
        EXPECT_EQ(read.result, 0) << c.body;
        EXPECT_EQ(textOf(read), c.text) << c.body;
    }
}

TEST(RtfReader, EscapesAndCharacterKeywords)
{
    // Raw CR and LF bytes are not text, so "par" followed by both gives one line feed, yet a
    // backslash directly before either one is a paragraph mark. In the charset 128 case 7B is the
    // second byte of a character; written as a hex escape, it does not open a group although it is
    // the code of a brace.
    struct Case {
        const char* body;
        std::string text;
    } cases[] = {
        {"a\\\\b\\{c\\}}", "a\\b{c}"},
        {"x\\par\r\ny}", "x\ny"},
        {"x\\\ny\\\rz}", "x\ny\nz"},
        {"\\tab\\ldblquote q\\rdblquote}", "\t\"q\""},
        {"\\'e9t\\'E9}", "\xc3\xa9t\xc3\xa9"},
        {"\\f1 \\'93\\'fa\\'96\\'7b}", "\xe6\x97\xa5\xe6\x9c\xac"},
        {"\\unknownword7 a\\uc1 b\\plain\\lang1033 c}", "abc"},
    };
    for (const Case& c : cases) {
        const Read read = readRtf(kHead + c.body);
        EXPECT_EQ(read.result, 0) << c.body;
        EXPECT_EQ(textOf(read), c.text) << c.body;
    }
}

TEST(RtfReader, JapaneseInCharset128KeepsItsCharset)
{
    const Read read = readRtf(kHead + "\\f1 \\'93\\'fa}");
    ASSERT_EQ(read.runs.size(), 1u);
    EXPECT_EQ(runCharset(read.runs[0].style), 128);
    EXPECT_STREQ(read.runs[0].style.fontName, "Gothic");
    // The head's "fs24" counts half-points, hence 12 points.
    EXPECT_EQ(read.runs[0].style.fontSize, 12.0f);
}

TEST(RtfReader, PropertiesTakeParameterOrDefault)
{
    const Read read = readRtf(kHead + "\\b a\\b0 b\\i\\ul\\strike\\cf1 c\\ulnone\\i0\\strike0\\cf0\\fs-3 d}");
    // A run begins where text follows a change of property, so the seven keywords before "c" and
    // the others before "d" do not make runs of their own: four letters, four runs.
    ASSERT_EQ(read.runs.size(), 4u);
    EXPECT_TRUE(runBold(read.runs[0].style));
    EXPECT_FALSE(runBold(read.runs[1].style));
    const TextRunStyle& c = read.runs[2].style;
    EXPECT_TRUE(runItalic(c) && runUnderline(c) && runStrikeOut(c));
    // The head's colour table opens with a bare semicolon, which leaves index 0 as the default
    // colour and makes "cf1" the first stated entry, red.
    EXPECT_EQ(c.color.r, 1.0f);
    const TextRunStyle& d = read.runs[3].style;
    EXPECT_FALSE(runItalic(d) || runUnderline(d) || runStrikeOut(d));
    EXPECT_EQ(d.color.r, 0.0f);
    EXPECT_EQ(d.fontSize, -1.0f);  // -3 half-points, divided as integers
}

TEST(RtfReader, SkippedDestinationsAndBinaryBlocks)
{
    // The three bytes after "bin3" and its delimiting space are "}{}". They are counted off
    // without being parsed; read as braces, the first would close the picture early and let the
    // "x" through as text.
    const Read read = readRtf(kHead +
                              "{\\*\\generator Writer 5;}{\\info{\\title T}}{\\pict\\bin3 }{}x}"
                              "{\\*\\shppict hidden}{\\stylesheet{\\s1 style;}}\\qc\\li720 y}");
    EXPECT_EQ(read.result, 0);
    EXPECT_EQ(textOf(read), "y");
    // Outside a skipped destination the counted bytes are text, braces included, and the group
    // depth is unaffected by them.
    const Read binary = readRtf(kHead + "a\\bin2 {}b}");
    EXPECT_EQ(binary.result, 0);
    EXPECT_EQ(textOf(binary), "a{}b");
}

TEST(RtfReader, FaultsKeepTheTextReadSoFar)
{
    struct Case {
        // Holds the whole input, not just a body, because the nesting case consists of opening
        // braces alone and has no head.
        std::string rtf;
        // The cases pin these values: 1 for a closing brace too many, 2 for nesting beyond the
        // limit, 3 for a group left open, 4 for a bad hex digit, 7 for input that ends inside a
        // keyword, 8 for a keyword or parameter that is too long. The lengths are tested on both
        // sides: 29 letters and 19 digits pass, 30 letters and 20 digits fail.
        int result;
        std::string text;
    } cases[] = {
        {kHead + "open {\\b group", 3, "open group"},
        {kHead + "closed}} after", 1, "closed"},
        {kHead + "hex \\'4g}", 4, "hex "},
        {kHead + "cut \\", 7, "cut "},
        {kHead + "cut \\par", 7, "cut "},
        {kHead + "ok \\" + std::string(29, 'k') + " still}", 0, "ok still"},
        {kHead + "long \\" + std::string(30, 'k') + " x}", 8, "long "},
        {kHead + "\\fs" + std::string(19, '9') + " ok}", 0, "ok"},
        {kHead + "\\fs" + std::string(20, '9') + " no}", 8, ""},
        {std::string(RtfReader::kMaxGroupDepth + 1, '{'), 2, ""},
    };
    for (const Case& c : cases) {
        const Read read = readRtf(c.rtf);
        // The label leaves out the head so that it shows the part that differs. substr throws when
        // its start lies past the end, so an input no longer than the head is labelled from 0.
        EXPECT_EQ(read.result, c.result) << c.rtf.substr(kHead.size() < c.rtf.size() ? kHead.size() : 0, 40);
        EXPECT_EQ(textOf(read), c.text) << c.rtf.substr(0, 120);
    }
}

TEST(RtfReader, FaultsGoToTheLogAndNothingToStandardOutput)
{
    LogLines log("RTF");
    // Output still buffered from earlier tests must leave before the descriptor is swapped, or it
    // would land in the temporary file and be blamed on the reader.
    std::fflush(stdout);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp ? tmp : "/tmp") + "/rtf-stdout-XXXXXX";
    // mkstemp writes the chosen name over the X characters, so it needs a writable,
    // null-terminated buffer and not the string's constant data.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    ASSERT_GE(fd, 0);
    // A duplicate keeps the real standard output reachable while descriptor 1 points at the file.
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(fd, STDOUT_FILENO);
    readRtf(kHead + "fine text}");
    readRtf(kHead + "open {");
    // Flushing while the file is still in place pushes anything the reader printed into it, where
    // the size check can see it.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    // Seeking to the end returns the file's size, so 0 means that not a byte was printed.
    EXPECT_EQ(::lseek(fd, 0, SEEK_END), 0);
    ::close(fd);
    ::unlink(name.data());
    // One line for two reads: the well-formed text logs nothing, the unclosed group logs fault 3.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"RTF: error 3 parsing rtf\n"}));
}

TEST(RtfReader, RichEditOutputReadsToItsRuns)
{
    // As the rich edit control states two runs and a final paragraph mark.
    const Read read = readRtf(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
        "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n{\\colortbl ;\\red0\\green0\\blue255;}\r\n"
        "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\cf1\\lang1033\\b\\f0\\fs72 Bold\\b0  "
        "plain\\par\r\n}\r\n");
    EXPECT_EQ(read.result, 0);
    // The line breaks after the paragraph mark and after the last brace add no text, so no third
    // run appears.
    ASSERT_EQ(read.runs.size(), 2u);
    EXPECT_EQ(read.runs[0].text, "Bold");
    EXPECT_TRUE(runBold(read.runs[0].style));
    EXPECT_EQ(read.runs[0].style.color.b, 1.0f);
    // Of the two spaces after "b0" the first ends the keyword and the second is text. The
    // paragraph mark stays because it shares its run with other text.
    EXPECT_EQ(read.runs[1].text, " plain\n");
    EXPECT_EQ(read.runs[1].style.fontSize, 36.0f);
}

}  // namespace

namespace {

// A font table of `fonts` entries and a run in each font: the reader finds
// entries by number and the writer by name, so its steps grow with the
// input, not with its square.
TEST(RtfReaderLimits, FontLookupsStayLinearInTheTable)
{
    // Two sizes show the growth. The bound is 16 steps a font, 64000 for 4000 fonts, while a scan
    // of the table for each font would take about 4000 * 4000 / 2 = 8 million.
    for (int fonts : {500, 4000}) {
        std::string rtf = "{\\rtf1\\ansi{\\fonttbl";
        for (int i = 0; i < fonts; ++i)
            rtf += "{\\f" + std::to_string(i) + "\\fcharset0 Font" + std::to_string(i) + ";}";
        rtf += "}\\pard";
        for (int i = 0; i < fonts; ++i)
            rtf += "\\f" + std::to_string(i) + " x";
        rtf += "}";
        RtfTextConverter converter;
        TextObjPtr textObj = adopt(converter.rtfToTextObj(rtf));
        ASSERT_EQ(converter.lastParseResult(), kRtfParsed);
        EXPECT_EQ(converter.fontTable().size(), std::size_t(fonts));
        EXPECT_EQ(textObj->GetRunCount(), fonts);
        EXPECT_LE(converter.fontTableSteps(), std::size_t(16 * fonts)) << fonts;
        converter.clear();
        EXPECT_FALSE(utf8Of(converter.textObjToRtf(*textObj)).empty());
        EXPECT_LE(converter.fontTableSteps(), std::size_t(16 * fonts)) << fonts;
    }
}

// A hostile table holds no more than the bounds: entries, name bytes and
// colours beyond them are dropped, and the text still reads.
TEST(RtfReaderLimits, TablesAndNamesAreBounded)
{
    // Ten more than each bound, so the tables must refuse entries rather than just fill up.
    const std::size_t fonts = RtfTextConverter::kMaxFonts + 10, colours = RtfTextConverter::kMaxColors + 10;
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 " + std::string(5000, 'n') + ";}";
    for (std::size_t i = 1; i < fonts; ++i)
        rtf += "{\\f" + std::to_string(i) + " F;}";
    rtf += "}{\\colortbl ;";
    for (std::size_t i = 0; i < colours; ++i)
        rtf += "\\red1\\green2\\blue3;";
    rtf += "}\\pard\\f0 text}";
    RtfTextConverter converter;
    TextObjPtr textObj = adopt(converter.rtfToTextObj(rtf));
    EXPECT_EQ(converter.lastParseResult(), kRtfParsed);
    EXPECT_EQ(converter.fontTable().size(), RtfTextConverter::kMaxFonts);
    // An overlong name is cut to the bound and its entry kept; the 5000 bytes do not cost font 0
    // its place.
    EXPECT_EQ(converter.fontTable()[0].name.size(), RtfTextConverter::kMaxFontNameBytes);
    EXPECT_EQ(converter.colorTable().size(), RtfTextConverter::kMaxColors);
    // textOf looks only at the runs, so the 0 is just there to fill the struct.
    EXPECT_EQ(textOf({0, runsOf(*textObj)}), "text");
}

// Sizes up to the largest parameter read as at most the largest point size,
// and writing them back cannot overflow.
TEST(RtfReaderLimits, FontSizesAreClampedToWhatTheControlShows)
{
    // The largest parameter halves to 1073741823 points, far above the bound. The clamp works on
    // both signs, so the negative size ends at minus the same bound.
    const Read read = readRtf(kHead + "a\\fs2147483647 b\\fs-2147483647 c}");
    ASSERT_EQ(read.runs.size(), 3u);
    EXPECT_EQ(read.runs[1].style.fontSize, float(RtfTextConverter::kMaxFontPoints));
    EXPECT_EQ(read.runs[2].style.fontSize, -float(RtfTextConverter::kMaxFontPoints));
    TextObjPtr textObj = makeTextObj({{"big", plainStyle("Arial")}});
    // Set directly on the style, since the reader's own clamp would not let such a size through.
    // Doubled to half-points it is 6.0e9, more than a 32-bit integer holds.
    const_cast<TextRunStyle*>(textObj->GetRunStyle(0))->fontSize = 3.0e9f;
    // The clamp comes before the doubling: 3276 half-points are 1638 points.
    EXPECT_NE(utf8Of(RtfTextConverter().textObjToRtf(*textObj)).find("\\fs3276 "), std::string::npos);
}

}  // namespace

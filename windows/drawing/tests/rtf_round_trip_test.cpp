// Text objects written as RTF and read back are unchanged.
#include "text_obj_support.h"

#include <random>

namespace {

// Writes text objects as RTF, reads them back with the same converter and compares the runs. Most
// of the cover comes from randomRuns, which draws fonts, colours, effects and text from the small
// tables below and keeps to values that RTF can carry without loss. The remaining tests use fixed
// input for what chance would not reach: reuse of the shared converter, the longest font name and
// formatting that ends with its group.
struct Font {
    const char* name;
    int charset;
};
// The third name starts with full-width letters, so the name itself, and not only the text, has to
// pass through the code page of charset 128.
const Font kFonts[] = {{"Arial", 0}, {"Courier New", 0}, {"\xef\xbc\xad\xef\xbc\xb3 Gothic", 128}, {"Cyr", 204}};

// Pieces of text: ASCII with the three characters RTF escapes, Latin-1,
// Japanese, Cyrillic and characters outside the basic plane.
const char* const kPieces[] = {"a",
                               "Zq",
                               " ",
                               "\\",
                               "{",
                               "}",
                               "\xc3\xa9",
                               "\xc3\x9f",
                               "\xe6\x97\xa5",
                               "\xe6\x9c\xac",
                               "\xd0\x96",
                               "\xd0\xb4",
                               "\xf0\x9f\x98\x80",
                               "\xf0\x90\x8d\x88",
                               "\xe2\x82\xac"};

// Channels from 0 to 255, divided by 255 when used. The entries lie far apart because the writer's
// lookup takes colours within 1 of each other as the same, which would alter a run's colour on the
// way.
const int kPalette[][3] = {{0, 0, 0}, {255, 0, 0}, {12, 200, 99}, {255, 255, 255}, {128, 64, 250}};

std::vector<TestRun> randomRuns(std::mt19937& random)
{
    // From 0 to 5 runs, so the empty text object is drawn too.
    std::vector<TestRun> runs(random() % 6);
    for (size_t i = 0; i < runs.size(); ++i) {
        TestRun& run = runs[i];
        // Neighbouring runs differ in style, or the RTF could not tell them apart.
        do {
            // The divisors 4 and 5 here are the lengths of kFonts and kPalette, and have to follow
            // those tables if they change.
            const Font& font = kFonts[random() % 4];
            const int* rgb = kPalette[random() % 5];
            // Sizes are whole points from 1 to 99. RTF counts half-points and the reader halves
            // them as integers, so a size such as 36.5 would come back as 36.
            run.style = makeTextRunStyle(font.name, float(1 + random() % 99),
                                         kyColorRGBA(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f),
                                         random() % 2, random() % 2, random() % 2, random() % 2, font.charset);
        } while (i > 0 && sameRuns({{"", runs[i - 1].style}}, {{"", run.style}}));
        // At least one piece, so a run is never empty. The insertion below also depends on it, as
        // it divides by the text's length.
        const int pieces = 1 + int(random() % 8);
        bool ascii = true;
        for (int p = 0; p < pieces; ++p) {
            const char* piece = kPieces[random() % (sizeof kPieces / sizeof kPieces[0])];
            run.text += piece;
            // The first byte decides for the whole piece: the pieces are either plain ASCII or
            // start with a UTF-8 lead byte, which is 128 or more.
            ascii = ascii && static_cast<unsigned char>(piece[0]) < 128;
        }
        // A line feed inside a run of ASCII text; not alone at the very end,
        // where it is the control's final paragraph mark.
        if (ascii && random() % 3 == 0)
            run.text.insert(random() % run.text.size(), "\n");
    }
    return runs;
}

TEST(RtfRoundTrip, RandomTextObjectsComeBackEqual)
{
    // A fixed seed repeats the same number sequence, so the round named in a failure can be run
    // again.
    std::mt19937 random(20261218);
    for (int round = 0; round < 400; ++round) {
        const std::vector<TestRun> runs = randomRuns(random);
        TextObjPtr textObj = makeTextObj(runs);
        RtfTextConverter converter;
        const kyString::IString rtf = converter.textObjToRtf(*textObj);
        TextObjPtr back = adopt(converter.rtfToTextObj(rtf));
        // Checked before the runs, and fatal, so that a parse fault is reported as such with the
        // RTF that caused it, and not as a mismatch of runs.
        ASSERT_EQ(converter.lastParseResult(), 0) << utf8Of(rtf);
        ASSERT_TRUE(sameRuns(runs, runsOf(*back))) << "round " << round << "\n" << utf8Of(rtf);
    }
}

TEST(RtfRoundTrip, ProgramConverterKeepsNoStateBetweenConversions)
{
    TextObjPtr first = makeTextObj({{"one", plainStyle("Courier New")}});
    TextObjPtr second = makeTextObj({{"two", plainStyle("Arial")}});
    RtfTextConverter& converter = RtfTextConverter::instance();
    // Kept aside while the second object goes both ways through the same converter. Both documents
    // number their only font 0, so an entry left over from one would give the other the wrong
    // name.
    const kyString::IString rtfOne = converter.textObjToRtf(*first);
    TextObjPtr back = adopt(converter.rtfToTextObj(converter.textObjToRtf(*second)));
    EXPECT_TRUE(sameRuns(runsOf(*second), runsOf(*back)));
    back = adopt(converter.rtfToTextObj(rtfOne));
    EXPECT_TRUE(sameRuns(runsOf(*first), runsOf(*back)));
}

TEST(RtfRoundTrip, NamesOfNinetyNineBytes)
{
    // The longest name a style keeps. Anything longer would already be cut before the writer saw
    // it, and the comparison would prove nothing about the RTF.
    const std::string name(99, 'N');
    TextObjPtr textObj = makeTextObj({{"x", plainStyle(name.c_str())}});
    RtfTextConverter converter;
    TextObjPtr back = adopt(converter.rtfToTextObj(converter.textObjToRtf(*textObj)));
    EXPECT_TRUE(sameRuns(runsOf(*textObj), runsOf(*back)));
}

TEST(RtfRoundTrip, GroupsEndTheFormattingTheyStart)
{
    RtfTextConverter converter;
    TextObjPtr back = adopt(converter.rtfToTextObj(
        std::string("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\b bold}, {\\i\\fs40 big} plain\\par}")));
    const std::vector<TestRun> runs = runsOf(*back);
    // A closing brace restores the properties of the enclosing group, and the text after it starts
    // a new run. The two groups and the text behind each of them make four.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "bold");
    EXPECT_TRUE(runBold(runs[0].style));
    EXPECT_EQ(runs[1].text, ", ");
    EXPECT_FALSE(runBold(runs[1].style));
    EXPECT_EQ(runs[2].style.fontSize, 20.0f);
    EXPECT_EQ(runs[3].text, " plain\n");
    EXPECT_FALSE(runItalic(runs[3].style));
    // "fs40" held only inside the braces; outside, "fs20" applies again, which is 10 points.
    EXPECT_EQ(runs[3].style.fontSize, 10.0f);
}

}  // namespace

// The readers of the built-in colour and group lists, and the built-in
// texts themselves: their counts, their layout and that outside readers
// accept them.
#include "colour/marlo/marlo_color_readers.h"
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <set>

using kyString::IString;

namespace {

// An empty text is answered here without calling asUTF8(), so comparing it with "" does not depend
// on what that call returns for an empty string.
std::string utf8(const IString& text) { return text.isEmpty() ? std::string() : std::string(text.asUTF8()); }

// Set at compile time by a macro. The directory must hold both XML texts and make_marlo_data.py,
// which the built-in data tests open by name.
const std::string kDataDir = QM_MARLO_DATA_DIR;

}  // namespace

// The accented letter in the name checks that UTF-8 input comes through unchanged, and the second
// colour carries just a number and a red channel to show the defaults.
TEST(MarloColorReader, ReadsNumbersNamesChannelsAndComplementaryLists)
{
    const ZnMarloColorList colors =
        readMarloColorList(u8("<Colors><Color Name=\"Fjörd\" Number=\"K12\" R=\"1\" G=\"2\" B=\"3\">"
                              "<Complementary>A1</Complementary><Complementary>B2</Complementary></Color>"
                              "<Color Number=\"7\" R=\"9\"/></Colors>"));
    // Stops the test on a wrong count, since the at() calls below throw when a number is absent.
    ASSERT_EQ(colors.size(), 2u);
    // The list is keyed by the Number attribute as text, so "K12" and "7" are both looked up as
    // strings.
    const ZnMarloColorRecord& k = colors.at(IString(u"K12"));
    EXPECT_EQ(utf8(k.name), "Fjörd");
    EXPECT_EQ(k.r, 1);
    EXPECT_EQ(k.g, 2);
    EXPECT_EQ(k.b, 3);
    ASSERT_EQ(k.complementary.size(), 2u);
    EXPECT_EQ(utf8(k.complementary[0]), "A1");
    EXPECT_EQ(utf8(k.complementary[1]), "B2");
    // Missing channels stay 0.
    EXPECT_EQ(colors.at(IString(u"7")).g, 0);
}

// Channels may be decimal or hexadecimal, with either case of the prefix. A value above 255 gives
// 0: "300" is neither capped to 255 nor wrapped to 44. Digits count up to the first other
// character, so "12px" gives 12, and a text without leading digits gives 0.
TEST(MarloColorReader, ChannelTextsReadAsBytes)
{
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"0x1F", 31}, {"0X1f", 31}, {"300", 0}, {"255", 255}, {"abc", 0}, {"", 0}, {"12px", 12}};
    for (const Case& c : cases) {
        // Each row gets a document of its own with one colour, so begin() below is the record
        // under test; the streamed text names the row that fails.
        const ZnMarloColorList colors =
            readMarloColorList(u8(std::string("<Colors><Color Number=\"A\" R=\"") + c.text + "\"/></Colors>"));
        ASSERT_EQ(colors.size(), 1u) << c.text;
        EXPECT_EQ(colors.begin()->second.r, c.value) << c.text;
    }
}

// The first record has R="5" and two complementary numbers, the second has neither that channel
// nor those numbers, so a merge of the two would show in the checks.
TEST(MarloColorReader, ALaterDuplicateNumberReplacesTheRecordWhole)
{
    const ZnMarloColorList colors = readMarloColorList(
        u8("<Colors><Color Number=\"A\" Name=\"first\" R=\"5\"><Complementary>X</Complementary>"
           "<Complementary>Y</Complementary></Color>"
           "<Color Number=\"A\" Name=\"second\" G=\"6\"><Complementary>Z</Complementary></Color></Colors>"));
    ASSERT_EQ(colors.size(), 1u);
    const ZnMarloColorRecord& a = colors.begin()->second;
    EXPECT_EQ(utf8(a.name), "second");
    // 0 and not 5: the channel missing from the later element does not fall back to the earlier
    // one.
    EXPECT_EQ(a.r, 0);
    EXPECT_EQ(a.g, 6);
    ASSERT_EQ(a.complementary.size(), 1u);
    EXPECT_EQ(utf8(a.complementary[0]), "Z");
}

TEST(MarloColorReader, NamesAreComparedExactlyAndTextsKeptAsDelivered)
{
    // Mixes near misses into one document: an attribute and two elements in the wrong case, spaces
    // inside a text, an entity reference, and a Complementary outside any colour.
    const ZnMarloColorList colors =
        readMarloColorList(u8("<Colors><Color number=\"A\" Name=\"n\"><Complementary> B1 </Complementary>"
                              "<complementary>C</complementary><Complementary>R&amp;D</Complementary></Color>"
                              "<color Number=\"Q\"/><Complementary>outside</Complementary></Colors>"));
    // The case-different "number" is ignored: the record sits under the
    // empty number; "color" and "complementary" are other elements.
    ASSERT_EQ(colors.size(), 1u);
    const ZnMarloColorRecord& record = colors.at(IString());
    EXPECT_EQ(utf8(record.name), "n");
    // Two, because neither the lower-case element nor the one outside the colour is taken.
    ASSERT_EQ(record.complementary.size(), 2u);
    EXPECT_EQ(utf8(record.complementary[0]), " B1 ");
    // A text split by a reference keeps its last piece.
    EXPECT_EQ(utf8(record.complementary[1]), "D");
}

// The second colour closes while its Complementary is still open. Colour A is complete before that
// point and must survive; what becomes of B is left open here.
TEST(MarloColorReader, MalformedTextKeepsWhatCameBeforeTheError)
{
    const ZnMarloColorList colors =
        readMarloColorList(u8("<Colors><Color Number=\"A\"/><Color Number=\"B\"><Complementary>C</Color>"));
    EXPECT_EQ(colors.count(IString(u"A")), 1u);
    EXPECT_TRUE(readMarloColorList(IString()).empty());
}

// Sets form a sequence, not a map: two sets named "S" stay two records, and the attributes may
// come in any order.
TEST(MarloGroupReader, ReadsSetsInDocumentOrderAndKeepsEqualNamesApart)
{
    const ZnMarloGroupList groups =
        readMarloGroupList(u8("<ColorGroups><ColorGroup Name=\"S\" R=\"0x10\" G=\"2\" B=\"300\" Category=\"Design\">"
                              "<Color>A</Color><Color>B</Color></ColorGroup>"
                              "<ColorGroup Category=\"Illustration\" Name=\"S\"><Color>C</Color></ColorGroup>"
                              "<Color>loose</Color></ColorGroups>"));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(utf8(groups[0].category), "Design");
    EXPECT_EQ(groups[0].r, 16);
    EXPECT_EQ(groups[0].g, 2);
    EXPECT_EQ(groups[0].b, 0);
    ASSERT_EQ(groups[0].colors.size(), 2u);
    EXPECT_EQ(utf8(groups[0].colors[1]), "B");
    EXPECT_EQ(utf8(groups[1].name), "S");
    // Still one colour: the loose Color after the set's end must not be added to the last set.
    ASSERT_EQ(groups[1].colors.size(), 1u);
}

// Each set opens inside the unfinished colour of the one before. A contiguous list reallocates
// several times on its way to 40 records, so a pointer kept into an earlier record would dangle.
TEST(MarloGroupReader, ASetStartedInsideAColourDoesNotWriteIntoAMovedRecord)
{
    std::string text = "<ColorGroups>";
    for (int i = 0; i < 40; ++i)
        text += "<ColorGroup Name=\"G" + std::to_string(i) + "\"><Color>";
    // Closes just the innermost set, so the text is malformed from there on; the count of 40 shows
    // that a set is recorded once its start tag is read.
    text += "</Color></ColorGroup></ColorGroups>";
    const ZnMarloGroupList groups = readMarloGroupList(u8(text));
    EXPECT_EQ(groups.size(), 40u);
}

// The built-in texts as the program ships them.
TEST(MarloBuiltInData, HoldsTheColoursAndSetsItPromises)
{
    const ZnMarloColorList colors = readMarloColorList(u8(readText(kDataDir + "/MarloColors.xml")));
    const ZnMarloGroupList groups = readMarloGroupList(u8(readText(kDataDir + "/MarloColorGroups_Plenum.xml")));
    ASSERT_EQ(colors.size(), 357u);  // the map also proves the numbers unique
    size_t complementary = 0;
    // Collected in full and compared once below, which also proves that the unresolved number
    // occurs a single time.
    std::vector<std::string> unresolved;
    for (const auto& item : colors) {
        EXPECT_EQ(item.first, item.second.number);
        EXPECT_LE(item.second.complementary.size(), 5u);
        EXPECT_LE(item.second.name.length(), 29u);
        complementary += item.second.complementary.size();
        for (const IString& number : item.second.complementary)
            if (!colors.count(number))
                unresolved.push_back(utf8(number));
    }
    EXPECT_EQ(complementary, 694u);
    // One complementary number names no colour: the library skips it.
    EXPECT_EQ(unresolved, std::vector<std::string>{"ZP99"});

    ASSERT_EQ(groups.size(), 26u);
    size_t entries = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        const ZnMarloGroupRecord& group = groups[i];
        // The order in the file matters: the 13 Illustration sets come first, then the 13 Design
        // sets.
        EXPECT_EQ(utf8(group.category), i < 13 ? "Illustration" : "Design");
        EXPECT_GE(group.colors.size(), 11u);
        // The upper limits equal the 36 and 24 cells of the tabbed standard panel, whose addCell()
        // drops entries beyond them.
        EXPECT_LE(group.colors.size(), i < 13 ? 36u : 24u);
        std::set<IString> seen;
        for (const IString& number : group.colors) {
            // The seen set starts empty for each group, so a colour may recur in other sets but
            // not within one.
            EXPECT_TRUE(seen.insert(number).second) << utf8(number);
            EXPECT_EQ(colors.count(number), 1u) << utf8(number);
        }
        entries += group.colors.size();
    }
    EXPECT_EQ(entries, 574u);
}

TEST(MarloBuiltInData, IsLaidOutAsStoredAndOutsideReadersAcceptIt)
{
    for (const char* name : {"MarloColors.xml", "MarloColorGroups_Plenum.xml"}) {
        const std::string path = kDataDir + "/" + name;
        const std::string text = readText(path);
        EXPECT_NE(text.substr(0, 2), "<?") << name;                 // no declaration
        EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF") << name;       // no byte-order mark
        // Compares the first line end only. A text without line breaks fails too, as npos - 1
        // differs from npos.
        EXPECT_EQ(text.find('\n') - 1, text.find("\r\n")) << name;  // CR LF
        // The first child element is indented by two spaces; with no such line the sides are npos
        // and 0, and the check fails.
        EXPECT_EQ(text.find("\n  <"), text.find("\r\n  <") + 1) << name;
        // xmllint prints nothing for well-formed XML, and errors are redirected into the compared
        // output.
        EXPECT_EQ(commandOutput("xmllint --noout " + shellQuoted(path) + " 2>&1"), "") << name;
    }
    // Python's reader counts the same.
    EXPECT_EQ(
        commandOutput("/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E\n"
                      "c = E.parse(sys.argv[1]).getroot(); g = E.parse(sys.argv[2]).getroot()\n"
                      "print(len(c), len(c.findall('Color/Complementary')), len(g), len(g.findall('*/Color')))\" " +
                      shellQuoted(kDataDir + "/MarloColors.xml") + " " +
                      shellQuoted(kDataDir + "/MarloColorGroups_Plenum.xml")),
        "357 694 26 574\n");
}

TEST(MarloBuiltInData, TheGeneratorWritesTheCommittedTexts)
{
    ScratchDir scratch;
    // Success means no output at all; a Python traceback would arrive through the redirected error
    // stream.
    EXPECT_EQ(commandOutput("/usr/bin/python3 " + shellQuoted(kDataDir + "/make_marlo_data.py") + " " +
                            shellQuoted(scratch.path()) + " 2>&1"),
              "");
    // Compares whole contents as a plain truth value, so a mismatch reports the file name and not
    // both long texts.
    for (const char* name : {"MarloColors.xml", "MarloColorGroups_Plenum.xml"})
        EXPECT_TRUE(readText(scratch / name) == readText(kDataDir + "/" + name)) << name;
}

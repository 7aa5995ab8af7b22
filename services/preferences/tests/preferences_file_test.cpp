/*
 * Checks that preferences written to the XML file come back unchanged, that the file keeps its
 * exact bytes, and which texts the reader accepts, repairs or skips. The fixture gives each test a
 * scratch folder and a kyUserPreferenceIO pointed at it. Writing tests fill a map, call write and
 * compare the file with pinned bytes, with a second writer's output or with a map read back.
 * Reading tests put a hand-written document at the same path, call read and look entries up by
 * name. Tests of failure check both the returned bool and what is left in the map or on disk.
 */
#include "services/preferences/user_preference.h"
#include "services/preferences/user_preference_io.h"

#include "foundation/xml/xml_writer.h"

#include "preferences_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kyString::IString;

IString wide(const std::string& text) { return IString(text.c_str(), kyString::UTF8Encoding); }

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison and not as an error here.
std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the text is in the file before a
// read that follows. An existing file is replaced.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

kyDate dateOf(int y, int mo, int d, int h, int mi, int s)
{
    kyDate date;
    date.set(y, mo, d, h, mi, s);
    return date;
}

class PreferencesFile : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test's body, so no test runs without a folder.
    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        io.setDirectory(kyOS::Filename(wide(folder.path())));
        // Must be the name io uses when setFileName has not been called. The reading tests write
        // here by themselves and then rely on io to find the file.
        path = folder.path() + "/userPreferences.xml";
    }

    // Reads a document whose body goes inside the root element.
    bool readBody(const std::string& body, kyPersistentDataMap& map)
    {
        // The body is put in unescaped, so tests can pass several elements or broken attribute
        // values as they are.
        writeFile(path, "<?xml version=\"1.0\"?>\n<userPreferences version=\"1.1\">\n" + body + "</userPreferences>\n");
        return io.read(map);
    }

    // Declared before io, so it is destroyed after it.
    ScratchConfigFolder folder;
    kyUserPreferenceIO io;
    std::string path;
};

TEST_F(PreferencesFile, EveryKindRoundTripsAndTheFileMatchesItsSchema)
{
    // Nearly every kind is registered with one default and then given another value through the
    // pointer, so a writer or reader that mixed up the two would be noticed.
    kyPersistentDataMap out;
    *kyUserPreferenceBool::registerOrGetIn(u"Left Handed", false, out) = true;
    *kyUserPreferenceInt::registerOrGetIn(u"Int", -5, out) = 2147483647;
    *kyUserPreferenceUInt::registerOrGetIn(u"Undo Queue Size", 50, out) = 4294967295u;
    *kyUserPreferenceRect::registerOrGetIn(u"Window", w32::RECT{0, 0, 1, 1}, out) = w32::RECT{40, 30, -20, 10};
    *kyUserPreferencePoint::registerOrGetIn(u"Point", w32::POINT{0, 0}, out) = w32::POINT{-7, 8};
    *kyUserPreferenceString::registerOrGetIn(u"Folder", IString(u"x"), out) = IString(u"<a & \"b\" ü 中>");
    *kyUserPreferenceFloat::registerOrGetIn(u"Pressure", 1.0f, out) = 0.25f;
    *kyUserPreferenceColor::registerOrGetIn(u"Color", kyColorRGBA(0, 0, 0, 1), out) = kyColorRGBA(1, 0.5f, 0, 1);
    *kyUserPreferenceDate::registerOrGetIn(u"Checked", dateOf(2016, 1, 2, 3, 4, 5), out) =
        dateOf(2024, 2, 29, 23, 59, 58);
    ASSERT_TRUE(io.write(out));

    const std::string text = slurp(path);
    EXPECT_NE(text.find("value=\"1.000000,0.500000,0.000000,1.000000\" "
                        "default=\"0.000000,0.000000,0.000000,1.000000\""),
              std::string::npos)
        << text;
    // Needs xmllint on the path, and the status is 0 only if the file fits the schema. The path
    // stands in single quotes for the shell, and 2>&1 puts complaints in the test's output.
    const std::string command = "xmllint --noout --relaxng " QM_PREFERENCES_SCHEMA " '" + path + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;

    kyPersistentDataMap in;
    // Read into an empty map, so whatever is found there came from the file. Into the filled map,
    // a reader that did nothing would pass.
    ASSERT_TRUE(io.read(in));
    ASSERT_EQ(in.size(), out.size());
    for (const auto& entry : out) {
        auto* written = dynamic_cast<kyUserPreference*>(entry.second);
        auto* read = dynamic_cast<kyUserPreference*>(in.find(written->name));
        ASSERT_NE(read, nullptr) << written->name.asUTF8();
        // Comparing kinds and texts lets one loop serve all nine kinds without casting to each.
        // The floats chosen, such as 0.25, lose nothing in six decimals.
        EXPECT_EQ(std::string(kyString::IString(read->kindName()).asUTF8()),
                  kyString::IString(written->kindName()).asUTF8());
        EXPECT_EQ(std::string(read->valueText().asUTF8()), written->valueText().asUTF8());
        EXPECT_EQ(std::string(read->defaultText().asUTF8()), written->defaultText().asUTF8());
    }
}

// Texts of every class the writer treats apart: plain ASCII, markup,
// white space it writes as references, controls it drops, text beyond
// ASCII, pairs, lone surrogates, noncharacters, an embedded NUL, and runs
// longer than the short-text buffers.
std::vector<IString> textsOfEveryClass()
{
    return {IString(),
            IString(u"plain 0123 ~!@#$%^*()_+`-={}|[]\\:;',./?"),
            IString(u"&\"<>'&amp;&#38;"),
            IString(u"\t\n\r tab, line feed, return "),
            IString(u"\x01\x1f\x7f controls"),
            IString(u"\u00fc\u4e2d\u20ac \U0001F600 pair"),
            IString(u"lone \xD800 high, lone \xDC00 low, \xFFFE\xFFFF nonchars"),
            IString(u"before\0after", 12),
            IString(300, u'\u00fc'),
            IString(300, u'a')};
}

// The file as the writer's general calls make it, with a text made for
// every name, kind, value and default: the road the preferences file's
// reused texts replace.
std::string writtenByGeneralCalls(const kyPersistentDataMap& map, const std::string& path)
{
    kyXML::XMLWriter writer;
    EXPECT_TRUE(writer.open(wide(path)));
    EXPECT_TRUE(writer.writeDeclaration());
    EXPECT_TRUE(writer.startElement(IString(u"userPreferences")));
    EXPECT_TRUE(writer.writeAttribute(IString(u"version"), IString(u"1.1")));
    for (const auto& entry : map) {
        // Built with the key's size, not from a bare pointer, so a name with a NUL inside is
        // handed to the writer whole.
        const IString name(entry.first.c_str(), static_cast<unsigned>(entry.first.size()));
        const auto* preference = dynamic_cast<const kyUserPreference*>(entry.second);
        // Entries that are no preference get no element. io.write leaves them out too, and the
        // comparison depends on both doing so.
        if (!preference)
            continue;
        EXPECT_TRUE(writer.startElement(kyString::IString(preference->kindName())));
        EXPECT_TRUE(writer.writeAttribute(IString(u"name"), name));
        EXPECT_TRUE(writer.writeAttribute(IString(u"value"), preference->valueText()));
        EXPECT_TRUE(writer.writeAttribute(IString(u"default"), preference->defaultText()));
        EXPECT_TRUE(writer.endElement());
    }
    // The writer must be closed before the file is read, or the end of the document could be
    // missing.
    EXPECT_TRUE(writer.close());
    return slurp(path);
}

TEST_F(PreferencesFile, TheFileHasTheBytesOfTheWritersGeneralCalls)
{
    kyPersistentDataMap map;
    const std::vector<IString> texts = textsOfEveryClass();
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each text as a name too, made unique by a prefix that sorts first.
        IString name(u"s");
        name.append(texts[i]);
        // Stored directly first, so registerOrGetIn then finds an entry under the name and the
        // assignment sets its value. The default is the next text in the list, the last one taking
        // the first, so each text is written once as a value and once as a default.
        map.store(name, new kyUserPreferenceString(name, texts[(i + 1) % texts.size()]));
        *kyUserPreferenceString::registerOrGetIn(name, texts[(i + 1) % texts.size()], map) = texts[i];
    }
    // Value and default come from different places: f0 has the default 0.0 and the value 0.5, from
    // index 3. The 10 in the indexing below is the length of this array and must change with it.
    const float floats[] = {0.0f, -0.0f, 1e-7f, 0.5f, 1.0f / 3, FLT_MAX, -FLT_MAX, FLT_TRUE_MIN, INFINITY, NAN};
    for (size_t i = 0; i < sizeof floats / sizeof floats[0]; ++i) {
        const IString index = wide(std::to_string(i));
        *kyUserPreferenceFloat::registerOrGetIn(IString(u"f") + index, floats[i], map) = floats[(i + 3) % 10];
        *kyUserPreferenceColor::registerOrGetIn(IString(u"c") + index, kyColorRGBA(floats[i], 0, 1, 1), map) =
            kyColorRGBA(1, floats[i], 0, 0.5f);
    }
    int n = 0;
    // ~i and the unsigned subtraction are defined even at the limits. For -1, unsigned(i) is
    // UINT_MAX, so that uint has the value 0 and the default 4294967295.
    for (int i : {INT_MIN, -1, 0, 9, INT_MAX}) {
        const IString index = wide(std::to_string(n++));
        *kyUserPreferenceInt::registerOrGetIn(IString(u"i") + index, i, map) = ~i;
        *kyUserPreferenceUInt::registerOrGetIn(IString(u"u") + index, unsigned(i), map) = UINT_MAX - unsigned(i);
        *kyUserPreferenceRect::registerOrGetIn(IString(u"r") + index, w32::RECT{i, 0, -1, INT_MAX}, map) =
            w32::RECT{INT_MIN, i, ~i, 7};
        *kyUserPreferencePoint::registerOrGetIn(IString(u"p") + index, w32::POINT{i, ~i}, map) = w32::POINT{~i, i};
        *kyUserPreferenceBool::registerOrGetIn(IString(u"b") + index, i < 0, map) = i > 0;
    }
    *kyUserPreferenceDate::registerOrGetIn(u"d", dateOf(1999, 12, 31, 23, 59, 60), map) = dateOf(2024, 2, 29, 0, 0, 0);
    // Both ways of writing must leave this entry out, or the two files differ.
    map.store(u"not a preference", new kyPersistentData(u"not a preference"));

    ASSERT_TRUE(io.write(map));
    // The second file has a name of its own, so it does not replace the one being checked. Equal
    // bytes cover escaping, order and layout at once.
    EXPECT_EQ(slurp(path), writtenByGeneralCalls(map, folder.path() + "/general.xml"));
}

// The whole file for one preference of every kind, beside an entry that is
// no preference, pinned byte for byte: files already on users' disks have
// these bytes, and a faster road through the writer must keep them.
TEST_F(PreferencesFile, TheFileOfEveryKindHasTheseBytes)
{
    // Registered in another order than the file's: elements come out by name, from Checked to
    // Window.
    kyPersistentDataMap map;
    *kyUserPreferenceBool::registerOrGetIn(u"Left Handed", false, map) = true;
    *kyUserPreferenceInt::registerOrGetIn(u"Int", INT_MIN, map) = 2147483647;
    *kyUserPreferenceUInt::registerOrGetIn(u"Undo Queue Size", 50, map) = 4294967295u;
    *kyUserPreferenceRect::registerOrGetIn(u"Window", w32::RECT{0, 0, 1, 1}, map) = w32::RECT{40, 30, -20, 10};
    *kyUserPreferencePoint::registerOrGetIn(u"Point", w32::POINT{0, 0}, map) = w32::POINT{-7, 8};
    *kyUserPreferenceString::registerOrGetIn(u"Folder", IString(u"C:/x\\y"), map) =
        IString(u"<a & \"b\"\t\u00fc \u4e2d>");
    *kyUserPreferenceFloat::registerOrGetIn(u"Pressure", 1.0f, map) = -0.1f;
    *kyUserPreferenceColor::registerOrGetIn(u"Color", kyColorRGBA(0, 0, 0, 1), map) = kyColorRGBA(1, 0.5f, 1.0f / 3, 1);
    *kyUserPreferenceDate::registerOrGetIn(u"Checked", dateOf(2016, 1, 2, 3, 4, 5), map) =
        dateOf(2024, 2, 29, 23, 59, 58);
    // Its name sorts between "Left Handed" and "Point", where the expected text goes straight from
    // one to the other.
    map.store(u"Not a preference", new kyPersistentData(u"Not a preference"));
    ASSERT_TRUE(io.write(map));
    // Markup characters and the tab become decimal references, so < is &#60; and a tab &#9;, while
    // letters beyond ASCII stay as UTF-8 and the backslash is left alone. Floats are cut to six
    // decimals, a third becoming 0.333333.
    EXPECT_EQ(slurp(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<userPreferences version=\"1.1\">\n"
              "  <date name=\"Checked\" value=\"2024-02-29:23:59:58\" default=\"2016-01-02:03:04:05\"/>\n"
              "  <color name=\"Color\" value=\"1.000000,0.500000,0.333333,1.000000\" "
              "default=\"0.000000,0.000000,0.000000,1.000000\"/>\n"
              "  <string name=\"Folder\" value=\"&#60;a &#38; &#34;b&#34;&#9;\xC3\xBC \xE4\xB8\xAD&#62;\" "
              "default=\"C:/x\\y\"/>\n"
              "  <int name=\"Int\" value=\"2147483647\" default=\"-2147483648\"/>\n"
              "  <bool name=\"Left Handed\" value=\"true\" default=\"false\"/>\n"
              "  <point name=\"Point\" value=\"-7,8\" default=\"0,0\"/>\n"
              "  <float name=\"Pressure\" value=\"-0.100000\" default=\"1.000000\"/>\n"
              "  <uint name=\"Undo Queue Size\" value=\"4294967295\" default=\"50\"/>\n"
              "  <rect name=\"Window\" value=\"40,30,-20,10\" default=\"0,0,1,1\"/>\n"
              "</userPreferences>\n");
}

// One element per rule, several of them with a default that is missing, empty or incomplete.
// Except for the unknown kind, each must still make an entry.
TEST_F(PreferencesFile, ReaderRulesPerKind)
{
    kyPersistentDataMap map;
    ASSERT_TRUE(
        readBody("<BOOL name=\"b\" value=\"Yes\" default=\"no\"/>\n"
                 "<rect name=\"r\" value=\"\" default=\"5,6\"/>\n"
                 "<date name=\"d\" value=\"2015-07-04:10:20:30\" default=\"2016\"/>\n"
                 "<string name=\"s\" value=\"A&amp;#38;B\" default=\"\"/>\n"
                 "<color name=\"c\" value=\"0.00001,0.99995,1,1\"/>\n"
                 "<float name=\"f\" value=\"0,5\" default=\"x\"/>\n"
                 "<unknown name=\"u\" value=\"1\"/>\n",
                 map));
    EXPECT_TRUE(dynamic_cast<kyUserPreferenceBool*>(map.find(u"b"))->value);
    EXPECT_FALSE(dynamic_cast<kyUserPreferenceBool*>(map.find(u"b"))->defaultValue);
    const auto* rect = dynamic_cast<kyUserPreferenceRect*>(map.find(u"r"));
    // An empty text counts as all zeros, and fields that a short text leaves out are 0, so "5,6"
    // reads as 5,6,0,0. Text with no number at all is treated differently, as the test of
    // malformed elements shows.
    EXPECT_EQ(rect->valueText().asUTF8(), std::string("0,0,0,0"));
    EXPECT_EQ(rect->defaultText().asUTF8(), std::string("5,6,0,0"));
    const auto* date = dynamic_cast<kyUserPreferenceDate*>(map.find(u"d"));
    EXPECT_EQ(date->value, dateOf(2015, 7, 4, 10, 20, 30));
    // The default text "2016" gives only the year; month, day and time are those of the value, not
    // zeros.
    EXPECT_EQ(date->defaultValue, dateOf(2016, 7, 4, 10, 20, 30));
    // "#38;" is text like any other.
    EXPECT_EQ(dynamic_cast<kyUserPreferenceString*>(map.find(u"s"))->value.asUTF8(), std::string("A&#38;B"));
    // The components 0.00001 and 0.99995 must compare equal to 0 and 1. The element has no default
    // attribute and is kept all the same.
    EXPECT_EQ(dynamic_cast<kyUserPreferenceColor*>(map.find(u"c"))->value, kyColorRGBA(0, 1, 1, 1));
    // A comma is taken as the decimal point here, so "0,5" is a half, and the unreadable default
    // "x" does not cost the entry its value.
    EXPECT_FLOAT_EQ(dynamic_cast<kyUserPreferenceFloat*>(map.find(u"f"))->value, 0.5f);
    EXPECT_EQ(map.find(u"u"), nullptr);
}

// Each kind by its element's name in any case; names of a kind's length
// that are not its name, and a root inside the root, make nothing.
TEST_F(PreferencesFile, EveryKindIsFoundByItsNameInAnyCase)
{
    kyPersistentDataMap map;
    ASSERT_TRUE(
        readBody("<bOOL name=\"bool\" value=\"true\"/><UInt name=\"uint\" value=\"1\"/>"
                 "<INT name=\"int\" value=\"1\"/><Float name=\"float\" value=\"1\"/>"
                 "<STRING name=\"string\" value=\"1\"/><Rect name=\"rect\" value=\"1\"/>"
                 "<POINT name=\"point\" value=\"1\"/><coloR name=\"color\" value=\"1\"/>"
                 "<DATE name=\"date\" value=\"2001\"/><bolt name=\"bolt\" value=\"1\"/>"
                 "<ints name=\"ints\" value=\"1\"/><UserPreferences name=\"root\" value=\"1\"/>\n",
                 map));
    EXPECT_NE(dynamic_cast<kyUserPreferenceBool*>(map.find(u"bool")), nullptr);
    EXPECT_NE(dynamic_cast<kyUserPreferenceUInt*>(map.find(u"uint")), nullptr);
    EXPECT_NE(dynamic_cast<kyUserPreferenceInt*>(map.find(u"int")), nullptr);
    EXPECT_NE(dynamic_cast<kyUserPreferenceFloat*>(map.find(u"float")), nullptr);
    EXPECT_NE(dynamic_cast<kyUserPreferenceString*>(map.find(u"string")), nullptr);
    EXPECT_NE(dynamic_cast<kyUserPreferenceRect*>(map.find(u"rect")), nullptr);
    EXPECT_NE(dynamic_cast<kyUserPreferencePoint*>(map.find(u"point")), nullptr);
    EXPECT_NE(dynamic_cast<kyUserPreferenceColor*>(map.find(u"color")), nullptr);
    EXPECT_NE(dynamic_cast<kyUserPreferenceDate*>(map.find(u"date")), nullptr);
    // Twelve elements go in and nine entries come out: bolt, ints and the inner root leave nothing
    // behind.
    EXPECT_EQ(map.size(), 9u);
}

// A default alike its value reads as the value does; one that only
// starts alike, or differs in case, is read for itself.
TEST_F(PreferencesFile, ADefaultAlikeItsValueReadsAsTheValue)
{
    kyPersistentDataMap map;
    ASSERT_TRUE(
        readBody("<color name=\"same\" value=\"0.5,0.25,1,0\" default=\"0.5,0.25,1,0\"/>\n"
                 "<point name=\"short\" value=\"5\" default=\"5\"/>\n"
                 "<rect name=\"prefix\" value=\"1,2\" default=\"1,2,3,4\"/>\n"
                 "<color name=\"badBoth\" value=\"red\" default=\"red\"/>\n"
                 "<color name=\"badDefault\" value=\"1,1,1,1\" default=\"1,1,1,1x\"/>\n",
                 map));
    const auto* same = dynamic_cast<kyUserPreferenceColor*>(map.find(u"same"));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->value, kyColorRGBA(0.5f, 0.25f, 1, 0));
    EXPECT_EQ(same->defaultValue, kyColorRGBA(0.5f, 0.25f, 1, 0));
    const auto* point = dynamic_cast<kyUserPreferencePoint*>(map.find(u"short"));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->valueText().asUTF8(), std::string("5,0"));
    EXPECT_EQ(point->defaultText().asUTF8(), std::string("5,0"));
    // The value "1,2" is the beginning of the default "1,2,3,4". A comparison that stopped at the
    // shorter length would give the default 1,2,0,0.
    const auto* rect = dynamic_cast<kyUserPreferenceRect*>(map.find(u"prefix"));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->valueText().asUTF8(), std::string("1,2,0,0"));
    EXPECT_EQ(rect->defaultText().asUTF8(), std::string("1,2,3,4"));
    // Alike texts do not excuse a bad one: "red" holds no number, so the value fails and the
    // element is dropped whole.
    EXPECT_EQ(map.find(u"badBoth"), nullptr);
    EXPECT_NE(map.find(u"badDefault"), nullptr);  // sscanf reads its numbers and stops at the x
}

TEST_F(PreferencesFile, AMalformedElementIsSkippedAndTheRestIsRead)
{
    kyPersistentDataMap map;
    // badPoint has a good value and fails by its default alone, so either text can cost the entry.
    // badRect's empty default is acceptable, and it is the x that fails. The last two dates are
    // well formed but name a month and a day that do not exist.
    ASSERT_TRUE(
        readBody("<int name=\"before\" value=\"1\" default=\"1\"/>\n"
                 "<rect name=\"badRect\" value=\"x\" default=\"\"/>\n"
                 "<point name=\"badPoint\" value=\"1,2\" default=\"?\"/>\n"
                 "<color name=\"badColor\" value=\"red\"/>\n"
                 "<date name=\"badDate\" value=\"when\"/>\n"
                 "<date name=\"month13\" value=\"2020-13-01:00:00:00\"/>\n"
                 "<date name=\"feb30\" value=\"2020-02-30:00:00:00\"/>\n"
                 "<int name=\"after\" value=\"2\" default=\"2\"/>\n",
                 map));
    // One good element stands on each side of the bad ones, so both going on after a skip and
    // keeping earlier entries are checked.
    EXPECT_NE(map.find(u"before"), nullptr);
    EXPECT_NE(map.find(u"after"), nullptr);
    for (const char16_t* skipped : {u"badRect", u"badPoint", u"badColor", u"badDate", u"month13", u"feb30"})
        EXPECT_EQ(map.find(skipped), nullptr);
}

TEST_F(PreferencesFile, AFailedParseKeepsWhatWasReadBeforeIt)
{
    kyPersistentDataMap map;
    // The document breaks off inside a tag, after one complete element.
    writeFile(path, "<userPreferences><int name=\"kept\" value=\"3\" default=\"3\"/><int name=");
    // False does not mean the map is untouched: entries read before the error stay, and a caller
    // has to reckon with them.
    EXPECT_FALSE(io.read(map));
    EXPECT_NE(map.find(u"kept"), nullptr);
    ::remove(path.c_str());
    // With the file removed, read reports failure in the same way as for a broken document.
    EXPECT_FALSE(io.read(map));
}

TEST_F(PreferencesFile, APreferenceRegisteredBeforeReadingKeepsItsPointer)
{
    kyPersistentDataMap map;
    bool* leftHanded = kyUserPreferenceBool::registerOrGetIn(u"Left Handed", false, map);
    // The reader must set the value inside the object already in the map. If it stored a new one,
    // leftHanded would still point at the old false.
    ASSERT_TRUE(readBody("<bool name=\"Left Handed\" value=\"true\" default=\"true\"/>\n", map));
    EXPECT_TRUE(*leftHanded);
    // Registering after the read finds the same object, and its default of false must not replace
    // the true that came from the file.
    EXPECT_EQ(kyUserPreferenceBool::registerOrGetIn(u"Left Handed", false, map), leftHanded);
    EXPECT_TRUE(*leftHanded);
}

TEST_F(PreferencesFile, AFailedWriteKeepsThePreviousFile)
{
    kyPersistentDataMap map;
    kyUserPreferenceInt::registerOrGetIn(u"n", 1, map);
    ASSERT_TRUE(io.write(map));
    const std::string before = slurp(path);
    // Without the write right no file can be created or renamed in the folder, but the old file's
    // own rights are unchanged. A write straight into it would succeed and lose the previous
    // contents, which this test would notice.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0500), 0);
    kyUserPreferenceInt::registerOrGetIn(u"m", 2, map);
    // Held in a variable so the folder's rights are restored before the result is checked.
    const bool written = io.write(map);
    ::chmod(folder.path().c_str(), 0700);
    if (::geteuid() != 0) {  // root writes anyway
        EXPECT_FALSE(written);
        EXPECT_EQ(slurp(path), before);
    }
    // A directory that does not exist makes write return false; write does not create it.
    kyUserPreferenceIO nowhere;
    nowhere.setDirectory(kyOS::Filename(wide(folder.path() + "/missing")));
    EXPECT_FALSE(nowhere.write(map));
}

TEST_F(PreferencesFile, ApplicationFolderAndFileName)
{
    // Given only the part below the configuration folder. The full path must begin with the
    // scratch folder, although this test never passes that to placed.
    kyUserPreferenceIO placed;
    ASSERT_TRUE(placed.setApplicationFolder(kyOS::Filename("Quillmarch/6.0")));
    EXPECT_EQ(std::string(placed.filename().path().asUTF8()), folder.path() + "/Quillmarch/6.0/userPreferences.xml");
    // The word struct is needed because the function stat hides the type of the same name. The
    // call succeeds only if both nested folders exist, and as nothing has been written yet,
    // setApplicationFolder must have made them.
    struct stat info;
    EXPECT_EQ(::stat((folder.path() + "/Quillmarch/6.0").c_str(), &info), 0);
    // Changes only the last part of the path; the folder set before is kept.
    placed.setFileName(kyOS::Filename("updateMonitor.xml"));
    EXPECT_EQ(std::string(placed.filename().path().asUTF8()), folder.path() + "/Quillmarch/6.0/updateMonitor.xml");
}

}  // namespace

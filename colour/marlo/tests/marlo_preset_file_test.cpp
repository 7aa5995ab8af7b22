// The presets file: what the writer puts into it, what outside readers
// read from it, what the reader makes of other spellings, and saving it as
// the program does, failures included.
#include "colour/marlo/marlo_preset_io.h"
#include "colour/marlo/marlo_presets_file.h"
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using kyString::IString;

namespace {

// Empty text is answered before asUTF8 is asked, so the result does not depend on what that call
// gives for it.
std::string utf8(const IString& text) { return text.isEmpty() ? std::string() : std::string(text.asUTF8()); }

// Registers the preset in the given map, or updates the one already there under that name, and
// returns it so that a test can still disable it.
kyMarloPreset* addPreset(kyPersistentDataMap& map, const char16_t* name, const char16_t* base, int id, uint8_t r,
                         uint8_t g, uint8_t b, uint8_t a)
{
    kyMarloPreset* preset = kyMarloPreset::registerOrGetIn(map, name, u"Custom", base);
    preset->setColorBytes(r, g, b, a);
    preset->setCommandId(id);
    return preset;
}

// Places the file directly in the scratch folder, without the search for the application folder
// that a real save goes through.
kyMarloPresetIO ioIn(const ScratchDir& scratch)
{
    kyMarloPresetIO io;
    io.setDirectory(kyOS::Filename(u8(scratch.path())));
    return io;
}

}  // namespace

TEST(MarloPresetFile, WritesTheEnabledCustomColoursInNameOrder)
{
    ScratchDir scratch;
    kyPersistentDataMap map;
    // Added before "Custom_001", so the expected text also proves that the output follows the
    // names and not the order of adding.
    addPreset(map, u"Custom_002", u"K12", 20580, 10, 20, 30, 255);
    // Holds the four characters that must be escaped in an attribute; they come out as numeric
    // references, "<" as "&#60;" for example.
    addPreset(map, u"Custom_001", u"Z<&>\"", 20577, 255, 0, 128, 64);
    addPreset(map, u"Custom_003", u"Q1", 20600, 1, 1, 1, 1)->setEnabled(false);
    addPreset(map, u"Custom_004", u"", 20601, 1, 1, 1, 1);  // no base colour: not a custom colour
    ASSERT_TRUE(ioIn(scratch).write(map));
    // The whole text is compared, so indentation, attribute order and the line break at the end
    // are fixed here too. A change of layout in the writer needs a change here.
    EXPECT_EQ(readText(scratch / "marloPresets.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<marloPresets version=\"1.2\">\n"
              "  <marlo name=\"Custom_001\" baseColorName=\"Z&#60;&#38;&#62;&#34;\" group=\"Custom\">\n"
              "    <color r=\"255\" g=\"0\" b=\"128\" a=\"64\"/>\n"
              "    <object cmdId=\"20577\" enable=\"true\"/>\n"
              "  </marlo>\n"
              "  <marlo name=\"Custom_002\" baseColorName=\"K12\" group=\"Custom\">\n"
              "    <color r=\"10\" g=\"20\" b=\"30\" a=\"255\"/>\n"
              "    <object cmdId=\"20580\" enable=\"true\"/>\n"
              "  </marlo>\n"
              "</marloPresets>\n");
}

TEST(MarloPresetFile, ARegistryWithoutCustomColoursWritesAnEmptyRoot)
{
    ScratchDir scratch;
    kyPersistentDataMap map;
    addPreset(map, u"Custom_001", u"K12", 20580, 1, 2, 3, 4)->setEnabled(false);
    // An entry of the base class makes the cast in the writer give null. It must be skipped
    // without making the write fail.
    map.store(u"other", new kyPersistentData(u"other"));  // not a preset: passed over
    ASSERT_TRUE(ioIn(scratch).write(map));
    // With no child written, the root closes itself in one tag.
    EXPECT_EQ(readText(scratch / "marloPresets.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<marloPresets version=\"1.2\"/>\n");
}

TEST(MarloPresetFile, OutsideReadersReadTheValuesWritten)
{
    ScratchDir scratch;
    kyPersistentDataMap map;
    addPreset(map, u"Custom_001", u"Fjörd & Co", 20577, 255, 0, 128, 64);
    addPreset(map, u"Custom_002", u"K12", 20580, 10, 20, 30, 255);
    ASSERT_TRUE(ioIn(scratch).write(map));
    const std::string path = scratch / "marloPresets.xml";
    // xmllint prints nothing for a well-formed file. Its errors are sent to the captured output,
    // so a missing tool fails the test as well.
    EXPECT_EQ(commandOutput("xmllint --noout " + shellQuoted(path) + " 2>&1"), "");
    // The values are joined with "|" into one line for the comparison. The script writes UTF-8
    // bytes itself, so "ö" does not depend on the locale of the machine.
    EXPECT_EQ(commandOutput("/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E\n"
                            "r = E.parse(sys.argv[1]).getroot()\n"
                            "out = [r.tag, r.get('version')]\n"
                            "for m in r.findall('marlo'):\n"
                            "  c = m.find('color'); o = m.find('object')\n"
                            "  out += [m.get('name'), m.get('baseColorName'), m.get('group'), c.get('r'), c.get('g'),"
                            " c.get('b'), c.get('a'), o.get('cmdId'), o.get('enable')]\n"
                            "sys.stdout.buffer.write('|'.join(out).encode('utf-8'))\" " +
                            shellQuoted(path)),
              "marloPresets|1.2|Custom_001|Fjörd & Co|Custom|255|0|128|64|20577|true|"
              "Custom_002|K12|Custom|10|20|30|255|20580|true");
}

TEST(MarloPresetFile, RegistryToFileToRegistryGivesTheSamePresets)
{
    ScratchDir scratch;
    kyPersistentDataMap map;
    // Every 8-bit value of every channel.
    for (int i = 0; i < 256; ++i) {
        IString name;
        name.format(u"Custom_%03d", i + 1);
        // 7 and 13 are odd, so their multiples modulo 256 pass through all 256 values once, though
        // in a different order. For i = 37 blue is 259, which wraps to 3; for i = 20 alpha is 260,
        // which wraps to 4. The channels thus differ from each other, and a mix-up of two of them
        // would show.
        addPreset(map, name.asWChar(), u"Q1", 20001 + i, uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), uint8_t(i * 13));
    }
    ASSERT_TRUE(ioIn(scratch).write(map));
    kyPersistentDataMap back;
    ASSERT_TRUE(ioIn(scratch).read(back));
    // Equal sizes together with the lookup of each written key below mean that nothing was lost
    // and nothing added.
    ASSERT_EQ(back.size(), map.size());
    for (const auto& item : map) {
        // Built from pointer and length, since the map keeps its keys in another string type.
        const IString key(item.first.c_str(), unsigned(item.first.size()));
        const kyMarloPreset* written = kyMarloPreset::lookup(key, map);
        const kyMarloPreset* read = kyMarloPreset::lookup(key, back);
        ASSERT_TRUE(read) << utf8(key);
        uint8_t w[4], r[4];
        written->colorBytes(w[0], w[1], w[2], w[3]);
        read->colorBytes(r[0], r[1], r[2], r[3]);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(w[c], r[c]) << utf8(key) << " channel " << c;
        EXPECT_TRUE(read->color() == written->color()) << utf8(key);
        EXPECT_EQ(read->name(), key);
        EXPECT_EQ(read->group(), written->group());
        EXPECT_EQ(read->baseColorName(), written->baseColorName());
        EXPECT_EQ(read->commandId(), written->commandId());
        // Disabled presets are not written, so a preset that comes back from a file of the writer
        // is enabled.
        EXPECT_TRUE(read->isEnabled());
    }
}

TEST(MarloPresetFile, ReadsOtherSpellingsAndMissingParts)
{
    ScratchDir scratch;
    // The first element is in capitals throughout, the others leave parts out. The second follows
    // a complete one, so values carried over from the first would show up in it.
    writeText(scratch / "marloPresets.xml",
              "<MARLOPRESETS VERSION=\"9\">"
              "<MARLO NAME=\"Custom_001\" BASECOLORNAME=\"K12\" GROUP=\"Custom\">"
              "<COLOR R=\"300\" G=\"-1\" B=\"7\" A=\"x\"/><OBJECT CMDID=\"20600\" ENABLE=\"YES\"/></MARLO>"
              "<marlo name=\"Custom_002\" baseColorName=\"K13\" group=\"Custom\"><object cmdId=\"20601\"/></marlo>"
              "<marlo name=\"Custom_003\" baseColorName=\"K14\" group=\"Custom\"><color r=\"1\" g=\"2\" b=\"3\" "
              "a=\"4\"/></marlo>"
              "<marlo name=\"Custom_004\" group=\"Custom\"><object cmdId=\"junk\" enable=\"true\"/></marlo>"
              "</MARLOPRESETS>");
    kyPersistentDataMap map;
    ASSERT_TRUE(ioIn(scratch).read(map));
    ASSERT_EQ(map.size(), 4u);
    uint8_t r, g, b, a;
    const kyMarloPreset* first = kyMarloPreset::lookup(u"Custom_001", map);
    ASSERT_TRUE(first);
    first->colorBytes(r, g, b, a);
    EXPECT_EQ(int(r), 44);  // low eight bits of 300
    EXPECT_EQ(int(g), 255);
    EXPECT_EQ(int(b), 7);
    // "x" is no number and falls back to 0.
    EXPECT_EQ(int(a), 0);
    EXPECT_EQ(first->commandId(), 20600);
    // "YES" counts as true, though the writer itself puts "true".
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(utf8(first->baseColorName()), "K12");
    // An "object" without "enable" disables; no "color" leaves (0, 0, 0, 0).
    const kyMarloPreset* second = kyMarloPreset::lookup(u"Custom_002", map);
    EXPECT_FALSE(second->isEnabled());
    EXPECT_TRUE(second->color() == kyColorRGBA(0, 0, 0, 0));
    // No "object" leaves the preset enabled.
    EXPECT_TRUE(kyMarloPreset::lookup(u"Custom_003", map)->isEnabled());
    // "junk" falls back to id 0, which leaves the choice of a new id to the library.
    EXPECT_EQ(kyMarloPreset::lookup(u"Custom_004", map)->commandId(), 0);
    // Such a preset is registered all the same, but the writer would pass it over, as it has no
    // base colour name.
    EXPECT_TRUE(kyMarloPreset::lookup(u"Custom_004", map)->baseColorName().isEmpty());
}

TEST(MarloPresetFile, AKnownNameIsUpdatedInPlace)
{
    ScratchDir scratch;
    kyPersistentDataMap map;
    // The values differ from those in the file, so a field left untouched would be noticed.
    kyMarloPreset* existing = addPreset(map, u"Custom_001", u"old", 1, 9, 9, 9, 9);
    writeText(scratch / "marloPresets.xml",
              "<marloPresets version=\"1.2\"><marlo name=\"Custom_001\" baseColorName=\"K12\" group=\"Custom\">"
              "<color r=\"1\" g=\"2\" b=\"3\" a=\"255\"/><object cmdId=\"20600\" enable=\"true\"/></marlo>"
              "</marloPresets>");
    ASSERT_TRUE(ioIn(scratch).read(map));
    ASSERT_EQ(map.size(), 1u);
    // The object must stay the same, because library entries hold pointers to their presets; a
    // replacement would leave them with the old one.
    EXPECT_EQ(kyMarloPreset::lookup(u"Custom_001", map), existing);
    EXPECT_EQ(utf8(existing->baseColorName()), "K12");
    EXPECT_EQ(existing->commandId(), 20600);
}

TEST(MarloPresetFile, MissingAndMalformedFiles)
{
    ScratchDir scratch;
    kyPersistentDataMap map;
    // A missing file is an ordinary false and leaves the map alone.
    EXPECT_FALSE(ioIn(scratch).read(map));
    EXPECT_EQ(map.size(), 0u);
    // The first element closes itself and still produces an end event, which registers it. The
    // second breaks off inside its start tag and never gets that far.
    writeText(
        scratch / "marloPresets.xml",
        "<marloPresets><marlo name=\"Custom_001\" baseColorName=\"K\" group=\"Custom\"/><marlo name=\"Custom_002\"");
    EXPECT_FALSE(ioIn(scratch).read(map));
    EXPECT_EQ(map.size(), 1u);  // the preset completed before the error
}

// Saving as the program does: the application folder below XDG_CONFIG_HOME.
class MarloPresetsFileSave : public ::testing::Test {
protected:
    // The scratch folder is a member and exists before this runs, so each test points the variable
    // to a folder of its own.
    void SetUp() override { ::setenv("XDG_CONFIG_HOME", scratch.path().c_str(), 1); }
    // The path is made of the configuration folder, the application folder given to
    // ZnMarloPresetsFile, and the file name.
    std::string presetsPath() const { return scratch / "Quillmarch/6.0/marloPresets.xml"; }

    ScratchDir scratch;
};

TEST_F(MarloPresetsFileSave, SavesAndLoadsTheRegistryInTheApplicationFolder)
{
    addPreset(kyMarloPreset::registry(), u"Custom_001", u"K12", 20600, 1, 2, 3, 255);
    ZnMarloPresetsFile file(kyOS::Filename("Quillmarch/6.0"));
    int failures = 0;
    file.setFailureReporter([&](const kyOS::Filename&) { ++failures; });
    ASSERT_TRUE(file.save());
    EXPECT_NE(readText(presetsPath()).find("name=\"Custom_001\""), std::string::npos);
    // Changed in memory only, so the id 20600 below can come from nowhere but the file.
    kyMarloPreset::lookup(u"Custom_001")->setCommandId(1);
    ASSERT_TRUE(file.load());
    EXPECT_EQ(kyMarloPreset::lookup(u"Custom_001")->commandId(), 20600);
    EXPECT_EQ(failures, 0);
}

TEST_F(MarloPresetsFileSave, AFailedSaveIsReported)
{
    addPreset(kyMarloPreset::registry(), u"Custom_001", u"K12", 20600, 1, 2, 3, 255);
    ZnMarloPresetsFile file(kyOS::Filename("Quillmarch/6.0"));
    // A first save that works creates the folders, so the failure below comes from the blocked
    // name alone.
    ASSERT_TRUE(file.save());
    // A folder in the file's place: the complete file cannot take its name.
    ASSERT_EQ(std::remove(presetsPath().c_str()), 0);
    // A file cannot be renamed over a directory, so the write fails at its last step, after the
    // complete text was written under the temporary name.
    ASSERT_EQ(::mkdir(presetsPath().c_str(), 0700), 0);
    std::vector<std::string> reported;
    file.setFailureReporter([&](const kyOS::Filename& failed) { reported.push_back(utf8(failed.path())); });
    EXPECT_FALSE(file.save());
    // One failed save is reported once, with the full path of the presets file and not with the
    // temporary name.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], presetsPath());
}

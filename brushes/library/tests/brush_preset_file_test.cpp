// The brush preset file: what the writers produce, checked by outside
// readers, read back whole; the forms other writers and older versions
// produce; refused versions; merging and import; failed writes.
#include "brushes/library/brush_preset_io.h"
#include "brushes/library/tests/library_test_support.h"
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using kyString::IString;

namespace {

// The build passes this folder in. Its data folder holds the scripts that make input files and the
// RELAX NG schema.
const std::string kTestDir = QM_BRUSHES_LIBRARY_TEST_DIR;

IString path(const std::string& text) { return IString(text.c_str(), kyString::UTF8Encoding); }

// The built-ins, the default quick group and a group of three custom
// brushes, one with a texture and one with a name full of XML specials.
void fillSampleLibrary(ZnBrushLibrary& library)
{
    library.buildDefaultGroups();
    library.buildDefaultQuickGroup();
    int group = -1;
    library.findOrAddGroup(IString(u"Mine"), group, false);
    // The accents check that text outside ASCII survives the file's encoding.
    library.setGroupDisplayName(group, IString(u"My \u00e9t\u00e9 brushes"));
    library.setGroupCollapsed(group, true);
    // The calls below read and write id. It starts at 0 and is set back to 0 each time, so that
    // every brush gets a new number: 10001, 10002, 10003.
    int id = 0;
    library.newCustomBrushOfType(group, MarkerMedia, id);
    // Holds both kinds of quote, an ampersand and angle brackets, so an attribute written without
    // escaping would break the file.
    library.groupAt(group)->presetAt(0)->setPersonalizedName(IString(u"a<b>&\"c\" 'd'"));
    id = 0;
    library.copyBrushAsCustom(group, id, 201, false);
    id = 0;
    kyBrushPresetParameters textured;
    textured.mediaType = CustomMedia;
    textured.customBrushType = IString(u"texture");
    textured.customBrushName = IString(u"Grain.tif");
    library.addCustomBrush(group, textured, textured, id, false, false, IString());
    // id is 10003 by now, which is why the quick list in the file ends with that number.
    library.addQuickGroupCommand(id);
}

// Covers each group's name, own display name, collapsed state and maximum, its ids and names in
// order, and the quick ids. Brush parameters are not included, so tests that care about them check
// them separately.
std::string librarySummary(const ZnBrushLibrary& library)
{
    std::string text;
    for (int g = 0; g < library.groupCount(); ++g) {
        text += utf8(library.groupAt(g)->name()) + "|" + utf8(library.groupAt(g)->displayNameField()) + "|" +
                (library.isGroupCollapsed(g) ? "c" : "o") + std::to_string(library.groupMaxCount(g)) + ":";
        for (int i = 0; i < library.groupSize(g); ++i)
            text += std::to_string(library.commandAt(g, i)) + "=" + utf8(library.groupAt(g)->presetAt(i)->name()) + ",";
        text += "\n";
    }
    for (int i = 0; i < library.quickGroupCount(); ++i)
        text += std::to_string(library.quickCommandAt(i)) + " ";
    return text;
}

void makePythonFiles(const ScratchDir& dir)
{
    // A fatal assertion leaves only this helper, which must return void for it. The calling test
    // goes on and then fails on the absent files.
    ASSERT_EQ(std::system(("/usr/bin/python3 " + shellQuoted(kTestDir + "/data/make_preset_files.py") + " " +
                           shellQuoted(dir.path()))
                              .c_str()),
              0);
}

}  // namespace

TEST(BrushPresetFile, WrittenLibraryPassesOutsideReadersAndReadsBackWhole)
{
    ScratchDir dir;
    ZnBrushLibrary library;
    fillSampleLibrary(library);
    ASSERT_TRUE(ZnBrushPresetIO(false).writeLibraryFile(library, path(dir / "a.xml")));

    // With --noout xmllint prints nothing for a well-formed file, so any output at all is an
    // error.
    EXPECT_EQ(commandOutput("xmllint --noout " + shellQuoted(dir / "a.xml") + " 2>&1"), "");
    // Here success is not silent: xmllint reports "validates" on its error stream, which is why
    // 2>&1 is needed.
    EXPECT_EQ(commandOutput("xmllint --noout --relaxng " + shellQuoted(kTestDir + "/data/brush_presets.rng") + " " +
                            shellQuoted(dir / "a.xml") + " 2>&1"),
              dir / "a.xml validates\n");
    // A second parser, unrelated to the library's own reader, prints the version, the counts, the
    // group names, the first custom brush's name and the quick ids.
    const std::string etree = commandOutput(
        "/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E\n"
        "r = E.parse(sys.argv[1]).getroot()\n"
        "gs = r.find('groups').findall('group')\n"
        "print(r.get('version'), len(gs), sum(len(g.findall('brush')) for g in gs))\n"
        "print(','.join(g.get('name') for g in gs))\n"
        "print(gs[-1].findall('brush')[0].find('personalized').get('name'))\n"
        "print(' '.join(c.get('value') for c in r.find('quickGroup')))\" " +
        shellQuoted(dir / "a.xml"));
    // Nine groups are the eight built-in ones and Mine; 104 brushes are 101 built-ins and 3 custom
    // ones; the 37 quick ids are the default 36 and 10003.
    EXPECT_EQ(etree,
              "1.3 9 104\nBasic,Marlo,Synthetic Paint,Traditional,Texture,Shape,Splatter,Smudge,Mine\n"
              "a<b>&\"c\" 'd'\n0 2 4 6 10 12 18 14 16 100 102 149 151 211 213 234 244 217 1 3 5 210 11 13 19 15 17 "
              "101 110 150 155 212 214 235 219 218 10003\n");

    ZnBrushLibrary reread;
    ASSERT_TRUE(ZnBrushPresetIO(false).readFile(reread, path(dir / "a.xml")));
    EXPECT_EQ(librarySummary(reread), librarySummary(library));
    EXPECT_EQ(utf8(reread.brushForCommand(10003).customBrushName), "Grain.tif");
    // The value is the highest custom id in use, not the next free one. After a file whose highest
    // id is 10003 it is 10003, and a new brush gets the number above it.
    EXPECT_EQ(reread.nextCustomId(), 10003);
    expectLibraryConsistent(reread);
    ASSERT_TRUE(ZnBrushPresetIO(false).writeLibraryFile(reread, path(dir / "b.xml")));
    // Writing what was read gives the same bytes, so repeated saves do not drift, for example in
    // number formats or order.
    EXPECT_EQ(readText(dir / "b.xml"), readText(dir / "a.xml"));
}

TEST(BrushPresetFile, FilesOfOtherWritersAndOlderVersionsRead)
{
    ScratchDir dir;
    makePythonFiles(dir);
    // One library reads the four files in turn. Each load adds to what is there, so the group
    // index grows from 0 to 3 along the test.
    ZnBrushLibrary library;
    ZnBrushPresetIO io(false);
    ASSERT_TRUE(io.readFile(library, path(dir / "capitals.xml")));
    ASSERT_EQ(library.groupCount(), 1);
    EXPECT_EQ(utf8(library.groupAt(0)->name()), "Inks");
    EXPECT_EQ(utf8(library.groupDisplayName(0)), "My Inks");
    EXPECT_FALSE(library.isGroupCollapsed(0));
    EXPECT_EQ(library.groupMaxCount(0), 20);
    EXPECT_EQ(groupIds(library, 0), (std::vector<int>{10003, 10009}));
    const kyBrushPresetParameters& dip = library.brushForCommand(10003);
    // 0.25, 2.5, 3.75 and 9 have exact binary forms, so comparing floats for equality is right
    // here.
    EXPECT_EQ(dip.stroke.spacingBias, 0.25f);
    EXPECT_EQ(dip.paint.maxRadius, 2.5f);
    EXPECT_EQ(dip.metaParameters.at(IString(u"size")).value, 3.75f);
    // Current and factory settings are read separately: the radius in use is 2.5 while a reset
    // would go back to 9. The factory set still carries the brush's own id.
    EXPECT_EQ(library.factoryBrushForCommand(10003).paint.maxRadius, 9.0f);
    EXPECT_EQ(library.factoryBrushForCommand(10003).cmdId, 10003);
    ASSERT_EQ(library.quickGroupCount(), 1);
    EXPECT_EQ(library.quickCommandAt(0), 10009);

    ASSERT_TRUE(io.readFile(library, path(dir / "version12.xml")));
    ASSERT_EQ(library.groupCount(), 2);
    EXPECT_EQ(utf8(library.groupAt(1)->name()), "Set 01");
    EXPECT_EQ(groupIds(library, 1), (std::vector<int>{10002, 10004}));

    ASSERT_TRUE(io.readFile(library, path(dir / "group.xml")));
    EXPECT_EQ(utf8(library.groupAt(2)->name()), "Loose");
    EXPECT_TRUE(library.isGroupCollapsed(2));
    EXPECT_EQ(library.groupMaxCount(2), 18);

    ASSERT_TRUE(io.readFile(library, path(dir / "single.xml")));
    ASSERT_EQ(library.groupCount(), 4);
    // A file with one brush outside any group still needs a home, so a group is made for it.
    EXPECT_EQ(groupIds(library, 3), (std::vector<int>{10020}));
    EXPECT_EQ(utf8(library.brushForCommand(10020).customBrushType), "texture");
    expectLibraryConsistent(library);
}

TEST(BrushPresetFile, UnknownVersionsAreRefusedAndChangeNothing)
{
    ScratchDir dir;
    makePythonFiles(dir);
    // Kept across the loop, so anything a refused file left behind would also show up in the
    // rounds after it.
    ZnBrushLibrary library;
    for (const char* name : {"version14.xml", "noversion.xml", "missing.xml"}) {
        EXPECT_FALSE(ZnBrushPresetIO(false).readFile(library, path(dir / name))) << name;
        EXPECT_EQ(library.groupCount(), 0);
        // The groups alone would not reveal a brush registered before the refusal, so the id is
        // looked up too.
        EXPECT_FALSE(library.hasBrushForCommand(10030));
    }
    EXPECT_FALSE(ZnBrushPresetIO(false).readFile(library, IString()));
}

TEST(BrushPresetFile, StrayElementsAreIgnoredAndBadCountsTakeTheDefault)
{
    ScratchDir dir;
    makePythonFiles(dir);
    ZnBrushLibrary library;
    ASSERT_TRUE(ZnBrushPresetIO(false).readFile(library, path(dir / "stray.xml")));
    ASSERT_EQ(library.groupCount(), 1);
    // 18 is the maximum a group takes when its file gives no usable count.
    EXPECT_EQ(library.groupMaxCount(0), 18);
    const kyBrushPresetParameters defaults;
    EXPECT_EQ(library.brushForCommand(10040).mediaType, PenMedia);
    // A value that can't be used leaves the default in place and does not spoil the rest of the
    // brush, whose medium was read as pen.
    EXPECT_EQ(library.brushForCommand(10040).stroke.spacingBias, defaults.stroke.spacingBias);
    EXPECT_EQ(library.factoryBrushForCommand(10040).mediaType, defaults.mediaType);
    EXPECT_EQ(library.quickGroupCount(), 1);
}

TEST(BrushPresetFile, LoadModeMergesByNameImportModeAddsGroups)
{
    ScratchDir dir;
    makePythonFiles(dir);
    ZnBrushLibrary merged;
    // With false the reader merges: the second reading finds the group by name and its brushes by
    // id, so there is still one group of two.
    ZnBrushPresetIO load(false);
    ASSERT_TRUE(load.readFile(merged, path(dir / "group.xml")));
    ASSERT_TRUE(load.readFile(merged, path(dir / "group.xml")));
    EXPECT_EQ(merged.groupCount(), 1);
    EXPECT_EQ(merged.groupSize(0), 2);

    RecordingCatalogue catalogue;
    ZnBrushLibrary imported;
    // With true every reading adds a group and numbers its brushes afresh. Two readings of two
    // brushes therefore use 10001 to 10004, and none replaces another.
    ZnBrushPresetIO import(true);
    ASSERT_TRUE(import.readFile(imported, path(dir / "group.xml")));
    ASSERT_TRUE(import.readFile(imported, path(dir / "group.xml")));
    ASSERT_EQ(imported.groupCount(), 2);
    EXPECT_EQ(utf8(imported.groupAt(1)->name()), "Set 01");
    // An imported group gets room for 36 brushes, although the same file gives 18 when it is
    // loaded.
    EXPECT_EQ(imported.groupMaxCount(1), 36);
    EXPECT_EQ(groupIds(imported, 1), (std::vector<int>{10003, 10004}));
    EXPECT_EQ(catalogue.customIds(), (std::set<int>{10001, 10002, 10003, 10004}));
}

TEST(BrushPresetFile, GroupAndBrushFilesHoldOneElement)
{
    ScratchDir dir;
    ZnBrushLibrary library;
    fillSampleLibrary(library);
    ZnBrushPresetIO io(false);
    ASSERT_TRUE(io.writeGroupFile(library, 8, path(dir / "set.xml")));
    // No group has index 99. The write still succeeds and leaves a root element without children,
    // so a true result does not mean that a group was written.
    ASSERT_TRUE(io.writeGroupFile(library, 99, path(dir / "none.xml")));
    ASSERT_TRUE(io.writeBrushFile(IString(u"One"), library.brushForCommand(1), library.factoryBrushForCommand(1),
                                  path(dir / "brush.xml")));
    const std::string shape = commandOutput(
        "/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E\n"
        "for p in sys.argv[1:]:\n"
        "  r = E.parse(p).getroot(); print(r.get('version'), [c.tag for c in r], len(r.findall('group/brush')))\" " +
        shellQuoted(dir / "set.xml") + " " + shellQuoted(dir / "none.xml") + " " + shellQuoted(dir / "brush.xml"));
    // The last number counts brushes inside a group. It is 0 for brush.xml because its brush
    // stands directly below the root.
    EXPECT_EQ(shape, "1.3 ['group'] 3\n1.3 [] 0\n1.3 ['brush'] 0\n");
    for (const char* name : {"set.xml", "none.xml", "brush.xml"})
        EXPECT_EQ(commandOutput("xmllint --noout --relaxng " + shellQuoted(kTestDir + "/data/brush_presets.rng") + " " +
                                shellQuoted(dir / name) + " 2>&1"),
                  (dir / name) + " validates\n");
}

TEST(BrushPresetFile, FailedWritesAnswerFalseAndKeepTheOldFile)
{
    ScratchDir dir;
    ZnBrushLibrary library;
    fillSampleLibrary(library);
    ZnBrushPresetIO io(false);
    EXPECT_FALSE(io.writeLibraryFile(library, IString()));
    // Missing folders are not created on the way.
    EXPECT_FALSE(io.writeLibraryFile(library, path(dir / "no/such/folder.xml")));

    writeText(dir / "old.xml", "previous");
    // A file size limit makes the write fail part-way, as a full disk would.
    const pid_t child = ::fork();
    // SIGXFSZ would kill the process at the limit; ignored, it lets the write return an error. The
    // limit stays in the child, and _exit skips the destructors, so the child does not delete the
    // scratch folder the parent still uses.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes are far fewer than the 104 brushes need, so the write starts and then fails.
        struct rlimit limit = {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(io.writeLibraryFile(library, path(dir / "old.xml")) ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child's exit code is turned round: 0 means that the write answered false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readText(dir / "old.xml"), "previous");
    // The folder holds nothing but the old file, so the failed write also removed its temporary.
    EXPECT_EQ(commandOutput("ls " + shellQuoted(dir.path())), "old.xml\n");
}

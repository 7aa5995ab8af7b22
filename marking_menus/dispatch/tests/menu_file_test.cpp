// The Rondel menu file: what the writer puts into it and what outside
// readers read from it, what the reader makes of other versions, counts and
// spellings, and a file that cannot be read being kept aside.
#include "marking_menus/dispatch/rondel_mm_io.h"

#include "foundation/files/tests/file_test_support.h"
#include "marking_menus/dispatch/rondel_menu_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>

using kyString::IString;

namespace {

ZnRondelMMIO ioIn(const ScratchDir& scratch)
{
    // A new object is handed out on each call, so a test that writes through one and reads through
    // another passes nothing between them but the file on disk.
    ZnRondelMMIO io;
    io.setDirectory(kyOS::Filename(u8(scratch.path())));
    return io;
}

// The file's text with the given body inside the root.
std::string fileWith(const std::string& version, const std::string& body)
{
    // The version text is pasted straight behind the tag name, so it has to bring its own leading
    // blank, as in " version=\"1.0\"". An empty one gives a root without the attribute.
    return "<?xml version=\"1.0\"?>\n<RondelMMDefinition" + version + ">" + body + "</RondelMMDefinition>\n";
}

std::string commands(std::initializer_list<int> ids)
{
    // The names count up from 0 in list order: commands({11, 12}) gives name 0 with value 11, then
    // name 1 with value 12.
    std::string out;
    int i = 0;
    for (int id : ids)
        out += "<MMCmd name=\"" + std::to_string(i++) + "\" value=\"" + std::to_string(id) + "\"/>";
    return out;
}

// The defaults as the program stores them.
void storeDefaults(kyPersistentDataMap& store)
{
    // Names, titles, pictures and commands come from a manager made here, not from a copied table,
    // so a changed default reaches the store without an edit to this helper. Each definition is
    // stored under its own name.
    ZnRondelMarkingMenuMgrPlenum manager;
    for (int i = 0; i < 7; ++i) {
        ZnMMDefinition d;
        d.setName(manager.menuName(i));
        d.setTooltip(manager.menuTitle(i));
        IString n, ds, r, p;
        manager.menuImages(i, n, ds, r, p);
        d.setOverlayImages(n, ds, r, p);
        int c[8];
        manager.defaultCommands(i, c);
        d.setCommands(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
        storeDefinitionIn(store, d.name, d);
    }
}

const std::string kFile = "RondelMMDefinition.xml";

TEST(RondelMenuFile, TheDefaultsAsWrittenAndAsOutsideReadersReadThem)
{
    ScratchDir scratch;
    kyPersistentDataMap store;
    storeDefaults(store);
    // Filled by no one: not written.
    definitionIn(store, u"MM7");
    ASSERT_TRUE(ioIn(scratch).write(store));
    const std::string path = scratch / kFile;
    const std::string text = readText(path);
    // With 0 as its start position rfind can match only at the very beginning, so the result is 0
    // when the text opens with this header and npos otherwise.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<RondelMMDefinition version=\"1.1\">\n"
                         "  <MM name=\"MM0\">\n"
                         "    <MMTooltip value",
                         0),
              0u);
    // Compared as raw text because a parser would hide what is fixed here: the indentation, the
    // order of the picture attributes and the commands following directly on the pictures.
    EXPECT_NE(text.find("    <MMRondelOverlay normal=\"ToolsMM.png\" disabled=\"ToolsMM.png\" "
                        "rolledOver=\"ToolsMM_over.png\" pressed=\"ToolsMM_pressed.png\"/>\n"
                        "    <MMCmd name=\"0\" value=\"500\"/>\n"),
              std::string::npos);
    EXPECT_EQ(text.find("MM7"), std::string::npos);
    // xmllint prints nothing for a well-formed file. Its complaints go to the error stream, which
    // 2>&1 folds into the compared output, so any message fails the check.
    EXPECT_EQ(commandOutput("xmllint --noout " + shellQuoted(path) + " 2>&1"), "");
    // The attributes are sorted before printing, so the expected text holds whatever order the
    // parser keeps them in. Three menus are enough here: for each, the first three children with
    // their tags, then all commands as position=id.
    EXPECT_EQ(commandOutput("/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E\n"
                            "r = E.parse(sys.argv[1]).getroot()\n"
                            "print(r.tag, r.attrib)\n"
                            "for mm in list(r)[:3]:\n"
                            "  print(mm.attrib['name'], [(c.tag, sorted(c.attrib.items())) for c in mm][:3])\n"
                            "  print(' '.join(c.attrib['name'] + '=' + c.attrib['value'] for c in mm.iter('MMCmd')))\n"
                            "\" " +
                            shellQuoted(path)),
              "RondelMMDefinition {'version': '1.1'}\n"
              "MM0 [('MMTooltip', [('value', 'Tools | Views')]), ('MMRondelOverlay', [('disabled', 'ToolsMM.png'), "
              "('normal', 'ToolsMM.png'), ('pressed', 'ToolsMM_pressed.png'), ('rolledOver', 'ToolsMM_over.png')]), "
              "('MMCmd', [('name', '0'), ('value', '500')])]\n"
              "0=500 1=502 2=501 3=607 4=604 5=606 6=504 7=605\n"
              "MM1 [('MMTooltip', [('value', 'Brushes')]), ('MMRondelOverlay', [('disabled', 'BrushesMM.png'), "
              "('normal', 'BrushesMM.png'), ('pressed', 'BrushesMM_pressed.png'), ('rolledOver', "
              "'BrushesMM_over.png')]), ('MMCmd', [('name', '0'), ('value', '517')])]\n"
              "0=517 1=514 2=516 3=505 4=509 5=510 6=513 7=511\n"
              "MM2 [('MMTooltip', [('value', 'Colors')]), ('MMRondelOverlay', [('disabled', 'ColoursMM.png'), "
              "('normal', 'ColoursMM.png'), ('pressed', 'ColoursMM_pressed.png'), ('rolledOver', "
              "'ColoursMM_over.png')]), ('MMCmd', [('name', '0'), ('value', '558')])]\n"
              "0=558 1=556 2=570 3=557 4=566 5=560 6=584 7=562\n");
}

TEST(RondelMenuFile, AModifiedStoreReadsBackEqual)
{
    ScratchDir scratch;
    kyPersistentDataMap store;
    storeDefaults(store);
    // The pointer leads to the definition inside the store, so the setters below change what gets
    // written without storing it again.
    ZnMMDefinition* mm3 = definitionIn(store, u"MM3");
    // Quotes, ampersand and angle brackets have to be escaped inside an attribute, and the
    // accented letters take more than one byte in UTF-8. A slip in either direction shows up as an
    // unequal tooltip.
    mm3->setTooltip(u"Quotes \" & <angles> and Ünïcode");
    // 0 and 9999 are also what the reader puts in for an unreadable number and for a missing
    // command. Here they are real values and must come back in their own places.
    mm3->setCommands(10001, 0, 532, 533, 0, 0, 9999, 681);
    // The empty second name must keep its slot. If it were dropped, the two names behind it would
    // move up and the pictures would change their roles.
    mm3->setOverlayImages(u"a.png", u"", u"c&d.png", u"d.png");
    ZnMMDefinition* unnamed = storeDefinitionIn(store, u"", ZnMMDefinition());
    unnamed->setName(u"");
    unnamed->setCommands(1, 2, 3, 4, 5, 6, 7, 8);
    // Without pictures it is written with four empty names.
    unnamed->setOverlayImages(u"", u"", u"", u"");
    ASSERT_TRUE(ioIn(scratch).write(store));
    kyPersistentDataMap again;
    ASSERT_TRUE(ioIn(scratch).read(again));
    // The loop below walks only the keys that were written, so a surplus menu in the store read
    // back would be noticed by this comparison alone.
    ASSERT_EQ(again.size(), store.size());
    for (const auto& entry : store) {
        const IString key(entry.first.c_str(), unsigned(entry.first.size()));
        // The cast is unchecked. It holds because the entries of this store were all made by the
        // definition helpers.
        const ZnMMDefinition& want = static_cast<ZnRondelMMData*>(entry.second)->definition;
        const ZnMMDefinition& got = *definitionIn(again, key);
        EXPECT_TRUE(got == want) << "[" << IString(key).asUTF8() << "] " << IString(got.name).asUTF8() << " "
                                 << IString(got.tooltip).asUTF8() << " " << got.overlayImages.size() << " "
                                 << got.commands.size();
    }
}

TEST(RondelMenuFile, VersionOneZeroIsNotReadAndAnyOtherIs)
{
    struct Case {
        std::string version;
        bool read;
    };
    // Only the value 1.0 is refused, and the upper-case spelling shows that the attribute's name
    // is matched without regard to case. A missing or empty version counts as readable.
    const Case cases[] = {{" version=\"1.0\"", false}, {" VERSION=\"1.0\"", false},
                          {" version=\"2.0\"", true},  {"", true},
                          {" version=\"1.1\"", true},  {" version=\"\"", true}};
    for (const Case& c : cases) {
        // Folder and store are new for each case, so neither a file nor a menu from the case
        // before can influence the result.
        ScratchDir scratch;
        writeText(scratch / kFile,
                  fileWith(c.version, "<MM name=\"MM0\">" + commands({1, 2, 3, 4, 5, 6, 7, 8}) + "</MM>"));
        kyPersistentDataMap store;
        EXPECT_EQ(ioIn(scratch).read(store), c.read) << c.version;
        // A refused version must leave the store untouched although the body holds a complete
        // menu.
        EXPECT_EQ(store.size(), c.read ? 1u : 0u) << c.version;
    }
}

TEST(RondelMenuFile, CommandCountsPadAndCut)
{
    ScratchDir scratch;
    // A has three commands, too few, and B has ten, too many. B's tag is in lower case, so finding
    // it also shows that element names match in either case.
    writeText(scratch / kFile, fileWith("", "<MM name=\"A\">" + commands({11, 12, 13}) + "</MM>" + "<mm name=\"B\">" +
                                                commands({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) + "</mm>"));
    kyPersistentDataMap store;
    ASSERT_TRUE(ioIn(scratch).read(store));
    // Eight places are always filled: A's five missing ones become 9999, while B keeps its first
    // eight and loses 9 and 10.
    EXPECT_EQ(definitionIn(store, u"A")->commands, (std::vector<int>{11, 12, 13, 9999, 9999, 9999, 9999, 9999}));
    EXPECT_EQ(definitionIn(store, u"B")->commands, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(RondelMenuFile, AttributesAreReadByNameInAnyOrder)
{
    ScratchDir scratch;
    writeText(scratch / kFile, fileWith("",
                                        "<MM name=\"MM0\"><MMTooltip other=\"x\" value=\"Tip\"/>"
                                        "<MMRondelOverlay pressed=\"p\" normal=\"n\"/>"
                                        "<MMCmd value=\"532\" name=\"0\"/><MMCmd name=\"1\" value=\"zz\"/></MM>"));
    kyPersistentDataMap store;
    ASSERT_TRUE(ioIn(scratch).read(store));
    const ZnMMDefinition* d = definitionIn(store, u"MM0");
    EXPECT_EQ(d->tooltip, IString(u"Tip"));
    // The slots are normal, disabled, rolled over and pressed, whatever the order in the file. The
    // two that the element leaves out stay as empty names, so p remains fourth.
    EXPECT_EQ(d->overlayImages, (std::vector<IString>{u"n", u"", u"", u"p"}));
    // A value that is no number ("zz") reads as 0, which differs from the 9999 of a command that
    // is not there at all.
    EXPECT_EQ(d->commands, (std::vector<int>{532, 0, 9999, 9999, 9999, 9999, 9999, 9999}));
}

TEST(RondelMenuFile, StoredNamesStayAndLooseCommandsCountForTheNextMenu)
{
    ScratchDir scratch;
    // The command 7 and the tooltip stand outside any menu. MM0 follows them with a full set of
    // commands, and MM1 has one command and no tooltip of its own.
    writeText(scratch / kFile, fileWith("", commands({7}) + "<MMTooltip value=\"lost\"/>" + "<MM name=\"MM0\">" +
                                                commands({1, 2, 3, 4, 5, 6, 7, 8}) + "</MM><MM name=\"MM1\">" +
                                                commands({1}) + "</MM>"));
    kyPersistentDataMap store;
    ZnMMDefinition mine;
    mine.setTooltip(u"mine");
    storeDefinitionIn(store, u"MM0", mine);
    ASSERT_TRUE(ioIn(scratch).read(store));
    EXPECT_EQ(definitionIn(store, u"MM0")->tooltip, IString(u"mine"));
    // The stored MM0 is kept whole and not merged: it had no commands, and the eight from the file
    // are not filled in.
    EXPECT_TRUE(definitionIn(store, u"MM0")->commands.empty());
    // Neither the loose 7 nor the commands of the skipped MM0 may leak into MM1, whose first
    // command is its own 1.
    EXPECT_EQ(definitionIn(store, u"MM1")->commands[0], 1);
    // The loose tooltip does not reach MM1 either, which gets the reader's substitute text.
    EXPECT_EQ(definitionIn(store, u"MM1")->tooltip, IString(u"MM: no tooltip"));
}

TEST(RondelMenuFile, MissingMalformedAndUnwritable)
{
    ScratchDir scratch;
    kyPersistentDataMap store;
    EXPECT_FALSE(ioIn(scratch).read(store));
    // MM0 is complete and the text breaks off inside a tag of MM1, so the error comes only after
    // one menu has been taken in. A caller that gets false can therefore be left with a partly
    // filled store.
    writeText(scratch / kFile,
              fileWith("", "<MM name=\"MM0\">" + commands({1, 2, 3, 4, 5, 6, 7, 8}) + "</MM><MM name=\"MM1\"><MMCmd"));
    EXPECT_FALSE(ioIn(scratch).read(store));
    // What came before the error stays.
    EXPECT_NE(store.find(u"MM0"), nullptr);
    ZnRondelMMIO nowhere;
    // The writer does not create missing folders; it reports failure.
    nowhere.setDirectory(kyOS::Filename(u8(scratch / "no/such/folder")));
    EXPECT_FALSE(nowhere.write(store));
    ZnRondelMMIO unset;
    unset.setDirectory(kyOS::Filename());
}

TEST(RondelMenuFile, AFileThatCannotBeReadIsKeptAsideBeforeTheDefaultsReplaceIt)
{
    // One content is well formed but of the refused version, the other is cut off inside a tag.
    // Both must take the same way. The braced list lives as long as the loop, so the reference
    // stays valid.
    for (const std::string& content :
         {fileWith(" version=\"1.0\"", "<MM name=\"MM0\"/>"), std::string("<RondelMMDefinition><MM")}) {
        ScratchDir scratch;
        ::setenv("XDG_CONFIG_HOME", scratch.path().c_str(), 1);
        // The folder is relative. With the configuration variable pointing at the scratch folder,
        // the menus file lands below it and not in the user's own settings.
        setRondelMenusFolder(kyOS::Filename(IString(u"Quillmarch/6.0")));
        const std::string path = scratch / "Quillmarch/6.0/RondelMMDefinition.xml";
        writeText(path, content);
        // This store is shared by the whole process, so it is emptied before the load, and again
        // at the end of each round for whatever runs next.
        rondelMMDataStore().deleteAll();
        EXPECT_FALSE(loadRondelMenus());
        EXPECT_EQ(readText(path + ".bak"), content);
        // The file was moved, not copied: the .bak holds the same bytes and the old path is free
        // for the new file.
        EXPECT_FALSE(pathPresent(path));
        storeDefaults(rondelMMDataStore());
        EXPECT_TRUE(saveRondelMenus());
        // Saving the defaults must not touch the copy set aside, which by now is the only one left
        // of the user's menus.
        EXPECT_EQ(readText(path + ".bak"), content);
        // Emptied once more so that the seven menus counted below can only have come from the file
        // just saved.
        rondelMMDataStore().deleteAll();
        EXPECT_TRUE(loadRondelMenus());
        EXPECT_EQ(rondelMMDataStore().size(), 7u);
        rondelMMDataStore().deleteAll();
    }
}

}  // namespace

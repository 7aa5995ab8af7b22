// The library across runs of the program: a first start, a user's edits,
// shutdown and the next start; a preset file that cannot be read.
#include "brushes/library/brush_library_startup.h"
#include "brushes/library/brush_preset_io.h"
#include "brushes/library/tests/archive_test_support.h"
#include "brushes/library/tests/library_test_support.h"
#include "services/preferences/preference_reset_handler.h"

#include <gtest/gtest.h>

using kyString::IString;

namespace {

// The path is relative: loading and saving resolve it below the configuration folder that
// UserWorld sets. Loads and saves in one test must pass the same value, and the literal paths in
// this file repeat it, so they change together.
const IString kFolder(u"Quillmarch/6.0");

// The user's configuration folder moved into the scratch folder.
struct UserWorld {
    // This must stay the first member. temp and textures are built from it, and members are
    // destroyed in reverse order, so the folder outlives both.
    ScratchDir dir;
    ScratchTemp temp{dir};
    ScratchTextureServices textures{dir};
    // The variable has to be set before loadBrushLibrary looks for the file. The last argument, 1,
    // replaces a value left by an earlier test in the same process.
    UserWorld() { ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1); }
    std::string presetFile() const { return dir / "config/Quillmarch/6.0/brushPresets.xml"; }
};

// Gives one line per group with its shown name and "id/name" pairs, then the quick ids. Order is
// part of the text, so a moved brush or group makes two summaries differ.
std::string summary(const ZnBrushLibrary& library)
{
    std::string text;
    for (int g = 0; g < library.groupCount(); ++g) {
        text += utf8(library.groupDisplayName(g)) + ":";
        for (int i = 0; i < library.groupSize(g); ++i)
            text += std::to_string(library.commandAt(g, i)) + "/" +
                    utf8(library.brushDisplayName(library.commandAt(g, i))) + " ";
        text += "\n";
    }
    for (int i = 0; i < library.quickGroupCount(); ++i)
        text += std::to_string(library.quickCommandAt(i)) + " ";
    return text;
}

// Listens for as long as it lives. The destructor must unregister it, because the handler is a
// local of the test and would otherwise leave a dangling pointer registered.
struct CountingResetHandler : kyPreferenceResetEventHandler {
    CountingResetHandler() { registerHandler(this); }
    ~CountingResetHandler() override { unregisterHandler(this); }
    void afterReset(int kind) override { kinds.push_back(kind); }
    std::vector<int> kinds;
};

}  // namespace

TEST(BrushLibraryStartUp, ANewUsersLibrarySurvivesShutdownAndImportsAndResets)
{
    UserWorld world;
    RecordingCatalogue catalogue;
    std::string shownAtShutdown;
    {
        // The first run lives in this block, so its library is destroyed before the second run
        // starts and only the saved file links the two.
        ZnBrushLibrary library;
        loadBrushLibrary(library, kFolder);
        registerBrushMarkingMenuItems(library);
        // No file exists yet, so these counts come from the built-ins alone: 8 groups and 36 quick
        // ids.
        EXPECT_EQ(library.groupCount(), 8);
        EXPECT_EQ(library.quickGroupCount(), 36);
        int first = 0, second = 0;
        ASSERT_TRUE(library.newCustomBrushOfType(0, BrushMedia, first));
        ASSERT_TRUE(library.duplicateBrush(2, second, 3, -1, true, false));
        library.renameBrush(first, IString(u"Wash"));
        library.renameBrush(second, IString(u"Bold"));
        ASSERT_TRUE(library.moveBrush(first, 3, 201));
        // Both ids are already in the catalogue although registerBrushMarkingMenuItems ran before
        // the brushes were made.
        EXPECT_EQ(catalogue.customIds(), (std::set<int>{first, second}));
        shownAtShutdown = summary(library);
        ASSERT_TRUE(saveBrushLibrary(library, kFolder));
    }
    // Emptying the catalogue proves that the second start fills it again by itself; without this
    // the old entries would satisfy the check below.
    catalogue.items.clear();
    ZnBrushLibrary next;
    loadBrushLibrary(next, kFolder);
    registerBrushMarkingMenuItems(next);
    EXPECT_EQ(summary(next), shownAtShutdown);
    EXPECT_EQ(catalogue.customIds(), (std::set<int>{10001, 10002}));
    // Reading back a complete file does not count as a change.
    EXPECT_FALSE(next.isModified());

    ASSERT_TRUE(next.exportGroup(3, IString((world.dir / "traditional.zip").c_str(), kyString::UTF8Encoding)));
    ASSERT_TRUE(next.importSet(IString((world.dir / "traditional.zip").c_str(), kyString::UTF8Encoding)));
    EXPECT_EQ(next.groupCount(), 9);
    // Group 3 has 17 built-ins and gained the two custom brushes, so the imported copy, the ninth
    // group at index 8, holds 19.
    EXPECT_EQ(next.groupSize(8), 19);
    EXPECT_EQ(utf8(next.brushDisplayName(next.commandAt(8, 0))), "Wash");

    // The reset drops the imported group and the custom brushes, and also takes their items out of
    // the catalogue.
    next.resetToDefaults();
    EXPECT_EQ(next.groupCount(), 8);
    EXPECT_EQ(next.groupSize(3), 17);
    EXPECT_TRUE(catalogue.customIds().empty());
}

TEST(BrushLibraryStartUp, FileWithoutMarloGroupGainsItAndAnnouncesTheChange)
{
    UserWorld world;
    {
        ZnBrushLibrary library;
        loadBrushLibrary(library, kFolder);
        // Group 1 is Marlo, so the saved file holds seven groups. The next load appends the
        // missing one, which is why it is found at index 7.
        library.deleteGroup(1);
        ASSERT_TRUE(saveBrushLibrary(library, kFolder));
    }
    // Registered before the load, so a notice sent too early would be recorded as well. The exact
    // list {16} therefore means that one reset was announced.
    CountingResetHandler handler;
    ZnBrushLibrary next;
    loadBrushLibrary(next, kFolder);
    EXPECT_EQ(next.groupCount(), 8);
    EXPECT_EQ(utf8(next.groupAt(7)->name()), "Marlo");
    EXPECT_TRUE(next.isModified());
    announceBrushLibraryChanges(next);
    EXPECT_EQ(handler.kinds, std::vector<int>{16});
}

TEST(BrushLibraryStartUp, UnreadableFileIsKeptAsideBeforeShutdownRewritesIt)
{
    UserWorld world;
    {
        ZnBrushLibrary library;
        loadBrushLibrary(library, kFolder);
        ASSERT_TRUE(saveBrushLibrary(library, kFolder));
    }
    std::string text = readText(world.presetFile());
    // Cutting the text in half leaves elements unclosed, and the added "<<" can't be parsed as
    // XML.
    const std::string broken = text.substr(0, text.size() / 2) + "<<broken";
    writeText(world.presetFile(), broken);

    ZnBrushLibrary next;
    loadBrushLibrary(next, kFolder);
    EXPECT_EQ(next.quickGroupCount(), 36);
    // Only a lower bound, so the test does not fix whether groups from the readable first half
    // stay.
    EXPECT_GE(next.groupCount(), 8);
    ASSERT_TRUE(saveBrushLibrary(next, kFolder));
    std::set<std::string> kept;
    for (const std::string& name : treeBelow(world.dir / "config/Quillmarch/6.0"))
        if (name.find("unreadable") != std::string::npos)
            kept.insert(name);
    ASSERT_EQ(kept.size(), 1u);
    // treeBelow gives names that begin with a slash, so none is added here. The kept file must
    // match the broken text byte for byte.
    EXPECT_EQ(readText(world.dir / "config/Quillmarch/6.0" + *kept.begin()), broken);
}

TEST(BrushLibraryStartUp, FileWithoutQuickGroupGetsTheBuiltInsAfterItsGroups)
{
    UserWorld world;
    ::mkdir((world.dir / "config").c_str(), 0700);
    ::mkdir((world.dir / "config/Quillmarch").c_str(), 0700);
    ::mkdir((world.dir / "config/Quillmarch/6.0").c_str(), 0700);
    // No library has saved yet, so the test makes the folders itself. The file has one group and
    // no quickGroup element: one group plus the eight built-ins gives nine.
    writeText(world.presetFile(),
              "<brushPresets version=\"1.3\"><groups><group name=\"Mine\"><brush name=\"A\">"
              "<mediaType value=\"pen\" cmdId=\"10004\"/></brush></group></groups></brushPresets>");
    ZnBrushLibrary library;
    loadBrushLibrary(library, kFolder);
    ASSERT_EQ(library.groupCount(), 9);
    EXPECT_EQ(utf8(library.groupAt(0)->name()), "Mine");
    EXPECT_EQ(library.quickGroupCount(), 36);
    int id = 0;
    library.newCustomBrushOfType(0, PenMedia, id);
    // The loaded brush has 10004, so numbering goes on from there and does not start again at
    // 10001.
    EXPECT_EQ(id, 10005);
}

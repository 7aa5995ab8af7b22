// The palette model on the real brush library: deleting brushes and sets
// and what may not be deleted, the set limit, New Brush (a copy, a kind, a
// brush file larger than the set), renaming, import and export of sets with
// the archive read by outside tools, and the factory reset.
#include "brush_editor/palette/brush_set_name_editor.h"
#include "brush_editor/palette/new_custom_brush_dialog.h"
#include "brush_editor/palette/tests/palette_fixture.h"

#include "brushes/library/brush_preset_io.h"
#include "marking_menus/dispatch/marking_menu_tool.h"
#include "marking_menus/menus/marking_menu.h"
#include "services/preferences/user_preference.h"
#include "tools/core/sketch_tool_manager.h"

#include <cstdlib>

using namespace palette_testing;
using kyString::IString;

namespace {

const char kDeleteBrush[] = "Are you sure you want to delete this brush?";
const char kImportFailure[] =
    "Custom brush imports failure.\r\n\r\nEither the brush already exists in the palette or the file is not a valid "
    "brush file.";

// Accepts the New Brush dialog with one radio button checked.
void acceptNewBrushWith(int radio)
{
    // Has to be set up before the operation that opens the dialog: the modal run does not return
    // to the test until the dialog has ended.
    whenDialogShown([radio] {
        w32::HWND dialog = w32::FindWindowW(nullptr, u"New Brush");
        ASSERT_NE(dialog, nullptr);
        // CheckRadioButton clears the other buttons from 1000 to 1010, so OK finds exactly this
        // one checked.
        w32::CheckRadioButton(dialog, 1000, 1010, radio);
        command(dialog, w32::IDOK);
    });
}

// Types the name into the Name Brush Set dialog and ends it with OK.
void nameSetAs(const char16_t* name)
{
    whenDialogShown([name] {
        w32::HWND dialog = w32::FindWindowW(nullptr, u"Name Brush Set");
        ASSERT_NE(dialog, nullptr);
        w32::SetDlgItemTextW(dialog, ZnWin32BrushSetNameEditor::kNameEdit, name);
        command(dialog, w32::IDOK);
    });
}

// Every file dialog from now on answers with the path.
void chooseEveryFile(const std::string& path)
{
    const std::u16string name = u8(path).c_str();
    // The name is captured by value because the answerer outlives this call. It stays in force
    // until a test sets it back to null.
    w32::detail::setFileDialogAnswerer([name](const w32::detail::FileDialogQuestion&) {
        w32::detail::FileDialogAnswer answer;
        answer.ok = true;
        answer.name = name;
        return answer;
    });
}

}  // namespace

TEST_F(PaletteTest, DeletingTheOnlyBrushOfASetSelectsTheNearestBrushAfterItAndItsSet)
{
    const int set = addSet(0, 1);
    const int brush = library().commandAt(set, 0);
    // Read before the deletion. The emptied set keeps its place afterwards, so the following brush
    // is still found in set + 1.
    const int following = library().commandAt(set + 1, 0);
    pick(brush);

    // Only the first question gets the Cancel. The second deleteBrush() asks again, which is why
    // the same text is expected twice in the messages.
    answers = {w32::IDCANCEL};
    EXPECT_FALSE(palette->deleteBrush());
    EXPECT_TRUE(library().hasBrushForCommand(brush));
    EXPECT_EQ(palette->rebuilds, 0);

    EXPECT_TRUE(palette->deleteBrush());
    EXPECT_EQ(messages, (std::vector<std::string>{kDeleteBrush, kDeleteBrush}));
    EXPECT_FALSE(library().hasBrushForCommand(brush));
    EXPECT_EQ(palette->currentBrush(), following);
    EXPECT_EQ(palette->currentBrushSet(), set + 1);
    EXPECT_EQ(currentBrushCommand(), following) << "the next brush is made current";
    EXPECT_EQ(palette->rebuilds, 1);
}

TEST_F(PaletteTest, BuiltInBrushesAndBrushesOfTheMarkingMenusCannotBeDeleted)
{
    ZnSketchToolManager* tools = ZnSketchToolManager::instance();
    ZnMM* menus = new ZnMM(nullptr, tools);
    tools->addTool(menus);
    ASSERT_EQ(ZnMM::instance(), menus);

    // The first brush of the first set serves as the built-in one; the assertion below makes sure
    // its id really is under the limit of 23.
    pick(library().commandAt(0, 0));
    ASSERT_LT(palette->currentBrush(), 23);
    EXPECT_FALSE(palette->canDeleteBrush());
    EXPECT_FALSE(palette->canDeleteBrushSet()) << "the set holds built-in brushes";

    const int set = addSet(0, 2);
    const int placed = library().commandAt(set, 0);
    const int free = library().commandAt(set, 1);
    pick(free);
    EXPECT_TRUE(palette->canDeleteBrush());
    EXPECT_TRUE(palette->canDeleteBrushSet());

    // With one of the two brushes in a menu, the free one can still go, but the set cannot, since
    // deleting it would take the placed brush along.
    menus->menuAt(2)->setCommands(placed, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(palette->canDeleteBrush());
    EXPECT_FALSE(palette->canDeleteBrushSet()) << "one of its brushes is in a marking menu";
    pick(placed);
    EXPECT_FALSE(palette->canDeleteBrush());
    // Clears the shared tool manager, so that the menu with the placed brush does not reach into
    // later tests.
    tools->deleteAllTools();
}

TEST_F(PaletteTest, DeletingASetSelectsTheCurrentBrushWhenItLiesOutsideIt)
{
    const int set = addSet(0, 2);
    const int outside = library().commandAt(0, 1);
    palette->selectBrush(outside, set, false);  // the set is current, the brush is not in it
    const int before = library().groupCount();
    EXPECT_TRUE(palette->deleteBrushSet());
    EXPECT_EQ(library().groupCount(), before - 1);
    EXPECT_EQ(palette->currentBrush(), outside);
    // The current brush outlives the set and therefore stays current; only the set index moves,
    // from the deleted set to the brush's own set 0.
    EXPECT_EQ(palette->currentBrushSet(), 0);

    palette->setCurrentBrushSet(-1);
    EXPECT_FALSE(palette->deleteBrushSet()) << "no current set";
}

TEST_F(PaletteTest, EighteenSetsStopNewAndImportSet)
{
    pick(0);
    // Stops one short of the limit of 18, so that the New Set below is the last one allowed and
    // both sides of the limit are checked.
    while (library().groupCount() < 17)
        library().insertGroupAfter(IString(), 0);
    EXPECT_TRUE(palette->canAddBrushSet());
    EXPECT_TRUE(palette->canImportBrushSet());
    EXPECT_TRUE(palette->newBrushSet());
    ASSERT_EQ(library().groupCount(), 18);
    EXPECT_FALSE(palette->canAddBrushSet());
    EXPECT_FALSE(palette->canImportBrushSet());
    EXPECT_EQ(palette->currentBrushSet(), 0) << "a new set does not become current";
}

TEST_F(PaletteTest, AFullSetGetsANumberedSetAfterTheCurrentOne)
{
    const int full = addSet(0, 2);
    // Lowering the limit to the two brushes the set already holds makes it full without adding any
    // more.
    library().setGroupMaxCount(full, 2);
    pick(library().commandAt(full, 0));
    int index = full;
    ASSERT_TRUE(palette->ensureWritableSet(index));
    EXPECT_EQ(index, full + 1);
    EXPECT_EQ(library().groupSize(index), 0);
    EXPECT_EQ(std::string(library().groupDisplayName(index).asUTF8()).substr(0, 4), "Set ");
    // Four characters for "Set " and two for the number make the length of six.
    EXPECT_EQ(library().groupDisplayName(index).length(), 6u) << "two digits";

    int roomy = index;
    EXPECT_TRUE(palette->ensureWritableSet(roomy));
    EXPECT_EQ(roomy, index) << "a set with room is kept";

    // Copy Brush of a brush of the full set lands in a new set.
    const int groups = library().groupCount();
    // The empty set made above does not take the copy. Another set is put in at full + 1, which
    // moves the earlier one on to full + 2.
    EXPECT_TRUE(palette->copyBrush());
    EXPECT_EQ(library().groupCount(), groups + 1);
    EXPECT_EQ(library().groupSize(full + 1), 1);
}

TEST_F(PaletteTest, NewBrushCopiesTheCurrentBrushOrMakesOneOfTheCheckedKind)
{
    const int set = addSet(0, 1);
    const int source = library().commandAt(set, 0);
    pick(source);
    // Button 1010 is the copy button, so the new brush is made from the picked one and appended to
    // its set.
    acceptNewBrushWith(1010);
    EXPECT_TRUE(palette->newCustomBrush());
    ASSERT_EQ(library().groupSize(set), 2);
    const int copy = library().commandAt(set, 1);
    // Custom brush ids begin at kFirstCustomBrush, well above the built-in ones, so the id shows
    // that the copy is a brush of its own.
    EXPECT_GE(copy, 10000);
    EXPECT_EQ(palette->currentBrush(), copy);
    EXPECT_EQ(currentBrushCommand(), copy);
    EXPECT_EQ(palette->rebuilds, 1);

    // Button 1004 asks for a fresh brush of kind 20. Like the copy, it goes to the end of the
    // current set and becomes current.
    acceptNewBrushWith(1004);
    EXPECT_TRUE(palette->newCustomBrush());
    ASSERT_EQ(library().groupSize(set), 3);
    EXPECT_EQ(palette->currentBrush(), library().commandAt(set, 2));

    whenDialogShown([] { command(w32::FindWindowW(nullptr, u"New Brush"), w32::IDCANCEL); });
    // The result does not tell whether a brush was added; the unchanged size of three does.
    EXPECT_TRUE(palette->newCustomBrush()) << "a cancelled New Brush is no failure";
    EXPECT_EQ(library().groupSize(set), 3);
}

TEST_F(PaletteTest, ABrushFileLargerThanTheSetFillsItAndSpillsIntoANewSetAfterIt)
{
    const int source = addSet(0, 5);
    const std::string file = dir / "five.zip";
    ASSERT_TRUE(library().exportGroup(source, u8(file)));
    // The source set goes once its file is written, so the five brushes can come from the file
    // alone and are not in the palette when it is read.
    library().deleteGroup(source);

    // A set takes 36 brushes here. With 34 in place, two of the five from the file still fit and
    // three are left over.
    const int target = addSet(0, 34);
    // Remembers the set after the target by its first brush, or -1 when the target is the last
    // set. The spilled set must push it from target + 1 to target + 2.
    const int after = library().groupCount() > target + 1 ? library().commandAt(target + 1, 0) : -1;
    pick(library().commandAt(target, 0));
    chooseEveryFile(file);
    // 1011 is Browse. It opens the file dialog, the answerer ends that with the path, and New
    // Brush then closes as accepted.
    whenDialogShown([] { command(w32::FindWindowW(nullptr, u"New Brush"), 1011); });
    EXPECT_TRUE(palette->newCustomBrush());
    w32::detail::setFileDialogAnswerer(nullptr);

    EXPECT_EQ(library().groupSize(target), 36);
    EXPECT_EQ(library().groupSize(target + 1), 3) << "the rest in a new set right after it";
    if (after != -1) {
        EXPECT_EQ(library().commandAt(target + 2, 0), after);
    }
    // The spilled set does not become current, although part of the file landed there.
    EXPECT_EQ(palette->currentBrushSet(), target);
    EXPECT_TRUE(messages.empty());

    // A file that is no brush file: the message, and the sets stay.
    const std::string broken = dir / "broken.zip";
    writeText(broken, "not an archive");
    const int sets = library().groupCount();
    chooseEveryFile(broken);
    whenDialogShown([] { command(w32::FindWindowW(nullptr, u"New Brush"), 1011); });
    // A refused file still returns true, as a cancelled dialog does; the failure shows in the
    // message and in the unchanged number of sets.
    EXPECT_TRUE(palette->newCustomBrush());
    w32::detail::setFileDialogAnswerer(nullptr);
    EXPECT_EQ(library().groupCount(), sets);
    EXPECT_EQ(messages, (std::vector<std::string>{kImportFailure}));
}

TEST_F(PaletteTest, ANameOfSpacesIsAskedForAgainAndTheNameIsTrimmed)
{
    const int set = addSet(0, 1);
    pick(library().commandAt(set, 0));
    const IString before = library().groupDisplayName(set);

    nameSetAs(u"   ");
    // The second answer has to be set from inside the message, because renameBrushSet() does not
    // return to the test between the two editors. Cancelling the second one ends the rename
    // without a change.
    onMessage = [] {
        // The editor opens again after the message.
        whenDialogShown([] { command(w32::FindWindowW(nullptr, u"Name Brush Set"), w32::IDCANCEL); });
    };
    EXPECT_FALSE(palette->renameBrushSet());
    EXPECT_EQ(messages, (std::vector<std::string>{"The brush set name is already used or empty. Please rename it."}));
    EXPECT_EQ(library().groupDisplayName(set), before);

    onMessage = nullptr;
    nameSetAs(u"  Sea  ");
    EXPECT_TRUE(palette->renameBrushSet());
    EXPECT_EQ(library().groupDisplayName(set), IString(u"Sea"));
    // One rebuild for both calls: the cancelled rename caused none.
    EXPECT_EQ(palette->rebuilds, 1);
}

TEST_F(PaletteTest, AnEmptySetIsNotExportedAndOpensNoChooser)
{
    const int set = addSet(0, 0);
    palette->setCurrentBrushSet(set);
    // A choice is ready, so a chooser that opened after all would get its answer and show up both
    // in the count and as a file.
    palette->exportChoices = {dir / "never.zip"};
    EXPECT_FALSE(palette->exportBrushSet());
    EXPECT_EQ(messages, (std::vector<std::string>{"This brush set is empty. No brushes are exported."}));
    EXPECT_EQ(palette->choosers, 0);
    EXPECT_FALSE(pathPresent(dir / "never.zip"));
}

TEST_F(PaletteTest, AnExportedSetIsAValidArchiveThatImportsWithEqualRecords)
{
    const int set = addSet(0, 3);
    library().renameBrush(library().commandAt(set, 1), u"Middle");
    pick(library().commandAt(set, 0));
    const std::string archive = dir / "mine.zip";
    // The choices are used in order: the first export is cancelled, the second writes the archive.
    palette->exportChoices = {"", archive};
    EXPECT_FALSE(palette->exportBrushSet()) << "a cancelled chooser";
    // Kind 2 is kSetFileKind, so the chooser offered zip archives.
    EXPECT_EQ(palette->lastKind, 2);
    ASSERT_TRUE(palette->exportBrushSet());

    // Outside tools check the archive and its XML, so that a mistake made alike by the library's
    // writer and its reader cannot go unnoticed.
    ASSERT_EQ(std::system(("unzip -tq " + shellQuoted(archive) + " >/dev/null").c_str()), 0);
    const std::string unpacked = dir / "unpacked";
    ASSERT_EQ(std::system(("unzip -q " + shellQuoted(archive) + " -d " + shellQuoted(unpacked)).c_str()), 0);
    // The XML inside takes the base name of the archive: mine.zip holds mine.xml.
    ASSERT_EQ(std::system(("xmllint --noout " + shellQuoted(unpacked + "/mine.xml")).c_str()), 0);

    // A fresh configuration: the factory sets, then the import.
    std::vector<kyBrushPresetParameters> exported;
    // The records are copied out, since the reset below removes the set they belong to.
    for (int id : setIds(set))
        exported.push_back(library().brushForCommand(id));
    library().resetToDefaults();
    palette->setCurrentBrushSet(0);
    palette->importChoices = {archive};
    ASSERT_TRUE(palette->importBrushSet());
    // The import goes in right after the current set, so with set 0 current it becomes set 1, and
    // it is made current itself.
    EXPECT_EQ(palette->currentBrushSet(), 1);
    const std::vector<int> imported = setIds(1);
    ASSERT_EQ(imported.size(), exported.size());
    // Compared by position and not by id: what must survive the round trip is the order and the
    // contents of the records.
    for (size_t i = 0; i < imported.size(); ++i) {
        const kyBrushPresetParameters& record = library().brushForCommand(imported[i]);
        EXPECT_EQ(record.personalizedName, exported[i].personalizedName) << i;
        EXPECT_EQ(record.mediaType, exported[i].mediaType) << i;
        EXPECT_EQ(record.paint.maxRadius, exported[i].paint.maxRadius) << i;
        EXPECT_EQ(record.stroke.stampBlendStyle, exported[i].stroke.stampBlendStyle) << i;
    }

    const std::string broken = dir / "broken.zip";
    writeText(broken, "not an archive");
    palette->importChoices = {broken};
    EXPECT_FALSE(palette->importBrushSet());
    // A failed import leaves the current set where the good one had put it.
    EXPECT_EQ(palette->currentBrushSet(), 1);
    // The only message of the whole test, so the cancelled export, the good export and the good
    // import showed none.
    EXPECT_EQ(messages, (std::vector<std::string>{kImportFailure}));
}

TEST_F(PaletteTest, ImportedImageNamesThatAreNoPlainNameReachNoFolder)
{
    const std::string archive = dir / "hostile.zip";
    // Builds a set of two brushes, ids 12001 and 12002, with the image names "../escape.tif" and
    // "ok.tif". The archive holds a file for the second only, and the set's own name has path
    // parts as well.
    const std::string script =
        "import sys, zipfile\n"
        "xml = ('<?xml version=\"1.0\"?><brushPresets version=\"1.3\"><group name=\"../../Up\" maxCount=\"36\">'\n"
        "  + ''.join('<brush name=\"B%d\"><mediaType value=\"custom\" cmdId=\"%d\"/><customBrush type=\"texture\" '\n"
        "            'name=\"%s\"/></brush>' % (i, 12001 + i, n) for i, n in enumerate(['../escape.tif', 'ok.tif']))\n"
        "  + '</group></brushPresets>')\n"
        "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
        "    z.writestr('hostile.xml', xml)\n"
        "    z.writestr('ok.tif', b'plain')\n";
    writeText(dir / "make.py", script);
    ASSERT_EQ(std::system(("/usr/bin/python3 " + shellQuoted(dir / "make.py") + " " + shellQuoted(archive)).c_str()),
              0);
    // Taken after the script and the archive are written, so that neither counts as added by the
    // import.
    const std::set<std::string> before = treeBelow(dir.path());

    palette->setCurrentBrushSet(0);
    palette->importChoices = {archive};
    ASSERT_TRUE(palette->importBrushSet());
    const std::vector<int> ids = setIds(1);
    ASSERT_EQ(ids.size(), 2u);
    // The brush whose image name contains a path is still imported, but without the name; the
    // plain name is kept.
    EXPECT_TRUE(library().brushForCommand(ids[0]).customBrushName.isEmpty());
    EXPECT_FALSE(library().brushForCommand(ids[1]).customBrushName.isEmpty());
    for (const std::string& added : treeBelow(dir.path()))
        if (!before.count(added)) {
            // Whatever the import adds to the test folder has to lie below its user or tmp folder.
            EXPECT_TRUE(added.rfind("/user/", 0) == 0 || added.rfind("/tmp/", 0) == 0) << added;
        }
}

TEST_F(PaletteTest, APaletteResetBringsBackTheFactorySets)
{
    const int factorySets = library().groupCount();
    addSet(0, 2);
    *kyUserPreferenceInt::registerOrGet(IString(u"Brush Palette Width"), 3) = 7;
    // Kind 2 has bit 0 clear, so the added set and the width of 7 both stay.
    palette->beforeReset(2);
    EXPECT_EQ(library().groupCount(), factorySets + 1) << "other kinds leave the library";
    EXPECT_EQ(palette->paletteWidth(), 7);

    // Kind 1 has bit 0 set. It is sent through notifyAll() this time, which shows that the palette
    // is reached as a registered handler and not just by a direct call.
    kyPreferenceResetEventHandler::notifyAll(1);
    EXPECT_EQ(library().groupCount(), factorySets);
    EXPECT_EQ(palette->paletteWidth(), 3);
    int id = 0;
    // The id comes back through the second argument. The first copy after a reset gets 10001, one
    // above kFirstCustomBrush.
    library().duplicateBrush(0, id, 0, -1, false, true);
    EXPECT_EQ(id, 10001) << "custom ids start again";
}

namespace {

// A tool with little more than an id, which is enough to see which one the palette makes current.
struct PlainTool : kyTool {
    PlainTool(kyToolManager* manager, int id) : kyTool(manager), m_id(id) {}
    int id() const override { return m_id; }
    kyString::CString typeName() const override { return "Plain"; }
    int m_id;
};

}  // namespace

TEST_F(PaletteTest, FillBrushesChooseTheirToolAndAreLeftForThePencil)
{
    int fill = -1;
    // The loop runs to the end, so the last fill brush in the map is used; any one would serve.
    for (const auto& entry : library().commandMap())
        if (library().isFloodFillCommand(entry.first))
            fill = entry.first;
    ASSERT_NE(fill, -1);
    ZnSketchToolManager* tools = ZnSketchToolManager::instance();
    // Several tools are on offer, so ending on 6 for the fill brush and on 0 after leaving it is a
    // real choice.
    for (int id : {0, 6, 7})
        tools->addTool(new PlainTool(tools, id));
    ZnBrushPaletteController::changeBrush(fill);
    EXPECT_EQ(currentBrushCommand(), fill);
    ASSERT_NE(tools->currentTool(), nullptr);
    EXPECT_EQ(tools->currentTool()->id(), 6);
    // Works on whatever brush is current, so the fill brush has to be chosen first. Brush 0 and
    // tool 0, the pencil, take its place.
    ZnBrushPaletteController::leaveFillBrush();
    EXPECT_EQ(currentBrushCommand(), 0);
    EXPECT_EQ(tools->currentTool()->id(), 0);
    tools->deleteAllTools();
}

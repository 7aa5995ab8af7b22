// Menu ids reach the right command, recent entries open their files, and
// the commands that submit actions create them with the right parameters.
#include "app/commands/application_commands.h"
#include "app/commands/command_ids.h"
#include "recording_targets.h"

#include <gtest/gtest.h>

namespace {

// One menu id with the exact log its command must leave; an empty log means the command has no
// visible effect on the targets.
struct DispatchCase {
    int id;
    CallLog expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DispatchCase. It makes a failing case show its id instead of raw bytes.
void PrintTo(const DispatchCase& c, std::ostream* out) { *out << c.id; }

class CommandDispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(CommandDispatch, RunsTheCommandOfTheId)
{
    RecordingTargets targets;
    ZnApplicationCommands commands;
    // True means the id lies in the command range, not that something happened: 33023 must also
    // return true, with an empty log.
    EXPECT_TRUE(commands.dispatch(GetParam().id));
    EXPECT_EQ(targets.log, GetParam().expected);
}

// The logs are compared entry by entry, so the order counts: a "commit" listed before a "perform"
// must really come first, and Crop must suspend the shapes before it closes the symmetry. The name
// function at the end builds each test's name from the id alone, and GoogleTest requires unique
// names, so an id can appear only once in this list.
INSTANTIATE_TEST_SUITE_P(
    MenuIds, CommandDispatch,
    ::testing::Values(
        DispatchCase{kCmdFileNew, {"commit", "perform FileNew"}},
        DispatchCase{kCmdFileOpen, {"commit", "perform OpenFile ''"}},
        DispatchCase{kCmdNewFromTemplate, {"commit", "perform OpenFile '' template"}},
        DispatchCase{kCmdFileSave, {"commit", "perform SaveFile"}},
        DispatchCase{kCmdFileSaveAs, {"commit", "perform SaveFileAs"}},
        DispatchCase{kCmdFileSaveCopyAs, {"commit", "perform SaveFileAs copy"}},
        DispatchCase{kCmdUndo, {"perform Undo", "after undo"}}, DispatchCase{kCmdRedo, {"perform Redo", "after redo"}},
        DispatchCase{kCmdCopy, {"perform Copy shallow"}}, DispatchCase{kCmdCopyMerged, {"perform Copy merged"}},
        DispatchCase{kCmdGrayscale, {"commit", "perform ImageColor 3"}},
        DispatchCase{kCmdInvert, {"commit", "perform ImageColor 4"}},
        DispatchCase{kCmdRotateCanvasLeft, {"commit", "perform Rotate left"}},
        DispatchCase{kCmdFlipCanvasVertical, {"commit", "perform Flip vertical canvas"}},
        DispatchCase{kCmdMirrorCanvas, {"commit", "perform Flip horizontal canvas"}},
        DispatchCase{kCmdFlipLayerVertical, {"commit", "perform Flip vertical layer"}},
        DispatchCase{kCmdMirrorLayer, {"commit", "perform Flip horizontal layer"}},
        DispatchCase{kCmdCrop, {"suspend shapes", "close symmetry", "commit", "tool 16"}},
        DispatchCase{kCmdExit, {"commit", "close"}}, DispatchCase{kCmdPrint, {"commit", "print"}},
        DispatchCase{kCmdSendMail, {"commit", "send sketch"}}, DispatchCase{kCmdToggleRondel, {"perform Nub nub"}},
        DispatchCase{kCmdHelp, {"web application help document"}}, DispatchCase{kCmdHelpHotkeys, {"help Help_Hotkeys"}},
        DispatchCase{kCmdOpenDesignPage, {"web design"}}, DispatchCase{kCmdOpenNewsPage, {"web news"}},
        DispatchCase{kCmdCheckForUpdates, {"check for updates"}},
        DispatchCase{kCmdCheckRevisionNotice, {"check revision notice"}},
        DispatchCase{kCmdPreferences, {"preferences page 0"}},
        // Diagnostics that do nothing, ids the table leaves out,
        // and cloud commands without a drive service.
        DispatchCase{kCmdPaintCoreInfo, {}}, DispatchCase{kCmdTracePersistentDataIO, {}}, DispatchCase{33023, {}},
        DispatchCase{33025, {}}, DispatchCase{kCmdCloudSignIn, {}}, DispatchCase{kCmdCloudOptions, {}}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) { return "Id" + std::to_string(info.param.id); });

// Tests the two ids just outside the range, one below the first and one above the last; both must
// be refused and leave no trace in the log.
TEST(CommandDispatchRange, IdsOutsideTheTableAreNotCommands)
{
    RecordingTargets targets;
    ZnApplicationCommands commands;
    EXPECT_FALSE(commands.dispatch(kCmdFirst - 1));
    EXPECT_FALSE(commands.dispatch(kCmdLast + 1));
    EXPECT_TRUE(targets.log.empty());
}

TEST(RecentFiles, EntryNumberComesFromTheIdAndAnEmptyPathOpensNothing)
{
    RecordingTargets targets;
    // Entries are numbered from 1, and entry 2 is left without a path on purpose.
    targets.window.recent[1] = u"/pictures/first.tif";
    targets.window.recent[3] = u"/pictures/third.png";
    ZnApplicationCommands commands;
    // An id's distance from the first recent-file id, plus 1, gives the entry: +2 opens entry 3
    // and +0 opens entry 1. The id at +1 stands for the empty entry 2: dispatch still returns
    // true, but nothing is logged, not even a commit.
    EXPECT_TRUE(commands.dispatch(kCmdRecentFileFirst + 2));
    EXPECT_TRUE(commands.dispatch(kCmdRecentFileFirst));
    EXPECT_TRUE(commands.dispatch(kCmdRecentFileFirst + 1));
    EXPECT_EQ(targets.log, (CallLog{"commit", "perform OpenFile '/pictures/third.png'", "commit",
                                    "perform OpenFile '/pictures/first.tif'"}));
}

// Only the exact types WAC and WPI turn the opened file into a template. Lower-case "wac" is
// treated like TIFF and opens as an ordinary document.
TEST(RecentFiles, TemplateFormatsAreComparedExactly)
{
    struct {
        const char* type;
        const char* expected;
    } cases[] = {
        {"WAC", "perform OpenFile '/a/b' template marten"},
        {"WPI", "perform OpenFile '/a/b' template marten"},
        {"wac", "perform OpenFile '/a/b'"},
        {"TIFF", "perform OpenFile '/a/b'"},
    };
    for (const auto& c : cases) {
        // New targets in each round give an empty log, so the size check below counts the entries
        // of this one call.
        RecordingTargets targets;
        // The type comes from the fake services, so the path needs neither an extension nor a real
        // file.
        targets.services.fileType = c.type;
        ZnApplicationCommands().openFile(u"/a/b");
        // ASSERT rather than EXPECT: it leaves the test when the size is wrong, before the next
        // line indexes the log.
        ASSERT_EQ(targets.log.size(), 2u);
        EXPECT_EQ(targets.log[1], c.expected) << c.type;
    }
}

// With the nub showing, the toggle asks for the rondel; the dispatch table above covers the
// opposite case, where the default view yields "Nub nub". The full-screen and left-handed states
// must travel with the action.
TEST(WindowCommands, RondelActionCarriesTheViewState)
{
    RecordingTargets targets;
    targets.window.nub = true;
    targets.window.fullScreen = true;
    targets.window.leftHanded = true;
    ZnApplicationCommands().toggleRondel();
    EXPECT_EQ(targets.log, (CallLog{"perform Nub rondel full left"}));
}

// No RecordingTargets object exists here, so the commands must cope with missing targets. Running
// through the loop without a crash is the main check.
TEST(WindowCommands, WithoutTargetsCommandsDoNothing)
{
    ZnApplicationCommands commands;
    // Walks the whole range, both ends included, so ids without a command are covered as well. The
    // three ids skipped below drive the shared action manager directly and would change its state
    // even without targets.
    for (int id = kCmdFirst; id <= kCmdLast; ++id)
        if (id != kCmdStartPlayback && id != kCmdStartRecording && id != kCmdStopRecordingOrPlayback)
            commands.dispatch(id);
    EXPECT_FALSE(commands.canSave());
    EXPECT_FALSE(commands.canPaste());
}

}  // namespace

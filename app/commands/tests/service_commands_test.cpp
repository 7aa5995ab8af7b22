// The commands that call services: diagnostics switches, the companion
// program, the cloud drive and the capture-mode refusal.
#include "app/commands/application_commands.h"
#include "app/commands/command_ids.h"
#include "recording_targets.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

// The variable is set only around the dispatch, so that the other tests in the process do not see
// it.
TEST(NewsPage, ResetTabletSwitchReopensTheTabletAndOpensNoPage)
{
    RecordingTargets targets;
    ::setenv("QMP_RESET_TABLET", "1", 1);
    ZnApplicationCommands().dispatch(kCmdOpenNewsPage);
    ::unsetenv("QMP_RESET_TABLET");
    EXPECT_EQ(targets.log, (CallLog{"reopen tablet"}));
}

// The block runs in a child process. The targets are therefore built inside it, and their log
// cannot be examined from here.
TEST(NewsPage, CrashSwitchFaultsAfterOpeningThePage)
{
    ::setenv("QMP_TEST_DRX", "1", 1);
    EXPECT_DEATH(
        {
            RecordingTargets targets;
            ZnApplicationCommands().openNewsPage();
        },
        "");
    ::unsetenv("QMP_TEST_DRX");
}

// The log shows the chain: the document's path goes in, the name that comes back is used for the
// save, and the same name is launched.
TEST(Companion, CopyIsWrittenAndLaunched)
{
    RecordingTargets targets;
    targets.document.path = u"/p/cat.tif";
    targets.services.copyName = u"/run/q/cat.tiff";
    ZnApplicationCommands().openInCompanion();
    EXPECT_EQ(targets.log,
              (CallLog{"copy name for '/p/cat.tif'", "save copy to /run/q/cat.tiff", "launch /run/q/cat.tiff"}));
}

// Two stops at different points. A failed save yields an empty path although a name was given; an
// empty name ends the command before any save, hence a single "save copy" line for two name
// requests.
TEST(Companion, FailedCopyOrNoNameLaunchesNothing)
{
    RecordingTargets targets;
    targets.services.copyName = u"/run/q/x.tiff";
    targets.document.copySucceeds = false;
    ZnApplicationCommands commands;
    EXPECT_TRUE(commands.companionCopyPath().isEmpty());
    targets.services.copyName = u"";
    commands.openInCompanion();
    EXPECT_EQ(targets.log, (CallLog{"copy name for ''", "save copy to /run/q/x.tiff", "copy name for ''"}));
}

TEST(Companion, DestroyingTheCommandsRemovesTheCopies)
{
    RecordingTargets targets;
    {
        // The inner scope ends the commands while the targets are still installed, so the removal
        // has a service to go to.
        ZnApplicationCommands commands;
    }
    EXPECT_EQ(targets.services.companionRemovals, 1);
}

TEST(Cloud, SignOutAsksFirstAndHoldsTheBusyFlagWhileTheDriveWorks)
{
    RecordingTargets targets;
    RecordingCloudDrive drive(targets.log);
    targets.services.drive = &drive;
    unsigned char busy = 0;
    // The drive looks at the same variable the command receives, which is how "busy 1" gets into
    // the log although the flag is 0 again afterwards.
    drive.busy = &busy;
    auto callback = [](void*, int) {};
    ZnApplicationCommands commands;

    targets.services.messageAnswer = 1;  // Cancel
    commands.cloudSignOut(&busy, callback, nullptr);
    targets.services.messageAnswer = 0;  // OK
    commands.cloudSignOut(&busy, callback, nullptr);
    EXPECT_EQ(busy, 0);
    const std::string question = "message 'Are you sure you want to sign out from Nimbex?' icon 1 buttons 1 default 1";
    // The question appears twice, but the cancelled round adds nothing after it. In the second
    // round the callback is in place before the sign-out and taken away after it.
    EXPECT_EQ(targets.log, (CallLog{question, question, "callback installed", "sign out, busy 1", "callback removed"}));

    targets.log.clear();
    commands.dispatch(kCmdCloudOptions);
    EXPECT_EQ(targets.log, (CallLog{"preferences page 5"}));
    EXPECT_TRUE(commands.isCloudServiceAvailable());
    EXPECT_EQ(narrow(commands.cloudAccountName()), "someone");
}

TEST(Preferences, CaptureModeShowsTheRefusalInstead)
{
    RecordingTargets targets;
    targets.tools.captureMode = true;
    ZnApplicationCommands().preferences();
    // The refusal is the only line, so no preferences page was opened.
    EXPECT_EQ(targets.log, (CallLog{"message 'Please quit the capture mode.' icon 0 buttons 0 default 0"}));
}

}  // namespace

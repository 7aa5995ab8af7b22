// The commands over the shell's own services: web pages through the
// launcher, the clipboard's answer, the file manager's format names and the
// companion copies' removal.
#include "app/commands/application_commands.h"
#include "app/commands/command_ids.h"
#include "app/commands/command_targets.h"
#include "app/commands/shell_command_services.h"
#include "app/companion/companion_link.h"
#include "app/testing/private_environment.h"
#include "platform/os/launcher.h"
#include "platform/w32/core/backend.h"
#include "recording_targets.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Runs the commands against the real shell services, with only the action maker and the program
// launcher replaced. The fixture sets no tools, document or window.
class ShellServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZnCommandTargets::installed().services = &services;
        ZnCommandTargets::installed().actions = &actions;
        // Keeps the argument list and reports success without starting a program. It captures the
        // fixture, so TearDown has to take it out before the fixture is destroyed.
        w32::launcher::replaceRunner([this](const std::vector<std::string>& argv, std::string*) {
            started.push_back(argv);
            return true;
        });
    }
    void TearDown() override
    {
        w32::launcher::replaceRunner(nullptr);
        ZnCommandTargets::installed() = ZnCommandTargets();
    }

    // Declared first so that the environment is in place before the services are built and is
    // taken down after them.
    PrivateEnvironment env;
    ZnShellCommandServices services;
    CallLog log;
    RecordingActionMaker actions{log};
    std::vector<std::vector<std::string>> started;
};

TEST_F(ShellServices, WebCommandsOpenTheTopicsPage)
{
    ZnApplicationCommands().dispatch(kCmdOpenAreaPage);
    ASSERT_EQ(started.size(), 1u);
    // The address is the launcher's last argument. Only its ending is compared: "/quillmarch" has
    // 11 characters.
    const std::string url = started[0].back();
    EXPECT_EQ(url.substr(url.size() - 11), "/quillmarch") << url;
}

TEST_F(ShellServices, PasteIsOfferedOnlyWithAnImageOnTheClipboard)
{
    w32::activeBackend().clearClipboard();
    EXPECT_FALSE(services.clipboardHasImage());
    // Three arbitrary bytes will do, because the answer does not depend on their being a readable
    // picture.
    w32::activeBackend().setClipboard(8, {1, 2, 3});
    EXPECT_TRUE(services.clipboardHasImage());
}

// The upper-case extension shows that case makes no difference, and the .png file shows that an
// ordinary image gets neither flag.
TEST_F(ShellServices, TemplateFormatsComeFromTheFileManager)
{
    ZnApplicationCommands commands;
    commands.openFile(u"/p/pen.WAC");
    commands.openFile(u"/p/pen.wpi");
    commands.openFile(u"/p/cat.png");
    EXPECT_EQ(log, (CallLog{"perform OpenFile '/p/pen.WAC' template marten",
                            "perform OpenFile '/p/pen.wpi' template marten", "perform OpenFile '/p/cat.png'"}));
}

TEST_F(ShellServices, EndingTheCommandsRemovesTheCompanionCopies)
{
    // The path is copied out beforehand, since the folder is expected to be gone once the commands
    // are destroyed.
    std::string folder = ZnCompanionLink::instance().temporaryFolder().asUTF8();
    ASSERT_FALSE(folder.empty());
    {
        ZnApplicationCommands commands;
    }
    struct stat info;
    // lstat does not follow links, so even a dangling link left under that name would make this
    // fail.
    EXPECT_NE(::lstat(folder.c_str(), &info), 0);
}

// Both queries must cope with services that offer no drive: one answers false, the other an empty
// name.
TEST_F(ShellServices, NoCloudCommandsWithoutADriveService)
{
    ZnApplicationCommands commands;
    EXPECT_FALSE(commands.isCloudServiceAvailable());
    EXPECT_TRUE(commands.cloudAccountName().isEmpty());
}

}  // namespace

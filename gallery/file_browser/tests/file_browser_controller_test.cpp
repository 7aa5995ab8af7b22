/*
 * Drives the controller through whole browses and checks which browser answered, what it was asked
 * and what path came back. The fixture puts a scripted gallery, service list and system dialog
 * behind the process-wide hooks, and the tests set their answers before browsing. The service list
 * decides which browser goes first; gallery.runs and dialogs.asked then show which ones ran. Both
 * lists grow throughout a test, so their counts cover the browses made so far.
 */
#include "gallery/file_browser/file_browser_controller.h"

#include "gallery/file_browser/cloud_location_port.h"
#include "gallery/file_browser/tests/browser_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// A gallery that ends each run with the scripted result and path.
struct ScriptedGallery : ZnGalleryWindowPort {
    int result = kResultCancel;
    kyString::IString path;
    std::vector<std::string> runs;  // "open" or "save <name>"

    int runOpen() override
    {
        runs.push_back("open");
        return result;
    }
    int runSave(const kyString::IString& name, ZnSaveOptionController*) override
    {
        runs.push_back("save " + utf8(name));
        return result;
    }
    kyString::IString selectedPath() override { return path; }
};

// The provider is a plain function pointer, so its lambda can capture nothing and finds the
// fixture's gallery through this variable.
ScriptedGallery* theGallery = nullptr;

// With the list empty, as each test starts, no service qualifies and the system browser is chosen.
struct ScriptedServices : ZnCloudLocationPort {
    std::vector<std::pair<bool, bool>> services;  // supported, default location
    int serviceCount() override { return int(services.size()); }
    bool isSupported(int i) override { return services[size_t(i)].first; }
    bool isDefaultLocation(int i) override { return services[size_t(i)].second; }
};

struct FileBrowser : ::testing::Test {
    ScriptedDialogs dialogs;
    ScriptedGallery gallery;
    ScriptedServices services;

    FileBrowser()
    {
        theGallery = &gallery;
        ZnGalleryWindowPort::setProvider([]() -> ZnGalleryWindowPort* { return theGallery; });
        ZnCloudLocationPort::install(&services);
    }
    // This body runs before the members are destroyed, so the hooks are cleared while the gallery
    // and the service list still exist.
    ~FileBrowser() override
    {
        ZnGalleryWindowPort::setProvider(nullptr);
        ZnCloudLocationPort::install(nullptr);
    }
    std::unique_ptr<ZnFileBrowserController> controller()
    {
        auto made = std::make_unique<ZnFileBrowserController>();
        // These options accept every format, so a save through the system dialog depends on the
        // dialog's answer alone.
        made->setSaveOptions(std::make_unique<ScriptedOptions>(true));
        made->setInitialFolder(u"/works");
        return made;
    }
};

// Supported and default must both hold for a service. In the last case the first service fails and
// the second qualifies, so the search has to go past the first. With no port installed the answer
// is the system browser as well.
TEST_F(FileBrowser, TheGalleryRunsOnlyForASupportedDefaultLocation)
{
    struct Case {
        std::vector<std::pair<bool, bool>> services;
        int kind;
    } cases[] = {
        {{}, ZnFileBrowserController::kSystemBrowser},
        {{{false, true}}, ZnFileBrowserController::kSystemBrowser},
        {{{true, false}}, ZnFileBrowserController::kSystemBrowser},
        {{{true, false}, {true, true}}, ZnFileBrowserController::kGalleryBrowser},
    };
    for (const Case& c : cases) {
        services.services = c.services;
        EXPECT_EQ(c.kind, ZnFileBrowserController::chooseBrowserKind());
    }
    ZnCloudLocationPort::install(nullptr);
    EXPECT_EQ(ZnFileBrowserController::kSystemBrowser, ZnFileBrowserController::chooseBrowserKind());
}

TEST_F(FileBrowser, WithNoServiceTheSystemDialogsAnswerAndTheGalleryNeverRuns)
{
    dialogs.path = u"/works/a.png";
    auto opening = controller();
    EXPECT_TRUE(opening->browseForOpen());
    EXPECT_EQ("/works/a.png", utf8(opening->resultPath()));
    auto saving = controller();
    saving->setFileName(u"a.png");
    EXPECT_TRUE(saving->browseForSave(false));
    dialogs.confirm = false;
    EXPECT_FALSE(controller()->browseForOpen());
    EXPECT_TRUE(gallery.runs.empty());
    // One open, one save and one cancelled open make three requests.
    ASSERT_EQ(3u, dialogs.asked.size());
    EXPECT_EQ("/works", utf8(dialogs.asked[0].folder));
}

TEST_F(FileBrowser, TheGallerysChoiceIsTheResult)
{
    services.services = {{true, true}};
    // OK with an empty path counts as a cancel, and a cancel ignores the path the gallery still
    // holds. Neither falls back to the system dialog, which is why dialogs.asked stays empty.
    struct Case {
        int result;
        const char16_t* path;
        bool chosen;
    } cases[] = {{ZnGalleryWindowPort::kResultOk, u"/cloud/a.tif", true},
                 {ZnGalleryWindowPort::kResultOk, u"", false},
                 {ZnGalleryWindowPort::kResultCancel, u"/cloud/a.tif", false}};
    for (const Case& c : cases) {
        gallery.result = c.result;
        gallery.path = c.path;
        auto browsing = controller();
        browsing->setFileName(u"Untitled");
        EXPECT_EQ(c.chosen, browsing->browseForSave(false));
        if (c.chosen) {
            EXPECT_EQ(utf8(c.path), utf8(browsing->resultPath()));
        }
    }
    EXPECT_EQ("save Untitled", gallery.runs.back());
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(FileBrowser, AskingForTheLocalBrowserRerunsTheSystemDialogWithTheGallerysName)
{
    services.services = {{true, true}};
    gallery.result = ZnGalleryWindowPort::kResultUseLocal;
    gallery.path = u"/cloud/works/sketch.png";
    dialogs.path = u"/works/sketch.png";
    auto saving = controller();
    saving->setFileName(u"Untitled");
    EXPECT_TRUE(saving->browseForSave(true));
    ASSERT_EQ(1u, dialogs.asked.size());
    // The gallery's path replaces "Untitled" as the proposal: "/cloud/works/sketch.png" splits
    // into "sketch" and "png", and its folder is dropped in favour of the start folder.
    EXPECT_EQ("sketch", utf8(dialogs.asked[0].name));
    EXPECT_EQ("png", utf8(dialogs.asked[0].defaultExtension));
    EXPECT_EQ("/works", utf8(dialogs.asked[0].folder));
    EXPECT_EQ("/works/sketch.png", utf8(saving->resultPath()));

    // Opening: the same start folder; a later browse stays local.
    auto opening = controller();
    gallery.path = kyString::IString();
    EXPECT_TRUE(opening->browseForOpen());
    EXPECT_TRUE(opening->browseForOpen());
    // The first open goes through the gallery and then the system dialog, the second straight to
    // the system dialog. That makes one "open" run, while one save and two opens add up to three
    // requests.
    EXPECT_EQ((std::vector<std::string>{"save Untitled", "open"}), gallery.runs);
    EXPECT_EQ(3u, dialogs.asked.size());
    EXPECT_TRUE(dialogs.asked[1].open);
    EXPECT_EQ("/works", utf8(dialogs.asked[1].folder));
}

}  // namespace

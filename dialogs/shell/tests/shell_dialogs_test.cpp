// The playback dialog's values, the paint-core figures as the information
// window shows them, and the about box with its crash-reporter switch. A
// one-shot timer acts in the dialog while its modal loop runs.
#include "dialogs/shell/about_box.h"
#include "dialogs/shell/paint_core_info.h"
#include "dialogs/shell/playback_dialog.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/testing/when_dialog_shown.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <cstdint>
#include <functional>

namespace {

using namespace w32;

// Reads at most 127 characters, as the buffer also holds the terminating null.
std::u16string itemText(HWND dialog, int id)
{
    char16_t text[128] = {};
    GetDlgItemTextW(dialog, id, text, 128);
    return text;
}

class SmallDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialogs' templates are looked up in a module, so the resource manager is given the
        // test executable's own before a test opens one.
        auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        manager->setProgramModule(GetModuleHandleW(nullptr));
    }
    const ZnAboutBoxFacts facts{u"Varnholt", u"Quillmarch Brisk", u"6.2.5", u"Jan 1 2026", u"0000"};
};

TEST_F(SmallDialogs, PlaybackOkTakesTheTypedCountAndTheSliderSpeed)
{
    int loops = 1;
    float speed = 2.0f;
    // Set up before runPlaybackDialog, because that call does not return until the dialog has
    // ended.
    whenDialogShown([] {
        ZnActionsController* controller = ZnActionsController::current();
        ASSERT_NE(controller, nullptr);
        // The downcast holds because runPlaybackDialog creates a ZnWinActionsController.
        HWND window = static_cast<ZnWinActionsController*>(controller)->dialog().hwnd();
        EXPECT_EQ(itemText(window, 1001), u"1");
        EXPECT_EQ(itemText(window, 1002), u"2");
        // A negative number shows that the field is read as signed.
        SetDlgItemTextW(window, 1001, u"-3");
        SendMessageW(window, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(runPlaybackDialog(nullptr, loops, speed));
    EXPECT_EQ(loops, -3);
    // The slider was not moved, so the speed comes back through its position 2 unchanged.
    EXPECT_EQ(speed, 2.0f);
    EXPECT_EQ(ZnActionsController::current(), nullptr);
}

TEST_F(SmallDialogs, PlaybackCancelKeepsTheValues)
{
    int loops = 4;
    float speed = 7.0f;
    whenDialogShown([] {
        HWND window = static_cast<ZnWinActionsController*>(ZnActionsController::current())->dialog().hwnd();
        // The typed 9 must be dropped, since cancelling never reads the field.
        SetDlgItemTextW(window, 1001, u"9");
        SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(runPlaybackDialog(nullptr, loops, speed));
    EXPECT_EQ(loops, 4);
    EXPECT_EQ(speed, 7.0f);
}

TEST_F(SmallDialogs, InformationShowsTheHitRatioAndCountsUpdates)
{
    // A local controller is used instead of the shared one, so the figures can be chosen by the
    // test.
    ZnPaintCoreInfoController info;
    ASSERT_TRUE(info.open(nullptr));
    HWND window = info.dialog().hwnd();
    ZnPaintCoreStatistics figures;
    figures.hasCache = true;
    figures.hits = 3;
    figures.misses = 1;
    // 6120 bytes, not a whole number of kilobytes, so the expected "5K" checks rounding down.
    figures.usedBytes = 5 * 1024 + 1000;
    figures.limitBytes = 64 * 1024 * 1024;
    figures.smartImages = 2;
    info.refresh(figures);
    EXPECT_EQ(itemText(window, 1180), u"75.0%");
    EXPECT_EQ(itemText(window, 1181), u"5K");
    EXPECT_EQ(itemText(window, 1185), u"65536K");
    EXPECT_EQ(itemText(window, 1173), u"2");
    // refresh writes neither of these two items, so they keep the text they have in the template.
    EXPECT_EQ(itemText(window, 1184), u"###");
    EXPECT_EQ(itemText(window, 1177), u"###");
    // With hits but no misses the ratio takes the branch that does not divide.
    figures.misses = 0;
    info.refresh(figures);
    EXPECT_EQ(itemText(window, 1180), u"100.0%");
    // A snapshot without a cache is the third update: the counter moves to 3 while the ratio keeps
    // its previous text.
    info.refresh(ZnPaintCoreStatistics());
    EXPECT_EQ(itemText(window, 1187), u"3");
    EXPECT_EQ(itemText(window, 1180), u"100.0%");
    info.destroyWindow();
}

TEST_F(SmallDialogs, OneInformationWindowShownHiddenAndClosed)
{
    showPaintCoreInfo(nullptr);
    ZnPaintCoreInfoController* info = paintCoreInfo();
    ASSERT_NE(info, nullptr);
    HWND window = info->dialog().hwnd();
    EXPECT_TRUE(IsWindowVisible(window));
    showPaintCoreInfo(nullptr);
    EXPECT_EQ(paintCoreInfo(), info);
    // Each show also refreshes, so two shows make two updates.
    EXPECT_EQ(itemText(window, 1187), u"2");
    // The close message only hides the window; the controller and its handle stay until
    // closePaintCoreInfo.
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    closePaintCoreInfo();
    EXPECT_EQ(paintCoreInfo(), nullptr);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(SmallDialogs, AboutBoxShowsTheProductAndHidesProductInformation)
{
    std::u16string title;
    // Starts as true so that the test fails if the callback never runs.
    bool productInformationShown = true;
    whenDialogShown([&] {
        HWND window = ZnWinAboutBoxController::current()->dialog().hwnd();
        char16_t text[128] = {};
        GetWindowTextW(window, text, 128);
        title = text;
        productInformationShown = IsWindowVisible(GetDlgItem(window, 6007)) != FALSE;
        SendMessageW(window, WM_COMMAND, IDOK, 0);
    });
    showAboutBox(nullptr, facts);
    // rfind with position 0 can match only at the start, so this is a prefix test. "About " has 6
    // characters, and a longer title means that something follows it.
    EXPECT_EQ(title.rfind(u"About ", 0), 0u);
    EXPECT_GT(title.size(), 6u);
    EXPECT_FALSE(productInformationShown);
    EXPECT_EQ(ZnWinAboutBoxController::current(), nullptr);
}

TEST_F(SmallDialogs, CrashReporterSwitchThrowsTheAccessViolationAfterTheBox)
{
    ::setenv("QMP_DRX_TEST", "1", 1);
    // Closes the box at once, so that showAboutBox gets past its modal loop to the point where it
    // throws.
    whenDialogShown([] { ZnWinAboutBoxController::current()->close(); });
    try {
        showAboutBox(nullptr, facts);
        // Reached only when showAboutBox returns normally, which would otherwise let the test
        // pass.
        ADD_FAILURE() << "nothing thrown";
    } catch (std::uint32_t code) {
        // 0xC0000005 is the Windows status code for an access violation. A handler does no integer
        // conversions, so the thrown value must be exactly a std::uint32_t.
        EXPECT_EQ(code, 0xC0000005u);
    }
    ::unsetenv("QMP_DRX_TEST");
}

}  // namespace

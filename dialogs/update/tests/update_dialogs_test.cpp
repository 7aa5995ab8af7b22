// The update monitor's notices and the automatic update's notice dialog,
// driven from inside their modal loops.
#include "dialogs/update/auto_update_dialogs.h"
#include "dialogs/update/notice_dialog.h"
#include "dialogs/update/tests/update_dialog_fixture.h"
#include "platform/w32/testing/when_dialog_shown.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace w32;

using UpdateDialogs = UpdateDialogTest;

// runNoticeDialog blocks until the dialog ends, so the callback is registered before the call; it
// reads the caption and ends the dialog from inside the loop, and the expectations run after the
// loop has returned.
TEST_F(UpdateDialogs, NoticesEndWithThePressedButtonOrThreeWhenClosed)
{
    struct {
        int templateId;
        const char16_t* caption;
        int button;  // 0: closed
        int result;
    } cases[] = {
        {5551, u"New Update Available", 6, 6},     {5551, u"New Update Available", 7, 7},
        {5551, u"New Update Available", 0, 3},     {5552, u"No Update Available", 1, 1},
        {5553, u"No Access To Web Server", 1, 1},  {5554, u"No New Updates Available", 6, 6},
        {5554, u"No New Updates Available", 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateId);
        std::u16string caption;
        const int button = c.button;
        whenDialogShown([&caption, button] {
            HWND dialog = ZnWin32NoticeDialog::current()->hwnd();
            caption = windowText(dialog);
            // The id sits in the low word of WPARAM and the high word stays 0, which is
            // BN_CLICKED, the one notification onCommand accepts.
            if (button)
                SendMessageW(dialog, WM_COMMAND, WPARAM(button), LPARAM(GetDlgItem(dialog, button)));
            else
                SendMessageW(dialog, WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(runNoticeDialog(c.templateId, nullptr), c.result);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(ZnWin32NoticeDialog::current(), nullptr);
    }
}

TEST_F(UpdateDialogs, UpdateNoticeShowsTheTextAndAnswersDownload)
{
    // IDOK is 1 and IDCANCEL is 2, the ids of Download and Not Now.
    for (int button : {IDOK, IDCANCEL}) {
        std::u16string title, text;
        whenDialogShown([&title, &text, button] {
            // Only the Windows controller has dialog(), so the current controller must be of that
            // class for this cast to hold.
            auto* controller = static_cast<ZnWinAutoUpdateNotifyController*>(ZnAutoUpdateNotifyController::current());
            HWND dialog = controller->dialog().hwnd();
            title = windowText(dialog);
            text = windowText(GetDlgItem(dialog, 6313));
            SendMessageW(dialog, WM_COMMAND, WPARAM(button), 0);
        });
        EXPECT_EQ(runAutoUpdateNotice(u"A newer version is available.", nullptr), button == IDOK);
        EXPECT_EQ(title, u"Varnholt Quillmarch Brisk");
        EXPECT_EQ(text, u"A newer version is available.");
        EXPECT_EQ(ZnAutoUpdateNotifyController::current(), nullptr);
    }
}

TEST(UpdateProgress, BarFollowsTheSquareRootOfTheElapsedSeconds)
{
    // The position is cut to a whole number, not rounded: 4 seconds give 40 x sqrt(0.1) = 12.65
    // and so 12, and 39 seconds give 39.497 and so 39. 10 seconds give exactly 20, half the bar
    // after a quarter of the time.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 6}, {4, 12}, {10, 20}, {39, 39}, {40, 40}};
    for (auto c : cases)
        EXPECT_EQ(ZnWin32AutoUpdateProgressDialog::barPosition(c.first), c.second) << c.first;
}

}  // namespace

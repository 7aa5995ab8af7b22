// The update monitor's notices as the monitor runs them: their texts and
// the answers it takes from their buttons.
#include "app/testing/private_environment.h"
#include "app/update/update_monitor.h"
#include "dialogs/update/notice_dialog.h"
#include "dialogs/update/tests/update_dialog_fixture.h"
#include "platform/w32/testing/when_dialog_shown.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace w32;

// The texts of the dialog's static items, each followed by "|".
std::u16string staticTexts(HWND dialog)
{
    std::u16string all;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char16_t className[32] = {};
        GetClassNameW(child, className, 32);
        if (std::u16string(className) == u"STATIC")
            all += windowText(child) + u"|";
    }
    return all;
}

class UpdateDialogs : public UpdateDialogTest {
protected:
    PrivateEnvironment env;
};

TEST_F(UpdateDialogs, NoNoticeShowsBothSentences)
{
    std::u16string texts;
    whenDialogShown([&texts] {
        HWND dialog = ZnWin32NoticeDialog::current()->hwnd();
        texts = staticTexts(dialog);
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    ZnWinUpdateMonitor monitor;
    monitor.reportNoNotice();
    EXPECT_NE(texts.find(u"No update is available.\r\nTry again later.|"), std::u16string::npos);
    EXPECT_NE(texts.find(u"You can enable automatic online update notification in the Preferences window.|"),
              std::u16string::npos);
}

TEST_F(UpdateDialogs, ShowMostRecentUpdateIsTheOnlyYes)
{
    ZnWinUpdateMonitor monitor;
    for (int button : {1, 6}) {
        whenDialogShown([button] {
            HWND dialog = ZnWin32NoticeDialog::current()->hwnd();
            SendMessageW(dialog, WM_COMMAND, WPARAM(button), 0);
        });
        EXPECT_EQ(monitor.askOpenLatestAgain(), button == 6);
    }
}

}  // namespace

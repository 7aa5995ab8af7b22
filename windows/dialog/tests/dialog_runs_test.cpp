/*
 * Runs dialogs built from the test templates and checks modal nesting, command forwarding from a
 * child, timers and keyboard messages. RecordingDialog logs what reaches it and answers
 * distinctive numbers, so the result of dialogProc shows which handler gave it. Some tests call
 * dialogProc directly, others go through runModal or the modeless message check. The windows are
 * gone before their objects leave scope, because the dialog registry holds plain pointers.
 */
#include "dialog_fixture.h"
#include "platform/w32/w32.h"
#include "platform/w32/testing/w32test.h"
#include "windows/dialog/win32_dialog.h"

#include <functional>
#include <vector>

using namespace w32;

namespace {

class RecordingDialog : public ZnWin32Dialog {
public:
    int onCommand(int notification, int controlId) override
    {
        commands.push_back({notification, controlId});
        return 7;
    }
    int onTimer(WPARAM) override
    {
        ++timers;
        return 5;
    }
    int onInitDialog() override
    {
        if (onInit)
            onInit(*this);
        return 1;
    }
    std::vector<std::pair<int, int>> commands;
    int timers = 0;
    // Called from within WM_INITDIALOG, so a test can act while the modal run is still in
    // progress; when empty it is skipped.
    std::function<void(RecordingDialog&)> onInit;
};

// A child dialog that handles nothing itself.
class QuietChild : public ZnWin32Dialog {};

TEST_F(DialogTest, NestedModalRunsDisableModelessDialogsOnce)
{
    RecordingDialog palette;
    ASSERT_TRUE(palette.createModeless(templateId(301), nullptr));
    ASSERT_TRUE(IsWindowEnabled(palette.hwnd()));
    EXPECT_FALSE(palette.createModeless(templateId(301), nullptr));  // one window per object

    // Sampled at the outer start, at the inner start and after the inner end. The disable count is
    // 1, 2 and 1 at those points, so the palette stays disabled until the outer run brings it to
    // 0.
    std::vector<bool> enabledDuring;
    RecordingDialog inner;
    inner.onInit = [&](RecordingDialog& self) {
        enabledDuring.push_back(IsWindowEnabled(palette.hwnd()) != FALSE);
        EndDialog(self.hwnd(), 11);
    };
    RecordingDialog outer;
    outer.onInit = [&](RecordingDialog& self) {
        enabledDuring.push_back(IsWindowEnabled(palette.hwnd()) != FALSE);
        EXPECT_EQ(inner.runModal(templateId(300), self.hwnd()), 11);
        enabledDuring.push_back(IsWindowEnabled(palette.hwnd()) != FALSE);
        EndDialog(self.hwnd(), 22);
    };
    EXPECT_EQ(outer.runModal(templateId(300), nullptr), 22);
    EXPECT_EQ(enabledDuring, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(IsWindowEnabled(palette.hwnd()));

    // An enable with nothing running still enables them.
    EnableWindow(palette.hwnd(), FALSE);
    // The count is already 0 and is not lowered further, yet the enabling pass still runs.
    ZnWin32Dialog::disableModelessDialogs(false);
    EXPECT_TRUE(IsWindowEnabled(palette.hwnd()));
    EXPECT_EQ(RecordingDialog().runModal(templateId(999), nullptr), -1);
    DestroyWindow(palette.hwnd());
    // The object keeps its old handle value, but WM_NCDESTROY has removed the registry entry.
    EXPECT_EQ(ZnWin32Dialog::fromHandle(palette.hwnd()), nullptr);
}

TEST_F(DialogTest, AChildDialogHandsItsCommandsToTheParentDialog)
{
    RecordingDialog parentDialog;
    ASSERT_TRUE(parentDialog.createModeless(templateId(301), nullptr));
    QuietChild child;
    EXPECT_FALSE(child.createChild(nullptr, templateId(302)));
    ASSERT_TRUE(child.createChild(&parentDialog, templateId(302)));
    EXPECT_TRUE(child.isChild());
    EXPECT_EQ(GetParent(child.hwnd()), parentDialog.hwnd());

    // The procedure's own answer (a send answers the message result).
    EXPECT_EQ(ZnWin32Dialog::dialogProc(child.hwnd(), WM_COMMAND, MAKEWPARAM(201, 3), 0), 7);
    ASSERT_EQ(parentDialog.commands.size(), 1u);
    // MAKEWPARAM(201, 3) carries the control id in the low word and the notification in the high
    // word, hence (3, 201).
    EXPECT_EQ(parentDialog.commands[0], std::make_pair(3, 201));

    // A dialog that is not a child keeps its commands.
    QuietChild lone;
    // The window passed here does not make this a child: m_child stays false, so onCommand answers
    // 0 without looking for a parent.
    ASSERT_TRUE(lone.createModeless(templateId(301), parentDialog.hwnd()));
    EXPECT_EQ(ZnWin32Dialog::dialogProc(lone.hwnd(), WM_COMMAND, MAKEWPARAM(1, 0), 0), 0);
    EXPECT_EQ(parentDialog.commands.size(), 1u);
    DestroyWindow(lone.hwnd());
    // Takes the child window with it, so child needs no destroy call of its own.
    DestroyWindow(parentDialog.hwnd());
}

TEST_F(DialogTest, TimersWithTheirOwnCallbackAreNotTheDialogs)
{
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.createModeless(templateId(301), nullptr));
    EXPECT_EQ(ZnWin32Dialog::dialogProc(dialog.hwnd(), WM_TIMER, 1, 1234), 0);
    EXPECT_EQ(dialog.timers, 0);
    EXPECT_EQ(ZnWin32Dialog::dialogProc(dialog.hwnd(), WM_TIMER, 1, 0), 5);
    EXPECT_EQ(dialog.timers, 1);
    DestroyWindow(dialog.hwnd());
}

TEST_F(DialogTest, ModelessDialogsTakeTheirKeyboardMessagesFromTheLoop)
{
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.createModeless(templateId(300), nullptr));
    ShowWindow(dialog.hwnd(), SW_SHOW);
    SetFocus(dialog.item(101));
    // IsDialogMessageW turns Escape into a command with the id IDCANCEL. The loop then runs until
    // idle, so that a command still queued is recorded before the log is read.
    MSG escape{dialog.item(101), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}, 0};
    EXPECT_TRUE(ZnWin32Dialog::isModelessDialogMessage(&escape));
    w32test::runUntilIdle();
    ASSERT_FALSE(dialog.commands.empty());
    EXPECT_EQ(dialog.commands.back().second, IDCANCEL);

    MSG elsewhere{nullptr, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}, 0};
    EXPECT_FALSE(ZnWin32Dialog::isModelessDialogMessage(&elsewhere));
    DestroyWindow(dialog.hwnd());
}

}  // namespace

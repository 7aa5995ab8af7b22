// The "Identify Custom Brush" dialog run modally over the main window: its
// list and previews filled by the personalisation logic, OK that stays
// disabled while the chosen icon's pictures are missing, the name and the
// Default icon read back after OK, and no answer without an owner or a
// template (nor an editor window without its template).
#include "brush_editor/dialogs/brush_personalization_dialog.h"
#include "brush_editor/dialogs/tests/dialog_test_support.h"

#include "brush_editor/editor/brush_editor_controller.h"
#include "platform/w32/testing/when_dialog_shown.h"

#include <fstream>

using namespace w32;
using kyString::IString;

namespace {

std::string listEntry(HWND list, int index)
{
    char16_t text[256] = {};
    SendMessageW(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
    return IString(text).asUTF8();
}

}  // namespace

TEST_F(EditorWindowTest, PersonalisationReadsTheNameAndDefaultIconBackAfterOk)
{
    std::ofstream(icons.user + "/Leaf.png") << "no picture";
    ZnWinBrushPersonalizationController dialog(mainWindow);
    ZnBrushPersonalization choice;
    choice.name = u"Old name";
    choice.icon = u"leaf";
    choice.presetIcon = u"palette_missing_default.png";
    bool okEnabled = true, textureOptionEnabled = true;
    std::string first, chosen;
    whenDialogShown([&] {
        ZnWin32BrushPersonalizationDialog& shown = *dialog.dialog();
        HWND list = shown.item(ZnWin32BrushPersonalizationDialog::kIconList);
        first = listEntry(list, 0);
        chosen = listEntry(list, int(SendMessageW(list, LB_GETCURSEL, 0, 0)));
        okEnabled = IsWindowEnabled(shown.item(IDOK)) != FALSE;
        textureOptionEnabled = IsWindowEnabled(shown.item(ZnWin32BrushPersonalizationDialog::kTextureOption)) != FALSE;
        // Default, then the user's new name; OK reads both.
        SendMessageW(list, LB_SETCURSEL, 0, 0);
        shown.setItemText(ZnWin32BrushPersonalizationDialog::kNameEdit, u"New name");
        SendMessageW(shown.hwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    ASSERT_TRUE(runBrushPersonalization(dialog, choice));
    EXPECT_EQ(first, "Default");
    EXPECT_EQ(chosen, "Leaf") << "the icon is found without regard to case";
    EXPECT_FALSE(okEnabled) << "an icon that is no picture keeps OK disabled";
    EXPECT_FALSE(textureOptionEnabled) << "no texture, no texture option";
    EXPECT_EQ(choice.name.asUTF8(), std::string("New name"));
    EXPECT_TRUE(choice.icon.isEmpty()) << "Default is the empty icon name";
}

TEST_F(EditorWindowTest, PersonalisationWithoutAnOwnerOrCancelledGivesNoAnswer)
{
    ZnBrushPersonalization choice;
    choice.name = u"Kept";
    ZnWinBrushPersonalizationController ownerless(nullptr);
    EXPECT_FALSE(runBrushPersonalization(ownerless, choice));

    ZnWinBrushPersonalizationController dialog(mainWindow);
    whenDialogShown([&] {
        dialog.dialog()->setItemText(ZnWin32BrushPersonalizationDialog::kNameEdit, u"Changed");
        SendMessageW(dialog.dialog()->hwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_FALSE(runBrushPersonalization(dialog, choice));
    EXPECT_TRUE(dialog.cancelled);
    EXPECT_EQ(choice.name.asUTF8(), std::string("Kept"));
}

TEST(BrushEditorWindows, WithoutTheirTemplatesThereIsNoWindowAndNoAnswer)
{
    // No resource manager: no template is found, the runs answer -1.
    w32test::Spy spy;
    HWND owner = spy.create(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
    ZnWinBrushPersonalizationController dialog(owner);
    ZnBrushPersonalization choice;
    choice.name = u"Kept";
    EXPECT_FALSE(runBrushPersonalization(dialog, choice));
    EXPECT_EQ(choice.name.asUTF8(), std::string("Kept"));

    ZnWinBrushEditorController editor;
    EXPECT_FALSE(editor.attachToWindow(owner));
    editor.showWindow();
    EXPECT_FALSE(editor.isWindowVisible()) << "the window operations act on no window";
    EXPECT_FALSE(editor.isCaptureOn());
    DestroyWindow(owner);
}

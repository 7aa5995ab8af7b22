// The palette's Win32 layers editor, made directly over a headless owner:
// rows bound top-down with text layers skipped, scrolling past eight rows,
// a row drag that reorders, and where the window goes.
#include "dialogs/layers/win_layers_editor.h"
#include "dialogs/layers/layers_intro.h"
#include "dialogs/layers/tests/layers_fixture.h"

#include "platform/w32/core/process.h"
#include "platform/w32/w32.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"
#include "windows/modeless/modeless_dialog_manager.h"
#include "windows/window/win32_window.h"

#include <gtest/gtest.h>

namespace {

using namespace layers_testing;

// Adds a real owner window to the fixture. The scripted model stays behind the layer pane and the
// layer UI port, while each test makes its own Win32 controller. Being a local of the test body,
// that controller is destroyed before the owner window.
class WinLayersEditor : public LayersTest {
protected:
    WinLayersEditor()
    {
        auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        // A null name yields the module of the running program, here the test executable.
        manager->setProgramModule(w32::GetModuleHandleW(nullptr));
        owner.registerClass(u"LayersOwner", nullptr, nullptr, nullptr, 0);
        owner.createAt(u"LayersOwner", u"Owner", nullptr, w32::WS_OVERLAPPED | w32::WS_VISIBLE, 0, nullptr, 0, 0, 1000,
                       700);
    }
    ~WinLayersEditor() override { w32::DestroyWindow(owner.handle()); }

    // Collects positions in slot order, top to bottom. Windows reports a child as invisible while
    // its parent is hidden, so the result is empty until the editor has been shown.
    std::vector<int> boundRows(ZnWin32LayersEditorDialog& dialog)
    {
        std::vector<int> positions;
        for (int i = 0; i < ZnWin32LayersEditorDialog::kRows; ++i)
            if (w32::IsWindowVisible(dialog.row(i)->handle()))
                positions.push_back(dialog.row(i)->position);
        return positions;
    }

    ZnWin32Window owner;
};

TEST_F(WinLayersEditor, RowsListTheLayersFromTheTopAndSkipTextLayers)
{
    makeLayers(4);
    core.paint.SetLayerFlags(0xA5, handle(3), -2);
    ZnWinLayersEditorController editor(owner.handle());
    // The constructor registers the editor as the current controller, and its destructor withdraws
    // it again.
    EXPECT_EQ(ZnLayersEditorController::instance(), &editor);
    ZnWin32LayersEditorDialog& dialog = editor.dialog();
    ASSERT_NE(dialog.hwnd(), nullptr);
    editor.show();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(ZnModelessDialogManager::instance().isLayersEditorVisible());
    // Slot 0 takes 4. Slot 1 reaches 3, steps over it to 2 and carries the skip along, so slot 2
    // takes 4 - 2 - 1 = 1. Slot 3 falls below 1 and is hidden.
    EXPECT_EQ(boundRows(dialog), (std::vector<int>{4, 2, 1}));
    // The controller's own row size plus 2 each way, for the one-pixel border around a row.
    EXPECT_EQ(dialog.rowWidth(), 152);
    EXPECT_EQ(dialog.rowHeight(), 68);
    int x = 0, y = 0;
    editor.rowScreenPosition(4, x, y);
    int x2 = 0, y2 = 0;
    editor.rowScreenPosition(3, x2, y2);
    // The step is the row height of 68 plus a gap of 4.
    EXPECT_EQ(y2 - y, 72) << "one row height and its gap apart";
    editor.hide();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(ZnModelessDialogManager::instance().isLayersEditorVisible());
}

TEST_F(WinLayersEditor, ShowingTheEditorShowsTheIntroductionOnlyWhileItsPreferenceIsOn)
{
    ZnWinLayersIntroController::setMainWindow(owner.handle());
    auto& introduction = static_cast<ZnWinLayersIntroController&>(ZnLayersIntroController::instance());
    ASSERT_NE(introduction.dialog().hwnd(), nullptr);
    ZnWinLayersEditorController editor(owner.handle());
    *kyUserPreferenceBool::registerOrGet(u"Display Layers Introduction", true) = false;
    editor.show();
    EXPECT_FALSE(w32::IsWindowVisible(introduction.dialog().hwnd())) << "off: never shown";
    // The first show() uses up the check even though the preference is off. That is why turning
    // the preference on does not bring up the introduction at the next show().
    EXPECT_FALSE(introduction.needsCheck()) << "the check was made";
    *kyUserPreferenceBool::registerOrGet(u"Display Layers Introduction", true) = true;
    editor.show();
    EXPECT_FALSE(w32::IsWindowVisible(introduction.dialog().hwnd())) << "not re-armed: not checked again";
    introduction.setNeedsCheck(true);  // the preferences dialog applied
    editor.show();
    EXPECT_TRUE(w32::IsWindowVisible(introduction.dialog().hwnd()));
    // The introduction comes from a shared instance() and not from this test, so its window is
    // removed by hand.
    introduction.destroyWindow();
}

TEST_F(WinLayersEditor, MoreThanEightLayersScrollByRows)
{
    makeLayers(12);
    ZnWinLayersEditorController editor(owner.handle());
    ZnWin32LayersEditorDialog& dialog = editor.dialog();
    editor.show();
    EXPECT_EQ(boundRows(dialog).front(), 12);
    // SendMessageW returns after the message has been handled, so the new first row can be read
    // straight away.
    w32::SendMessageW(dialog.hwnd(), w32::WM_VSCROLL, w32::MAKEWPARAM(w32::SB_LINEDOWN, 0), 0);
    EXPECT_EQ(dialog.firstRow(), 1);
    EXPECT_EQ(boundRows(dialog).front(), 11);
    w32::SendMessageW(dialog.hwnd(), w32::WM_VSCROLL, w32::MAKEWPARAM(w32::SB_BOTTOM, 0), 0);
    // In row mode the bottom code asks for row 12, which is clamped to 12 - 8 = 4. The eight slots
    // then show positions 8 down to 1.
    EXPECT_EQ(dialog.firstRow(), 4) << "the last eight rows";
    EXPECT_EQ(boundRows(dialog).back(), 1);
    w32::SendMessageW(dialog.hwnd(), w32::WM_VSCROLL, w32::MAKEWPARAM(w32::SB_TOP, 0), 0);
    EXPECT_EQ(dialog.firstRow(), 0);
}

TEST_F(WinLayersEditor, DraggingTheMoveHandleReordersTheLayer)
{
    makeLayers(4);
    // The handle identifies the layer itself; its position changes with the move.
    const int moved = handle(4);
    ZnWinLayersEditorController editor(owner.handle());
    ZnWin32LayersEditorDialog& dialog = editor.dialog();
    editor.show();
    ZnWin32LayerDibWindow* top = dialog.rowOf(4);
    ASSERT_NE(top, nullptr);
    // The move handle: right-hand column, lower half.
    dialog.pressRow(*top, 135, 10);
    // Pen y counts up from the bottom of the row, so 10 out of 68 lies in the lower half, and 135
    // out of 152 lies near the right edge.
    ASSERT_TRUE(dialog.isRowDragging());
    EXPECT_TRUE(top->dragged);
    // Two rows down: the pointer two row steps below where the row was.
    w32::RECT box{};
    w32::GetWindowRect(top->handle(), &box);
    w32::POINT at{box.left, box.top};
    w32::ScreenToClient(dialog.hwnd(), &at);
    // 34 is half a row height, the point from which the drag measures. The distance is then -144 /
    // 72 = -2 steps, which takes position 4 to 2.
    dialog.followDrag(at.y + 34 + 2 * 72);
    EXPECT_EQ(dialog.dragTarget(), 2);
    dialog.releaseRow(*top, 135, 10);
    EXPECT_FALSE(dialog.isRowDragging());
    EXPECT_EQ(handle(2), moved);
    // The pointer is still valid because row windows are reused. The layout after the release
    // rebinds them and clears the flag.
    EXPECT_FALSE(top->dragged);
}

TEST_F(WinLayersEditor, AWindowOffTheScreenIsPlacedBesideItsOwner)
{
    // A corner this far out puts the title bar off the screen, which makes place() fall back to
    // the owner window.
    ZnModelessDialogManager::instance().setLayersEditorPosition(32767, 32767);
    ZnWinLayersEditorController editor(owner.handle());
    ZnWin32LayersEditorDialog& dialog = editor.dialog();
    dialog.place();
    w32::RECT box{};
    dialog.windowRect(box);
    w32::POINT origin{0, 0};
    w32::ClientToScreen(owner.handle(), &origin);
    // The offsets count from the owner's client corner and hold with the left-handed preference
    // off.
    EXPECT_EQ(box.left, origin.x + 84);
    EXPECT_EQ(box.top, origin.y + 234);
    EXPECT_EQ(box.right - box.left, dialog.windowWidth());
    int x = 0, y = 0;
    ZnModelessDialogManager::instance().layersEditorPosition(x, y);
    // Moving the window reaches onMove() before place() returns, so the far-off corner has already
    // been replaced.
    EXPECT_EQ(x, box.left) << "a move stores the corner";
}

}  // namespace

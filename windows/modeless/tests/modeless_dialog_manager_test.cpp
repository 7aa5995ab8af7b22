/*
 * Checks which editors a restore brings up, what the settings start as and which of them a reset
 * touches. Fake controllers write their names to a shared list when shown; a helper sets two
 * environment variables, runs the restore and returns that list, so the tests compare both the
 * names and their order. The manager is one object for the whole process and keeps what a test
 * sets, so the test of the defaults must run before those that change visibility.
 */
#include "windows/modeless/modeless_dialog_manager.h"
#include "platform/w32/w32.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"
#include "windows/dialog/win32_dialog.h"
#include "windows/modeless/editor_controllers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_shown;

// Keeps the name pointer without copying the text, which is enough for the string literals used
// here.
class NamedController : public ZnEditorController {
public:
    explicit NamedController(const char* name) : m_name(name) {}
    // Stays false even after show, so a second restore in the same process still meets editors
    // that look hidden.
    bool isShown() override { return false; }
    void show() override { g_shown.push_back(m_name); }
    void hide() override {}

private:
    const char* m_name;
};

NamedController brushEditor("brush editor"), colorEditor("color editor"), layerPane("layer pane"),
    brushPane("brush pane"), toolPalette("tool palette"), toolPane("tool pane"), marlo("marlo");

void installControllers()
{
    // The manager is handed raw pointers to objects at namespace scope, so they stay valid from
    // one test to the next.
    ZnEditorControllers& editors = ZnEditorControllers::installed();
    editors.brushEditor = &brushEditor;
    editors.colorEditor = &colorEditor;
    editors.layerPane = &layerPane;
    editors.brushPane = &brushPane;
    editors.toolPalette = &toolPalette;
    editors.toolPane = &toolPane;
    editors.marloLibrary = &marlo;
    // No brush palette and no Win32 layers editor in this program.
}

// Null removes the variable and any string sets it, replacing an earlier value, so no call depends
// on the environment the previous one left.
std::vector<std::string> restored(const char* showPalettes, const char* hidePanes)
{
    if (showPalettes)
        setenv("QMP_SHOW_PALETTE_UI", showPalettes, 1);
    else
        unsetenv("QMP_SHOW_PALETTE_UI");
    if (hidePanes)
        setenv("QMP_HIDE_PANE_UI", hidePanes, 1);
    else
        unsetenv("QMP_HIDE_PANE_UI");
    // Emptied right before the restore, so the list holds the names from this call alone.
    g_shown.clear();
    ZnModelessDialogManager::instance().restoreVisibleEditors();
    return g_shown;
}

using Names = std::vector<std::string>;

TEST(ModelessDialogManager, AFreshInstallationShowsTheBrushAndToolPanes)
{
    installControllers();
    ZnModelessDialogManager& manager = ZnModelessDialogManager::instance();
    EXPECT_TRUE(manager.isBrushPaletteVisible());
    EXPECT_TRUE(manager.isToolPaletteVisible());
    EXPECT_FALSE(manager.isBrushEditorVisible());
    EXPECT_FALSE(manager.isColorEditorVisible());
    EXPECT_FALSE(manager.isLayersEditorVisible());
    EXPECT_FALSE(manager.isMarloLibraryVisible());
    EXPECT_EQ(manager.brushPaletteDockPosition(), 4);
    EXPECT_EQ(manager.toolPaletteDockPosition(), 1);
    int x = 0, y = 0;
    manager.colorEditorPaletteSize(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 180);
    // 32767 in both coordinates is what a palette that was never placed reports; the last test
    // shows what that value is good for.
    manager.toolPalettePosition(x, y);
    EXPECT_EQ(x, 32767);
    EXPECT_EQ(y, 32767);

    EXPECT_EQ(restored(nullptr, nullptr), (Names{"brush pane", "tool pane"}));
    EXPECT_EQ(restored("", nullptr), (Names{"brush pane", "tool palette", "tool pane"}));
}

TEST(ModelessDialogManager, TheEnvironmentChoosesPalettesPanesOrBoth)
{
    installControllers();
    ZnModelessDialogManager& manager = ZnModelessDialogManager::instance();
    manager.setLayersEditorVisible(true);
    manager.setBrushEditorVisible(true);
    manager.setMarloLibraryVisible(true);
    // The colour editor was not made visible, so its name is missing. Showing palettes adds the
    // tool palette beside the tool pane; hiding panes, in the next checks, drops the layer, brush
    // and tool panes but leaves the editors and the library.
    EXPECT_EQ(restored("1", nullptr),
              (Names{"brush editor", "layer pane", "brush pane", "tool palette", "tool pane", "marlo"}));
    EXPECT_EQ(restored(nullptr, "1"), (Names{"brush editor", "marlo"}));
    EXPECT_EQ(restored("1", "1"), (Names{"brush editor", "tool palette", "marlo"}));
    // The getters give the live values the preference layer stores.
    EXPECT_TRUE(*kyUserPreferenceBool::valueFor(u"Layers Editor Visible"));
}

TEST(ModelessDialogManager, ResetsTouchOnlyTheGroupsOfTheirKind)
{
    ZnModelessDialogManager& manager = ZnModelessDialogManager::instance();
    manager.setBrushEditorPosition(10, 20);
    manager.setBrushPaletteVisible(false);
    manager.setToolPalettePosition(30, 40);
    manager.setColorEditorSize(50, 60);

    // The brush reset takes the brush editor from 10 back to 32767 and shows the brush palette
    // again, while the tool palette keeps its 30 and the colour editor its 50.
    kyPreferenceResetEventHandler::notifyAll(ZnModelessDialogManager::kBrushes);
    int x = 0, y = 0;
    manager.brushEditorPosition(x, y);
    EXPECT_EQ(x, 32767);
    EXPECT_TRUE(manager.isBrushPaletteVisible());
    manager.toolPalettePosition(x, y);
    EXPECT_EQ(x, 30);
    manager.colorEditorSize(x, y);
    EXPECT_EQ(x, 50);

    kyPreferenceResetEventHandler::notifyAll(4);  // nothing of this manager
    manager.toolPalettePosition(x, y);
    EXPECT_EQ(x, 30);

    // Moved off the default of 4 first, so that finding 4 again after the reset proves something.
    manager.setBrushPaletteDockPosition(2);
    manager.setImageColorEditorSize(7, 8);
    kyPreferenceResetEventHandler::notifyAll(ZnModelessDialogManager::kEverything);
    manager.toolPalettePosition(x, y);
    EXPECT_EQ(x, 32767);
    manager.colorEditorSize(x, y);
    EXPECT_EQ(y, 32767);
    manager.imageColorEditorSize(x, y);
    EXPECT_EQ(x, 32767);
    EXPECT_EQ(manager.brushPaletteDockPosition(), 4);
}

TEST(ModelessDialogManager, ANeverPlacedPositionFailsTheTitleBarTest)
{
    auto* resources = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
    resources->setProgramModule(w32::GetModuleHandleW(nullptr));
    ZnWin32Dialog palette;
    ASSERT_TRUE(palette.createModeless(w32::MAKEINTRESOURCEW(500), nullptr));
    int x = 0, y = 0;
    ZnModelessDialogManager::instance().toolPalettePosition(x, y);
    w32::RECT rect{};
    palette.windowRect(rect);
    // The palette keeps its size and only its corner moves: a width of 200 would span 32767 to
    // 32967, far to the right of an ordinary desktop.
    const w32::RECT proposed{x, y, x + rect.right - rect.left, y + rect.bottom - rect.top};
    EXPECT_FALSE(palette.isTitleBarOnScreen(&proposed));
    const w32::RECT onScreen{100, 100, 100 + rect.right - rect.left, 100 + rect.bottom - rect.top};
    EXPECT_TRUE(palette.isTitleBarOnScreen(&onScreen));
    w32::DestroyWindow(palette.hwnd());
}

}  // namespace

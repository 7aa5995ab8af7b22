// The palette dialog on the headless window layer: its size and first
// place, what a press performs and shows by the buttons' flags, tool
// switches reaching the buttons, and the undo buttons following the
// document's undo manager.
#include "canvas/document/sketch_document.h"
#include "foundation/undo/undo.h"
#include "platform/w32/testing/w32test.h"
#include "services/resources/tests/program_resources.h"
#include "tools/palette/win_tool_palette.h"
#include "windows/modeless/editor_controllers.h"
#include "windows/modeless/modeless_dialog_manager.h"
#include "windows/records/pen_event.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace w32;

namespace {

constexpr int kNormal = 0, kPressed = 2, kDisabled = 3;

class ToolPaletteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        useProgramResources();
        ZnModelessDialogManager::instance().setToolPalettePosition(32767, 32767);
        owner = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 1200, 700);
        palette = std::make_unique<ZnWinToolPaletteController>(owner);
        ASSERT_TRUE(palette->hasWindow());
        window = palette->dialog().toolsWindow();
        ASSERT_NE(window, nullptr);
        palette->performCommand = [this](int command) { commands.push_back(command); };
        palette->show();
    }
    void TearDown() override
    {
        palette.reset();
        DestroyWindow(owner);
        w32test::runUntilIdle();
    }
    int state(int id)
    {
        ZnStateIcon* icon = window->image().buttonById(id);
        return icon ? icon->state() : -1;
    }
    // A press and release at the button's middle, rows from the bottom.
    void click(int id)
    {
        ZnStateIcon* icon = window->image().buttonById(id);
        ASSERT_NE(icon, nullptr) << id;
        const ZnPenEvent at(icon->x() + 20, 20, 1.0f, 0, 0, 1.0f);
        window->onPenDown(at);
        window->onPenUp(at);
    }

    w32test::Spy spy;
    HWND owner = nullptr;
    std::unique_ptr<ZnWinToolPaletteController> palette;
    ZnWin32ToolsDibWindow* window = nullptr;
    std::vector<int> commands;
};

TEST_F(ToolPaletteTest, AnUnplacedPaletteFitsItsPictureAndOpensCentredBelowTheTopOfTheMainWindow)
{
    RECT client{}, dialog{}, ownerClient{};
    GetClientRect(palette->dialog().hwnd(), &client);
    EXPECT_EQ(client.right, 924);
    EXPECT_EQ(client.bottom, 40);
    GetWindowRect(palette->dialog().hwnd(), &dialog);
    GetClientRect(owner, &ownerClient);
    POINT top{0, 0};
    ClientToScreen(owner, &top);
    EXPECT_EQ(dialog.left, top.x + (ownerClient.right - (dialog.right - dialog.left)) / 2);
    EXPECT_EQ(dialog.top, top.y + 16);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_TRUE(ZnModelessDialogManager::instance().isToolPaletteVisible());
    EXPECT_EQ(state(12), kPressed) << "Free is down from the start";

    // Moving the dialog keeps its place; a reset places it there again.
    SetWindowPos(palette->dialog().hwnd(), nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    int x = 0, y = 0;
    ZnModelessDialogManager::instance().toolPalettePosition(x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    palette->afterReset(8);
    GetWindowRect(palette->dialog().hwnd(), &dialog);
    EXPECT_EQ(dialog.left, 300);
    EXPECT_EQ(dialog.top, 200);
}

TEST_F(ToolPaletteTest, TheDialogShowsThePictureAndAClickPressesTheButtonUnderIt)
{
    w32test::runUntilIdle();
    HWND dialog = palette->dialog().hwnd();
    POINT client{0, 0};
    ClientToScreen(dialog, &client);
    RECT frame{};
    GetWindowRect(dialog, &frame);
    // A point of a button's tile away from its sign, in the dialog's image.
    const auto tile = [&](int buttonLeft) {
        const PixelImage shown = w32test::windowImage(dialog);
        const int x = client.x - frame.left + buttonLeft + 4, y = client.y - frame.top + 18;
        return shown.pixels[size_t(y) * size_t(shown.width) + size_t(x)] & 0xFFFFFFu;
    };
    // The button pictures' tiles: normal and pressed.
    constexpr std::uint32_t kNormalTile = 0xECECECu, kPressedTile = 0x7896BAu;
    const int line = window->image().buttonById(13)->x(), free = window->image().buttonById(12)->x();
    EXPECT_EQ(tile(line), kNormalTile);
    EXPECT_EQ(tile(free), kPressedTile);
    w32test::click(POINT{client.x + line + 20, client.y + 20});
    w32test::runUntilIdle();
    EXPECT_EQ(commands, std::vector<int>({608}));
    EXPECT_EQ(tile(line), kPressedTile);
    EXPECT_EQ(tile(free), kNormalTile);
    // The pointer over a button lights it; leaving the window puts it back.
    const int select = window->image().buttonById(2)->x();
    w32test::moveMouse(POINT{client.x + select + 20, client.y + 20});
    w32test::runUntilIdle();
    EXPECT_EQ(state(2), 1);
    w32test::moveMouse(POINT{client.x + select + 20, client.y + 300});
    w32test::runUntilIdle();
    EXPECT_EQ(state(2), kNormal);
}

TEST_F(ToolPaletteTest, APressPerformsItsCommandAndMovesFreeByTheButtonsFlags)
{
    struct Step {
        int id;
        std::vector<int> commands;
        int idState;
        int freeState;
    } steps[] = {
        {8, {604}, kPressed, kPressed},   // the ruler: its command only
        {2, {506}, kPressed, kNormal},    // select replaces the brush
        {2, {612}, kNormal, kPressed},    // again: back to free drawing
        {13, {608}, kPressed, kNormal},   // Line
        {13, {608}, kPressed, kNormal},   // stays down, performs again
        {12, {612}, kPressed, kPressed},  // Free (Line waits for its tool's report)
        {17, {504}, kNormal, kPressed},   // Layers changes no button
    };
    for (const Step& s : steps) {
        commands.clear();
        click(s.id);
        EXPECT_EQ(commands, s.commands) << "button " << s.id;
        EXPECT_EQ(state(s.id), s.idState) << "button " << s.id;
        EXPECT_EQ(state(12), s.freeState) << "after button " << s.id;
    }
    EXPECT_FALSE(palette->isBusy());
    // Outside every button: nothing.
    commands.clear();
    window->onPenDown(ZnPenEvent(80, 20, 1.0f, 0, 0, 1.0f));
    window->onPenUp(ZnPenEvent(80, 20, 1.0f, 0, 0, 1.0f));
    EXPECT_TRUE(commands.empty());
}

TEST_F(ToolPaletteTest, ToolSwitchesShowOnTheirButtons)
{
    struct Case {
        int toolId;
        bool on;
        int id;
        int idState;
        int freeState;
    } cases[] = {
        {13, true, 8, kPressed, kPressed},                                     // the ruler guide keeps Free
        {13, false, 8, kNormal, kPressed}, {8, true, 3, kPressed, kNormal},    // lasso
        {8, false, 3, kNormal, kPressed},  {17, true, 13, kPressed, kNormal},  // line
        {17, false, 13, kNormal, kNormal},                                     // a shape's end leaves Free alone
        {0, true, 12, kPressed, kPressed},                                     // the brush
    };
    for (const Case& c : cases) {
        palette->highlightTool(c.toolId, c.on);
        EXPECT_EQ(state(c.id), c.idState) << "tool " << c.toolId << " " << c.on;
        EXPECT_EQ(state(12), c.freeState) << "tool " << c.toolId << " " << c.on;
    }
    // The warp tool (23) and tools without a button change none.
    std::vector<int> before, after;
    for (int id = 0; id <= 23; ++id)
        before.push_back(state(id));
    for (int tool : {23, 1, 3}) {
        palette->highlightTool(tool, true);
        palette->highlightTool(tool, false);
    }
    for (int id = 0; id <= 23; ++id)
        after.push_back(state(id));
    EXPECT_EQ(after, before);
    // Symmetry shows both switches as the symmetry tool has them.
    palette->symmetryFlags = [](bool& x, bool& y) { x = true, y = false; };
    palette->highlightTool(15, true);
    EXPECT_EQ(state(10), kPressed);
    EXPECT_EQ(state(11), kNormal);
}

TEST_F(ToolPaletteTest, WhileThePalettePerformsAPressTheBrushSwitchLeavesFreeAlone)
{
    palette->highlightTool(8, true);  // lasso: Free up
    palette->performCommand = [this](int) { palette->highlightTool(0, false); };
    click(12);
    EXPECT_EQ(state(12), kPressed);
    palette->highlightTool(0, false);
    EXPECT_EQ(state(12), kNormal);
}

TEST_F(ToolPaletteTest, UndoAndRedoFollowTheDocumentsUndoManager)
{
    ZnSketchDocumentHolder::createDocument();
    palette->connectToUndoManager();
    kyUndo::Manager* manager = ZnSketchDocumentHolder::document()->undoManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(state(0), kDisabled);
    EXPECT_EQ(state(1), kDisabled);
    struct NoOp : kyUndo::Command {
        explicit NoOp(kyUndo::Group* group) : Command(group, "no-op") {}
        bool doIt() override { return true; }
        bool undoIt() override { return true; }
    };
    new NoOp(manager->newGroup("step", false));
    manager->changed.emit<bool>(true);
    EXPECT_EQ(state(0), kNormal);
    EXPECT_EQ(state(1), kDisabled);
    // Pressing undo keeps its look (momentary) and only performs.
    commands.clear();
    click(0);
    EXPECT_EQ(commands, std::vector<int>({532}));
    EXPECT_EQ(state(0), kNormal);
    // A new document brings a new manager; the buttons follow it.
    ZnSketchDocumentHolder::closeDocument();
    EXPECT_FALSE(palette->isConnectedToUndoManager());
    ZnSketchDocumentHolder::createDocument();
    palette->connectToUndoManager();
    EXPECT_TRUE(palette->isConnectedToUndoManager());
    EXPECT_EQ(state(0), kDisabled);
    ZnSketchDocumentHolder::closeDocument();
}

TEST_F(ToolPaletteTest, ClosingHidesThePaletteThroughTheEditorToggleAndKeepsTheDialog)
{
    ::setenv("QMP_SHOW_PALETTE_UI", "1", 1);
    ::setenv("QMP_HIDE_PANE_UI", "1", 1);
    struct Slot : ZnEditorController {
        explicit Slot(ZnToolPaletteController& palette) : palette(palette) {}
        bool isShown() override { return palette.isVisible(); }
        void show() override { palette.show(); }
        void hide() override { palette.hide(); }
        ZnToolPaletteController& palette;
    } slot(*palette);
    ZnEditorControllers::installed().toolPalette = &slot;
    SendMessageW(palette->dialog().hwnd(), WM_CLOSE, 0, 0);
    w32test::runUntilIdle();
    ZnEditorControllers::installed().toolPalette = nullptr;
    EXPECT_FALSE(palette->isVisible());
    EXPECT_FALSE(ZnModelessDialogManager::instance().isToolPaletteVisible());
    EXPECT_TRUE(palette->hasWindow());
}

}  // namespace

// The colour editor's controller and its "Colors" dialog over a main window,
// with the tool manager, the brush and the paint core as the program has
// them: showing and hiding, resets, the colour round trip and the tool it
// returns to, the layout and its collapse bars, the grip, the eyedropper
// button and a colour dragged from the swatch onto a slot.
#include "colour/editor/color_editor_controller.h"
#include "colour/editor/color_editor_dialog.h"

#include "brushes/apply/brush_application.h"
#include "brushes/library/brush_library.h"
#include "canvas/testing/test_view_controller.h"
#include "colour/editor/color_refs.h"
#include "colour/editor/tests/colour_editor_support.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "platform/w32/core/headless_backend.h"
#include "services/actions/action_manager.h"
#include "services/preferences/user_preference.h"
#include "tools/actions/color_action.h"
#include "tools/actions/user_actions.h"
#include "tools/brush/brush_action.h"
#include "tools/brush/brush_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "windows/modeless/modeless_dialog_manager.h"

using namespace w32;
using kyString::IString;

namespace {

// A tool that only says who it is: enough to be made current.
class StandInTool : public ZnTool {
public:
    // The fixture makes one for each of the three tools a test must be able to switch to, and its
    // destructor has the manager delete them with deleteAllTools. The id given here is what id()
    // answers, so a test can tell from currentTool()->id() which tool was chosen.
    StandInTool(ZnSketchToolManager* manager, int id) : ZnTool(manager), m_id(id) {}
    int id() const override { return m_id; }
    kyString::CString typeName() const override { return "StandInTool"; }

private:
    int m_id;
};

// Every test starts with the paint core, the tools, the brush library and a main window in place
// but no dialog; open() makes that. The listener added in the constructor records in changes and
// last what the editor tells the rest of the program, so a test can tell an outgoing change from a
// mere repaint of the swatch.
class ColorEditor : public ::testing::Test {
protected:
    ColorEditor()
    {
        useProgramResources();
        PaintManagerServices::install(&paint);
        paint.Startup();
        stack = paint.CreateLayerStack(nullptr);
        view = std::make_unique<TestViewController>(stack, 200, 100, 400, 300);
        registerBrushTool();
        registerUserActions();
        tools = ZnSketchToolManager::instance();
        for (int id : {kFloodFillToolId, kFloodFillAllToolId, kEyeDropperToolId})
            tools->addTool(new StandInTool(tools, id));
        // The library is a single instance that can outlive one test, so the default groups are
        // built only while its command map is empty.
        ZnBrushLibrary& library = ZnBrushLibrary::instance();
        if (library.commandMap().empty())
            library.buildDefaultGroups();
        // The second argument, the owner, is ignored, so a preview sent through the listeners
        // counts as a change here as well.
        ZnChangeColorAction::listeners().push_back([this](const kyColorRGBA& color, const void*) {
            ++changes;
            last = color;
        });
        main = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 100, 1000, 700);
    }
    // The controller is closed while the main window it was shown over still exists. exists() is
    // asked first because instance() would make a new controller just to close it. The members,
    // the view among them, go after this body has run.
    ~ColorEditor() override
    {
        if (ZnColorEditorController::exists())
            ZnColorEditorController::instance()->close();
        DestroyWindow(main);
        tools->deleteAllTools();
    }

    // Makes the controller if there is none, shows the dialog over the main window and empties the
    // message queue, so that layout and painting are done before a test measures anything. A
    // second call gives the same dialog again while the controller lives.
    ZnWin32ColorEditorDialog* open()
    {
        ZnColorEditorController::instance()->show(main);
        w32test::runUntilIdle();
        return editor()->dialog();
    }
    // The cast is unchecked and relies on the instance being the Windows controller. Calling this
    // after close() makes a fresh controller, so a test that wants to see that none is left must
    // ask exists() first.
    ZnWinColorEditorController* editor() const
    {
        return static_cast<ZnWinColorEditorController*>(ZnColorEditorController::instance());
    }
    // This is the remembered setting, not the state of the window; the tests compare it with the
    // controller's isVisible() to see that both move together.
    static bool visiblePreference() { return ZnModelessDialogManager::instance().isColorEditorVisible(); }
    // Screen coordinates of the whole window, frame included, so heights taken from it are larger
    // than the client area by the frame and caption.
    static RECT rectOf(HWND window)
    {
        RECT rect{};
        GetWindowRect(window, &rect);
        return rect;
    }
    static int heightOf(HWND window)
    {
        const RECT r = rectOf(window);
        return r.bottom - r.top;
    }
    // The main window's client area on the screen.
    RECT mainClientOnScreen() const
    {
        // A client rectangle starts at 0, 0, so its right and bottom are the width and height and
        // only need the screen position of the origin added.
        RECT client{};
        GetClientRect(main, &client);
        POINT origin{0, 0};
        ClientToScreen(main, &origin);
        return RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    }
    // The centre of a control on the screen.
    static POINT centreOf(HWND window, int dx = 0, int dy = 0)
    {
        // dx and dy move the point off the centre, for a press that must miss what sits in the
        // middle of a control or lies under another window.
        const RECT r = rectOf(window);
        return POINT{(r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2 + dy};
    }

    // Members are built in this order and destroyed in reverse, so the host is there before the
    // constructor's body starts the paint core and is still there when the view goes.
    paintcore_testing::FakePaintCoreHost host;
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    int stack = -1;
    std::unique_ptr<TestViewController> view;
    ZnSketchToolManager* tools = nullptr;
    w32test::Spy spy;
    HWND main = nullptr;
    int changes = 0;
    kyColorRGBA last;
};

// The preference is set to true beforehand so that a hide() that wrote false without a dialog
// would show. Later the same hide() does write false, because by then there is a dialog to hide.
TEST_F(ColorEditor, ShowTwiceMakesOneDialogAndHideBeforeShowChangesNothing)
{
    ZnModelessDialogManager::instance().setColorEditorVisible(true);
    ZnColorEditorController::instance();
    ZnColorEditorController::instance()->hide();
    EXPECT_TRUE(visiblePreference()) << "nothing was shown yet";
    EXPECT_EQ(editor()->dialog(), nullptr);

    ZnWin32ColorEditorDialog* first = open();
    ASSERT_TRUE(first);
    EXPECT_TRUE(editor()->isVisible());
    char16_t caption[16] = {};
    GetWindowTextW(first->hwnd(), caption, 16);
    EXPECT_EQ(std::u16string(caption), u"Colors");
    ZnColorEditorController::instance()->hide();
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_FALSE(visiblePreference());
    EXPECT_EQ(open(), first);
    EXPECT_TRUE(visiblePreference());

    // The close box hides; close ends the controller.
    SendMessageW(first->hwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(IsWindow(first->hwnd()));
    ZnColorEditorController::instance()->close();
    // This must come before the next line, whose editor() call makes a controller again.
    EXPECT_FALSE(ZnColorEditorController::exists());
    EXPECT_EQ(editor()->dialog(), nullptr) << "a fresh controller";
}

TEST_F(ColorEditor, ColourResetsHideItAsTheResetPreferenceSaysAndLayItOutAgain)
{
    // The dialog manager's reset puts "Color Editor Visible" back to false
    // first, for every kind with the colour bit (2) or the all bit (16).
    struct Case {
        int kind;
        bool reset;
    };
    // The kinds are bit sets: 1 and 8 lack both bits and change nothing, 15 is 1 + 2 + 4 + 8 and
    // so holds the colour bit, and 16 has the all bit alone. The first two cases leave the palette
    // collapsed for the case that follows.
    for (const Case& c : {Case{1, false}, Case{8, false}, Case{2, true}, Case{15, true}, Case{16, true}}) {
        ZnWin32ColorEditorDialog* dialog = open();
        ASSERT_TRUE(dialog);
        // The palette collapsed (expanded first when a case left it so).
        dialog->paletteBar()->onPenEnter();
        if (dialog->paletteHeight() == 0)
            dialog->paletteBar()->onPenDown(penAt(60, 7, 15));
        // Whichever way the case began, the palette is open here, so this press collapses it. A
        // height of 0 is the starting point that lets the restored 180 be seen.
        dialog->paletteBar()->onPenDown(penAt(60, 7, 15));
        ASSERT_EQ(dialog->paletteHeight(), 0);
        kyPreferenceResetEventHandler::notifyAll(c.kind);
        EXPECT_EQ(editor()->isVisible(), !c.reset) << c.kind;
        EXPECT_EQ(visiblePreference(), !c.reset) << c.kind;
        EXPECT_EQ(dialog->paletteHeight(), c.reset ? 180 : 0) << c.kind;
        // The bars' preferences go back to their defaults with the colour bit.
        EXPECT_EQ(dialog->paletteBar()->state(), (c.kind & 2) ? 0 : 3) << c.kind;
    }
}

// The eyedropper is made current before each colour, so the tool found afterwards must have been
// chosen by setColor from the current brush command.
TEST_F(ColorEditor, AColourChosenInTheEditorReturnsToTheBrushesTool)
{
    open();
    struct Case {
        int command, tool;
    };
    // 12 a flood-fill preset, 13 flood fill all, 1 a painting brush.
    for (const Case& c : {Case{12, kFloodFillToolId}, Case{13, kFloodFillAllToolId}, Case{1, kBrushToolId}}) {
        setCurrentBrushCommand(c.command);
        tools->setCurrentTool(kEyeDropperToolId);
        editor()->setColor(kyColorRGBA(0.0f, 0.5f, 1.0f, 1.0f));
        ASSERT_TRUE(tools->currentTool());
        EXPECT_EQ(tools->currentTool()->id(), c.tool) << c.command;
    }
    // One change for each case, although all three set the same colour: choosing the current
    // colour again is still reported.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(last, kyColorRGBA(0.0f, 0.5f, 1.0f, 1.0f));
    auto* brush = dynamic_cast<ZnBrush*>(tools->toolById(kBrushToolId));
    ASSERT_TRUE(brush);
    EXPECT_EQ(brush->color, kyColorRGBA(0.0f, 0.5f, 1.0f, 1.0f));
}

// colorChanged is the way in, for a colour set elsewhere. Passing it on again would send the
// change round in a circle, and writing the boxes raises the same notices as typing does.
TEST_F(ColorEditor, TheEditorsOwnUpdateMakesNoColourChange)
{
    ZnWin32ColorEditorDialog* dialog = open();
    ASSERT_TRUE(dialog);
    // The focus in the red box: its changes would be taken as typing.
    SetFocus(dialog->wheel()->numberBox(0));
    editor()->colorChanged(kyColorRGBA(0.2f, 0.4f, 0.6f, 1.0f), nullptr);
    UpdateWindow(dialog->wheel()->handle());
    w32test::runUntilIdle();
    // The queue has been emptied, so a change set off late by the boxes or by painting would have
    // been counted too.
    EXPECT_EQ(changes, 0);
    char16_t text[8] = {};
    GetWindowTextW(dialog->wheel()->numberBox(2), text, 8);
    // Box 2 is blue: 0.6 x 255 = 153. The swatch below has 0.2 x 255 = 51 and 0.4 x 255 = 102 for
    // the other two.
    EXPECT_EQ(std::u16string(text), u"153");
    EXPECT_EQ(dialog->swatch()->leftColor(), RGB(51, 102, 153));
}

TEST_F(ColorEditor, AWheelDragPreviewsInTheRightHalfAndItsReleaseMakesTheColourCurrent)
{
    ZnWin32ColorEditorDialog* dialog = open();
    ASSERT_TRUE(dialog);
    kyColorWheel* wheel = dialog->wheel();
    const COLORREF before = dialog->swatch()->leftColor();
    // 45 degrees on the sector disc: yellow.
    const ZnPenEvent yellow = penAt(66 + 14, 66 - 14, wheel->clientHeight());
    // The point lies 14 right of and 14 above the centre, about 19.8 pixels out, well within the
    // disc's radius of 33. The sector gives its pure hue, so the exact place in it does not
    // matter.
    wheel->onPenDown(yellow);
    EXPECT_EQ(dialog->swatch()->rightColor(), RGB(255, 255, 0));
    EXPECT_EQ(dialog->swatch()->leftColor(), before);
    EXPECT_EQ(changes, 0);
    wheel->onPenUp(yellow);
    // The press alone left the count at 0; the release commits, which makes the one change and
    // brings the left half level with the right.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(last, kyColorRGBA(1, 1, 0, 1));
    EXPECT_EQ(dialog->swatch()->leftColor(), RGB(255, 255, 0));
    EXPECT_EQ(dialog->swatch()->rightColor(), RGB(255, 255, 0));
    // The screen eyedropper's preview goes to the right half only.
    editor()->previewColor(kyColorRGBA(0, 0, 1, 1));
    EXPECT_EQ(dialog->swatch()->rightColor(), RGB(0, 0, 255));
    EXPECT_EQ(dialog->swatch()->leftColor(), RGB(255, 255, 0));
    // The program hands it to every colour window under the preview owner.
    for (const ZnChangeColorAction::Listener& listener : ZnChangeColorAction::listeners())
        listener(kyColorRGBA(0, 1, 0, 1), ZnChangeColorAction::previewOwner());
    // The owner passed is what marks the colour as a preview; a nullptr owner would reach the left
    // half as well. The loop also ran the fixture's own listener, so changes and last no longer
    // describe committed colours from here on.
    EXPECT_EQ(dialog->swatch()->rightColor(), RGB(0, 255, 0));
    EXPECT_EQ(dialog->swatch()->leftColor(), RGB(255, 255, 0));
}

TEST_F(ColorEditor, FirstOpeningSitsATenthInFromTheMainWindowsRightEdge)
{
    ZnWin32ColorEditorDialog* dialog = open();
    ASSERT_TRUE(dialog);
    const RECT client = mainClientOnScreen();
    const RECT placed = rectOf(dialog->hwnd());
    const int width = placed.right - placed.left;
    // The tenth is measured from the client area, not the framed window, and the dialog's own
    // width is taken off so that its right edge, not its left, keeps the distance.
    EXPECT_EQ(placed.left, client.right - (client.right - client.left) / 10 - width);
    EXPECT_EQ(placed.top, client.top + (client.bottom - client.top) / 10);
    EXPECT_EQ(dialog->paletteHeight(), 180);
    int pw = 0, ph = 0;
    ZnModelessDialogManager::instance().colorEditorPaletteSize(pw, ph);
    // The palette size is a client size and matches the inside width below, while the dialog size
    // further down is that of the whole window with its frame.
    EXPECT_EQ(pw, 144);
    EXPECT_EQ(ph, 180);
    RECT inside{};
    GetClientRect(dialog->hwnd(), &inside);
    EXPECT_EQ(inside.right, 144);
    int sw = 0, sh = 0;
    ZnModelessDialogManager::instance().colorEditorSize(sw, sh);
    EXPECT_EQ(sw, width);
    EXPECT_EQ(sh, placed.bottom - placed.top);
    // The palette bar closes the client area; the wheel is 248 tall.
    EXPECT_EQ(rectOf(dialog->paletteBar()->handle()).bottom, placed.bottom - (width - 144) / 2);
    // The lower areas take 110 and the ring with its gap 132 + 6 = 138, together 248.
    EXPECT_EQ(heightOf(dialog->wheel()->handle()), 248);
    // Every move is remembered.
    SetWindowPos(dialog->hwnd(), nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    int x = 0, y = 0;
    ZnModelessDialogManager::instance().colorEditorPosition(x, y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
}

TEST_F(ColorEditor, LeftHandedTheFirstOpeningSitsATenthInFromTheLeftEdge)
{
    *kyUserPreferenceBool::registerOrGet(IString(u"Left Handed"), false) = true;
    // The preference has to be set before this call, as the first opening picks the place. On the
    // left no width is taken off, since it is the dialog's left edge that keeps the distance.
    ZnWin32ColorEditorDialog* dialog = open();
    ASSERT_TRUE(dialog);
    const RECT client = mainClientOnScreen();
    EXPECT_EQ(rectOf(dialog->hwnd()).left, client.left + (client.right - client.left) / 10);
}

// The 138 is the wheel's 132 and the gap of 6 below it. The flag is static and shared by every
// wheel, so the second press also leaves it shown for whatever wheel comes next.
TEST_F(ColorEditor, HidingTheWheelShrinksBy138AndKeepsThePalette)
{
    ZnWin32ColorEditorDialog* dialog = open();
    ASSERT_TRUE(dialog);
    const int tall = heightOf(dialog->hwnd());
    ZnWinCollapseButton* bar = dialog->wheelBar();
    bar->onPenEnter();
    bar->onPenDown(penAt(70, 7, 15));
    EXPECT_FALSE(kyColorWheel::isWheelShown());
    EXPECT_EQ(heightOf(dialog->hwnd()), tall - 138);
    EXPECT_EQ(heightOf(dialog->wheel()->handle()), 110);
    EXPECT_EQ(dialog->paletteHeight(), 180);
    bar->onPenDown(penAt(70, 7, 15));
    EXPECT_TRUE(kyColorWheel::isWheelShown());
    EXPECT_EQ(heightOf(dialog->hwnd()), tall);
}

// The first press must keep the 180 somewhere before the height becomes 0, or the second would
// have nothing to go back to. The bar ends in state 1 here with the pen still over it.
TEST_F(ColorEditor, CollapsingThePaletteStoresItsHeightAndExpandingRestoresIt)
{
    ZnWin32ColorEditorDialog* dialog = open();
    ASSERT_TRUE(dialog);
    const int tall = heightOf(dialog->hwnd());
    ZnWinCollapseButton* bar = dialog->paletteBar();
    bar->onPenEnter();
    bar->onPenDown(penAt(60, 7, 15));
    EXPECT_EQ(dialog->paletteHeight(), 0);
    EXPECT_EQ(heightOf(dialog->hwnd()), tall - 180);
    EXPECT_EQ(bar->state(), 3);
    bar->onPenDown(penAt(60, 7, 15));
    EXPECT_EQ(dialog->paletteHeight(), 180);
    EXPECT_EQ(heightOf(dialog->hwnd()), tall);
    EXPECT_EQ(bar->state(), 1);
}

TEST_F(ColorEditor, TheGripDragStopsAtBothLimitsAndIsRemembered)
{
    ZnWin32ColorEditorDialog* dialog = open();
    ASSERT_TRUE(dialog);
    const HWND bar = dialog->paletteBar()->handle();
    // The height with the palette at 0; anything the dialog has above it belongs to the palette,
    // which the checks at the end rely on.
    const int smallest = dialog->minimumHeight();
    // A press beside the arrow starts the drag; the pointer goes far up.
    const POINT grip = centreOf(bar, -50);
    HeadlessBackend* backend = headlessBackend();
    backend->injectMouseMove(grip);
    backend->injectMouseButton(0, true, grip);
    // Injected input only reaches the dialog when the queue is run, so each stage of the drag runs
    // it before looking.
    w32test::runUntilIdle();
    ASSERT_TRUE(dialog->isDraggingGrip());
    backend->injectMouseMove(POINT{grip.x, grip.y - 400});
    w32test::runUntilIdle();
    // The drag goes on past the limit: the height stays at the smallest while the button is held,
    // and the next move can enlarge the dialog again.
    EXPECT_EQ(heightOf(dialog->hwnd()), smallest);
    EXPECT_EQ(dialog->paletteBar()->state(), 3) << "the down arrow while the pointer stays above";
    backend->injectMouseMove(POINT{grip.x, grip.y + 2000});
    w32test::runUntilIdle();
    // 648 is the most the palette can be given, far less than the 2000 pixels the pointer went
    // down.
    EXPECT_EQ(heightOf(dialog->hwnd()), smallest + 648);
    backend->injectMouseMove(POINT{grip.x, grip.y + 30});
    backend->injectMouseButton(0, false, POINT{grip.x, grip.y + 30});
    w32test::runUntilIdle();
    EXPECT_FALSE(dialog->isDraggingGrip());
    // The dialog ends 30 pixels below the pointer's height in its client
    // area.
    POINT origin{0, 0};
    // The pointer is on the screen, so the client origin turns its height into the dialog's own.
    // With the origin at 130 and the grip at 600, the expected height is 600 + 30 + 30 - 130 =
    // 530; the first 30 is the pointer's move, the second the dialog's margin.
    ClientToScreen(dialog->hwnd(), &origin);
    const int height = heightOf(dialog->hwnd());
    EXPECT_EQ(height, grip.y + 30 + 30 - origin.y);
    // The palette window's visible height and the stored dialog size must agree with this, or a
    // reopened dialog would be laid out differently from the one the user left.
    EXPECT_EQ(dialog->paletteHeight(), height - smallest);
    EXPECT_EQ(dialog->paletteWindow()->visibleHeight(), height - smallest);
    int sw = 0, sh = 0;
    ZnModelessDialogManager::instance().colorEditorSize(sw, sh);
    EXPECT_EQ(sh, height);
}

TEST_F(ColorEditor, TheEyeDropperButtonTogglesTheToolAndFollowsIt)
{
    ZnWin32ColorEditorDialog* dialog = open();
    ASSERT_TRUE(dialog);
    // With preset 12 current, switching the eyedropper off has to lead to flood fill, which tells
    // it apart from a plain return to the brush.
    setCurrentBrushCommand(12);
    const HWND button = dialog->item(ZnWin32ColorEditorDialog::kEyeDropperItem);
    // The message a button sends its parent when clicked: its id in the low word, BN_CLICKED in
    // the high word and its own handle in lParam.
    SendMessageW(dialog->hwnd(), WM_COMMAND, MAKEWPARAM(ZnWin32ColorEditorDialog::kEyeDropperItem, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    EXPECT_EQ(tools->currentTool()->id(), kEyeDropperToolId);
    SendMessageW(dialog->hwnd(), WM_COMMAND, MAKEWPARAM(ZnWin32ColorEditorDialog::kEyeDropperItem, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    EXPECT_EQ(tools->currentTool()->id(), kFloodFillToolId) << "the flood-fill preset's tool";
    // While the eyedropper is spring-loaded the button does nothing.
    tools->pushTemporaryTool(kEyeDropperToolId);
    dialog->toggleEyeDropper();
    EXPECT_TRUE(tools->isTemporaryTool(kEyeDropperToolId));
    // The temporary tool is taken off again before the check mark is tested. The two notices that
    // follow are called directly and show that the button follows the tool, not only the click.
    tools->popTemporaryTool();
    editor()->eyeDropperActivated();
    EXPECT_TRUE(dialog->isEyeDropperChecked());
    editor()->eyeDropperDeactivated();
    EXPECT_FALSE(dialog->isEyeDropperChecked());
}

TEST_F(ColorEditor, TheSwatchDraggedOntoASlotFillsItWhereverThePenGoesOnTheWay)
{
    ZnWin32ColorEditorDialog* dialog = open();
    ASSERT_TRUE(dialog);
    dialog->setColor(kyColorRGBA(0, 1, 0, 1));
    kyColorPalette& palette = dialog->paletteWindow()->palette();
    const POINT from = centreOf(dialog->swatch()->handle());
    // The second slot of the top row, seen from the screen.
    const RECT paletteRect = rectOf(dialog->paletteWindow()->handle());
    // Slots are 36 pixels apart, so slot 1 starts at 36 and its middle is 18 further; the row
    // starts 1 pixel below the window's top.
    const POINT to{paletteRect.left + 36 + 18, paletteRect.top + 1 + 18};
    HeadlessBackend* backend = headlessBackend();
    backend->injectMouseMove(from);
    backend->injectMouseButton(0, true, from);
    // 300 pixels to the right is outside a dialog only 144 wide inside, so the drag must keep
    // receiving the pointer there to end properly on the slot.
    backend->injectMouseMove(POINT{from.x + 300, from.y});
    backend->injectMouseMove(to);
    backend->injectMouseButton(0, false, to);
    w32test::runUntilIdle();
    EXPECT_EQ(palette.slot(1).color(), paletteWord(kyColorRGBA(0, 1, 0, 1)));
    EXPECT_FALSE(dialog->paletteWindow()->isDragging());
    // Released outside the palette: nothing stored, and the drag is over.
    dialog->setColor(kyColorRGBA(1, 0, 0, 1));
    // The colour is now red, so a drop stored by mistake could not be taken for the green already
    // in slot 1.
    backend->injectMouseMove(from);
    backend->injectMouseButton(0, true, from);
    backend->injectMouseMove(POINT{from.x, from.y - 200});
    backend->injectMouseButton(0, false, POINT{from.x, from.y - 200});
    w32test::runUntilIdle();
    EXPECT_FALSE(dialog->paletteWindow()->isDragging());
    // Slot 0 was not touched by the first drop either, which went to slot 1.
    EXPECT_TRUE(palette.isEmpty(0));
    // A click on the filled slot makes its colour current.
    changes = 0;
    // The count was set to 0 just before, so the 1 below can only come from this click, and the
    // green in last from the slot, as the dialog's own colour is red.
    w32test::click(to);
    w32test::runUntilIdle();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(last, kyColorRGBA(0, 1, 0, 1));
}

}  // namespace

namespace {

// Goes the whole way from the keys to the brush: a box's change notice, the wheel's colour, the
// commit to the dialog, then the listeners and the brush tool.
TEST_F(ColorEditor, NumbersTypedIntoTheBoxesMakeTheColourCurrent)
{
    ZnWin32ColorEditorDialog* dialog = open();
    ASSERT_TRUE(dialog);
    const HWND green = dialog->wheel()->numberBox(1);
    // The main window active first, as after painting.
    w32test::click(centreOf(main, -300));
    w32test::runUntilIdle();
    w32test::click(centreOf(green));
    w32test::runUntilIdle();
    EXPECT_EQ(GetFocus(), green);
    // The box emptied with BackSpace shows "0" again at once (the caret
    // back at its start); a 7 typed after it is green 7, committed as it is
    // typed.
    for (int key : {VK_END, VK_BACK})
        w32test::pressKey(key), w32test::releaseKey(key);
    // One BackSpace at the end empties the box because it holds a single digit at this point.
    w32test::runUntilIdle();
    char16_t text[8] = {};
    GetWindowTextW(green, text, 8);
    EXPECT_EQ(std::u16string(text), u"0");
    // Without this the caret would still be at the start and the 7 would land before the 0, making
    // 70.
    w32test::pressKey(VK_END), w32test::releaseKey(VK_END);
    w32test::pressKey('7', u"7");
    w32test::releaseKey('7');
    w32test::runUntilIdle();
    GetWindowTextW(green, text, 8);
    // The text stays "07" and is not tidied to "7": it already reads as 7, and setBoxNumber leaves
    // such a box alone so that the caret is not moved under the typist.
    EXPECT_EQ(std::u16string(text), u"07");
    EXPECT_EQ(last, kyColorRGBA(0, 7 / 255.0f, 0, 1));
    auto* brush = dynamic_cast<ZnBrush*>(tools->toolById(kBrushToolId));
    ASSERT_TRUE(brush);
    EXPECT_EQ(brush->color, kyColorRGBA(0, 7 / 255.0f, 0, 1));
}

}  // namespace

namespace {

// The main window spans 200 to 1200 across, so a dialog at 1100 sticks out past its right edge. It
// is still kept there, as the stored place takes precedence over the tenth-in rule of a first
// opening.
TEST_F(ColorEditor, AStoredPlaceOnTheScreenIsKept)
{
    ZnModelessDialogManager::instance().setColorEditorPosition(1100, 60);
    ZnWin32ColorEditorDialog* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(rectOf(dialog->hwnd()).left, 1100);
    EXPECT_EQ(rectOf(dialog->hwnd()).top, 60);
}

}  // namespace

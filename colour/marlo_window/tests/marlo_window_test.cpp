// The library window on the headless window layer: pen events given to the
// drawing window as its input handlers would, and where the dialog opens.
#include "colour/marlo_window/tests/marlo_window_support.h"
#include "colour/marlo_window/win_marlo_library.h"
#include "platform/w32/testing/w32test.h"
#include "services/preferences/user_preference.h"
#include "windows/modeless/modeless_dialog_manager.h"

namespace {

// Opens the real dialog on the headless window layer and feeds pen, wheel and close events to it,
// checking the library, the host and the window's state. A pen press picks the colour under it,
// drags move it once the pen has gone far enough, and the release performs the drop. The window is
// made by show, not by the controller's constructor, so tests that need it call open first.
// Position and visibility are kept by the modeless dialog manager, which tests set directly to
// prepare a case.
class MarloWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        programLibrary();
        ZnMarloLibraryController::setHost(&host);
        spy = std::make_unique<w32test::Spy>();
        owner = spy->create(w32::WS_OVERLAPPEDWINDOW | w32::WS_VISIBLE, 100, 50, 800, 600);
    }
    void TearDown() override
    {
        // The controller goes first because its dialog belongs to the owner window, which is
        // destroyed next. The spy stays until both are gone, and the host is unregistered once no
        // controller can call it.
        controller.reset();
        w32::DestroyWindow(owner);
        spy.reset();
        ZnMarloLibraryController::setHost(nullptr);
    }
    void open()
    {
        controller = std::make_unique<ZnWinMarloLibraryController>(owner);
        controller->show();
        ASSERT_TRUE(controller->hasWindow());
        // A borrowed pointer into the controller's dialog, valid only while the controller lives.
        window = controller->dialog().dibWindow();
        ASSERT_TRUE(window);
    }
    ZnMarloColorLibrary& colors() { return programLibrary(); }
    ZnMarloLibraryImage& image() { return window->image(); }
    // y counts upwards from the bottom of the client area, like the positions of the cells.
    static ZnPenEvent at(int x, int y) { return ZnPenEvent(x, y, 1.0f, 0, 0, 1.0f); }
    // Press at one point, drag through the others, release at the last.
    void stroke(std::initializer_list<std::pair<int, int>> points)
    {
        // Needs at least one point. With exactly one the loop is skipped, and the stroke is a
        // press and a release in the same place.
        auto it = points.begin();
        window->onPenDown(at(it->first, it->second));
        for (++it; it != points.end(); ++it)
            window->onPenDrag(at(it->first, it->second));
        window->onPenUp(at((points.end() - 1)->first, (points.end() - 1)->second));
    }
    // The reference points into the image's present cells, so it is fetched again after anything
    // that lays the image out anew.
    const ZnStateIcon& customCell(int index) { return *image().customPanel()->cells()[size_t(index)]; }
    const ZnStateIcon& standardCell(int index) { return *image().standardPanel()->cells()[size_t(index)]; }
    void threeCustom()
    {
        for (int i = 0; i < 3; ++i)
            colors().addCustomCopy(standardId(0, i));
        // Copies added straight to the library have no cells until the image is rebuilt.
        controller->refresh(true);
    }
    std::vector<int> customIds()
    {
        std::vector<int> ids;
        // Entry order is the order on the panel, so comparing two of these lists shows swaps as
        // well as removals.
        for (const auto& entry : colors().findSet(u"Custom")->entries())
            ids.push_back(entry->commandId());
        return ids;
    }

    RecordingHost host;
    std::unique_ptr<w32test::Spy> spy;
    w32::HWND owner = nullptr;
    std::unique_ptr<ZnWinMarloLibraryController> controller;
    ZnWin32MarloLibraryDibWindow* window = nullptr;
};

}  // namespace

TEST_F(MarloWindow, ThePictureFillsTheClientArea)
{
    open();
    w32::RECT client{};
    w32::GetClientRect(controller->dialog().hwnd(), &client);
    EXPECT_EQ(client.right - client.left, 146);
    // The same size as the image with both panels expanded, so nothing is cut off or left over.
    EXPECT_EQ(client.bottom - client.top, 639);
    EXPECT_TRUE(controller->isVisible());
    // Showing the window also records it as visible in the manager, which later decides what a
    // reset does.
    EXPECT_TRUE(ZnModelessDialogManager::instance().isMarloLibraryVisible());
}

TEST_F(MarloWindow, APressPicksAtOnceAndASmallMoveDropsNothing)
{
    open();
    threeCustom();
    const std::vector<int> before = customIds();
    const ZnStateIcon& first = customCell(0);
    // Two pixels inside the right edge of a 32-pixel cell. The next cell starts 35 further on, so
    // ten pixels to the right is at offset 40, five pixels into that neighbour.
    const int x = first.x() + 30, y = first.y() + 16;
    window->onPenDown(at(x, y));
    // Checked before the release: the pick belongs to the press.
    EXPECT_EQ(colors().currentEntry()->commandId(), before[0]);
    EXPECT_EQ(host.colors.size(), 1u);
    // Ten pixels on the pen is over the next cell: still no drag.
    window->onPenDrag(at(x + 10, y));
    window->onPenUp(at(x + 10, y));
    EXPECT_EQ(customIds(), before);
}

TEST_F(MarloWindow, ACustomColourDraggedOntoAnotherSwaps)
{
    open();
    threeCustom();
    const std::vector<int> ids = customIds();
    const ZnStateIcon& a = customCell(0);
    const ZnStateIcon& c = customCell(2);
    // The middle point is 24 pixels from the press, which starts the drag; the last is the centre
    // of the target.
    stroke({{a.x() + 16, a.y() + 16}, {a.x() + 40, a.y() + 16}, {c.x() + 16, c.y() + 16}});
    EXPECT_EQ(customIds(), (std::vector<int>{ids[2], ids[1], ids[0]}));
}

TEST_F(MarloWindow, AStandardColourDraggedOntoACustomOneInsertsACurrentCopy)
{
    open();
    threeCustom();
    // The id and the target point are copied to plain values up front, because the drop changes
    // the panel they are read from.
    const int source = standardCell(5).id();
    const ZnStateIcon& from = standardCell(5);
    const int tx = customCell(1).x() + 16, ty = customCell(1).y() + 16;
    // The custom panel lies below the standard one, so the drag goes towards smaller y.
    stroke({{from.x() + 16, from.y() + 16}, {from.x() + 16, from.y() - 60}, {tx, ty}});
    const ZnMarloColorSet* custom = colors().findSet(u"Custom");
    ASSERT_EQ(custom->entryCount(), 4);
    EXPECT_EQ(colors().currentEntry(), custom->entryAt(1));
    EXPECT_EQ(custom->entryAt(1)->baseColorName(), colors().findEntryByCommandId(source, true)->presetName());
    // The copy is picked like any other colour, so its colour is the last one submitted to the
    // host.
    EXPECT_TRUE(host.colors.back() == custom->entryAt(1)->color());
}

TEST_F(MarloWindow, AColourDroppedOnAnEmptyPlaceOfTheCustomPanelIsAppended)
{
    open();
    const ZnStateIcon& from = standardCell(0);
    const int x = from.x() + 16, y = from.y() + 16;
    // This makes the colour current beforehand, so the stroke below shows that a drag also works
    // when its press changes no pick.
    window->onPenDown(at(x, y));
    window->onPenUp(at(x, y));
    // Down through the current-colour view into the empty custom panel.
    stroke({{x, y}, {x, y - 40}, {x + 40, 200}, {x + 40, 140}});
    const ZnMarloColorSet* custom = colors().findSet(u"Custom");
    ASSERT_TRUE(custom);
    ASSERT_EQ(custom->entryCount(), 1);
    EXPECT_EQ(colors().currentEntry(), custom->entryAt(0));
}

TEST_F(MarloWindow, DraggingOutOfTheWindowRemovesACustomColourButTheCaptionKeepsIt)
{
    open();
    threeCustom();
    const ZnStateIcon& b = customCell(1);
    const int height = image().height();
    // Released on the caption, above the client area: nothing.
    stroke({{b.x() + 16, b.y() + 16}, {b.x() + 16, height + 8}});
    EXPECT_EQ(colors().findSet(u"Custom")->entryCount(), 3);
    // Released far outside: the colour goes.
    const int id = customCell(1).id();
    // The cell is looked up again rather than used through b, since the first stroke lies in
    // between.
    stroke({{customCell(1).x() + 16, customCell(1).y() + 16}, {-400, 300}});
    EXPECT_EQ(colors().findSet(u"Custom")->entryCount(), 2);
    // The entry leaves the library altogether, so its old id no longer finds anything.
    EXPECT_EQ(colors().findEntryByCommandId(id, true), nullptr);
    EXPECT_EQ(colors().currentEntry(), nullptr);
}

TEST_F(MarloWindow, ShiftShowsTheCopyCursorWhileDragging)
{
    open();
    const ZnStateIcon& cell = standardCell(0);
    window->onPenDown(at(cell.x() + 16, cell.y() + 16));
    ASSERT_TRUE(window->dragCursor());
    ASSERT_TRUE(window->copyDragCursor());
    // From the centre of the cell to 30 below its lower edge is 46 pixels, enough to start the
    // drag.
    window->onPenDrag(at(cell.x() + 16, cell.y() - 30));
    EXPECT_EQ(w32::GetCursor(), window->dragCursor());
    w32test::pressKey(w32::VK_SHIFT);
    // The key alone changes nothing here; the cursor is chosen when the next drag event arrives.
    window->onPenDrag(at(cell.x() + 16, cell.y() - 40));
    EXPECT_EQ(w32::GetCursor(), window->copyDragCursor());
    w32test::releaseKey(w32::VK_SHIFT);
    window->onPenUp(at(cell.x() + 16, cell.y() - 40));
}

TEST_F(MarloWindow, AWheelNotchMovesOneSet)
{
    open();
    ZnMarloColorSet* category = colors().currentCategorySet();
    ASSERT_EQ(category->selectedChildIndex(), 0);
    // The wheel distance is in the high word of wParam. 120 is one notch, and a positive one moves
    // to the next set.
    window->onMouseWheel(0, w32::MAKEWPARAM(0, 120));
    EXPECT_EQ(category->selectedChildIndex(), 1);
    // The other category moves along, so switching category keeps the same set position.
    EXPECT_EQ(colors().findSet(u"Design")->selectedChildIndex(), 1);
    window->onMouseWheel(0, w32::MAKEWPARAM(0, -120));
    EXPECT_EQ(category->selectedChildIndex(), 0);
    // Stepping back from index 0 must stay there and not wrap to the last set.
    window->onMouseWheel(0, w32::MAKEWPARAM(0, -120));  // at the first set already
    EXPECT_EQ(category->selectedChildIndex(), 0);
    window->onMouseWheel(0, w32::MAKEWPARAM(0, 30));  // less than a line's share
    EXPECT_EQ(category->selectedChildIndex(), 0);
}

TEST_F(MarloWindow, TheSetBarIgnoresItsEdgesAndStepsWhenPressedInside)
{
    open();
    ZnMarloColorBar* bar = image().standardPanel()->setBar();
    ASSERT_TRUE(bar);
    const int y = bar->icon()->y() + 5;
    // Both columns lie just outside the bar's active part. Taken as a position on the bar, 142
    // would have jumped to the last set.
    for (int x : {4, 142}) {
        stroke({{x, y}});
        EXPECT_EQ(colors().currentCategorySet()->selectedChildIndex(), 0) << x;
    }
    // The third segment of thirteen.
    stroke({{4 + 25, y}});
    EXPECT_EQ(colors().currentCategorySet()->selectedChildIndex(), 2);
    // The bar is asked for again because the one held above was fetched before the set changed.
    EXPECT_EQ(image().standardPanel()->setBar()->pointer, 2);
}

TEST_F(MarloWindow, AnUnplacedWindowOpensAnEighthDownAtTheParentsRightEdge)
{
    open();
    w32::RECT parentClient{};
    w32::GetClientRect(owner, &parentClient);
    w32::POINT origin{0, 0};
    // The window rectangle is in screen coordinates, so the parent's client origin is converted
    // before the two are compared.
    w32::ClientToScreen(owner, &origin);
    w32::RECT placed{};
    w32::GetWindowRect(controller->dialog().hwnd(), &placed);
    EXPECT_EQ(placed.top, origin.y + (parentClient.bottom - parentClient.top) / 8);
    // The right edge of the window ends one pixel inside the parent's client area.
    EXPECT_EQ(placed.left, origin.x + parentClient.right - (placed.right - placed.left) - 1);
    // Left-handed users get it an eighth in from the left.
    *kyUserPreferenceBool::registerOrGet(u"Left Handed", false) = true;
    // Opening has already placed the window. Setting this pair makes placeWindow work out a
    // position again, now with the left-handed preference.
    ZnModelessDialogManager::instance().setMarloLibraryPosition(32767, 32767);
    controller->dialog().placeWindow();
    w32::GetWindowRect(controller->dialog().hwnd(), &placed);
    EXPECT_EQ(placed.left, origin.x + (parentClient.right - parentClient.left) / 8);
}

TEST_F(MarloWindow, AStoredPositionOffEveryScreenIsReplacedAsAnUnplacedOne)
{
    // Set before open, because the position is read when the window is placed.
    ZnModelessDialogManager::instance().setMarloLibraryPosition(-5000, 40000);
    open();
    w32::RECT placed{}, parentClient{};
    w32::GetWindowRect(controller->dialog().hwnd(), &placed);
    w32::GetClientRect(owner, &parentClient);
    w32::POINT origin{0, 0};
    w32::ClientToScreen(owner, &origin);
    EXPECT_EQ(placed.top, origin.y + (parentClient.bottom - parentClient.top) / 8);
    // A stored place on the screen is kept.
    controller->hide();
    ZnModelessDialogManager::instance().setMarloLibraryPosition(300, 200);
    controller->dialog().placeWindow();
    w32::GetWindowRect(controller->dialog().hwnd(), &placed);
    EXPECT_EQ(placed.left, 300);
    EXPECT_EQ(placed.top, 200);
}

TEST_F(MarloWindow, HoverMovesTheComplementaryPointer)
{
    open();
    ZnMarloColorEntry* entry = nullptr;
    // At least two complementary colours are required, so that the last segment differs from the
    // first.
    for (const auto& each : colors().findSet(u"Illustration")->childAt(0)->entries())
        if (const auto* list = colors().complementaryEntries(each.get()))
            if (list->size() > 1) {
                entry = each.get();
                break;
            }
    ASSERT_TRUE(entry);
    controller->select(entry->commandId(), 1);
    // The bar depends on the picked colour, so the image is rebuilt before the bar is fetched.
    controller->refresh(true);
    ZnMarloColorBar* bar = image().colorInfoView()->complementaryBar();
    ASSERT_TRUE(bar);
    const int y = bar->icon()->y() + 5;
    window->onHover(at(140, y));
    EXPECT_EQ(bar->pointer, bar->colorCount() - 1);
    window->onHover(at(142, y));  // outside the bar's columns: unchanged
    EXPECT_EQ(bar->pointer, bar->colorCount() - 1);
    // Leaving the bar's rows clears the pointer, while a point beside it in the same rows leaves
    // the pointer as it was.
    window->onHover(at(70, y + 100));
    EXPECT_EQ(bar->pointer, -1);
}

TEST_F(MarloWindow, AResetShowsOrHidesTheWindowAsThePreferenceSays)
{
    open();
    // This changes only the stored wish; the window itself stays up until a reset of a matching
    // kind applies it.
    ZnModelessDialogManager::instance().setMarloLibraryVisible(false);
    controller->afterReset(4);  // neither the colour nor the layout kind
    EXPECT_TRUE(controller->isVisible());
    controller->afterReset(16);
    EXPECT_FALSE(controller->isVisible());
    ZnModelessDialogManager::instance().setMarloLibraryVisible(true);
    controller->afterReset(2);
    EXPECT_TRUE(controller->isVisible());
}

TEST_F(MarloWindow, TheCloseBoxAsksForTheToggle)
{
    open();
    // SendMessageW returns after the message is handled, so the host's count can be read at once.
    // The close box goes through the host like any other toggle.
    w32::SendMessageW(controller->dialog().hwnd(), w32::WM_CLOSE, 0, 0);
    EXPECT_EQ(host.toggles, 1);
}

TEST_F(MarloWindow, AWindowMadeOnItsFirstShowingShowsThePickAndModeSetBefore)
{
    controller = std::make_unique<ZnWinMarloLibraryController>(owner);
    EXPECT_FALSE(controller->hasWindow());
    // Picks, foreign changes and the blender mode must all work while there is no window to
    // redraw.
    controller->select(standardId(0, 1), 1);
    controller->onColorChanged(kyColorRGBA(), &host);  // another source: the pick goes
    EXPECT_EQ(colors().currentEntry(), nullptr);
    controller->select(standardId(0, 2), 1);
    controller->setBlenderMode(true);
    // A rebuild request without a window must not create one.
    controller->refresh(true);
    EXPECT_FALSE(controller->hasWindow());

    // The window is made here and has to take over the state gathered so far, as no event will
    // repeat it.
    controller->show();
    ASSERT_TRUE(controller->hasWindow());
    window = controller->dialog().dibWindow();
    ASSERT_TRUE(window);
    ZnCurrentColorInfoView* view = image().colorInfoView();
    EXPECT_EQ(view->code(), colors().findEntryByCommandId(standardId(0, 2), true)->presetName());
    EXPECT_EQ(view->hitTest(view->x() + 20, view->top() - 20), -1);  // blender mode
    // The third cell carries the selected look although it was never pressed in this window.
    EXPECT_EQ(image().pressedIcon(), &standardCell(2));
}

TEST_F(MarloWindow, AResetMakesTheWindowOnlyWhenItShowsIt)
{
    controller = std::make_unique<ZnWinMarloLibraryController>(owner);
    ZnModelessDialogManager::instance().setMarloLibraryVisible(false);
    // A reset that leaves the window hidden has no reason to make it.
    controller->afterReset(16);
    EXPECT_FALSE(controller->hasWindow());
    ZnModelessDialogManager::instance().setMarloLibraryVisible(true);
    controller->afterReset(2);
    // Now the manager wants it visible, so the reset both makes and shows it.
    EXPECT_TRUE(controller->hasWindow());
    EXPECT_TRUE(controller->isVisible());
}

// The floating brush palette on the headless window layer, with the
// program's pictures and the factory brush library: the client area is the
// picture, where the window opens, pen events given to the drawing window as
// its input handlers would (a brush chosen, a set collapsed, a brush moved by
// a drag), and its showing again after a reset.
#include "brush_editor/palette_window/win_brush_palette.h"

#include "brushes/apply/brush_application.h"
#include "brushes/images/brush_preset_icon_manager.h"
#include "brushes/library/brush_library.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "services/preferences/preference_reset_handler.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"
#include "windows/modeless/modeless_dialog_manager.h"
#include "windows/records/pen_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kyString::IString;

namespace {

// The owner's client area on the headless screen.
constexpr int kOwnerX = 100, kOwnerY = 50;

ZnBrushLibrary& library() { return ZnBrushLibrary::instance(); }

// Each test gets a fresh owner window and, after open(), a fresh controller. The library, the
// preferences and the dialog manager are shared by the process, so changes to them carry over from
// test to test unless a test undoes them.
class BrushPaletteWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        static bool resources = false;
        if (!resources) {
            resources = true;
            // Pictures decode through the imaging library; held to the end.
            ASSERT_TRUE(gdiplusAcquire());
            auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
            manager->setProgramModule(w32::GetModuleHandleW(nullptr));
            ZnWinBrushPresetIconManager::instance();
        }
        // Built once, as a library that already has commands is taken over as it stands.
        if (library().commandMap().empty())
            library().buildDefaultGroups();
        // A popup without a border has a client area as large as its frame, so client point (0, 0)
        // lies at (100, 50) on the screen.
        owner = spy.create(w32::WS_POPUP | w32::WS_VISIBLE, kOwnerX, kOwnerY, 800, 600);
    }
    void TearDown() override
    {
        // The controller goes first, while its dialog's window still exists; destroying the owner
        // would take the dialog with it.
        controller.reset();
        w32::DestroyWindow(owner);
    }
    // A failed assertion here leaves this helper but not the test that called it.
    void open()
    {
        controller = std::make_unique<ZnWinBrushPaletteController>(owner);
        ASSERT_TRUE(controller->hasWindow());
        // Borrowed from the dialog, and valid until the controller is reset.
        window = controller->dialog().dibWindow();
        ASSERT_TRUE(window);
        controller->show();
    }
    ZnBrushPaletteImage& image() { return window->image(); }
    w32::SIZE clientSize() const
    {
        w32::RECT client{};
        w32::GetClientRect(controller->dialog().hwnd(), &client);
        return {client.right - client.left, client.bottom - client.top};
    }
    w32::RECT frame() const
    {
        w32::RECT rect{};
        w32::GetWindowRect(controller->dialog().hwnd(), &rect);
        return rect;
    }
    // The middle of an icon, in the picture's units (y up).
    std::pair<int, int> middleOf(int id)
    {
        ZnStateIcon* icon = image().iconById(id);
        EXPECT_NE(icon, nullptr) << id;
        // The expectation above has already recorded the failure. The point (-1, -1) lies outside
        // the picture, so a click there hits nothing.
        if (!icon)
            return {-1, -1};
        // The size comes from the picture of the state the icon is in at the moment. An icon
        // without a picture yields its corner.
        ilImage* picture = icon->image(icon->state());
        const int w = picture ? picture->getXsize() : 0, h = picture ? picture->getYsize() : 0;
        return {icon->x() + w / 2, icon->y() + h / 2};
    }
    static ZnPenEvent at(int x, int y) { return ZnPenEvent(float(x), float(y), 1.0f, 0, 0, 1.0f); }
    // Press at the first point, drag through the others, release at the last.
    void stroke(const std::vector<std::pair<int, int>>& points)
    {
        // With a single point the loop below does not run, and the stroke is a press and a release
        // in the same place.
        window->onPenDown(at(points.front().first, points.front().second));
        for (size_t i = 1; i < points.size(); ++i)
            window->onPenDrag(at(points[i].first, points[i].second));
        window->onPenUp(at(points.back().first, points.back().second));
    }
    void click(int id)
    {
        const auto [x, y] = middleOf(id);
        stroke({{x, y}});
    }
    // A set after the last one holding copies of the pencil; its index.
    int customSet(int brushes)
    {
        // The count before the insertion is the index of the new set, because it goes in after the
        // last one.
        const int set = library().groupCount();
        library().insertGroupAfter(IString(), set - 1);
        for (int i = 0; i < brushes; ++i) {
            int id = 0;
            library().duplicateBrush(0, id, set, -1, false, true);
        }
        // Collapsing the sets before it leaves the new set as the one that shows its brushes.
        for (int other = 0; other < set; ++other)
            library().setGroupCollapsed(other, true);
        // The image still holds the icons of the old library, so it is rebuilt before a test asks
        // for the new ids.
        controller->refresh(true);
        return set;
    }
    // Reads the order from the library itself, so a move is checked there and not in the picture.
    std::vector<int> idsOf(int set) const
    {
        std::vector<int> ids;
        for (int i = 0; i < library().groupSize(set); ++i)
            ids.push_back(library().commandAt(set, i));
        return ids;
    }

    w32test::Spy spy;
    w32::HWND owner = nullptr;
    std::unique_ptr<ZnWinBrushPaletteController> controller;
    ZnWin32BrushesDibWindow* window = nullptr;
};

}  // namespace

TEST_F(BrushPaletteWindow, TheClientAreaIsThePictureAndTheWindowOpensWherePlacedOrBesideTheOwnersEdge)
{
    open();
    EXPECT_EQ(ZnBrushPaletteController::instance(), controller.get());
    EXPECT_EQ(clientSize().cx, image().scaledWidth());
    EXPECT_EQ(clientSize().cy, image().scaledHeight());
    EXPECT_EQ(image().scaledWidth(), 3 * 43);
    EXPECT_TRUE(controller->isShown());
    // A tip for the resize and properties buttons, each set's arrow and
    // each brush.
    int tips = 2;
    for (int set = 0; set < library().groupCount(); ++set)
        tips += 1 + library().groupSize(set);
    // The tips are counted after opening, so repeated layouts must replace earlier tips and not
    // add to them.
    EXPECT_EQ(controller->dialog().toolTipCount(), tips);

    // A stored place of (32767, 32767) is off the screen and counts as never placed. The palette
    // then goes beside the owner's edge: its top at 50 + 16 = 66, and its left side at 104, or its
    // right side at 896 for a left-handed user.
    const struct {
        int storedX, storedY;
        bool leftHanded;
        bool atStored;
    } cases[] = {{300, 200, false, true}, {32767, 32767, false, false}, {32767, 32767, true, false}};
    // The call returns a pointer to the live setting, so writing through it changes what the next
    // placement reads.
    bool* leftHanded = kyUserPreferenceBool::registerOrGet(IString(u"Left Handed"), false);
    for (const auto& c : cases) {
        ZnModelessDialogManager::instance().setBrushPalettePosition(c.storedX, c.storedY);
        *leftHanded = c.leftHanded;
        controller->dialog().placeOnScreen();
        const w32::RECT placed = frame();
        if (c.atStored) {
            EXPECT_EQ(placed.left, c.storedX);
            EXPECT_EQ(placed.top, c.storedY);
        } else {
            EXPECT_EQ(placed.top, kOwnerY + 16);
            if (c.leftHanded)
                EXPECT_EQ(placed.right, kOwnerX + 800 - 4);
            else
                EXPECT_EQ(placed.left, kOwnerX + 4);
        }
    }
    *leftHanded = false;
    // The window pointer of the fixture is stale from here on. TearDown() may reset the controller
    // again without harm.
    controller.reset();
    EXPECT_EQ(ZnBrushPaletteController::instance(), nullptr);
}

TEST_F(BrushPaletteWindow, AClickOnABrushMakesItCurrentAndAnArrowCollapsesAndExpandsItsSet)
{
    open();
    // A brush of the first set that lies past its first cell, so the click has to find the right
    // icon.
    const int marker = library().commandAt(0, 2);
    click(marker);
    EXPECT_EQ(controller->currentBrush(), marker);
    EXPECT_EQ(controller->currentBrushSet(), 0);
    EXPECT_EQ(currentBrushCommand(), marker);
    EXPECT_EQ(image().pressedIcon(), image().iconById(marker));

    const int height = clientSize().cy;
    // Set 0 owns the first two arrow ids: the first one expands and the second one collapses.
    const int collapse = ZnBrushTablet::kFirstArrowId + 1;
    click(collapse);
    EXPECT_TRUE(library().isGroupCollapsed(0));
    ASSERT_NE(image().tablet(0), nullptr);
    EXPECT_FALSE(image().tablet(0)->isExpanded());
    // A collapsed tablet keeps a title strip of 17, so the window loses the rest of the tablet's
    // full height.
    EXPECT_EQ(clientSize().cy, height - (image().tablet(0)->fullHeight() - 17)) << "the window follows the picture";
    // Two header buttons and the arrow of set 0 remain; the loop adds the sets that are still
    // open.
    int tips = 2 + 1;
    for (int set = 1; set < library().groupCount(); ++set)
        tips += 1 + library().groupSize(set);
    EXPECT_EQ(controller->dialog().toolTipCount(), tips) << "a collapsed set's brushes have no tips";
    EXPECT_EQ(currentBrushCommand(), marker) << "an arrow is no brush";

    click(ZnBrushTablet::kFirstArrowId);
    EXPECT_FALSE(library().isGroupCollapsed(0));
    EXPECT_EQ(clientSize().cy, height);
    // The rebuild makes new icons, and pressing the arrow had taken the press away from the brush,
    // so this shows that the rebuild presses the current brush again.
    EXPECT_EQ(image().pressedIcon(), image().iconById(marker)) << "the current brush shows pressed again";
}

TEST_F(BrushPaletteWindow, ADragPastTwentyOnePixelsMovesTheBrushToTheTargetsPlaceAndAShorterOneDoesNot)
{
    open();
    const int set = customSet(3);
    const std::vector<int> ids = idsOf(set);
    ASSERT_EQ(ids.size(), 3u);
    const auto [x0, y0] = middleOf(ids[0]);
    const auto [x1, y1] = middleOf(ids[1]);

    // From the first icon's right edge to the next icon's left edge: within
    // the distance, so nothing moves.
    stroke({{x0 + 18, y0}, {x1 - 18, y1}});
    // The stroke crosses from one icon to the next, yet with columns of 43 it covers just 43 - 36
    // = 7 units. The distance decides about a move, not the icon under the pen.
    EXPECT_EQ(idsOf(set), ids);
    EXPECT_FALSE(window->isDragging());

    const auto [x2, y2] = middleOf(ids[2]);
    window->onPenDown(at(x0, y0));
    // A move of 25 along one axis is past the limit, so the drag starts with this single event.
    window->onPenDrag(at(x0 + 25, y0));
    EXPECT_TRUE(window->isDragging());
    ASSERT_NE(window->dragCursor(), nullptr);
    ASSERT_NE(window->copyCursor(), nullptr);
    EXPECT_FALSE(window->isCopying());
    EXPECT_EQ(w32::GetCursor(), window->dragCursor());
    // Shift held shows the copy cursor.
    w32test::pressKey(w32::VK_SHIFT);
    // The key is looked at while a drag event is handled, so the cursor changes with the next move
    // and not with the key itself.
    window->onPenDrag(at(x0 + 30, y0));
    EXPECT_TRUE(window->isCopying());
    EXPECT_EQ(w32::GetCursor(), window->copyCursor());
    w32test::releaseKey(w32::VK_SHIFT);
    // Shift is up again before this event, which turns the copy back into a move ahead of the
    // release.
    window->onPenDrag(at(x2, y2));
    EXPECT_EQ(w32::GetCursor(), window->dragCursor());
    window->onPenUp(at(x2, y2));
    EXPECT_FALSE(window->isDragging());
    // The brush takes the place of the one it was dropped on and the others close up: 0, 1, 2
    // becomes 1, 2, 0.
    EXPECT_EQ(idsOf(set), (std::vector<int>{ids[1], ids[2], ids[0]}));
    EXPECT_EQ(currentBrushCommand(), ids[0]) << "the moved brush stays current";
}

TEST_F(BrushPaletteWindow, AResetOfTheBrushPaletteShowsTheHiddenWindowAgainInItsFirstPlace)
{
    open();
    // A place different from the default one, so the test can tell whether the reset really
    // dropped it.
    ZnModelessDialogManager::instance().setBrushPalettePosition(300, 200);
    controller->dialog().placeOnScreen();
    controller->hide();
    ASSERT_FALSE(controller->isShown());
    // Hiding also changes the remembered visibility. The reset has to restore that flag for the
    // window to show again.
    ASSERT_FALSE(ZnModelessDialogManager::instance().isBrushPaletteVisible());
    kyPreferenceResetEventHandler::notifyAll(ZnModelessDialogManager::kBrushes);
    EXPECT_TRUE(controller->isShown());
    // The image is rebuilt by the reset, so the window must have been fitted to it once more.
    EXPECT_EQ(clientSize().cy, image().scaledHeight());
    // The stored place went with the reset: the window is placed anew.
    EXPECT_EQ(frame().left, kOwnerX + 4);
    EXPECT_EQ(frame().top, kOwnerY + 16);
}

TEST_F(BrushPaletteWindow, WhileTheBrushEditorCapturesAStampAPressOnABrushIsRefusedWithAWarning)
{
    open();
    const int before = controller->currentBrush(), marker = library().commandAt(0, 2);
    // If the brush were current already, the refusal could not be told from a success.
    ASSERT_NE(before, marker);
    std::vector<std::string> messages;
    // The handler answers in place of a user and keeps the text, so the message box does not wait
    // for anyone.
    w32test::answerMessageBoxes([&](const w32::detail::MessageBoxQuestion& question) {
        messages.push_back(IString(question.text.c_str()).asUTF8());
        return int(w32::IDOK);
    });
    setBrushCaptureMode(1);
    // The press is refused before anything is remembered, so the release that belongs to this
    // click has nothing to act on.
    click(marker);
    setBrushCaptureMode(0);
    // The handler refers to the local list of messages, so it is removed before that list goes
    // away.
    w32test::answerMessageBoxes(nullptr);
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Please quit the capture mode before you switch to the other brush."}));
    EXPECT_EQ(controller->currentBrush(), before);
    EXPECT_NE(currentBrushCommand(), marker);
}

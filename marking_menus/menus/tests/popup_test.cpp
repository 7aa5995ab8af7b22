// The popup's stroke, scripted from inside its loop on the test's clock:
// flicks, taps, rests, releases, pen input, submenus and the screen edge.
#include "marking_menus/menus/tests/menu_test_support.h"
#include "marking_menus/menus/tests/popup_script.h"
#include "marking_menus/menus/win_mark_menu.h"

#include <gtest/gtest.h>

namespace {

using kyString::IString;

// Plays strokes queued as script steps from inside the popup's own loop, on a clock that only the
// script moves. Each test fills the script first and then calls popup, which blocks until the
// stroke ends and returns the chosen value or -1. Where usedUp is checked, false means that the
// popup ended by itself, before the script's fallback released the button and moved the clock on.
// The waits lie on both sides of the delay before a menu shows: 50 milliseconds of rest are too
// few, 100 are enough.
constexpr int kX = 400, kY = 300;  // where every menu opens

// The member order matters: script is built from clock and so follows it, and menu comes last so
// that it is destroyed before images shuts GDI+ down.
class Popup : public ::testing::Test {
protected:
    kyOS::ScopedManualClock clock;
    SizedImages images;
    PopupScript script{clock.clock()};
    kyWinMarkMenu menu;

    void SetUp() override
    {
        menu.keepOnScreen = false;
        // Right, up, left and down: values 10, 14, 18, 22.
        for (int position : {0, 4, 8, 12})
            menu.addImageItem(IString(u"32x32"), IString(u"32x32"), IString(u"32x32"), IString(u"tip"), 10 + position,
                              position);
    }
};

TEST_F(Popup, TapShowsTheMenuBrieflyAndChoosesNothing)
{
    bool shownDuringTap = false;
    // The third argument of popup, true here, lets a tap open the menu. The step after the release
    // still runs because the popup stays in its loop until the 100 milliseconds have passed.
    script.release(kX, kY).then([&] { shownDuringTap = menu.isExpanded(); }).wait(100);
    EXPECT_EQ(menu.popup(kX, kY, true), -1);
    EXPECT_TRUE(shownDuringTap);
    EXPECT_FALSE(script.usedUp());
}

TEST_F(Popup, TapWithoutTapOpensClosesAtOnce)
{
    script.release(kX, kY);
    EXPECT_EQ(menu.popup(kX, kY, false), -1);
    EXPECT_FALSE(menu.isExpanded());
    EXPECT_FALSE(script.usedUp());
}

TEST_F(Popup, QuickFlickChoosesWithoutShowingTheMenu)
{
    bool flashing = false;
    // Two steps follow the release, and they run only because the popup lingers after a flick; the
    // last wait is what lets it return.
    script.mouseTo(kX + 60, kY).wait(50).release(kX + 60, kY).then([&] { flashing = !menu.isExpanded(); }).wait(100);
    EXPECT_EQ(menu.popup(kX, kY, true), 10);
    EXPECT_TRUE(flashing);
    EXPECT_FALSE(menu.isExpanded()) << "the menu was never drawn";
    EXPECT_FALSE(script.usedUp());
}

TEST_F(Popup, FarFlickBeforeTheMenuShowsStillChooses)
{
    // 300 pixels is too far once the menu is shown, as the next test has it, but before that only
    // the direction counts: up, value 14.
    script.mouseTo(kX, kY - 300).release(kX, kY - 300).wait(100);
    EXPECT_EQ(menu.popup(kX, kY, true), 14);
}

TEST_F(Popup, BeyondTheOuterRadiusOnceShownChoosesNothing)
{
    script.mouseTo(kX - 60, kY).wait(100).mouseTo(kX - 300, kY).release(kX - 300, kY);
    EXPECT_EQ(menu.popup(kX, kY, true), -1);
    EXPECT_TRUE(menu.outside);
}

TEST_F(Popup, RestThenReleaseChoosesTheItemInThePointersDirection)
{
    // The last move points down to position 12, so the value is 10 + 12 = 22. The release lies to
    // the right, where position 0 would have given 10.
    script.mouseTo(kX, kY + 70).wait(100).release(kX + 200, kY);
    EXPECT_EQ(menu.popup(kX, kY, true), 22) << "the release point itself is not tracked";
}

TEST_F(Popup, TinyMovesAreIgnoredAndDoNotDelayTheMenu)
{
    bool shown = false;
    // The two waits add up to 100 milliseconds only if the small move does not restart the rest;
    // if it did, just 40 would have counted when shown is read.
    script.mouseTo(kX + 60, kY)
        .wait(60)
        .mouseTo(kX + 61, kY + 1)  // 2 pixels: ignored, the rest goes on
        .wait(40)
        .then([&] { shown = menu.isExpanded(); })
        .release(kX + 61, kY + 1);
    EXPECT_EQ(menu.popup(kX, kY, true), 10);
    EXPECT_TRUE(shown);
}

TEST_F(Popup, ReleaseWithoutAProcessedMoveChoosesNothing)
{
    // One pixel each way is too small a move to count, so the popup has no direction to go by,
    // although the release lies 150 pixels to the right.
    script.mouseTo(kX + 1, kY + 1).release(kX + 150, kY);
    EXPECT_EQ(menu.popup(kX, kY, false), -1);
}

TEST_F(Popup, DisabledItemChoosesNothing)
{
    menu.itemAtPosition(0)->setState(kyMarkItem::Disabled);
    script.mouseTo(kX + 60, kY).wait(100).release(kX + 60, kY);
    EXPECT_EQ(menu.popup(kX, kY, true), -1);
    // A disabled item still becomes current; only its value is held back.
    EXPECT_EQ(menu.currentItem(), menu.itemAtPosition(0));
}

TEST_F(Popup, OncePenTouchedMouseMovesAreIgnored)
{
    // The pen points up, value 14. If the mouse move to the right counted, the result would be 10.
    script.pen(kX, kY - 60, w32::POINTER_FLAG_UPDATE | w32::POINTER_FLAG_INCONTACT)
        .mouseTo(kX + 60, kY)
        .wait(100)
        .pen(kX, kY - 60, w32::POINTER_FLAG_UP);
    EXPECT_EQ(menu.popup(kX, kY, true), 14);
}

TEST_F(Popup, LosingActivationChoosesNothing)
{
    w32::HWND other = nullptr;
    // No release is queued, so the change of activation has to end the popup. other lives outside
    // the step because it is destroyed after popup has returned.
    script.mouseTo(kX + 60, kY).wait(100).then([&] {
        other = w32::CreateWindowExW(0, u"STATIC", u"other", w32::WS_POPUP | w32::WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                     nullptr, nullptr, nullptr);
        w32::SetActiveWindow(other);
    });
    EXPECT_EQ(menu.popup(kX, kY, true), -1) << "no command runs without a release";
    EXPECT_FALSE(script.usedUp());
    w32::DestroyWindow(other);
}

TEST_F(Popup, EscapeChoosesNothing)
{
    script.mouseTo(kX + 60, kY).wait(100).then([] { w32::headlessBackend()->injectKey(w32::VK_ESCAPE, true); });
    EXPECT_EQ(menu.popup(kX, kY, true), -1);
    EXPECT_FALSE(script.usedUp());
}

TEST_F(Popup, PointerMessagesOfOtherWindowsAreLeftAlone)
{
    w32::HWND other =
        w32::CreateWindowExW(0, u"STATIC", u"other", w32::WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    bool shown = false;
    // The result could be 10 even if the posted pen-up had ended the stroke early, as with a
    // flick. shown tells the two apart, since it turns true only if the stroke went on long enough
    // for the menu to appear.
    script.mouseTo(kX + 60, kY)
        .then([&] { w32::PostMessageW(other, w32::WM_POINTERUP, 0, w32::MAKELPARAM(kX + 60, kY)); })
        .wait(100)
        .then([&] { shown = menu.isExpanded(); })
        .release(kX + 60, kY);
    EXPECT_EQ(menu.popup(kX, kY, true), 10);
    EXPECT_TRUE(shown) << "another window's pen-up did not end the stroke";
    w32::MSG msg;
    // Has to come before the window is destroyed. Finding the message shows that the popup's loop
    // left it in the queue.
    EXPECT_TRUE(w32::PeekMessageW(&msg, other, w32::WM_POINTERUP, w32::WM_POINTERUP, w32::PM_REMOVE));
    w32::DestroyWindow(other);
}

TEST_F(Popup, SubmenuOpensAndChooses)
{
    auto* submenu = new kyWinMarkMenu;
    submenu->keepOnScreen = false;
    submenu->addImageItem(IString(u"32x32"), IString(u"32x32"), IString(), IString(u"sub"), 77, 4);
    // Diagonal up-left: the submenu item.
    menu.addImageItemWithSubmenu(IString(u"32x32"), IString(u"32x32"), IString(), IString(u"more"), submenu, 6);
    // The first move goes toward position 6 and opens the submenu; the second goes 70 pixels
    // straight up from that point, to the submenu's single item. No item of the parent has the
    // value 77.
    script.mouseTo(kX - 50, kY - 50).mouseTo(kX - 50, kY - 120).wait(100).release(kX - 50, kY - 120);
    EXPECT_EQ(menu.popup(kX, kY, true), 77);
    EXPECT_EQ(submenu->parent, &menu);
}

TEST_F(Popup, SubmenuReturnsToItsParent)
{
    auto* submenu = new kyWinMarkMenu;
    submenu->keepOnScreen = false;
    submenu->addImageItem(IString(u"32x32"), IString(u"32x32"), IString(), IString(u"sub"), 77, 4);
    menu.addImageItemWithSubmenu(IString(u"32x32"), IString(u"32x32"), IString(), IString(u"more"), submenu, 6);
    // The pointer enters the submenu, turns back and stops 2 pixels each way from the parent's
    // centre. The last move is measured from that centre again: 60 pixels right is the parent's
    // position 0, value 10, where the submenu has no item.
    script.mouseTo(kX - 50, kY - 50)
        .mouseTo(kX - 45, kY - 45)  // back toward the parent's centre
        .mouseTo(kX - 2, kY - 2)
        .wait(600)  // lingering there reopens the parent
        .mouseTo(kX + 60, kY)
        .wait(100)
        .release(kX + 60, kY);
    EXPECT_EQ(menu.popup(kX, kY, true), 10);
}

TEST_F(Popup, NearTheScreenEdgeTheMenuMovesInside)
{
    menu.keepOnScreen = true;
    w32::RECT window{};
    // The rectangle has to be read from a step, while the popup's window exists and is the active
    // one.
    script.then([&] { w32::GetWindowRect(w32::GetActiveWindow(), &window); }).release(5, kY);
    menu.popup(5, kY, false);
    float top, left, bottom, right;
    menu.bounds(top, left, bottom, right);
    // left is the menu's left extent relative to its centre. With left at -60, the edge would fall
    // at 5 - 60 = -55, so the centre moves 55 to the right, to 60. The 200-pixel window around it
    // then starts at -40: the menu is kept on the screen, not the whole window.
    const int centre = int(5 + (0 - (5 + left)));
    EXPECT_EQ(window.right - window.left, 200);
    EXPECT_EQ(window.bottom - window.top, 200);
    EXPECT_EQ(window.left, centre - 100);
    EXPECT_EQ(window.top, kY - 100);
}

}  // namespace

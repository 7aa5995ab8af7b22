// The collapse bar: its states under the pointer, what a press tells the
// dialog in each mode, and what it paints.
#include "windows/collapse_bar/collapse_button.h"

#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/testing/w32test.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace w32;

namespace {

// Id of the placeholder static that each bar takes over; the bar's notifications are expected to
// carry it in wParam.
constexpr int kItem = 1001;

// Each test gets a bare popup with a 146 by 15 static at (10, 20). make() attaches a bar to that
// static, and the spy logs what the bar sends to the popup.
class CollapseBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        auto* resources = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        resources->setProgramModule(GetModuleHandleW(nullptr));
        // The state is read while the message is being handled, so the log shows whether the bar
        // changed state before or after it notified. The button test skips messages that arrive
        // before make() has assigned a bar.
        spy.setHandler([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == ZnWinCollapseButton::kNotify && button) {
                EXPECT_EQ(wParam, WPARAM(kItem));
                sent.push_back({int(lParam), button->state()});
            }
            return std::nullopt;
        });
        dialog = spy.create(WS_POPUP | WS_VISIBLE, 100, 100, 200, 60);
        CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 10, 20, 146, 15, dialog,
                        reinterpret_cast<HMENU>(kItem), nullptr, nullptr);
    }
    void TearDown() override
    {
        // The bar's window goes first, while its button object and the dialog still exist. GDI+
        // shuts down last, once nothing is left to paint.
        if (button && button->handle())
            DestroyWindow(button->handle());
        DestroyWindow(dialog);
        Gdiplus::GdiplusShutdown(token);
    }
    // A bar with its own preference, stored at `stored` before it is made.
    ZnWinCollapseButton& make(int mode, int stored, int alignment = 2, bool hideLabel = true)
    {
        // keys restarts at 0 in each test, so the first bar of several tests shares the name
        // ending in 'a'. That is why the stored value is also assigned after registerOrGet: a
        // preference that already exists would otherwise keep its earlier value.
        const std::u16string name = std::u16string(u"Collapse Bar Test ") + char16_t(u'a' + keys++);
        const kyString::IString key(name.c_str());
        *kyUserPreferenceInt::registerOrGet(key, stored) = stored;
        button = std::make_unique<ZnWinCollapseButton>(kyString::IString(u"Brush Color"), mode, 0, alignment, hideLabel,
                                                       key);
        EXPECT_TRUE(button->attachToDialogItem(dialog, kItem));
        return *button;
    }
    // x is in bar coordinates; y is fixed at 7, the middle row of the 15-pixel bar.
    void pressAt(int x) { button->onPenDown(ZnPenEvent(float(x), 7.0f, 1.0f, 0, ZnPenEvent::kMouse, 1.0f)); }
    // The bar's pixel as the dialog shows it, 0xRRGGBB.
    std::uint32_t shownAt(int x, int y)
    {
        // Pending painting has to be finished before the dialog is captured, or the image would
        // show the previous state.
        UpdateWindow(button->handle());
        w32test::runUntilIdle();
        const PixelImage shown = w32test::windowImage(dialog);
        // The capture covers the whole popup, so the item's origin is added: bar pixel (136, 6) is
        // read at (146, 26). The mask drops the top byte.
        return shown.pixels[std::size_t(20 + y) * shown.width + std::size_t(10 + x)] & 0xFFFFFF;
    }

    struct Sent {
        int code;
        int stateRead;
        bool operator==(const Sent& other) const { return code == other.code && stateRead == other.stateRead; }
    };
    Gdiplus::ULONG_PTR token = 0;
    w32test::Spy spy;
    HWND dialog = nullptr;
    std::unique_ptr<ZnWinCollapseButton> button;
    std::vector<Sent> sent;
    int keys = 0;
};

TEST_F(CollapseBar, ThePointerOverTheBarHighlightsItsArrowAndLeavingRestoresIt)
{
    ZnWinCollapseButton& bar = make(ZnWinCollapseButton::kToggle, 2);
    // The arrow's middle, right-aligned: x 146 - 15 - 2 + 7, y 7.
    EXPECT_EQ(shownAt(136, 6), 0x404040u) << "the dark down arrow";
    // Bar point (60, 7) as a dialog point, converted because the mouse is moved in screen
    // coordinates.
    POINT over{10 + 60, 20 + 7};
    ClientToScreen(dialog, &over);
    w32test::moveMouse(over);
    w32test::runUntilIdle();
    EXPECT_EQ(bar.state(), 3);
    EXPECT_EQ(shownAt(136, 6), 0xFFFFFFu) << "the white down arrow";
    bar.onPenLeave();
    EXPECT_EQ(bar.state(), 2);
    EXPECT_EQ(shownAt(136, 6), 0x404040u);
}

TEST_F(CollapseBar, AToggleBarSwitchesBetweenItsHighlightedStatesAndSaysSoOnce)
{
    ZnWinCollapseButton& bar = make(ZnWinCollapseButton::kToggle, 2);
    // No enter has been delivered yet, so this press has to leave the bar silent. Entering then
    // takes state 2 to 3, and the two presses that follow give 1 and 3.
    pressAt(60);
    EXPECT_TRUE(sent.empty()) << "the pointer was not seen entering";
    bar.onPenEnter();
    pressAt(60);
    EXPECT_EQ(bar.state(), 1);
    pressAt(60);
    EXPECT_EQ(bar.state(), 3);
    // The dialog reads the new state.
    EXPECT_EQ(sent, (std::vector<Sent>{{ZnWinCollapseButton::kToggled, 1}, {ZnWinCollapseButton::kToggled, 3}}));
    EXPECT_TRUE(bar.isArrowUp() == false);
}

TEST_F(CollapseBar, AGripBarTellsArrowPressesFromResizeDrags)
{
    // x is where the bar is pressed, code the single notification expected, and stateAfter the
    // state once the press has returned.
    struct Case {
        int state, x, code, stateAfter;
    };
    // The dialog reads the state the press found.
    const Case cases[] = {{0, 60, ZnWinCollapseButton::kUpArrowPressed, 3},
                          {1, 20, ZnWinCollapseButton::kGripPressed, 1},
                          {3, 100, ZnWinCollapseButton::kGripPressed, 1},
                          {2, 60, ZnWinCollapseButton::kDownArrowPressed, 1}};
    // These bars get no onPenEnter, so in this mode a press has to work from the plain states 0
    // and 2 as well. An arrow press leads from 0 to 3 and from 2 to 1, while a grip press ends in
    // 1 from either 1 or 3.
    for (const Case& c : cases) {
        ZnWinCollapseButton& bar = make(ZnWinCollapseButton::kToggleAndGrip, c.state);
        sent.clear();
        pressAt(c.x);
        EXPECT_EQ(sent, (std::vector<Sent>{{c.code, c.state}})) << c.state << " at " << c.x;
        EXPECT_EQ(bar.state(), c.stateAfter) << c.state << " at " << c.x;
    }
    // Both ends of the zone count as inside: 55 to 87 is the arrow, 54 and 88 are already grip.
    // The presses above at 60 fall inside it, those at 20 and 100 outside.
    for (int x : {55, 87})
        EXPECT_TRUE(ZnWinCollapseButton::isInArrowZone(x, 0)) << x;
    for (int x : {54, 88})
        EXPECT_FALSE(ZnWinCollapseButton::isInArrowZone(x, 0)) << x;
}

TEST_F(CollapseBar, OtherModesIgnorePressesAndAStoredStateAboveThreeBecomesZero)
{
    ZnWinCollapseButton& bar = make(1, 7);
    EXPECT_EQ(bar.state(), 0);
    // Highlighting still works in this mode: entering takes state 0 to 1, and the press that
    // follows neither notifies nor changes it.
    bar.onPenEnter();
    pressAt(60);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(bar.state(), 1);
}

TEST_F(CollapseBar, ItPaintsLinesGreyAndTheArrowWhereItsAlignmentSays)
{
    struct Case {
        int alignment, arrowMiddleX;
    };
    // Left at 0, centred at 146 / 2 - 7 - 2, right at 146 - 15 - 2.
    for (const Case& c : {Case{0, 7}, Case{1, 71}, Case{2, 136}}) {
        // The probed column is the arrow's left edge plus 7, so the centred arrow starts at 64 and
        // is read at 71.
        make(ZnWinCollapseButton::kToggle, 0, c.alignment);
        EXPECT_EQ(shownAt(c.arrowMiddleX, 6), 0x404040u) << c.alignment;
        EXPECT_EQ(shownAt(c.arrowMiddleX, 1), 0xCDCDCDu) << "grey around the arrow";
        // The line and the fill are probed on a column clear of the arrow: 100 when the arrow is
        // at the left, 30 for the other two alignments.
        EXPECT_EQ(shownAt(c.arrowMiddleX < 70 ? 100 : 30, 0), 0x000000u) << "the top line";
        EXPECT_EQ(shownAt(c.arrowMiddleX < 70 ? 100 : 30, 7), 0xCDCDCDu);
        // Each round starts from a new static with the same id and rectangle. The old window is
        // destroyed while its button object still exists, and the object is released after that.
        DestroyWindow(button->handle());
        button.reset();
        CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 10, 20, 146, 15, dialog,
                        reinterpret_cast<HMENU>(kItem), nullptr, nullptr);
    }
}

TEST_F(CollapseBar, TheLabelIsDrawnInWhiteAndWithoutAKeyNamesThePreference)
{
    button = std::make_unique<ZnWinCollapseButton>(kyString::IString(u"Collapse Bar Test Label"),
                                                   ZnWinCollapseButton::kToggle, 2, 2, false, kyString::IString());
    ASSERT_TRUE(button->attachToDialogItem(dialog, kItem));
    // The default passed here is 0, so reading 2 shows that the constructor had already registered
    // a preference under the label with its own default.
    EXPECT_EQ(*kyUserPreferenceInt::registerOrGet(kyString::IString(u"Collapse Bar Test Label"), 0), 2);
    int white = 0;
    // Columns below 100 stay clear of the right-aligned arrow, which starts at 129, and starting
    // at row 2 skips the top line. Each probe captures the dialog again, 1100 times in all.
    for (int x = 0; x < 100; ++x)
        for (int y = 2; y < 13; ++y)
            white += shownAt(x, y) == 0xFFFFFFu;
    EXPECT_GT(white, 20) << "the label's text";
}

}  // namespace

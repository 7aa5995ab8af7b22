/*
 * Drives the common controls with messages, simulated keys and wheel turns, then checks them from
 * three sides: the state they answer, the notices their parent receives and the pixels they paint.
 * The fixture gives each test a fresh visible parent whose messages a spy logs, and make() puts a
 * child control with a chosen id at its top left corner. Simulated keys need the message queue run
 * until idle before a result is read, while SendMessageW has its answer on return. Clearing the
 * spy separates the notices of setting up from those under test.
 */
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace w32;
using w32test::Spy;

namespace {

std::u16string textOf(HWND hwnd)
{
    char16_t buffer[128] = {};
    GetWindowTextW(hwnd, buffer, 128);
    return buffer;
}

// The key code and the text it types are separate, so key('A', u"b") enters a "b". Without text
// the press stands for a key that types nothing.
void key(int virtualKey, const char16_t* text = nullptr)
{
    w32test::pressKey(virtualKey, text);
    w32test::releaseKey(virtualKey);
}

// The modifier goes down first and comes up last, so the control sees it held while the key is
// handled.
void withModifier(int modifier, int virtualKey, const char16_t* text = nullptr)
{
    w32test::pressKey(modifier);
    key(virtualKey, text);
    w32test::releaseKey(modifier);
}

// The wParams of one message, in order of arrival. For WM_COMMAND the low word is the control's id
// and the high word the code; the trackbar's WM_HSCROLL carries its code in the low word.
std::vector<WPARAM> notifications(const Spy& spy, UINT message)
{
    std::vector<WPARAM> found;
    for (const w32test::SpiedMessage& m : spy.log())
        if (m.message == message)
            found.push_back(m.wParam);
    return found;
}

// The WM_COMMAND notices of a changed selection (LBN_SELCHANGE and
// CBN_SELCHANGE share their code), leaving out focus notices.
std::vector<WPARAM> selectionNotices(const Spy& spy)
{
    std::vector<WPARAM> found;
    for (WPARAM w : notifications(spy, WM_COMMAND))
        if (HIWORD(w) == LBN_SELCHANGE)
            found.push_back(w);
    return found;
}

struct ControlTest : ::testing::Test {
    Spy spy;
    HWND parent = nullptr;

    ControlTest()
    {
        parent = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
        // Lets the messages of creating and showing the parent pass before the test starts.
        w32test::runUntilIdle();
    }
    // Child controls still alive go with their parent, so tests need not destroy them one by one.
    ~ControlTest() override { DestroyWindow(parent); }

    // For a child window the menu argument carries the control's id. All controls made here lie at
    // (0, 0) and measure 120 by 20, so a test that makes several in turn and reads pixels destroys
    // each before the next.
    HWND make(LPCWSTR className, DWORD style, int id, LPCWSTR text = u"")
    {
        return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 120, 20, parent,
                               reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    }
};

}  // namespace

TEST_F(ControlTest, EditSelectsWithShiftArrowsCopiesPastesAndUndoes)
{
    const HWND edit = make(u"EDIT", ES_AUTOHSCROLL, 5);
    SetFocus(edit);
    for (const char16_t* c : {u"a", u"b", u"c"})
        key('A', c);
    w32test::runUntilIdle();
    EXPECT_EQ(u"abc", textOf(edit));
    // The caret stands at 3 after typing, so two steps left with Shift held select from 1 to 3,
    // the "bc" that is copied next.
    withModifier(VK_SHIFT, VK_LEFT);
    withModifier(VK_SHIFT, VK_LEFT);
    w32test::runUntilIdle();
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(1u, start);
    EXPECT_EQ(3u, end);

    withModifier(VK_CONTROL, 'C', u"\x03");
    // Drops the selection and puts the caret at the end; pasting with "bc" still selected would
    // replace it and leave "abc".
    key(VK_END);
    withModifier(VK_CONTROL, 'V', u"\x16");
    w32test::runUntilIdle();
    EXPECT_EQ(u"abcbc", textOf(edit));
    SendMessageW(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(u"abc", textOf(edit));
    // Undoing leaves a step to undo: the undo itself can be taken back.
    EXPECT_TRUE(SendMessageW(edit, EM_CANUNDO, 0, 0));

    spy.clear();
    // 0 to -1 selects the whole text, so the replacement leaves nothing of "abc", and it reports a
    // single EN_CHANGE.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"xy"));
    EXPECT_EQ(u"xy", textOf(edit));
    EXPECT_EQ((std::vector<WPARAM>{MAKEWPARAM(5, EN_CHANGE)}), notifications(spy, WM_COMMAND));
    SendMessageW(edit, EM_LIMITTEXT, 3, 0);
    // "xy" and "12" would make 4 characters against a limit of 3. The insertion is refused as a
    // whole and not cut down to "xy1".
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"12"));
    EXPECT_EQ(u"xy", textOf(edit));

    EDITBALLOONTIP tip{sizeof tip, u"Title", u"Numbers only", 0};
    EXPECT_TRUE(SendMessageW(edit, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip)));
    const char16_t* shown = nullptr;
    // Hands back the balloon's text, not its title; the later call passes null because it asks
    // only whether a balloon is showing.
    ASSERT_TRUE(detail::editBalloonShown(edit, &shown));
    EXPECT_EQ(u"Numbers only", std::u16string(shown));
    SendMessageW(edit, EM_HIDEBALLOONTIP, 0, 0);
    EXPECT_FALSE(detail::editBalloonShown(edit, nullptr));
}

// Keys as the X server gives them: the editing keys and Ctrl with a letter
// carry no text of their own.
TEST_F(ControlTest, EditErasesWithBackSpaceAndTakesNoOtherControlCharacterAsText)
{
    const HWND edit = make(u"EDIT", ES_AUTOHSCROLL, 5);
    SetFocus(edit);
    for (const char16_t* c : {u"a", u"b", u"c"})
        key('A', c);
    key(VK_BACK);
    w32test::runUntilIdle();
    EXPECT_EQ(u"ab", textOf(edit));
    // Neither combination may change "ab": Ctrl+BackSpace does not erase here and Ctrl+K leaves no
    // character behind.
    withModifier(VK_CONTROL, VK_BACK);
    withModifier(VK_CONTROL, 'K');
    for (int other : {VK_ESCAPE, VK_RETURN, VK_TAB})
        key(other);
    w32test::runUntilIdle();
    EXPECT_EQ(u"ab", textOf(edit));
    // Selects everything, so the "x" typed next replaces "ab" instead of following it.
    withModifier(VK_CONTROL, 'A');
    key('X', u"x");
    w32test::runUntilIdle();
    EXPECT_EQ(u"x", textOf(edit));
}

TEST_F(ControlTest, TrackbarKeepsItsPositionInRangeAndReportsKeys)
{
    const HWND track = make(u"msctls_trackbar32", TBS_AUTOTICKS, 7);
    // The low word is the minimum and the high word the maximum. Position 70 is then pulled back
    // to 50.
    SendMessageW(track, TBM_SETRANGE, TRUE, MAKELPARAM(10, 50));
    EXPECT_EQ(10, SendMessageW(track, TBM_GETRANGEMIN, 0, 0));
    EXPECT_EQ(50, SendMessageW(track, TBM_GETRANGEMAX, 0, 0));
    SendMessageW(track, TBM_SETPOS, TRUE, 70);
    EXPECT_EQ(50, SendMessageW(track, TBM_GETPOS, 0, 0));
    SendMessageW(track, TBM_SETPOS, TRUE, 20);
    EXPECT_TRUE(SendMessageW(track, TBM_SETTIC, 0, 30));
    EXPECT_FALSE(SendMessageW(track, TBM_SETTIC, 0, 90));
    // The two ends count as tics, so the one at 30 makes three; 90 lies outside the range and is
    // refused. Clearing removes the added one and leaves the ends.
    EXPECT_EQ(3, SendMessageW(track, TBM_GETNUMTICS, 0, 0));
    SendMessageW(track, TBM_CLEARTICS, TRUE, 0);
    EXPECT_EQ(2, SendMessageW(track, TBM_GETNUMTICS, 0, 0));

    SetFocus(track);
    spy.clear();
    key(VK_RIGHT);
    key(VK_NEXT);
    w32test::runUntilIdle();
    // From 20, Right moves one line to 21 and Page Down moves 20 more to 41. Each key reports its
    // move and then TB_ENDTRACK.
    EXPECT_EQ(41, SendMessageW(track, TBM_GETPOS, 0, 0));
    EXPECT_EQ((std::vector<WPARAM>{TB_LINEDOWN, TB_ENDTRACK, TB_PAGEDOWN, TB_ENDTRACK}),
              notifications(spy, WM_HSCROLL));
}

TEST_F(ControlTest, TheWheelOverATrackbarMovesItALineANotch)
{
    const HWND track = make(u"msctls_trackbar32", TBS_AUTOTICKS, 7);
    SendMessageW(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    SendMessageW(track, TBM_SETPOS, TRUE, 50);
    spy.clear();
    // The turn is a signed value in the high word, and the WORD cast keeps a negative one within
    // its 16 bits. Down by two notches is 50 to 52, reported as two separate line moves; one notch
    // up gives 51.
    SendMessageW(track, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-2 * WHEEL_DELTA)), 0);  // two notches towards the user
    EXPECT_EQ(52, SendMessageW(track, TBM_GETPOS, 0, 0));
    SendMessageW(track, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(WHEEL_DELTA)), 0);
    EXPECT_EQ(51, SendMessageW(track, TBM_GETPOS, 0, 0));
    EXPECT_EQ((std::vector<WPARAM>{TB_LINEDOWN, TB_ENDTRACK, TB_LINEDOWN, TB_ENDTRACK, TB_LINEUP, TB_ENDTRACK}),
              notifications(spy, WM_HSCROLL));
}

// A field or trackbar that is disabled shows it at once, with no repaint asked
// for by its owner: the pixel at `probe` changes.
TEST_F(ControlTest, DisablingAFieldOrATrackbarGreysIt)
{
    struct Case {
        LPCWSTR className;
        POINT probe;  // the field's background, the thumb at the trackbar's start
        const char* name;
    };
    const Case cases[] = {{u"EDIT", {100, 10}, "edit"}, {u"msctls_trackbar32", {0, 2}, "trackbar"}};
    for (const Case& c : cases) {
        const HWND control = make(c.className, WS_BORDER, 8, u"");
        // Paints what is pending and reads one pixel. It invalidates nothing itself, so a changed
        // colour means that the control asked for its own repaint.
        auto probe = [&] {
            UpdateWindow(control);
            w32test::runUntilIdle();
            HDC dc = GetDC(control);
            const COLORREF seen = GetPixel(dc, c.probe.x, c.probe.y);
            ReleaseDC(control, dc);
            return seen;
        };
        const COLORREF enabled = probe();
        EnableWindow(control, FALSE);
        const COLORREF disabled = probe();
        EXPECT_NE(enabled, disabled) << c.name;
        // Enabling must bring back the very same colour, again without help from outside.
        EnableWindow(control, TRUE);
        EXPECT_EQ(probe(), enabled) << c.name;
        // The next case makes its control on the same spot.
        DestroyWindow(control);
    }
}

TEST_F(ControlTest, ProgressStaysInItsRange)
{
    const HWND bar = make(u"msctls_progress32", 0, 8);
    SendMessageW(bar, PBM_SETRANGE32, 0, 200);
    // Setting and stepping both answer the position before the change: 0, then 150. The step would
    // reach 250 and stops at the upper limit, 200.
    EXPECT_EQ(0, SendMessageW(bar, PBM_SETPOS, 150, 0));
    EXPECT_EQ(150, SendMessageW(bar, PBM_DELTAPOS, 100, 0));
    EXPECT_EQ(200, SendMessageW(bar, PBM_GETPOS, 0, 0));
    PBRANGE range{};
    SendMessageW(bar, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(200, range.iHigh);
}

TEST_F(ControlTest, ListsSortFindAndTellTheirParentOfUserSelections)
{
    const HWND list = make(u"LISTBOX", LBS_NOTIFY | LBS_SORT, 9);
    for (const char16_t* text : {u"pear", u"Apple", u"fig"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // Sorting ignores case, giving Apple, fig, pear; by character code "fig" would still precede
    // "pear", but the search for "PEAR" below also has to match without regard to case.
    EXPECT_EQ(3, SendMessageW(list, LB_GETCOUNT, 0, 0));
    char16_t buffer[16] = {};
    EXPECT_EQ(5, SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)));
    EXPECT_EQ(u"Apple", std::u16string(buffer));
    // Starting after index -1 means searching from the first item.
    EXPECT_EQ(2, SendMessageW(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(u"PEAR")));
    EXPECT_EQ(LB_ERR, SendMessageW(list, LB_GETTEXTLEN, 7, 0));

    spy.clear();
    SendMessageW(list, LB_SETCURSEL, 0, 0);  // set by the program: no notification
    SetFocus(list);
    key(VK_DOWN);
    w32test::runUntilIdle();
    EXPECT_EQ(1, SendMessageW(list, LB_GETCURSEL, 0, 0));
    // One notice for the Down key alone; the selection set by message just before adds none.
    EXPECT_EQ((std::vector<WPARAM>{MAKEWPARAM(9, LBN_SELCHANGE)}), selectionNotices(spy));

    const HWND combo = make(u"COMBOBOX", CBS_DROPDOWNLIST, 10);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"one"));
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"two"));
    // Item data belongs to an index, here "two", and is read back after the selection has changed.
    SendMessageW(combo, CB_SETITEMDATA, 1, 22);
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(u"two", textOf(combo));
    EXPECT_EQ(22, SendMessageW(combo, CB_GETITEMDATA, 1, 0));
    spy.clear();
    SetFocus(combo);
    // On a closed list the key changes the choice directly, from 1 to 0.
    key(VK_UP);
    w32test::runUntilIdle();
    EXPECT_EQ(u"one", textOf(combo));
    EXPECT_EQ((std::vector<WPARAM>{MAKEWPARAM(10, CBN_SELCHANGE)}), selectionNotices(spy));
}

TEST_F(ControlTest, OwnerDrawnLabelsAskTheirParentToDrawTheirWholeArea)
{
    const HWND label = make(u"STATIC", SS_OWNERDRAW, 12, u"");
    std::vector<DRAWITEMSTRUCT> drawn;
    spy.setHandler([&drawn](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_DRAWITEM)
            return std::nullopt;
        // Copied because the structure is the sender's and lasts only as long as the message. The
        // copied hDC is good for a null check afterwards, not for drawing.
        drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    });
    InvalidateRect(label, nullptr, TRUE);
    UpdateWindow(label);
    w32test::runUntilIdle();
    ASSERT_FALSE(drawn.empty());
    // Painting may ask more than once, so the latest request is the one examined.
    const DRAWITEMSTRUCT& last = drawn.back();
    EXPECT_EQ(last.CtlType, ODT_STATIC);
    EXPECT_EQ(last.CtlID, 12u);
    EXPECT_EQ(last.hwndItem, label);
    EXPECT_NE(last.hDC, nullptr);
    EXPECT_EQ(last.rcItem.left, 0);
    EXPECT_EQ(last.rcItem.top, 0);
    // The full size that make() gives a control, with no margin taken off.
    EXPECT_EQ(last.rcItem.right, 120);
    EXPECT_EQ(last.rcItem.bottom, 20);
}

TEST_F(ControlTest, OwnerDrawnButtonsAskTheirParentToDraw)
{
    const HWND button = make(u"BUTTON", BS_OWNERDRAW, 11, u"Draw me");
    spy.clear();
    // No invalidation is needed: the new button's first paint is still due, and it must ask the
    // parent exactly once.
    UpdateWindow(button);
    w32test::runUntilIdle();
    EXPECT_EQ(1, spy.count(WM_DRAWITEM, parent));
    spy.clear();
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ((std::vector<WPARAM>{MAKEWPARAM(11, BN_CLICKED)}), notifications(spy, WM_COMMAND));
    // A disabled button ignores even a click sent by message, so no BN_CLICKED may follow.
    EnableWindow(button, FALSE);
    spy.clear();
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_TRUE(notifications(spy, WM_COMMAND).empty());
}

TEST_F(ControlTest, CheckBoxAndRadioLabelsStartRightOfTheirSquare)
{
    for (DWORD kind : {DWORD(BS_AUTOCHECKBOX), DWORD(BS_AUTORADIOBUTTON)}) {
        const HWND box = make(u"BUTTON", kind, 12, u"WWWWWW");
        UpdateWindow(box);
        w32test::runUntilIdle();
        HDC dc = GetDC(box);
        // Taken from the gap between square and label, which must show plain background.
        const COLORREF background = GetPixel(dc, 14, 0);
        bool gapClear = true;
        bool labelDrawn = false;
        for (int y = 0; y < 20; ++y) {
            // Columns 12 to 15 are the gap right of the 12-pixel square and must be clear in all
            // 20 rows; the label's ink has to appear from column 16 on.
            for (int x = 12; x < 16; ++x)
                gapClear = gapClear && GetPixel(dc, x, y) == background;
            for (int x = 16; x < 40; ++x)
                labelDrawn = labelDrawn || GetPixel(dc, x, y) != background;
        }
        ReleaseDC(box, dc);
        EXPECT_TRUE(gapClear) << "style " << kind;
        EXPECT_TRUE(labelDrawn) << "style " << kind;
        DestroyWindow(box);
    }
}

TEST_F(ControlTest, APushButtonHeldInByItsStateLooksPressedUntilReleased)
{
    const HWND button = make(u"BUTTON", BS_PUSHBUTTON, 13, u"B");
    // Reads two spots, one on the face at (3, 3) and one on the left frame edge at (0, 10), since
    // pressing must change both.
    auto faceAndFrame = [&] {
        UpdateWindow(button);
        w32test::runUntilIdle();
        HDC dc = GetDC(button);
        const std::pair<COLORREF, COLORREF> seen{GetPixel(dc, 3, 3), GetPixel(dc, 0, 10)};
        ReleaseDC(button, dc);
        return seen;
    };
    const auto up = faceAndFrame();
    // Sets the pressed state without a mouse, and it stays until the FALSE below takes it away.
    SendMessageW(button, BM_SETSTATE, TRUE, 0);
    const auto down = faceAndFrame();
    EXPECT_TRUE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    SendMessageW(button, BM_SETSTATE, FALSE, 0);
    // Released, the button must match its first look in both pixels.
    EXPECT_EQ(faceAndFrame(), up);
    EXPECT_NE(down.first, up.first);
    EXPECT_NE(down.second, up.second);
    EXPECT_EQ(down.first, GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(ControlTest, TheControlWithTheKeyboardShowsADottedFrameAndLosesItWithTheFocus)
{
    struct Case {
        LPCWSTR className;
        DWORD kind;
        int x, y;  // a dot of the frame's top edge
    };
    // Inside a push button's border; above a check box's label, which starts
    // right of its 12-pixel square; along a trackbar's edge.
    const Case cases[] = {
        {u"BUTTON", BS_PUSHBUTTON, 3, 3}, {u"BUTTON", BS_AUTOCHECKBOX, 12 + 3, 0}, {u"msctls_trackbar32", 0, 0, 0}};
    for (const Case& c : cases) {
        const HWND control = make(c.className, c.kind, 14, u"");
        // Reads 10 pixels right of the given dot. The step is even, so in a frame that draws every
        // other pixel it lands on a dot again.
        auto frameInk = [&] {
            UpdateWindow(control);
            w32test::runUntilIdle();
            HDC dc = GetDC(control);
            const COLORREF seen = GetPixel(dc, c.x + 10, c.y);
            ReleaseDC(control, dc);
            return seen;
        };
        const COLORREF unfocused = frameInk();
        SetFocus(control);
        EXPECT_EQ(frameInk(), GetSysColor(COLOR_WINDOWTEXT)) << "case " << (&c - cases);
        // Moves the focus away without destroying the control, so the frame has to vanish by a
        // repaint.
        SetFocus(parent);
        EXPECT_EQ(frameInk(), unfocused) << "case " << (&c - cases);
        DestroyWindow(control);
    }
}

namespace {

// "line 0\r\n" ... "line <count - 1>", starting at `first`.
std::u16string numberedLines(int first, int count)
{
    std::u16string text;
    for (int i = first; i < count; ++i) {
        const std::string line = "line " + std::to_string(i);
        text += (i > first ? u"\r\n" : u"") + std::u16string(line.begin(), line.end());
    }
    return text;
}

std::vector<std::uint32_t> pixelsOf(HWND parent, const RECT& r)
{
    // Repaints parent and children at once, so the image taken next is up to date.
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const PixelImage image = w32test::windowImage(parent);
    std::vector<std::uint32_t> pixels;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            pixels.push_back(image.pixels[static_cast<std::size_t>(y) * image.width + x]);
    return pixels;
}

}  // namespace

TEST_F(ControlTest, TheWheelScrollsAMultiLineFieldThreeLinesANotchWithinItsText)
{
    const auto field = [&](DWORD style, const std::u16string& text, int x) {
        return CreateWindowExW(0, u"EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | style, x, 0, 120, 80, parent, nullptr,
                               nullptr, nullptr);
    };
    const HWND edit = field(ES_MULTILINE, numberedLines(0, 20), 0);
    // How three lines down looks.
    ASSERT_NE(nullptr, field(ES_MULTILINE, numberedLines(3, 20), 150));
    // Turns the wheel by whole notches, negative towards the user, and answers the first line then
    // showing.
    const auto wheel = [&](HWND w, int notches) {
        SendMessageW(w, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(notches * WHEEL_DELTA)), 0);
        return SendMessageW(w, EM_GETFIRSTVISIBLELINE, 0, 0);
    };
    // The two fields must look different at first, or their matching after the scroll would prove
    // nothing.
    EXPECT_NE(pixelsOf(parent, RECT{0, 0, 120, 80}), pixelsOf(parent, RECT{150, 0, 270, 80}));
    EXPECT_EQ(3, wheel(edit, -1));  // a notch towards the user
    EXPECT_EQ(pixelsOf(parent, RECT{0, 0, 120, 80}), pixelsOf(parent, RECT{150, 0, 270, 80}));

    // Never past the line that puts the last at the bottom, never above the first.
    const LRESULT last = wheel(edit, -20);
    // How many lines fit depends on the font, so the end position is only bounded here and then
    // used as the reference for the checks below.
    EXPECT_GT(last, 3);
    EXPECT_LT(last, 20);
    EXPECT_EQ(last, wheel(edit, -1));
    // At the end a further notch down changes nothing, and one up moves three lines at once: the
    // surplus of the 20 notches is not stored.
    EXPECT_EQ(last - 3, wheel(edit, 1));
    EXPECT_EQ(0, wheel(edit, 20));
    // Half a notch is too little to scroll but is remembered; the second half completes it and
    // moves the three lines.
    SendMessageW(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA / 2)), 0);
    EXPECT_EQ(0, SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0)) << "half a notch waits for the rest";
    SendMessageW(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA / 2)), 0);
    EXPECT_EQ(3, SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));

    // A one-line field does not scroll.
    const HWND single = field(ES_AUTOHSCROLL, u"one line", 0);
    EXPECT_EQ(0, wheel(single, -1));
}

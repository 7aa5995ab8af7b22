/*
 * Opens modal property sheets and compares the exact notifications each page receives, along with
 * the sheet's return value. pageProcedure writes every WM_NOTIFY code to g_heard and uses two
 * global counters to refuse a cancel or a page change. PropertySheetW returns only when the sheet
 * closes, so the input or callback that closes it has to be arranged before the call. The records
 * outlive a sheet, so they are emptied before the next one opens.
 */
#include "platform/w32/controls/tab_control.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <vector>

using namespace w32;
using w32test::Spy;

namespace {

// Notifications each page got, by page number (the page's lParam).
std::vector<std::vector<UINT>> g_heard;
// How many coming PSN_QUERYCANCEL notifications to refuse; each refusal takes one off, whichever
// page gets it.
int g_refuseCancel = 0;
int g_refuseLeave = 0;

INT_PTR pageProcedure(HWND page, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // At WM_INITDIALOG lParam points to the page's own description. Its number is kept in
        // DWLP_USER because later messages do not carry it.
        SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
        return TRUE;
    }
    if (message != WM_NOTIFY)
        return FALSE;
    const auto* n = reinterpret_cast<const NMHDR*>(lParam);
    // Recorded before any refusal, so refused notifications appear in the lists too. g_heard must
    // already have an entry for this page number.
    g_heard[static_cast<std::size_t>(GetWindowLongPtrW(page, DWLP_USER))].push_back(n->code);
    if (n->code == PSN_QUERYCANCEL && g_refuseCancel > 0) {
        --g_refuseCancel;
        // A dialog procedure's return value only says that the message was handled; the answer
        // itself goes in DWLP_MSGRESULT. TRUE here keeps the sheet open.
        SetWindowLongPtrW(page, DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    if (n->code == PSN_KILLACTIVE && g_refuseLeave > 0) {
        --g_refuseLeave;
        // TRUE keeps the current page, so the page asked for is not activated.
        SetWindowLongPtrW(page, DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    return FALSE;
}

int initializedCalls = 0;

int sheetCallback(HWND sheet, UINT message, LPARAM)
{
    if (message == PSCB_INITIALIZED) {
        ++initializedCalls;
        // Posted, not sent, so the page changes once the sheet's loop runs, still ahead of the
        // queued keys. That is why the second page, not the first, is asked about Esc.
        PostMessageW(sheet, PSM_SETCURSEL, 1, 0);
    }
    return 0;
}

// Two pages from dialogs 220 and 221, numbered 0 and 1.
void describePages(PROPSHEETPAGEW (&pages)[2])
{
    // Sets four fields only. Callers zero the array first, so that dwFlags and the rest are not
    // left indeterminate.
    for (int i = 0; i < 2; ++i) {
        pages[i].dwSize = sizeof(PROPSHEETPAGEW);
        pages[i].pszTemplate = MAKEINTRESOURCEW(220 + i);
        pages[i].pfnDlgProc = pageProcedure;
        pages[i].lParam = i;
    }
}

void key(int virtualKey, const char16_t* text)
{
    w32test::pressKey(virtualKey, text);
    w32test::releaseKey(virtualKey);
}

}  // namespace

TEST(PropertySheets, RefusedCancelKeepsTheSheetAndApplyReachesEveryShownPage)
{
    Spy spy;
    const HWND owner = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    w32test::runUntilIdle();
    g_heard.assign(2, {});
    g_refuseCancel = 1;
    PROPSHEETPAGEW pages[2] = {};
    describePages(pages);
    PROPSHEETHEADERW header{sizeof header,
                            PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USECALLBACK,
                            owner,
                            nullptr,
                            nullptr,
                            u"Settings",
                            2,
                            0,
                            pages,
                            sheetCallback};
    // Esc is refused by the second page once; Enter then presses OK.
    key(VK_ESCAPE, u"\x1b");
    // Both keys are queued before the sheet exists and are read by its own loop. Without Enter the
    // sheet would stay open after the refused Esc.
    key(VK_RETURN, u"\r");
    EXPECT_EQ(1, PropertySheetW(&header));
    EXPECT_EQ(1, initializedCalls);
    // The first page loses activation when the callback's message selects the second, yet still
    // hears PSN_APPLY because it had been created.
    EXPECT_EQ((std::vector<UINT>{PSN_SETACTIVE, PSN_KILLACTIVE, PSN_APPLY}), g_heard[0]);
    EXPECT_EQ((std::vector<UINT>{PSN_SETACTIVE, PSN_QUERYCANCEL, PSN_KILLACTIVE, PSN_APPLY}), g_heard[1]);
    EXPECT_TRUE(IsWindowEnabled(owner));

    // Esc allowed: every page hears of the reset and the sheet answers 0.
    g_heard.assign(2, {});
    initializedCalls = 0;
    // Without the callback nothing selects the second page, so this sheet stays on the first. The
    // refusal counter is back at 0, so one Esc closes it.
    header.dwFlags &= ~PSH_USECALLBACK;
    key(VK_ESCAPE, u"\x1b");
    EXPECT_EQ(0, PropertySheetW(&header));
    EXPECT_EQ((std::vector<UINT>{PSN_SETACTIVE, PSN_QUERYCANCEL, PSN_RESET}), g_heard[0]);
    EXPECT_TRUE(g_heard[1].empty());  // never shown
    DestroyWindow(owner);
}

TEST(PropertySheets, PagesAreFoundByHandleAndIndex)
{
    Spy spy;
    const HWND owner = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    g_heard.assign(2, {});
    // A refusal left over would keep the sheet open after the cancel below, with no input queued
    // to close it.
    g_refuseCancel = 0;
    // Static because the callback is a plain function pointer: its lambda can capture nothing, but
    // may use a static local. It is cleared in case the test runs again in the same process.
    static std::vector<LRESULT> answers;
    answers.clear();
    PROPSHEETPAGEW pages[2] = {};
    describePages(pages);
    PROPSHEETHEADERW header{
        sizeof header,
        PSH_PROPSHEETPAGE | PSH_USECALLBACK,
        owner,
        nullptr,
        nullptr,
        u"Sheet",
        2,
        0,
        pages,
        [](HWND sheet, UINT message, LPARAM) {
            if (message == PSCB_INITIALIZED) {
                const HWND first = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_INDEXTOHWND, 0, 0));
                answers.push_back(SendMessageW(sheet, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(first), 0));
                // No page has this handle, so the answer is -1, distinct from index 0 of the first
                // page.
                answers.push_back(SendMessageW(sheet, PSM_HWNDTOINDEX, 12345, 0));
                answers.push_back(SendMessageW(sheet, PSM_INDEXTOHWND, 1, 0));  // not made yet
                // Closes the sheet from its own callback, which makes PropertySheetW return 0
                // without any key.
                SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
            }
            return 0;
        }};
    EXPECT_EQ(0, PropertySheetW(&header));
    EXPECT_EQ((std::vector<LRESULT>{0, -1, 0}), answers);
    DestroyWindow(owner);
}

TEST(PropertySheets, TabsChangePageByClickAndCtrlTab)
{
    Spy spy;
    const HWND owner = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    w32test::runUntilIdle();
    g_heard.assign(2, {});
    g_refuseCancel = 0;
    PROPSHEETPAGEW pages[2] = {};
    describePages(pages);
    pages[0].dwFlags = PSP_USETITLE;
    pages[0].pszTitle = u"Everyday";
    PROPSHEETHEADERW header{
        sizeof header, PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW, owner, nullptr, nullptr, u"Settings", 2, 0, pages, nullptr};
    // Looked at from inside the sheet's loop: clicks on the second tab, the
    // first refused by the page being left. Keys queued last run after.
    std::vector<LRESULT> chosen;
    bool pageShowsInStrip = false;
    // The owner's handler does the clicking because PropertySheetW blocks this function: the
    // WM_APP posted below is dispatched by the sheet's loop. Other messages return nullopt and are
    // left to the usual handling.
    spy.setHandler([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_APP)
            return std::nullopt;
        const HWND sheet = GetActiveWindow();
        w32test::runUntilIdle();
        const HWND tabs = GetDlgItem(sheet, detail::kSheetTabsId);
        chosen.push_back(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
        RECT tab{};
        SendMessageW(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
        POINT middle{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
        ClientToScreen(tabs, &middle);
        // One refusal for two clicks: after the first the selection is still 0, after the second
        // it is 1. With the tab count in front, chosen becomes {2, 0, 1}.
        g_refuseLeave = 1;
        for (int click = 0; click < 2; ++click) {
            w32test::click(middle);
            w32test::runUntilIdle();
            chosen.push_back(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
        }
        RECT strip{}, page{};
        GetWindowRect(tabs, &strip);
        GetWindowRect(reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)), &page);
        // The tab's rectangle is in the strip's client coordinates and the others are in screen
        // coordinates, so strip.top is added to tab.bottom before comparing.
        pageShowsInStrip = page.left > strip.left && page.top > tab.bottom + strip.top && page.right < strip.right &&
                           page.bottom < strip.bottom;
        // The second page is current here. Going forward wraps to the first, and going back wraps
        // to the second, so Esc then asks the second page.
        for (bool back : {false, true}) {
            w32test::pressKey(VK_CONTROL);
            if (back)
                w32test::pressKey(VK_SHIFT);
            key(VK_TAB, u"\t");
            if (back)
                w32test::releaseKey(VK_SHIFT);
            w32test::releaseKey(VK_CONTROL);
        }
        key(VK_ESCAPE, u"\x1b");
        return 0;
    });
    PostMessageW(owner, WM_APP, 0, 0);
    EXPECT_EQ(0, PropertySheetW(&header));
    EXPECT_EQ((std::vector<LRESULT>{2, 0, 1}), chosen);
    EXPECT_TRUE(pageShowsInStrip);
    // Ctrl+Tab went round to the first page, Ctrl+Shift+Tab back again.
    EXPECT_EQ(
        (std::vector<UINT>{PSN_SETACTIVE, PSN_KILLACTIVE, PSN_KILLACTIVE, PSN_SETACTIVE, PSN_KILLACTIVE, PSN_RESET}),
        g_heard[0]);
    EXPECT_EQ((std::vector<UINT>{PSN_SETACTIVE, PSN_KILLACTIVE, PSN_SETACTIVE, PSN_QUERYCANCEL, PSN_RESET}),
              g_heard[1]);
    // The handler refers to locals of this test, so it is removed before the window is destroyed
    // and they go out of scope.
    spy.setHandler(nullptr);
    DestroyWindow(owner);
}

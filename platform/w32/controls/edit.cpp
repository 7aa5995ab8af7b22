// The "EDIT" class. The text lives in the window text; the control keeps
// the selection (anchor and caret), the text before the last change for
// undo, and the length limit. Every change that reaches the text tells the
// parent once with EN_CHANGE.

#include "platform/w32/controls/edit.h"
#include "platform/w32/controls/caret_keys.h"
#include "platform/w32/controls/control_state.h"
#include "platform/w32/controls/dialog_controls.h"
#include "platform/w32/controls/standard_controls.h"
#include "platform/w32/controls/text_dialog_code.h"
#include "platform/w32/controls/tooltip.h"
#include "platform/w32/controls/wheel_notches.h"
#include "platform/w32/core/backend.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/message_beep.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/gdi/system_colors.h"
#include "platform/w32/input/caret.h"
#include "platform/w32/input/input.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/text/text.h"
#include "platform/w32/window/default_procedure.h"
#include "platform/w32/window/windows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace w32::detail {
namespace {

// Messages arrive at editProcedure, which lets editMessage do the work and then repositions the
// system caret when movesCaret lists the message. Typing, pasting, cutting and deleting meet in
// replaceSelection, which checks the new text, saves the undo state, stores the text and tells the
// parent last. The state is one Edit per window; its offsets count UTF-16 units and are clamped to
// the text length before the text is cut with them. A multi-line field scrolls by whole lines
// through firstLine, which painting and caret placement both take into account.
struct Edit {
    HFONT font = nullptr;
    // The anchor is the fixed end of the selection and may lie after the caret, so code that needs
    // an ordered range goes through selectionStart and selectionEnd. Equal values mean an empty
    // selection.
    std::size_t anchor = 0;
    std::size_t caret = 0;
    // Counted in UTF-16 units. EM_LIMITTEXT with 0 puts this same value back.
    std::size_t limit = 0x7FFFFFFE;
    bool modified = false;
    bool canUndo = false;
    // A full copy of the text rather than a record of the edit. It means something only while
    // canUndo is true; WM_SETTEXT and EM_EMPTYUNDOBUFFER clear the flag and leave the string in
    // place.
    std::u16string undoText;
    std::size_t undoAnchor = 0;
    std::size_t undoCaret = 0;
    bool balloon = false;
    std::u16string balloonText;
    HWND balloonWindow = nullptr;  // the tracking tooltip that shows it
    int firstLine = 0;             // a multi-line field's top visible line
    int wheelRest = 0;             // wheel turns less than a notch
};

std::size_t selectionStart(const Edit* e) { return std::min(e->anchor, e->caret); }
std::size_t selectionEnd(const Edit* e) { return std::max(e->anchor, e->caret); }

LONG_PTR styleOf(HWND hwnd) { return GetWindowLongPtrW(hwnd, GWL_STYLE); }

// Can be called when no balloon is up: the handle is then null and nothing is destroyed. Clearing
// the handle keeps a later call from destroying the same window twice.
void hideBalloon(Edit* e)
{
    e->balloon = false;
    if (e->balloonWindow)
        DestroyWindow(e->balloonWindow);
    e->balloonWindow = nullptr;
}

// The balloon is a tracking balloon tooltip below the field's left part,
// owned by the field's top-level window: the title, then the text.
void showBalloon(HWND hwnd, Edit* e, const EDITBALLOONTIP& tip)
{
    // The previous balloon goes first, or its window handle would be overwritten below and the
    // window left behind.
    hideBalloon(e);
    e->balloon = true;
    // Set before the window is created, so editBalloonShown reports the tip even if
    // CreateWindowExW returns null.
    e->balloonText = tip.pszText ? tip.pszText : u"";
    // The title gets a line of its own. With a null or empty title no newline is added, so the
    // text does not start with a blank line.
    std::u16string shown = tip.pszTitle && tip.pszTitle[0] ? std::u16string(tip.pszTitle) + u"\n" : u"";
    shown += e->balloonText;
    e->balloonWindow = CreateWindowExW(WS_EX_TOPMOST, u"tooltips_class32", nullptr,
                                       WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                       GetAncestor(hwnd, GA_ROOT), nullptr, nullptr, nullptr);
    if (!e->balloonWindow)
        return;
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_TRACK | TTF_IDISHWND | TTF_ABSOLUTE;
    info.hwnd = hwnd;
    // With TTF_IDISHWND the tool's id is a window handle, here the field itself. The later
    // TTM_TRACKACTIVATE names the tool by this same hwnd and id pair.
    info.uId = reinterpret_cast<UINT_PTR>(hwnd);
    info.lpszText = shown.data();
    constexpr int kBalloonWidth = 260;
    // A tooltip breaks its text into lines only once a maximum width is set; without this the
    // newline after the title would not split it.
    SendMessageW(e->balloonWindow, TTM_SETMAXTIPWIDTH, 0, kBalloonWidth);
    SendMessageW(e->balloonWindow, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    RECT field{};
    GetWindowRect(hwnd, &field);
    // The position is given before activation so that the balloon first appears in its place: 4
    // pixels in from the field's left edge, at its bottom, in screen coordinates.
    SendMessageW(e->balloonWindow, TTM_TRACKPOSITION, 0, MAKELPARAM(field.left + 4, field.bottom));
    SendMessageW(e->balloonWindow, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
}

// Calls DefWindowProcW directly instead of sending WM_SETTEXT. The control's own WM_SETTEXT case
// would reset the selection, the undo state and the modified flag, and would send an EN_CHANGE on
// top of the caller's.
void storeText(HWND hwnd, const std::u16string& text)
{
    DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Replaces the selection; false (and nothing changes) when the text would
// pass the limit or, with ES_NUMBER, holds anything but digits.
bool replaceSelection(HWND hwnd, std::u16string insert, bool keepUndo)
{
    Edit* e = controlState<Edit>(hwnd);
    // A single-line field keeps what comes before the first line break: "ab\r\ncd" inserts "ab".
    // This runs before the digit check, so "12\r\nxy" passes ES_NUMBER as "12".
    if (!(styleOf(hwnd) & ES_MULTILINE)) {
        const std::size_t lineEnd = insert.find_first_of(u"\r\n");
        if (lineEnd != std::u16string::npos)
            insert.resize(lineEnd);
    }
    if (styleOf(hwnd) & ES_NUMBER)
        for (char16_t c : insert)
            if (c < u'0' || c > u'9') {
                MessageBeep(0xFFFFFFFF);
                return false;
            }
    const std::u16string text = windowText(hwnd);
    // The stored offsets may lie past the end of the text. substr throws when its start is beyond
    // the length, so both ends are clamped first.
    const std::size_t start = std::min(selectionStart(e), text.size());
    const std::size_t end = std::min(selectionEnd(e), text.size());
    // The selected part is about to go, so it does not count. With a limit of 10, a text of 8 and
    // 3 selected, inserting 5 gives 8 - 3 + 5 = 10 and fits; inserting 6 gives 11 and is refused.
    if (text.size() - (end - start) + insert.size() > e->limit) {
        notifyParent(hwnd, EN_MAXTEXT);
        return false;
    }
    // Nothing to remove and nothing to add, such as Delete at the end of the text. Leaving here
    // keeps the saved undo text, the modified flag and the parent untouched.
    if (start == end && insert.empty())
        return true;
    // Must come before storeText, as it records the text and selection that undo brings back.
    if (keepUndo) {
        e->undoText = text;
        e->undoAnchor = e->anchor;
        e->undoCaret = e->caret;
        e->canUndo = true;
    }
    storeText(hwnd, text.substr(0, start) + insert + text.substr(end));
    e = controlState<Edit>(hwnd);
    // The selection collapses to just after the inserted text: replacing units 2 to 5 with "xy"
    // leaves both ends at 4.
    e->anchor = e->caret = start + insert.size();
    e->modified = true;
    // Sent last, so a parent that queries the control or changes it from its handler finds the new
    // text and selection complete. Nothing after this reads the state.
    notifyParent(hwnd, EN_CHANGE);
    return true;
}

std::u16string selectedText(HWND hwnd)
{
    const Edit* e = controlState<Edit>(hwnd);
    const std::u16string text = windowText(hwnd);
    // Both ends are clamped as in replaceSelection. An empty selection gives an empty string,
    // which copy takes as nothing to do.
    const std::size_t start = std::min(selectionStart(e), text.size());
    return text.substr(start, std::min(selectionEnd(e), text.size()) - start);
}

void copy(HWND hwnd)
{
    const std::u16string text = selectedText(hwnd);
    // With no selection the clipboard keeps what it had.
    if (text.empty())
        return;
    // CF_UNICODETEXT data ends with a null unit. The buffer is zero-filled and one unit longer
    // than the text, so "ab" takes 6 bytes, the last two zero.
    std::vector<unsigned char> bytes((text.size() + 1) * sizeof(char16_t), 0);
    std::memcpy(bytes.data(), text.data(), text.size() * sizeof(char16_t));
    activeBackend().setClipboard(CF_UNICODETEXT, bytes);
}

void paste(HWND hwnd)
{
    std::vector<unsigned char> bytes;
    if (!activeBackend().clipboard(CF_UNICODETEXT, &bytes))
        return;
    // An odd trailing byte is dropped by the division.
    std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
    std::memcpy(&text[0], bytes.data(), text.size() * sizeof(char16_t));
    // Cuts at the first null, which removes the terminator and whatever padding follows it.
    // c_str() is terminated itself, so data that came without a null is kept whole.
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    replaceSelection(hwnd, text, true);
}

void undo(HWND hwnd)
{
    Edit* e = controlState<Edit>(hwnd);
    if (!e->canUndo)
        return;
    // Undo swaps the texts, so a second undo redoes the change.
    const std::u16string current = windowText(hwnd);
    // The current text and selection are held in locals until the old ones are back in place,
    // because the undo fields are read and then overwritten with them. canUndo stays true for the
    // way back.
    const std::size_t anchor = e->anchor, caret = e->caret;
    const std::u16string previous = e->undoText;
    storeText(hwnd, previous);
    e = controlState<Edit>(hwnd);
    e->anchor = e->undoAnchor;
    e->caret = e->undoCaret;
    e->undoText = current;
    e->undoAnchor = anchor;
    e->undoCaret = caret;
    e->modified = true;
    notifyParent(hwnd, EN_CHANGE);
}

void setSelection(HWND hwnd, long long start, long long end)
{
    Edit* e = controlState<Edit>(hwnd);
    const auto length = static_cast<long long>(windowText(hwnd).size());
    // A negative start drops the selection and leaves the caret where it is.
    if (start < 0) {
        e->anchor = e->caret;
        return;
    }
    // An end of -1 stands for the end of the text, so (0, -1) on five units selects 0 to 5.
    if (end < 0 || end > length)
        end = length;
    // The two ends are not sorted. A start of 4 with an end of 1 puts the anchor at 4 and the
    // caret at 1, and later Shift moves extend from the 4.
    e->anchor = static_cast<std::size_t>(std::min(start, length));
    e->caret = static_cast<std::size_t>(end);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void keyDown(HWND hwnd, WPARAM key)
{
    Edit* e = controlState<Edit>(hwnd);
    const std::size_t length = windowText(hwnd).size();
    // GetKeyState sets the high bit while a key is down, which makes the SHORT negative.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    std::size_t caret = e->caret;
    if (!caretAfterNavigationKey(key, e->anchor, e->caret, length, shift, &caret)) {
        if (key == VK_DELETE && !(styleOf(hwnd) & ES_READONLY)) {
            // Without a selection the caret end is moved over the next unit, so that
            // replaceSelection removes it. At the end of the text the selection stays empty and
            // the call does nothing.
            if (e->anchor == e->caret && e->caret < length)
                e->caret += 1;
            replaceSelection(hwnd, u"", true);
        }
        return;
    }
    e->caret = caret;
    // Without Shift the anchor follows the caret and the selection collapses; with Shift it stays
    // and the selection grows or shrinks.
    if (!shift)
        e->anchor = caret;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Ctrl with a letter arrives in WM_CHAR as a control code, so the clipboard and undo keys are
// handled here and not in keyDown. A read-only field still allows select all and copy.
void character(HWND hwnd, char16_t c)
{
    const bool readOnly = (styleOf(hwnd) & ES_READONLY) != 0;
    switch (c) {
    case 0x01:  // Ctrl+A
        setSelection(hwnd, 0, -1);
        return;
    case 0x03:  // Ctrl+C
        copy(hwnd);
        return;
    case 0x16:  // Ctrl+V
        if (!readOnly)
            paste(hwnd);
        return;
    case 0x18:  // Ctrl+X
        if (!readOnly) {
            copy(hwnd);
            replaceSelection(hwnd, u"", true);
        }
        return;
    case 0x1A:  // Ctrl+Z
        if (!readOnly)
            undo(hwnd);
        return;
    case u'\b': {
        if (readOnly)
            return;
        Edit* e = controlState<Edit>(hwnd);
        // Takes the unit before the caret into the selection. In "abc" with the caret at 3 the
        // anchor becomes 2 and "c" is removed; undo then brings "abc" back with the "c" selected,
        // as the selection is saved after this step.
        if (e->anchor == e->caret && e->caret > 0)
            e->anchor = e->caret - 1;
        replaceSelection(hwnd, u"", true);
        return;
    }
    case u'\r':
        // A line break is stored as two units, CR and LF. In a single-line field Enter leaves the
        // text alone.
        if (!readOnly && (styleOf(hwnd) & ES_MULTILINE))
            replaceSelection(hwnd, u"\r\n", true);
        return;
    default:
        // Other control characters (Ctrl+BackSpace's DEL among them) are not text.
        if (c >= 0x20 && c != 0x7F && !readOnly)
            replaceSelection(hwnd, std::u16string(1, c), true);
        return;
    }
}

// The text's inset from the client edges, as it is painted.
constexpr int kTextInset = 2;

// The line height of the control's font, and the width of `count` units of text.
SIZE measure(HWND hwnd, const char16_t* text, std::size_t count)
{
    const HDC dc = GetDC(hwnd);
    const auto font = reinterpret_cast<HGDIOBJ>(controlState<Edit>(hwnd)->font);
    const HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE extent{0, 0};
    if (count)
        GetTextExtentPoint32W(dc, text, static_cast<int>(count), &extent);
    if (oldFont)
        SelectObject(dc, oldFont);
    ReleaseDC(hwnd, dc);
    return SIZE{extent.cx, metrics.tmHeight};
}

// The caret sits at the selection's moving end while the control has the focus.
void placeCaret(HWND hwnd)
{
    // The system caret is shared by the windows of a thread, so moving it without the focus could
    // shift another control's caret.
    if (GetFocus() != hwnd)
        return;
    const std::u16string text = windowText(hwnd);
    const std::size_t at = std::min(controlState<Edit>(hwnd)->caret, text.size());
    std::size_t lineStart = 0;
    int line = 0;
    // Finds the line start and line number by counting line feeds before the caret. In "ab\r\ncd"
    // with the caret at 5, line is 1 and lineStart is 4, so the width of "c" gives the x position.
    for (std::size_t i = 0; i < at; ++i)
        if (text[i] == u'\n') {
            ++line;
            lineStart = i + 1;
        }
    const SIZE size = measure(hwnd, text.c_str() + lineStart, at - lineStart);
    SetCaretPos(kTextInset + size.cx, kTextInset + (line - controlState<Edit>(hwnd)->firstLine) * size.cy);
}

// The lines a multi-line field's text takes, wrapped as it is painted.
UINT paintFormat(HWND hwnd)
{
    return DT_LEFT | DT_NOPREFIX | ((styleOf(hwnd) & ES_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE);
}

int wrappedLineCount(HWND hwnd, int lineHeight)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    const std::u16string text = windowText(hwnd);
    const HDC dc = GetDC(hwnd);
    const auto font = reinterpret_cast<HGDIOBJ>(controlState<Edit>(hwnd)->font);
    const HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    // DT_CALCRECT draws nothing; it wraps at the given width and sets the rectangle's bottom to
    // the height needed. The width is kept at 1 or more for very narrow fields.
    RECT area{0, 0, std::max<int>(1, client.right - 2 * kTextInset), 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, paintFormat(hwnd) | DT_CALCRECT);
    if (oldFont)
        SelectObject(dc, oldFont);
    ReleaseDC(hwnd, dc);
    // Rounds up, so a partly used line counts: a height of 50 with 16 pixel lines gives (50 + 15)
    // / 16 = 4.
    return (area.bottom + lineHeight - 1) / lineHeight;
}

// Moves a multi-line field's top line by `lines`, kept between the first
// line and the one that puts the last line at the bottom.
void scrollLines(HWND hwnd, int lines)
{
    if (!lines)
        return;
    // At least 1, since the code below and wrappedLineCount divide by it.
    const int lineHeight = std::max<int>(1, measure(hwnd, u"", 0).cy);
    RECT client{};
    GetClientRect(hwnd, &client);
    const int visible = std::max(1, (client.bottom - 2 * kTextInset) / lineHeight);
    // With a 100 pixel client and 16 pixel lines, (100 - 4) / 16 = 6 lines show. Ten lines of text
    // then allow a top line of at most 4, and a shorter text allows 0.
    const int last = std::max(0, wrappedLineCount(hwnd, lineHeight) - visible);
    Edit* e = controlState<Edit>(hwnd);
    const int first = std::clamp(e->firstLine + lines, 0, last);
    if (first == e->firstLine)
        return;
    e->firstLine = first;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Messages after which the caret's place on screen may differ, because the text, the selection,
// the font or the top line changed. A new message that changes one of these belongs here too, or
// the caret stays at its old spot.
bool movesCaret(UINT message)
{
    switch (message) {
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_SETTEXT:
    case WM_SETFONT:
    case EM_SETSEL:
    case EM_REPLACESEL:
    case EM_UNDO:
    case WM_UNDO:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_MOUSEWHEEL:
    case EM_LINESCROLL:
        return true;
    default:
        return false;
    }
}

LRESULT editMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        return textControlDialogCode(static_cast<DWORD>(styleOf(hwnd)), lParam);
    case WM_SETTEXT: {
        Edit* e = controlState<Edit>(hwnd);
        // The old offsets refer to the text being replaced. They are reset before the new text is
        // stored and before EN_CHANGE lets the parent look.
        e->anchor = e->caret = 0;
        e->firstLine = 0;  // new text shows from its top
        e->canUndo = false;
        e->modified = false;
        const LRESULT done = DefWindowProcW(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        notifyParent(hwnd, EN_CHANGE);
        return done;
    }
    case WM_CHAR:
        character(hwnd, static_cast<char16_t>(wParam));
        return 0;
    case WM_KEYDOWN:
        keyDown(hwnd, wParam);
        return 0;
    case EM_GETSEL: {
        const Edit* e = controlState<Edit>(hwnd);
        // Both pointers are optional.
        if (auto* start = reinterpret_cast<DWORD*>(wParam))
            *start = static_cast<DWORD>(selectionStart(e));
        if (auto* end = reinterpret_cast<DWORD*>(lParam))
            *end = static_cast<DWORD>(selectionEnd(e));
        // The packed result has 16 bits for each end, so larger offsets are capped: 70000 is
        // returned as 65535. The full values go out through the pointers.
        return MAKELPARAM(static_cast<int>(std::min<std::size_t>(selectionStart(e), 0xFFFF)),
                          static_cast<int>(std::min<std::size_t>(selectionEnd(e), 0xFFFF)));
    }
    case EM_SETSEL:
        // The casts to int turn a 32-bit -1 into a negative number even where WPARAM is 64 bits
        // wide; setSelection relies on that sign.
        setSelection(hwnd, static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case EM_REPLACESEL: {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        replaceSelection(hwnd, text ? text : u"", wParam != 0);
        return 0;
    }
    case EM_SCROLLCARET:
        return TRUE;
    case EM_GETMODIFY:
        return controlState<Edit>(hwnd)->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        controlState<Edit>(hwnd)->modified = wParam != 0;
        return 0;
    case EM_LIMITTEXT:
        controlState<Edit>(hwnd)->limit = wParam ? wParam : 0x7FFFFFFE;
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(controlState<Edit>(hwnd)->limit);
    case EM_CANUNDO:
        return controlState<Edit>(hwnd)->canUndo ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO:
        undo(hwnd);
        return TRUE;
    case EM_EMPTYUNDOBUFFER:
        controlState<Edit>(hwnd)->canUndo = false;
        return 0;
    case EM_SETREADONLY: {
        const LONG_PTR style = styleOf(hwnd);
        // The state lives in the window style, where the key, character and paint code looks it up
        // each time.
        SetWindowLongPtrW(hwnd, GWL_STYLE, wParam ? style | ES_READONLY : style & ~LONG_PTR(ES_READONLY));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case EM_SHOWBALLOONTIP: {
        const auto* tip = reinterpret_cast<const EDITBALLOONTIP*>(lParam);
        Edit* e = controlState<Edit>(hwnd);
        if (!tip) {
            hideBalloon(e);
            return FALSE;
        }
        showBalloon(hwnd, e, *tip);
        return TRUE;
    }
    case EM_HIDEBALLOONTIP:
        hideBalloon(controlState<Edit>(hwnd));
        return TRUE;
    case WM_COPY:
        copy(hwnd);
        return 0;
    case WM_CUT:
        copy(hwnd);
        replaceSelection(hwnd, u"", true);
        return 0;
    case WM_PASTE:
        paste(hwnd);
        return 0;
    case WM_CLEAR:
        replaceSelection(hwnd, u"", true);
        return 0;
    case WM_SETFONT:
        controlState<Edit>(hwnd)->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(controlState<Edit>(hwnd)->font);
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        return 0;
    case WM_SETFOCUS:
        // The caret has to exist before it can be positioned, and it starts hidden, so it is
        // placed first and then shown.
        CreateCaret(hwnd, nullptr, 1, measure(hwnd, u"", 0).cy);
        placeCaret(hwnd);
        ShowCaret(hwnd);
        notifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        DestroyCaret();
        hideBalloon(controlState<Edit>(hwnd));
        notifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_MOUSEWHEEL:
        // A one-line field does not scroll.
        if (!(styleOf(hwnd) & ES_MULTILINE))
            break;
        // A positive wheel turn means away from the user and should show earlier lines, hence the
        // minus sign. The part of a turn below one notch stays in wheelRest for the next message.
        scrollLines(hwnd, -wheelNotches(&controlState<Edit>(hwnd)->wheelRest, GET_WHEEL_DELTA_WPARAM(wParam)) *
                              kWheelLinesPerNotch);
        return 0;
    case EM_LINESCROLL:
        if (!(styleOf(hwnd) & ES_MULTILINE))
            return FALSE;
        scrollLines(hwnd, static_cast<int>(lParam));
        return TRUE;
    case EM_GETFIRSTVISIBLELINE:
        return controlState<Edit>(hwnd)->firstLine;
    case WM_PAINT: {
        // A disabled or read-only field takes the face colour, and asks its
        // parent for a static control's colours.
        const bool greyed = !IsWindowEnabled(hwnd) || (styleOf(hwnd) & ES_READONLY);
        // The scroll offset in pixels: a top line of 3 with 16 pixel lines lifts the text by 48.
        const int lift = controlState<Edit>(hwnd)->firstLine * measure(hwnd, u"", 0).cy;
        paintControlText(hwnd, greyed ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, greyed ? COLOR_BTNFACE : COLOR_WINDOW,
                         windowText(hwnd), paintFormat(hwnd), kTextInset, 0, lift);
        return 0;
    }
    case WM_NCDESTROY:
        // The balloon is a window of its own, and its handle is in the state, so it is destroyed
        // before the state is released.
        hideBalloon(controlState<Edit>(hwnd));
        releaseControlState<Edit>(hwnd);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Runs after the message is handled, so placeCaret sees the new text, selection and top line.
LRESULT editProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = editMessage(hwnd, message, wParam, lParam);
    if (movesCaret(message))
        placeCaret(hwnd);
    return result;
}

}  // namespace

bool editBalloonShown(HWND edit, const char16_t** text)
{
    // The flag decides, since balloonText keeps its old content after the balloon is hidden. The
    // returned pointer refers to the control's own string and is good until the next balloon or
    // the end of the control.
    const Edit* e = static_cast<const Edit*>(controlStateSlot(edit));
    if (!e || !e->balloon)
        return false;
    if (text)
        *text = e->balloonText.c_str();
    return true;
}

void registerEditClass() { registerControlClass(u"EDIT", editProcedure); }

}  // namespace w32::detail

namespace w32 {

BOOL IsClipboardFormatAvailable(UINT format) { return activeBackend().clipboard(format, nullptr) ? TRUE : FALSE; }

}  // namespace w32

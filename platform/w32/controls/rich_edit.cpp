// The rich edit classes. The control keeps its own text and one format per
// character; the window text mirrors the text for WM_GETTEXT. Formats of the
// selection follow the rich edit rules: setting applies the masked members
// to every selected character (or to what typing will use, at an empty
// selection); reading reports in its mask only the members that are the
// same over the whole selection.

#include "platform/w32/controls/rich_edit.h"
#include "platform/w32/controls/caret_keys.h"
#include "platform/w32/controls/control_state.h"
#include "platform/w32/controls/dialog_controls.h"
#include "platform/w32/controls/edit.h"
#include "platform/w32/controls/rich_text_view.h"
#include "platform/w32/controls/standard_controls.h"
#include "platform/w32/controls/text_dialog_code.h"
#include "platform/w32/controls/wheel_notches.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/gdi/primitives.h"
#include "platform/w32/gdi/system_colors.h"
#include "platform/w32/input/caret.h"
#include "platform/w32/input/input.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/window/default_procedure.h"
#include "platform/w32/window/windows.h"

#include <algorithm>
#include <cstring>

namespace w32 {
namespace {

// Shared by all rich edit controls. While a function is null, streaming RTF in that direction
// transfers nothing and returns 0; plain text works without it.
RichEditRtfCodec rtfCodec = {nullptr, nullptr};

}  // namespace

void setRichEditRtfCodec(const RichEditRtfCodec& codec) { rtfCodec = codec; }

}  // namespace w32

namespace w32::detail {
namespace {

// The effects the control keeps. Each has the same bit in dwMask and dwEffects, which lets
// applyFormat and getCharFormat use one mask for both.
constexpr DWORD kEffectMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
constexpr LONG kStreamChunk = 4096;
// The room between the control's edge and its text.
constexpr int kMargin = 2;

// The content's formats must stay as long as its text, since code here indexes both with the same
// offset. The anchor is the end of the selection that stays put and the caret the end that moves;
// either may be the greater, and they are equal when nothing is selected.
struct RichEdit {
    RichTextContent content;
    std::size_t anchor = 0;
    std::size_t caret = 0;
    // Starts at 0, so EN_SELCHANGE is not sent until the parent asks for it with EM_SETEVENTMASK.
    DWORD eventMask = 0;
    RECT caretShown{};          // where the caret was last put
    std::size_t firstLine = 0;  // the top visible line
    int wheelRest = 0;          // wheel turns less than a notch
};

// Puts the two ends in order: anchor 7 and caret 3 give start 3 and end 7, the end being one past
// the last selected character.
std::size_t selectionStart(const RichEdit* r) { return std::min(r->anchor, r->caret); }
std::size_t selectionEnd(const RichEdit* r) { return std::max(r->anchor, r->caret); }

// The functions here reach the state through this one, so an empty insertion face is replaced
// before text takes it over.
RichEdit* state(HWND hwnd)
{
    RichEdit* r = controlState<RichEdit>(hwnd);
    if (r->content.insertion.face.empty())
        r->content.insertion.face = u"Arial";
    return r;
}

void mirrorText(HWND hwnd)
{
    // Goes straight to the default procedure. Sending WM_SETTEXT to the control would reach its
    // own handler, which resets the formats and the selection.
    DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state(hwnd)->content.text.c_str()));
    InvalidateRect(hwnd, nullptr, TRUE);
}

void notifySelection(HWND hwnd)
{
    const RichEdit* r = state(hwnd);
    if (!(r->eventMask & ENM_SELCHANGE))
        return;
    // The structure can live on the stack because SendMessageW returns only after the parent has
    // handled it.
    SELCHANGE change{};
    change.nmhdr.hwndFrom = hwnd;
    change.nmhdr.idFrom = UINT_PTR(GetDlgCtrlID(hwnd));
    change.nmhdr.code = EN_SELCHANGE;
    change.chrg.cpMin = LONG(selectionStart(r));
    change.chrg.cpMax = LONG(selectionEnd(r));
    change.seltyp = r->anchor == r->caret ? 0 : 1;
    SendMessageW(GetParent(hwnd), WM_NOTIFY, WPARAM(change.nmhdr.idFrom), reinterpret_cast<LPARAM>(&change));
}

void setSelection(HWND hwnd, long long start, long long end)
{
    RichEdit* r = state(hwnd);
    const auto length = static_cast<long long>(r->content.text.size());
    // A negative start drops the selection at the caret and ignores end. Otherwise a negative or
    // too large end means the end of the text: with 10 characters, 2 and -1 select from 2 to 10.
    if (start < 0) {
        r->anchor = r->caret;
    } else {
        if (end < 0 || end > length)
            end = length;
        // The ends are not put in order: 8 and 3 leave the anchor at 8 and the caret at 3, which
        // is how a selection is extended backwards.
        r->anchor = std::size_t(std::min(start, length));
        r->caret = std::size_t(end);
    }
    // What typing takes next: the format of the character before the point.
    if (r->anchor == r->caret && r->caret > 0)
        r->content.insertion = r->content.formats[r->caret - 1];
    InvalidateRect(hwnd, nullptr, TRUE);
    notifySelection(hwnd);
}

void replaceSelection(HWND hwnd, const std::u16string& insert)
{
    RichEdit* r = state(hwnd);
    RichTextContent& c = r->content;
    // Every edit by typing, deleting or EM_REPLACESEL ends here. The bounds are copied first
    // because the anchor and caret still refer to the old text until they are set below.
    const std::size_t start = selectionStart(r), end = selectionEnd(r);
    // Typing over a selection takes the format of its first character.
    const RichTextFormat format = start < end ? c.formats[start] : c.insertion;
    // Text and formats change at the same place by the same amounts. Replacing 1 to 3 of "abcd"
    // with "X" gives "aXd", with two formats removed and one put in.
    c.text.replace(start, end - start, insert);
    c.formats.erase(c.formats.begin() + long(start), c.formats.begin() + long(end));
    c.formats.insert(c.formats.begin() + long(start), insert.size(), format);
    c.insertion = format;
    r->anchor = r->caret = start + insert.size();
    // The window text is brought up to date before EN_CHANGE, so a parent that reads it in its
    // handler gets the new text.
    mirrorText(hwnd);
    notifyParent(hwnd, EN_CHANGE);
    notifySelection(hwnd);
}

void applyFormat(RichTextFormat& target, const CHARFORMATW& format)
{
    // The name ends at its first zero, or at the full array length if there is none, so an
    // unterminated name is not read past its end.
    if (format.dwMask & CFM_FACE)
        target.face = std::u16string(format.szFaceName,
                                     std::find(format.szFaceName, format.szFaceName + LF_FACESIZE_RICH, u'\0'));
    if (format.dwMask & CFM_SIZE)
        target.height = format.yHeight;
    if (format.dwMask & CFM_COLOR)
        target.color = format.crTextColor;
    if (format.dwMask & CFM_CHARSET)
        target.charset = format.bCharSet;
    const DWORD effects = format.dwMask & kEffectMask;
    // Clears the masked bits, then sets them from the request. On bold italic text, a mask of bold
    // with no effects leaves italic.
    target.effects = (target.effects & ~effects) | (format.dwEffects & effects);
}

// Fills the values but not dwMask, which each caller sets itself.
void describe(const RichTextFormat& format, CHARFORMATW& out)
{
    out.dwEffects = format.effects;
    out.yHeight = format.height;
    out.yOffset = 0;
    out.crTextColor = format.color;
    out.bCharSet = format.charset;
    out.bPitchAndFamily = 0;
    std::memset(out.szFaceName, 0, sizeof out.szFaceName);
    // One unit is kept back, so the zeroed array always ends in a terminator even when a longer
    // name is cut.
    const std::size_t length = std::min<std::size_t>(format.face.size(), LF_FACESIZE_RICH - 1);
    std::memcpy(out.szFaceName, format.face.data(), length * sizeof(char16_t));
}

LRESULT setCharFormat(HWND hwnd, WPARAM scope, const CHARFORMATW* format)
{
    if (!format)
        return 0;
    RichEdit* r = state(hwnd);
    RichTextContent& c = r->content;
    // An empty selection changes only the format for typing, a non-empty one only its characters.
    // Without SCF_SELECTION the whole text and the typing format both change.
    if (scope & SCF_SELECTION) {
        const std::size_t start = selectionStart(r), end = selectionEnd(r);
        for (std::size_t i = start; i < end; ++i)
            applyFormat(c.formats[i], *format);
        if (start == end)
            applyFormat(c.insertion, *format);
    } else {
        for (RichTextFormat& each : c.formats)
            applyFormat(each, *format);
        applyFormat(c.insertion, *format);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return 1;
}

LRESULT getCharFormat(HWND hwnd, WPARAM scope, CHARFORMATW* out)
{
    if (!out)
        return 0;
    const RichEdit* r = state(hwnd);
    const RichTextContent& c = r->content;
    const std::size_t start = selectionStart(r), end = selectionEnd(r);
    // With no characters to compare, the typing format is reported and every member counts as the
    // same.
    if (!(scope & SCF_SELECTION) || start == end) {
        describe(c.insertion, *out);
        out->dwMask = kEffectMask | CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_CHARSET;
        return out->dwMask;
    }
    const RichTextFormat& first = c.formats[start];
    DWORD uniform = kEffectMask | CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_CHARSET;
    // Each character is compared with the first, and a mask bit once cleared stays cleared.
    for (std::size_t i = start + 1; i < end; ++i) {
        const RichTextFormat& f = c.formats[i];
        if (f.face != first.face)
            uniform &= ~CFM_FACE;
        if (f.height != first.height)
            uniform &= ~CFM_SIZE;
        if (f.color != first.color)
            uniform &= ~CFM_COLOR;
        if (f.charset != first.charset)
            uniform &= ~CFM_CHARSET;
        // The exclusive or marks the effects that differ: bold against bold italic clears only the
        // italic bit.
        uniform &= ~((f.effects ^ first.effects) & kEffectMask);
    }
    describe(first, *out);
    // Effects that differ read as off; their mask bit tells they differ.
    out->dwEffects &= uniform;
    out->dwMask = uniform;
    return uniform;
}

LRESULT streamOut(HWND hwnd, WPARAM format, EDITSTREAM* stream)
{
    if (!stream || !stream->pfnCallback)
        return 0;
    const RichTextContent& c = state(hwnd)->content;
    std::string bytes;
    if (format & SF_RTF) {
        if (!rtfCodec.write)
            return 0;
        bytes = rtfCodec.write(c);
    } else {
        // Plain text is written one byte per unit; units above 0xFF become a question mark.
        for (char16_t unit : c.text)
            bytes += unit < 0x100 ? char(unit) : '?';
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // The callback may take less than it is offered, and the next chunk starts where it
        // stopped. If it takes everything, 10000 bytes go out as 4096, 4096 and 1808.
        LONG count = LONG(std::min<std::size_t>(kStreamChunk, bytes.size() - done));
        LONG taken = 0;
        std::string chunk = bytes.substr(done, std::size_t(count));
        stream->dwError = stream->pfnCallback(stream->dwCookie, reinterpret_cast<BYTE*>(&chunk[0]), count, &taken);
        // A callback that takes nothing must end the loop, or the same chunk would be offered
        // forever.
        if (stream->dwError != 0 || taken <= 0)
            break;
        done += std::size_t(taken);
    }
    return LRESULT(done);
}

LRESULT streamIn(HWND hwnd, WPARAM format, EDITSTREAM* stream)
{
    if (!stream || !stream->pfnCallback)
        return 0;
    // All bytes are collected before the control is touched, and the new content is built apart
    // from the old. RTF that the codec refuses therefore leaves the text, formats and selection as
    // they were.
    std::string bytes;
    for (;;) {
        BYTE buffer[kStreamChunk];
        LONG got = 0;
        stream->dwError = stream->pfnCallback(stream->dwCookie, buffer, kStreamChunk, &got);
        // An error ends the reading, but the bytes received before it are still used.
        if (stream->dwError != 0 || got <= 0)
            break;
        // The cut keeps a callback that reports more than the buffer holds from making append read
        // past it.
        bytes.append(reinterpret_cast<const char*>(buffer), std::size_t(std::min(got, kStreamChunk)));
    }
    RichEdit* r = state(hwnd);
    RichTextContent content;
    content.insertion = r->content.insertion;
    if (format & SF_RTF) {
        if (!rtfCodec.read || !rtfCodec.read(bytes, content))
            return 0;
    } else {
        // Each byte becomes the unit of the same value: 0xE9 gives U+00E9.
        for (unsigned char b : bytes)
            content.text += char16_t(b);
        content.formats.assign(content.text.size(), content.insertion);
    }
    if (!content.formats.empty())
        content.insertion = content.formats.back();
    r->content = content;
    // The old offsets may lie beyond the new text, so both ends return to the start.
    r->anchor = r->caret = 0;
    mirrorText(hwnd);
    notifyParent(hwnd, EN_CHANGE);
    // Counts the characters now in the control, which for RTF differs from the bytes read.
    return LRESULT(r->content.text.size());
}

void keyDown(HWND hwnd, WPARAM key)
{
    RichEdit* r = state(hwnd);
    const std::size_t length = r->content.text.size();
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    std::size_t caret = r->caret;
    // False means the key is not one that moves the caret; of those, only Delete does something
    // here.
    if (!caretAfterNavigationKey(key, r->anchor, r->caret, length, shift, &caret)) {
        if (key == VK_DELETE) {
            // With nothing selected, the next character is selected first, and replaceSelection
            // then removes it as it would any selection.
            if (r->anchor == r->caret && r->caret < length)
                r->caret += 1;
            replaceSelection(hwnd, u"");
        }
        return;
    }
    // With Shift the anchor stays and the selection grows or shrinks; without it both ends go to
    // the new caret.
    setSelection(hwnd, static_cast<long long>(shift ? r->anchor : caret), static_cast<long long>(caret));
}

void character(HWND hwnd, char16_t c)
{
    RichEdit* r = state(hwnd);
    switch (c) {
    case 0x01:  // Ctrl+A
        setSelection(hwnd, 0, -1);
        return;
    case u'\b':
        // Selects the character before the caret, so that replacing the selection with nothing
        // deletes it.
        if (r->anchor == r->caret && r->caret > 0)
            r->anchor = r->caret - 1;
        replaceSelection(hwnd, u"");
        return;
    case u'\r':
        // A paragraph mark.
        replaceSelection(hwnd, u"\n");
        return;
    default:
        // Other control characters (Ctrl+BackSpace's DEL among them) are not text.
        if ((c >= 0x20 && c != 0x7F) || c == u'\t')
            replaceSelection(hwnd, std::u16string(1, c));
        return;
    }
}

// The text laid out on `hdc` and moved up so that the top visible line
// starts at the margin.
RichTextLayout scrolledLayout(HDC hdc, const RichEdit* r)
{
    RichTextLayout layout = layOutRichText(hdc, r->content, kMargin);
    if (layout.lines.empty())
        return layout;
    const int lift = layout.lines[std::min(r->firstLine, layout.lines.size() - 1)].top - kMargin;
    for (RichTextLine& line : layout.lines)
        line.top -= lift;
    return layout;
}

// The text as the control shows it now, laid out on the control's own DC.
RichTextLayout layoutOf(HWND hwnd)
{
    // Mouse positions and the new caret use this layout, made by the same scrolledLayout as
    // painting, so they agree with what is on screen.
    HDC hdc = GetDC(hwnd);
    RichTextLayout layout = scrolledLayout(hdc, state(hwnd));
    ReleaseDC(hwnd, hdc);
    return layout;
}

// Moves the top visible line by `lines`, kept between the first line and
// the one that puts the last line at the bottom.
void scrollLines(HWND hwnd, int lines)
{
    RichEdit* r = state(hwnd);
    HDC hdc = GetDC(hwnd);
    // This layout is not scrolled, so the line tops below are measured from the start of the text.
    const RichTextLayout layout = layOutRichText(hdc, r->content, kMargin);
    ReleaseDC(hwnd, hdc);
    if (!lines || layout.lines.empty())
        return;
    RECT client{};
    GetClientRect(hwnd, &client);
    const int textBottom = layout.lines.back().top + layout.lines.back().height;
    std::size_t last = 0;
    while (last + 1 < layout.lines.size() && textBottom - layout.lines[last].top > client.bottom - 2 * kMargin)
        ++last;
    // Signed and wide, so that scrolling up past the start gives a negative number for the clamp
    // to raise to 0 instead of wrapping around.
    const long long wanted = static_cast<long long>(r->firstLine) + lines;
    const auto first = static_cast<std::size_t>(std::clamp<long long>(wanted, 0, static_cast<long long>(last)));
    if (first == r->firstLine)
        return;
    r->firstLine = first;
    InvalidateRect(hwnd, nullptr, TRUE);
}

void placeCaret(HWND hwnd, const RichTextLayout& layout, bool create)
{
    RichEdit* r = state(hwnd);
    const RECT at = richTextCaretAt(layout, r->caret);
    if (create) {
        // A new caret starts hidden, so ShowCaret must follow. Its height is that of the text at
        // its position.
        CreateCaret(hwnd, nullptr, 1, at.bottom - at.top);
        ShowCaret(hwnd);
    } else if (at.left == r->caretShown.left && at.top == r->caretShown.top) {
        return;  // moving the caret repaints: only when it moves
    }
    r->caretShown = at;
    SetCaretPos(at.left, at.top);
}

void paintStyled(HWND hwnd)
{
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc)
        return;
    RECT client{};
    GetClientRect(hwnd, &client);
    // Painting fills the whole client area itself, which is why WM_ERASEBKGND only answers 1.
    FillRect(hdc, &client, controlBackground(hwnd, hdc, WM_CTLCOLOREDIT, COLOR_WINDOW));
    const RichEdit* r = state(hwnd);
    const RichTextLayout layout = scrolledLayout(hdc, r);
    const bool focused = GetFocus() == hwnd;
    // An unfocused control keeps its selection without showing it.
    drawRichText(hdc, r->content, layout, focused ? selectionStart(r) : 0, focused ? selectionEnd(r) : 0);
    // BeginPaint hides the caret and EndPaint shows it again, so the caret is moved only after
    // painting has ended.
    EndPaint(hwnd, &ps);
    if (focused)
        placeCaret(hwnd, layout, false);
}

// Punctuation counts as part of a word, so a double click on "end." takes the full stop too.
bool isWordCharacter(char16_t c) { return c != u' ' && c != u'\n' && c != u'\t'; }

// A press, a drag or a double click with the mouse.
void pointAt(HWND hwnd, LPARAM lParam, UINT message)
{
    RichEdit* r = state(hwnd);
    const std::size_t index = richTextIndexAt(layoutOf(hwnd), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    if (message == WM_LBUTTONDBLCLK) {
        const std::u16string& text = r->content.text;
        // Grows both ways from the click: in "one two", index 5 selects 4 to 7. At the space,
        // index 3, only the start moves, and "one" is selected.
        std::size_t start = index, end = index;
        while (start > 0 && isWordCharacter(text[start - 1]))
            --start;
        while (end < text.size() && isWordCharacter(text[end]))
            ++end;
        setSelection(hwnd, static_cast<long long>(start), static_cast<long long>(end));
        return;
    }
    // A drag or a press with Shift keeps the anchor; a plain press puts both ends at the pointer.
    const bool extend = message == WM_MOUSEMOVE || GetKeyState(VK_SHIFT) < 0;
    setSelection(hwnd, static_cast<long long>(extend ? r->anchor : index), static_cast<long long>(index));
}

LRESULT richEditMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        return textControlDialogCode(static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), lParam);
    case WM_SETTEXT: {
        RichEdit* r = state(hwnd);
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        r->content.text = text ? text : u"";
        // All of the new text takes the current typing format, which also keeps the formats as
        // long as the text.
        r->content.formats.assign(r->content.text.size(), r->content.insertion);
        r->anchor = r->caret = 0;
        r->firstLine = 0;  // new text shows from its top
        // The default procedure stores the same text as the window text, so mirrorText is not
        // needed here.
        const LRESULT done = DefWindowProcW(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        notifyParent(hwnd, EN_CHANGE);
        return done;
    }
    case WM_CHAR:
        character(hwnd, char16_t(wParam));
        return 0;
    case WM_KEYDOWN:
        keyDown(hwnd, wParam);
        return 0;
    case EM_GETSEL: {
        const RichEdit* r = state(hwnd);
        if (auto* start = reinterpret_cast<DWORD*>(wParam))
            *start = DWORD(selectionStart(r));
        if (auto* end = reinterpret_cast<DWORD*>(lParam))
            *end = DWORD(selectionEnd(r));
        // The packed answer has 16 bits for each end, so larger offsets are cut to 65535: 70000
        // reads as 65535. The pointers above receive the full values.
        return MAKELPARAM(int(std::min<std::size_t>(selectionStart(r), 0xFFFF)),
                          int(std::min<std::size_t>(selectionEnd(r), 0xFFFF)));
    }
    case EM_SETSEL:
        // The int casts turn 0xFFFFFFFF into -1, which setSelection takes as the end of the text,
        // or as dropping the selection when it is the start.
        setSelection(hwnd, int(wParam), int(lParam));
        return 0;
    case EM_EXGETSEL: {
        const RichEdit* r = state(hwnd);
        if (auto* range = reinterpret_cast<CHARRANGE*>(lParam)) {
            range->cpMin = LONG(selectionStart(r));
            range->cpMax = LONG(selectionEnd(r));
        }
        return 0;
    }
    case EM_EXSETSEL:
        if (const auto* range = reinterpret_cast<const CHARRANGE*>(lParam))
            setSelection(hwnd, range->cpMin, range->cpMax);
        // Read back after the change, so it tells the end as setSelection limited it, not as it
        // was asked for.
        return LRESULT(selectionEnd(state(hwnd)));
    case EM_REPLACESEL: {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        replaceSelection(hwnd, text ? text : u"");
        return 0;
    }
    case EM_SETCHARFORMAT:
        return setCharFormat(hwnd, wParam, reinterpret_cast<const CHARFORMATW*>(lParam));
    case EM_GETCHARFORMAT:
        return getCharFormat(hwnd, wParam, reinterpret_cast<CHARFORMATW*>(lParam));
    case EM_SETEVENTMASK: {
        RichEdit* r = state(hwnd);
        const DWORD previous = r->eventMask;
        r->eventMask = DWORD(lParam);
        return LRESULT(previous);
    }
    case EM_GETEVENTMASK:
        return LRESULT(state(hwnd)->eventMask);
    case EM_STREAMOUT:
        return streamOut(hwnd, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_STREAMIN:
        return streamIn(hwnd, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Taking the focus first lets WM_SETFOCUS create the caret before the press moves the
        // selection.
        SetFocus(hwnd);
        pointAt(hwnd, lParam, message);
        // The capture keeps a drag going outside the window. A double click takes none, and since
        // WM_MOUSEMOVE acts only under capture, small movements after it do not disturb the
        // selected word.
        if (message == WM_LBUTTONDOWN)
            SetCapture(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd && (wParam & MK_LBUTTON))
            pointAt(hwnd, lParam, message);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_SETFOCUS:
        // The caret is shared by the windows of a thread, so it is created each time the focus
        // arrives and destroyed when it leaves.
        placeCaret(hwnd, layoutOf(hwnd), true);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_KILLFOCUS:
        DestroyCaret();
        // Repaints because the selection is drawn only while the control has the focus.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_MOUSEWHEEL:
        // A positive delta means the wheel turned away from the user, which scrolls towards the
        // start, hence the minus. Turns of less than a notch stay in wheelRest for the next
        // message.
        scrollLines(hwnd, -wheelNotches(&state(hwnd)->wheelRest, GET_WHEEL_DELTA_WPARAM(wParam)) * kWheelLinesPerNotch);
        return 0;  // the repaint moves the caret with the text
    case EM_LINESCROLL:
        // Only the line count in lParam is used; there is no sideways scrolling.
        scrollLines(hwnd, static_cast<int>(lParam));
        return TRUE;
    case EM_GETFIRSTVISIBLELINE:
        return static_cast<LRESULT>(state(hwnd)->firstLine);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paintStyled(hwnd);
        return 0;
    case WM_NCDESTROY:
        // After this the state must not be fetched again for the window; the default procedure
        // finishes the message without it.
        releaseControlState<RichEdit>(hwnd);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void registerRichEditClasses()
{
    // Both names share one procedure, so text pointers are read as UTF-16 in the A class too.
    registerControlClass(u"RichEdit20A", richEditMessage);
    registerControlClass(u"RichEdit20W", richEditMessage);
}

}  // namespace w32::detail

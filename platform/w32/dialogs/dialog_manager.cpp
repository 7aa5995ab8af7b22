/*
 * Builds dialogs from parsed templates, gives them their default window procedure and runs them
 * modally or modelessly. The creation and box functions read a template and hand it to
 * createDialog, which makes the window hidden, sizes it, adds the controls and sends
 * WM_INITDIALOG. Modal calls then pump messages in runModal until EndDialog marks the dialog as
 * ended. State beyond the window itself sits in one mutex-guarded map keyed by window handle,
 * filled by createDialog and erased on WM_NCDESTROY. IsDialogMessageW turns keys into focus moves
 * and button presses, resting on the tab and group walks further down.
 */
#include "platform/w32/dialogs/dialogs.h"

#include "platform/w32/controls/buttons.h"
#include "platform/w32/controls/edit.h"
#include "platform/w32/controls/standard_controls.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/message_beep.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/core/resource_loader.h"
#include "platform/w32/core/user_state.h"
#include "platform/w32/dialogs/dialog_template.h"
#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/gdi_objects.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/gdi/primitives.h"
#include "platform/w32/gdi/system_colors.h"
#include "platform/w32/input/input.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/text/text.h"
#include "platform/w32/window/classes.h"
#include "platform/w32/window/default_procedure.h"
#include "platform/w32/window/screen.h"
#include "platform/w32/window/windows.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <mutex>
#include <vector>

namespace w32 {
namespace {

constexpr char16_t kDialogClass[] = u"#32770";
// A template in memory the program built itself is read at most this far.
constexpr std::size_t kUnboundedTemplate = 1 << 16;

// State of one dialog, present from just after CreateWindowExW returns until WM_NCDESTROY.
// Messages that arrive during window creation therefore find no entry.
struct DialogInfo {
    HFONT font = nullptr;
    // True when the font was created for this dialog and must be deleted with it; the stock font
    // stays false.
    bool ownsFont = false;
    int baseX = 0;
    int baseY = 0;
    // Set by EndDialog. The window still exists then, and the modal loop destroys it after seeing
    // the flag.
    bool ended = false;
    INT_PTR result = 0;
    // Set by DM_SETDEFID; 0 means no explicit choice, and defaultIdOf searches the buttons
    // instead.
    WORD defaultId = 0;
    HWND savedFocus = nullptr;  // the control to give the focus back to
};

struct Dialogs {
    std::mutex mutex;
    std::map<HWND, DialogInfo> info;
};

// The map is allocated on first use and never deleted, so windows destroyed during program exit
// can still reach it.
Dialogs& dialogs()
{
    static Dialogs* instance = new Dialogs;
    return *instance;
}

// The dialog procedure of a dialog being created, until its WM_NCCREATE.
thread_local DLGPROC t_pendingProcedure = nullptr;

// Copies the entry out under the lock, so callers can send messages afterwards without holding it.
// A null copy turns the call into a test of whether the window is a registered dialog.
bool withInfo(HWND dialog, DialogInfo* copy)
{
    Dialogs& d = dialogs();
    std::lock_guard<std::mutex> lock(d.mutex);
    const auto found = d.info.find(dialog);
    if (found == d.info.end())
        return false;
    if (copy)
        *copy = found->second;
    return true;
}

// The change runs with the mutex held, and that mutex is not recursive: it must not send messages
// or call withInfo. An unknown dialog is silently ignored, so a caller that needs to know sets a
// flag inside the change, as EndDialog does.
template <typename Change>
void changeInfo(HWND dialog, Change change)
{
    Dialogs& d = dialogs();
    std::lock_guard<std::mutex> lock(d.mutex);
    const auto found = d.info.find(dialog);
    if (found != d.info.end())
        change(found->second);
}

// Rounds to nearest, halves away from zero, and needs a positive denominator. For example 7 * 6 /
// 4 is 10.5: (42 + 2) / 4 gives 11, and -7 gives -11. The 64-bit product keeps the multiplication
// from overflowing.
int mulDiv(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

// Base units of a font: the average width of the alphabet, halved with
// rounding, and the character height.
void baseUnitsOf(HFONT font, int* x, int* y)
{
    static const char16_t alphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    SIZE extent{};
    GetTextMetricsW(screen, &metrics);
    // The 52 letters divided by 26 give twice the average width, which is then halved with
    // rounding. A width of 338 gives 13, then (13 + 1) / 2 = 7. The results are at least 1, so a
    // failed measurement cannot collapse the dialog to nothing.
    GetTextExtentPoint32W(screen, alphabet, 52, &extent);
    // The font has to leave the device context before it is released, since the dialog may delete
    // the font later.
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    *x = std::max(1, static_cast<int>((extent.cx / 26 + 1) / 2));
    *y = std::max(1, static_cast<int>(metrics.tmHeight));
}

// Four horizontal units make one base width and eight vertical units one base height. Edges are
// rounded one by one, so a width is the difference of two rounded edges: with baseX 6, left 1 and
// right 3 become 2 and 5.
RECT mapped(const RECT& units, int baseX, int baseY)
{
    return RECT{mulDiv(units.left, baseX, 4), mulDiv(units.top, baseY, 8), mulDiv(units.right, baseX, 4),
                mulDiv(units.bottom, baseY, 8)};
}

LONG_PTR styleOf(HWND hwnd) { return GetWindowLongPtrW(hwnd, GWL_STYLE); }

bool canTakeFocus(HWND hwnd) { return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

using detail::controlsOf;

// Asks a control which keys it wants and what kind it is. A null control answers 0, meaning no
// special wishes; a null message makes it a general question not tied to a key.
LRESULT dialogCode(HWND control, MSG* message)
{
    return control
               ? SendMessageW(control, WM_GETDLGCODE, message ? message->wParam : 0, reinterpret_cast<LPARAM>(message))
               : 0;
}

// Focus as the keyboard gives it: a control reporting DLGC_HASSETSEL gets its whole text selected
// through the range 0 to -1. Null is ignored, so results of the tab walk can be passed straight
// in.
void focusControl(HWND control)
{
    if (!control)
        return;
    SetFocus(control);
    if (dialogCode(control, nullptr) & DLGC_HASSETSEL)
        SendMessageW(control, EM_SETSEL, 0, -1);
}

// The control that is or holds the focus, among the dialog's own.
HWND focusedControl(HWND dialog)
{
    // Climbs from the focused window to the direct child of the dialog, as the focus may sit in a
    // window nested inside a control. Focus on the dialog itself, or outside it, yields null.
    HWND focus = GetFocus();
    while (focus && GetParent(focus) != dialog && focus != dialog)
        focus = GetParent(focus);
    return focus == dialog ? nullptr : focus;
}

// A child dialog made with DS_CONTROL (a page inside its parent) lends its
// controls to the parent's tab order instead of being one stop itself.
bool isControlParent(HWND child) { return withInfo(child, nullptr) && (styleOf(child) & DS_CONTROL); }

// The dialog's controls in tab order, those of its control-parent pages in
// their place.
void tabOrderOf(HWND dialog, std::vector<HWND>& out)
{
    // A hidden page is pushed as a single entry instead of being expanded; GetNextDlgTabItem then
    // passes over it because it cannot take the focus.
    for (HWND child : detail::controlsOf(dialog)) {
        if (isControlParent(child) && IsWindowVisible(child))
            tabOrderOf(child, out);
        else
            out.push_back(child);
    }
}

// The stop of the tab order holding the focus: the focused window or the
// control it belongs to, inside the dialog or one of its pages.
HWND focusedTabItem(HWND dialog)
{
    // Unlike focusedControl, this stops at a control inside a page rather than at the page,
    // matching the entries tabOrderOf produces.
    for (HWND focus = GetFocus(); focus && focus != dialog;) {
        const HWND parent = GetParent(focus);
        if (parent == dialog || (parent && isControlParent(parent) && IsChild(dialog, parent)))
            return focus;
        focus = parent;
    }
    return nullptr;
}

// A disabled button beeps and sends nothing. A missing button still sends WM_COMMAND with a null
// handle, so Enter and its IDOK fallback reach dialogs that have no such button.
void pressButton(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// The mnemonic of a text: the letter after a single '&'.
char16_t mnemonicOf(const std::u16string& text)
{
    // A doubled '&' is a literal one and is skipped as a pair: "A && B&c" yields 'C'. The bound
    // leaves out a trailing '&', which has no letter after it.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return static_cast<char16_t>(std::towupper(text[i + 1]));
        ++i;
    }
    return 0;
}

// Acts on the first control that can take the focus and whose text carries the key, ignoring case.
// Returns false when none matches, so the caller can dispatch the character normally.
bool runMnemonic(HWND dialog, char16_t key)
{
    const char16_t wanted = static_cast<char16_t>(std::towupper(key));
    for (HWND control : controlsOf(dialog)) {
        char16_t text[256] = {};
        GetWindowTextW(control, text, 256);
        if (!canTakeFocus(control) || mnemonicOf(text) != wanted)
            continue;
        const LRESULT code = dialogCode(control, nullptr);
        // A label cannot hold the focus itself, so its mnemonic moves to the next tab stop after
        // it, usually the field it describes.
        if (code & DLGC_STATIC) {
            focusControl(GetNextDlgTabItem(dialog, control, FALSE));
        } else if (code & DLGC_BUTTON) {
            // The focus moves before the click, so the command handler already sees the button
            // focused.
            SetFocus(control);
            SendMessageW(control, BM_CLICK, 0, 0);
        } else
            focusControl(control);
        return true;
    }
    return false;
}

// For these messages the dialog procedure's return value is itself the answer, such as a brush for
// the WM_CTLCOLOR range. For others a nonzero return just means handled, and the answer is read
// from DWLP_MSGRESULT.
bool returnsDirectly(UINT message)
{
    return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
           message == 0x0039 /* WM_COMPAREITEM */ || message == 0x002E /* WM_VKEYTOITEM */ ||
           message == 0x002F /* WM_CHARTOITEM */ || message == 0x0037 /* WM_QUERYDRAGICON */;
}

// An id set through DM_SETDEFID wins; otherwise it is the first control that reports itself as a
// default push button. Returns 0 when there is neither.
WORD defaultIdOf(HWND dialog)
{
    DialogInfo info;
    if (withInfo(dialog, &info) && info.defaultId)
        return info.defaultId;
    for (HWND control : controlsOf(dialog))
        if (dialogCode(control, nullptr) & DLGC_DEFPUSHBUTTON)
            return static_cast<WORD>(GetDlgCtrlID(control));
    return 0;
}

void registerDialogClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS | CS_SAVEBITS;
        wc.lpfnWndProc = DefDlgProcW;
        // The extra window bytes hold the DWLP_DLGPROC and DWLP_MSGRESULT slots that DefDlgProcW
        // reads.
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.hCursor = nullptr;
        wc.lpszClassName = kDialogClass;
        RegisterClassExW(&wc);
    });
}

// A template inside a loaded resource is limited by the bytes known to follow it; a size of 0
// means no such limit was found.
bool templateOf(const DLGTEMPLATE* dialogTemplate, detail::DialogTemplate* read)
{
    std::size_t size = detail::resourceBytesFrom(dialogTemplate);
    if (!size)
        size = kUnboundedTemplate;
    return detail::readDialogTemplate(dialogTemplate, size, read);
}

// The common path behind the modal and modeless entry points. Returns null when the window or one
// of its controls cannot be created, and also when the procedure destroys the dialog during
// WM_INITDIALOG.
HWND createDialog(HINSTANCE instance, const detail::DialogTemplate& t, HWND parent, DLGPROC procedure, LPARAM initParam)
{
    registerDialogClass();
    detail::registerStandardControls();
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    bool ownsFont = false;
    if (t.hasFont) {
        LOGFONTW description{};
        HDC screen = GetDC(nullptr);
        // Points become pixels, and the minus sign asks for a character height rather than a cell
        // height. Eight points at 96 dots per inch give 768 / 72, rounded to 11, hence -11.
        description.lfHeight = -mulDiv(t.pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
        ReleaseDC(nullptr, screen);
        description.lfWeight = FW_NORMAL;
        description.lfCharSet = DEFAULT_CHARSET;
        // One place is left over for the terminating zero, which the zero-initialised structure
        // already provides.
        std::copy_n(t.fontName.begin(), std::min<std::size_t>(t.fontName.size(), LF_FACESIZE - 1),
                    description.lfFaceName);
        if (HFONT made = CreateFontIndirectW(&description)) {
            font = made;
            ownsFont = true;
        }
    }
    int baseX = 0, baseY = 0;
    baseUnitsOf(font, &baseX, &baseY);
    const RECT client = mapped(t.units, baseX, baseY);
    // A child dialog keeps coordinates relative to its parent; for an owned top-level one they are
    // offsets from the owner's client area and have to be turned into screen coordinates.
    POINT origin{client.left, client.top};
    if (parent && (t.style & WS_CHILD) == 0)
        ClientToScreen(parent, &origin);

    // CreateWindowExW sends WM_NCCREATE before it returns the handle, so the procedure waits here
    // for DefDlgProcW to pick up. WS_VISIBLE is held back below, to keep the dialog hidden until
    // it is sized and filled.
    t_pendingProcedure = procedure;
    HWND dialog =
        CreateWindowExW(t.exStyle, kDialogClass, t.caption.c_str(), t.style & ~WS_VISIBLE, origin.x, origin.y,
                        client.right - client.left, client.bottom - client.top, parent, nullptr, instance, nullptr);
    // Cleared again in case creation failed before WM_NCCREATE; otherwise the next window of the
    // dialog class on this thread would inherit this procedure.
    t_pendingProcedure = nullptr;
    if (!dialog) {
        // No map entry exists yet, so WM_NCDESTROY could not have released the font.
        if (ownsFont)
            DeleteObject(font);
        return nullptr;
    }
    {
        // From here on the map entry owns the font, and destroying the window is enough to free
        // it.
        Dialogs& d = dialogs();
        std::lock_guard<std::mutex> lock(d.mutex);
        d.info[dialog] = DialogInfo{font, ownsFont, baseX, baseY, false, 0, 0, nullptr};
    }
    // The template gives the client size; the frame comes on top of it.
    RECT outer{}, inner{};
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &inner);
    // Outer minus inner size is the frame. If the window came out 200 wide with 194 of client
    // area, a wanted client width of 200 gives 206.
    int width = (client.right - client.left) + (outer.right - outer.left) - inner.right;
    int height = (client.bottom - client.top) + (outer.bottom - outer.top) - inner.bottom;
    int x = outer.left;
    int y = outer.top;
    // A top-level dialog whose description gives it no place of its own
    // opens in the middle of its owner, where the user looks, and never
    // off the screen.
    const bool placeless = (t.style & WS_CHILD) == 0 && t.units.left == 0 && t.units.top == 0;
    // With DS_CENTER and no parent, the area stays the whole screen and the dialog is centred
    // there.
    if ((t.style & DS_CENTER) || (placeless && parent)) {
        const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        RECT area = screen;
        if (parent)
            GetWindowRect(parent, &area);
        x = area.left + (area.right - area.left - width) / 2;
        y = area.top + (area.bottom - area.top - height) / 2;
        // The lower bound is applied last, so a dialog larger than the screen keeps its top left
        // corner visible: 1000 wide on an 800 screen, min gives at most -200 and max brings it
        // back to 0.
        x = std::max<int>(screen.left, std::min<int>(x, screen.right - width));
        y = std::max<int>(screen.top, std::min<int>(y, screen.bottom - height));
    }
    SetWindowPos(dialog, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (t.hasFont)
        SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    for (const detail::DialogItemTemplate& item : t.items) {
        const RECT r = mapped(item.units, baseX, baseY);
        HWND control =
            CreateWindowExW(item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD, r.left,
                            r.top, r.right - r.left, r.bottom - r.top, dialog,
                            reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(item.id)), instance, nullptr);
        // One control that cannot be created, for instance of an unregistered class, fails the
        // whole dialog. DestroyWindow also frees the font and the map entry through WM_NCDESTROY.
        if (!control) {
            DestroyWindow(dialog);
            return nullptr;
        }
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    const HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // A zero return means the procedure placed the focus itself, so it is left alone. The
    // procedure may also have destroyed the control, hence the IsWindow test.
    if (SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam) && first && IsWindow(first)) {
        focusControl(first);
        // Remembered so that WM_SETFOCUS gives the focus to this control when the dialog is
        // activated later.
        changeInfo(dialog, [&](DialogInfo& info) { info.savedFocus = first; });
    }
    if (IsWindow(dialog) && (t.style & WS_VISIBLE))
        ShowWindow(dialog, SW_SHOWNORMAL);
    return IsWindow(dialog) ? dialog : nullptr;
}

// A dialog without a map entry has been destroyed and counts as ended, which stops the modal loop.
bool hasEnded(HWND dialog)
{
    DialogInfo info;
    return !withInfo(dialog, &info) || info.ended;
}

}  // namespace

// The dialog procedure sees a message first, and the defaults below run when it returns zero.
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Installed before the lookup below, so the procedure receives WM_NCCREATE too. Clearing it at
    // once keeps a dialog created from inside that call from picking up the wrong procedure.
    if (message == WM_NCCREATE && t_pendingProcedure) {
        SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(t_pendingProcedure));
        t_pendingProcedure = nullptr;
    }
    if (auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC))) {
        if (const INT_PTR handled = procedure(dialog, message, wParam, lParam))
            return returnsDirectly(message) ? handled : GetWindowLongPtrW(dialog, DWLP_MSGRESULT);
    }
    switch (message) {
    case WM_CLOSE:
        // Closing becomes a posted Cancel command, even without a Cancel button, in which case the
        // handle is null. The procedure decides whether the dialog really ends.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(dialog, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case DM_GETDEFID: {
        const WORD id = defaultIdOf(dialog);
        // The high word marks the id as valid, which lets the Enter handling tell a real default
        // from none.
        return id ? MAKELPARAM(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID: {
        // Read before the change, because afterwards defaultIdOf would return the new id and the
        // old button would keep its default look.
        const WORD old = defaultIdOf(dialog);
        changeInfo(dialog, [&](DialogInfo& info) { info.defaultId = static_cast<WORD>(wParam); });
        if (HWND previous = old != wParam ? GetDlgItem(dialog, old) : nullptr)
            SendMessageW(previous, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        // Restyled when it is a push button; a check box, say, would be turned into one by
        // BS_DEFPUSHBUTTON.
        if (HWND next = GetDlgItem(dialog, static_cast<int>(wParam)))
            if (dialogCode(next, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
                SendMessageW(next, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        return TRUE;
    }
    case WM_ACTIVATE:
        // Leaving: remember the control that had the focus.
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Found before changeInfo takes the lock, which keeps window calls outside it.
            const HWND focus = focusedControl(dialog);
            changeInfo(dialog, [&](DialogInfo& info) { info.savedFocus = focus; });
            return 0;
        }
        break;
    case WM_SETFOCUS: {
        // The dialog passes the focus on to its control: back to the one
        // that had it, else to the first, as focus moved by the keyboard
        // (an edit's text selected, so typing replaces it).
        DialogInfo info;
        withInfo(dialog, &info);
        // The remembered control may have been destroyed, hidden or disabled since, so it is
        // checked again before use.
        if (info.savedFocus && IsChild(dialog, info.savedFocus) && canTakeFocus(info.savedFocus))
            SetFocus(info.savedFocus);
        else
            focusControl(GetNextDlgTabItem(dialog, nullptr, FALSE));
        return 0;
    }
    case WM_GETFONT: {
        DialogInfo info;
        return withInfo(dialog, &info) ? reinterpret_cast<LRESULT>(info.font) : 0;
    }
    case WM_NEXTDLGCTL:
        // The low word of lParam selects the meaning of wParam: nonzero makes it the handle of the
        // control to focus, zero makes it a direction, where nonzero goes backwards.
        if (LOWORD(static_cast<std::uintptr_t>(lParam)))
            focusControl(reinterpret_cast<HWND>(wParam));
        else
            focusControl(GetNextDlgTabItem(dialog, focusedControl(dialog), wParam != 0));
        return 0;
    case WM_NCDESTROY: {
        DialogInfo info;
        // The copy outlives the erased entry, so the font can be deleted after the lock is
        // released.
        if (withInfo(dialog, &info)) {
            Dialogs& d = dialogs();
            {
                std::lock_guard<std::mutex> lock(d.mutex);
                d.info.erase(dialog);
            }
            if (info.ownsFont)
                DeleteObject(info.font);
        }
        break;
    }
    default:
        break;
    }
    return DefWindowProcW(dialog, message, wParam, lParam);
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND parent, DLGPROC procedure,
                                LPARAM initParam)
{
    detail::DialogTemplate read;
    if (!templateOf(dialogTemplate, &read)) {
        detail::setLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return createDialog(instance, read, parent, procedure, initParam);
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC procedure, LPARAM initParam)
{
    const HRSRC resource = FindResourceW(instance, name, RT_DIALOG);
    const void* bytes = LockResource(LoadResource(instance, resource));
    detail::DialogTemplate read;
    // The resource's own size bounds the read, so no fallback limit is needed as it is for a
    // template in memory.
    if (!bytes || !detail::readDialogTemplate(bytes, SizeofResource(instance, resource), &read)) {
        detail::setLastErrorCode(ERROR_NOT_FOUND);
        return nullptr;
    }
    return createDialog(instance, read, parent, procedure, initParam);
}

namespace {

// Returns the value given to EndDialog, or -1 when the dialog could not be created. A dialog
// destroyed while the loop runs has lost its entry and yields 0. A filter returning true swallows
// the message before any dialog handling.
INT_PTR runModal(HINSTANCE instance, const detail::DialogTemplate& t, HWND owner, DLGPROC procedure, LPARAM initParam,
                 const std::function<bool(HWND, MSG&)>& filter = {})
{
    // The owner passed in may be a control; disabling its top-level window blocks everything
    // around it.
    const HWND ownerRoot = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    // An owner that was already disabled, as with nested modal dialogs, is left that way at the
    // end for whoever disabled it.
    const bool disableOwner = ownerRoot && IsWindowEnabled(ownerRoot);
    // The owner is disabled before the dialog exists, as it stays while it runs.
    if (disableOwner)
        EnableWindow(ownerRoot, FALSE);
    const HWND dialog = createDialog(instance, t, ownerRoot, procedure, initParam);
    if (!dialog) {
        if (disableOwner)
            EnableWindow(ownerRoot, TRUE);
        return -1;
    }
    if (ownerRoot)
        detail::setRunsModal(dialog, true);
    // The procedure may have called EndDialog during WM_INITDIALOG; such a dialog goes straight to
    // the clean-up.
    if (!hasEnded(dialog))
        ShowWindow(dialog, SW_SHOWNORMAL);
    MSG message{};
    while (IsWindow(dialog) && !hasEnded(dialog)) {
        if (!GetMessageW(&message, nullptr, 0, 0)) {
            // WM_QUIT is posted again so that the loop outside this one also sees it and ends.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (filter && filter(dialog, message))
            continue;
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // Read before DestroyWindow, as WM_NCDESTROY erases the entry that holds the result.
    DialogInfo info;
    withInfo(dialog, &info);
    detail::setRunsModal(dialog, false);
    if (disableOwner)
        EnableWindow(ownerRoot, TRUE);
    // The owner takes over before the dialog goes, so the focus stays with it.
    if (ownerRoot && (GetActiveWindow() == dialog || !GetActiveWindow()))
        SetActiveWindow(ownerRoot);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    return info.result;
}

}  // namespace

HWND detail::createDialogFromTemplate(HINSTANCE instance, const DialogTemplate& dialog, HWND parent, DLGPROC procedure,
                                      LPARAM initParam)
{
    return createDialog(instance, dialog, parent, procedure, initParam);
}

INT_PTR detail::runModalDialog(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC procedure,
                               LPARAM initParam, const std::function<bool(HWND, MSG&)>& filter)
{
    return runModal(instance, dialog, owner, procedure, initParam, filter);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner, DLGPROC procedure,
                                LPARAM initParam)
{
    detail::DialogTemplate read;
    if (!templateOf(dialogTemplate, &read))
        return -1;
    return runModal(instance, read, owner, procedure, initParam);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC procedure, LPARAM initParam)
{
    const HRSRC resource = FindResourceW(instance, name, RT_DIALOG);
    const void* bytes = LockResource(LoadResource(instance, resource));
    detail::DialogTemplate read;
    if (!bytes || !detail::readDialogTemplate(bytes, SizeofResource(instance, resource), &read))
        return -1;
    return runModal(instance, read, owner, procedure, initParam);
}

// Marks the dialog and hides it without destroying it; runModal does that once its loop notices. A
// modeless dialog is therefore merely hidden and still needs DestroyWindow. Returns FALSE for a
// window that is not a registered dialog.
BOOL EndDialog(HWND dialog, INT_PTR result)
{
    bool found = false;
    changeInfo(dialog, [&](DialogInfo& info) {
        info.ended = true;
        info.result = result;
        found = true;
    });
    if (!found)
        return FALSE;
    ShowWindow(dialog, SW_HIDE);
    // Wakes a modal loop that waits for a message.
    PostMessageW(dialog, WM_NULL, 0, 0);
    return TRUE;
}

// TRUE means the message is finished with, including the case where it was dispatched here, so the
// caller must not dispatch it again. FALSE leaves it untouched for the caller.
BOOL IsDialogMessageW(HWND dialog, MSG* message)
{
    if (!message || !dialog || !message->hwnd || (message->hwnd != dialog && !IsChild(dialog, message->hwnd)))
        return FALSE;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const HWND control = focusedControl(dialog);
    // The target gets the message itself along with the question, so it can claim this one key.
    // For a message to the dialog itself the code is 0 and keyboard navigation applies.
    const LRESULT code = dialogCode(message->hwnd == dialog ? nullptr : message->hwnd, message);
    if (message->message == WM_KEYDOWN && !(code & DLGC_WANTALLKEYS)) {
        switch (message->wParam) {
        case VK_TAB:
            // Leaving the switch takes the key to the dispatch at the end, so the control receives
            // it as ordinary input.
            if (code & DLGC_WANTTAB)
                break;
            // The search starts from the stop inside a page, where the focused direct child would
            // be the page, which is not in the tab order while visible.
            focusControl(GetNextDlgTabItem(dialog, focusedTabItem(dialog), shift));
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS)
                break;
            const bool back = message->wParam == VK_LEFT || message->wParam == VK_UP;
            const HWND next = GetNextDlgGroupItem(dialog, control, back);
            if (next && next != control) {
                SetFocus(next);
                // Arrow keys select a radio button as they reach it; other controls just take the
                // focus.
                if (dialogCode(next, nullptr) & DLGC_RADIOBUTTON)
                    SendMessageW(next, BM_CLICK, 0, 0);
            }
            return TRUE;
        }
        case VK_RETURN: {
            // A focused push button takes Enter ahead of the dialog's default. The question
            // carries no message, since the kind of control matters here, not its wish for the
            // key.
            const LRESULT focusCode = dialogCode(control, nullptr);
            if (control && (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
                pressButton(dialog, GetDlgCtrlID(control));
            else {
                // Sent as a message, so a dialog procedure can supply its own default.
                const LRESULT defaultId = SendMessageW(dialog, DM_GETDEFID, 0, 0);
                pressButton(dialog, HIWORD(static_cast<std::uintptr_t>(defaultId)) == DC_HASDEFID
                                        ? LOWORD(static_cast<std::uintptr_t>(defaultId))
                                        : IDOK);
            }
            return TRUE;
        }
        case VK_ESCAPE:
            // Cancel where there is a Cancel button; else what the close box does.
            if (GetDlgItem(dialog, IDCANCEL))
                pressButton(dialog, IDCANCEL);
            else
                SendMessageW(dialog, WM_CLOSE, 0, 0);
            return TRUE;
        default:
            break;
        }
    }
    // With Alt the mnemonic works whatever the control wants; a plain letter is tried when the
    // target does not take characters, so typing into an edit field is not hijacked.
    if ((message->message == WM_SYSCHAR || (message->message == WM_CHAR && !(code & DLGC_WANTCHARS))) &&
        runMnemonic(dialog, static_cast<char16_t>(message->wParam)))
        return TRUE;
    TranslateMessage(message);
    DispatchMessageW(message);
    return TRUE;
}

// Walks the tab order as a ring and returns the next visible, enabled tab stop, backwards by
// reversing the list. If there is none, the starting control comes back, which may be null.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> controls;
    tabOrderOf(dialog, controls);
    if (previous)
        std::reverse(controls.begin(), controls.end());
    // Without a control to start from the walk begins at the first.
    const auto at = std::find(controls.begin(), controls.end(), control);
    // An unknown start counts as the last entry, so step 1 lands on index 0: with three controls,
    // (2 + 1) % 3 = 0. For an empty list the subtraction wraps around, but the loop does not run
    // and the value goes unused.
    const std::size_t start =
        at == controls.end() ? controls.size() - 1 : static_cast<std::size_t>(at - controls.begin());
    for (std::size_t step = 1; step <= controls.size(); ++step) {
        const HWND candidate = controls[(start + step) % controls.size()];
        if ((styleOf(candidate) & WS_TABSTOP) && canTakeFocus(candidate))
            return candidate;
    }
    return control;
}

// Moves round the control's group without looking at WS_TABSTOP. A control outside the group or
// not directly in this dialog falls back to the tab walk.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    const std::vector<HWND> group = detail::dialogGroupOf(control);
    const auto at = std::find(group.begin(), group.end(), control);
    if (at == group.end() || GetParent(control) != dialog)
        return GetNextDlgTabItem(dialog, control, previous);
    const std::size_t size = group.size();
    const std::size_t index = static_cast<std::size_t>(at - group.begin());
    for (std::size_t step = 1; step < size; ++step) {
        // Adding size before subtracting keeps the unsigned index from wrapping: in a group of
        // four, one back from 0 is (0 + 4 - 1) % 4 = 3.
        const std::size_t next = previous ? (index + size - step) % size : (index + step) % size;
        if (canTakeFocus(group[next]))
            return group[next];
    }
    return control;
}

// Uses the base units measured at creation, so the result matches the layout of the dialog's own
// controls. Fails until the dialog is registered, which includes messages sent during its
// creation.
BOOL MapDialogRect(HWND dialog, RECT* rect)
{
    DialogInfo info;
    if (!rect || !withInfo(dialog, &info))
        return FALSE;
    *rect = mapped(*rect, info.baseX, info.baseY);
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    int x = 0, y = 0;
    baseUnitsOf(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), &x, &y);
    // Width goes in the low word and height in the high word, so 6 by 13 becomes 13 * 65536 + 6 =
    // 851974.
    return static_cast<LONG>(MAKELPARAM(x, y));
}

// Looks at direct children and not inside pages. With duplicate ids the first in sibling order
// wins.
HWND GetDlgItem(HWND dialog, int id)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == id)
            return child;
    return nullptr;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextW(control, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // A missing control leaves an empty string, so the caller does not read stale buffer
        // contents.
        if (buffer && size > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(control, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    std::u16string text;
    const bool negative = isSigned && static_cast<int>(value) < 0;
    // Widened before negating, because the lowest int has no positive counterpart: -2147483648
    // becomes 2147483648.
    unsigned long long magnitude = negative ? -static_cast<long long>(static_cast<int>(value)) : value;
    // The body runs at least once, so zero is written as "0" rather than as an empty text.
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude);
    if (negative)
        text.insert(text.begin(), u'-');
    return SetDlgItemTextW(dialog, id, text.c_str());
}

// Accepts spaces, an optional sign, digits and trailing spaces. Failure returns 0 like a genuine
// zero, so translated is what tells them apart. A minus is refused when isSigned is false.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    char16_t text[64] = {};
    if (translated)
        *translated = FALSE;
    if (!GetDlgItem(dialog, id))
        return 0;
    GetDlgItemTextW(dialog, id, text, 64);
    const char16_t* c = text;
    while (*c == u' ')
        ++c;
    const bool negative = isSigned && *c == u'-';
    if (negative || *c == u'+')
        ++c;
    if (*c < u'0' || *c > u'9')
        return 0;
    long long value = 0;
    for (; *c >= u'0' && *c <= u'9'; ++c) {
        value = value * 10 + (*c - u'0');
        // Checked after each digit, so value cannot overflow however long the text is. The signed
        // limit lets 2147483648 through, which is valid after a minus; the test after the loop
        // rejects it without one.
        if (value > (isSigned ? 0x80000000LL : 0xFFFFFFFFLL))
            return 0;
    }
    while (*c == u' ')
        ++c;
    // Leftover characters fail the whole conversion: "12 " gives 12, while "12a" gives 0.
    if (*c || (isSigned && !negative && value > 0x7FFFFFFF))
        return 0;
    if (translated)
        *translated = TRUE;
    // A negative value comes back as its two's complement bits, -1 as 0xFFFFFFFF, and the caller
    // casts it to int.
    return static_cast<UINT>(negative ? -value : value);
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageW(control, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return FALSE;
    SendMessageW(control, BM_SETCHECK, check, 0);
    return TRUE;
}

// A missing control also gives 0, the same as an unchecked button.
UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

// Clears the other buttons in the inclusive id range and skips ids that have no control. If
// checked is not among those found, they all end up cleared and the result is FALSE.
BOOL CheckRadioButton(HWND dialog, int first, int last, int checked)
{
    bool found = false;
    for (int id = first; id <= last; ++id)
        if (HWND control = GetDlgItem(dialog, id)) {
            SendMessageW(control, BM_SETCHECK, id == checked ? BST_CHECKED : BST_UNCHECKED, 0);
            found = found || id == checked;
        }
    return found ? TRUE : FALSE;
}

}  // namespace w32

#include "platform/w32/dialogs/message_box.h"

#include "platform/w32/controls/static_control.h"
#include "platform/w32/core/message_beep.h"
#include "platform/w32/dialogs/dialog_builder.h"
#include "platform/w32/input/input.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/window/icons.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace w32 {
namespace {

constexpr WORD kTextId = 0xFFFF;
constexpr int kButtonWidth = 50;
constexpr int kButtonGap = 5;
constexpr int kMargin = 7;
// The icon's place in dialog units (about 32 pixels in the box's font) and
// the gap between it and the text.
constexpr int kIconWidth = 22;
constexpr int kIconHeight = 20;
constexpr int kIconGap = 8;

std::mutex g_mutex;
std::function<int(const detail::MessageBoxQuestion&)> g_answerer;

const char16_t* buttonText(int id)
{
    switch (id) {
    case IDOK:
        return u"OK";
    case IDCANCEL:
        return u"Cancel";
    case IDABORT:
        return u"&Abort";
    case IDRETRY:
        return u"&Retry";
    case IDIGNORE:
        return u"&Ignore";
    case IDYES:
        return u"&Yes";
    case IDNO:
        return u"&No";
    case IDTRYAGAIN:
        return u"&Try Again";
    case IDCONTINUE:
        return u"&Continue";
    default:
        return u"Help";
    }
}

struct Running {
    detail::MessageBoxQuestion question;
    const MSGBOXPARAMSW* params = nullptr;
    HICON icon = nullptr;
};

// The system's icon for an MB_ICON* style, or the caller's with MB_USERICON.
HICON iconOf(const MSGBOXPARAMSW& params)
{
    switch (params.dwStyle & MB_ICONMASK) {
    case MB_ICONERROR:
        return LoadIconW(nullptr, IDI_ERROR);
    case MB_ICONQUESTION:
        return LoadIconW(nullptr, IDI_QUESTION);
    case MB_ICONWARNING:
        return LoadIconW(nullptr, IDI_WARNING);
    case MB_ICONINFORMATION:
        return LoadIconW(nullptr, IDI_INFORMATION);
    case MB_USERICON:
        return params.lpszIcon ? LoadIconW(params.hInstance, params.lpszIcon) : nullptr;
    default:
        return nullptr;
    }
}

bool has(const std::vector<int>& buttons, int id)
{
    return std::find(buttons.begin(), buttons.end(), id) != buttons.end();
}

INT_PTR boxProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        const auto* running = reinterpret_cast<const Running*>(lParam);
        SendDlgItemMessageW(dialog, detail::kMessageBoxIconId, STM_SETICON, reinterpret_cast<WPARAM>(running->icon), 0);
        SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(running->question.defaultButton), 0);
        SetFocus(GetDlgItem(dialog, running->question.defaultButton));
        return FALSE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    const auto* running = reinterpret_cast<const Running*>(GetWindowLongPtrW(dialog, DWLP_USER));
    const std::vector<int>& buttons = running->question.buttons;
    const int id = LOWORD(wParam);
    if (id == IDHELP && has(buttons, IDHELP)) {
        HELPINFO help{
            sizeof(HELPINFO), HELPINFO_WINDOW, IDHELP, GetDlgItem(dialog, IDHELP), running->params->dwContextHelpId,
            POINT{}};
        if (running->params->lpfnMsgBoxCallback)
            running->params->lpfnMsgBoxCallback(&help);
        else if (running->params->hwndOwner)
            SendMessageW(running->params->hwndOwner, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
        return TRUE;
    }
    if (id == IDCANCEL && !has(buttons, IDCANCEL)) {
        // Esc: a box with only OK answers OK; any other set ignores it.
        if (buttons.front() == IDOK && (buttons.size() == 1 || buttons[1] == IDHELP))
            EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (has(buttons, id))
        EndDialog(dialog, id);
    return TRUE;
}

detail::DialogTemplate boxTemplate(const detail::MessageBoxQuestion& q, bool withIcon)
{
    detail::DialogTemplate t = detail::modalDialogFrame(q.caption, RECT{});
    // Wide enough for the buttons, and for the longest line of text at about
    // four dialog units a character.
    int longest = 0, lines = 1, run = 0;
    for (char16_t c : q.text) {
        if (c == u'\n') {
            ++lines;
            run = 0;
        } else
            longest = std::max(longest, ++run);
    }
    // The text moves right of the icon, and the box is at least its height.
    const int textLeft = kMargin + (withIcon ? kIconWidth + kIconGap : 0);
    const int buttonsWidth = static_cast<int>(q.buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    const int width = std::max({buttonsWidth + 2 * kMargin, std::min(300, longest * 4 + kMargin + textLeft), 120});
    const int textHeight = std::max(1, lines) * 9 + (longest * 4 > 300 ? longest * 4 / 300 * 9 : 0);
    const int bodyHeight = std::max(textHeight, withIcon ? kIconHeight : 0);
    t.units = RECT{0, 0, width, kMargin * 3 + bodyHeight + 14};
    if (withIcon)
        t.items.push_back(detail::dialogItem(u"STATIC", detail::kMessageBoxIconId, SS_ICON,
                                             RECT{kMargin, kMargin, kMargin + kIconWidth, kMargin + kIconHeight}));
    t.items.push_back(detail::dialogItem(u"STATIC", kTextId, SS_NOPREFIX,
                                         RECT{textLeft, kMargin, width - kMargin, kMargin + textHeight},
                                         q.text.c_str()));
    int x = width - kMargin - buttonsWidth;
    for (int id : q.buttons) {
        t.items.push_back(detail::dialogButton(
            id, buttonText(id), RECT{x, t.units.bottom - kMargin - 14, x + kButtonWidth, t.units.bottom - kMargin},
            id == q.defaultButton));
        x += kButtonWidth + kButtonGap;
    }
    return t;
}

}  // namespace

namespace detail {

void setMessageBoxAnswerer(std::function<int(const MessageBoxQuestion&)> answerer)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_answerer = std::move(answerer);
}

MessageBoxQuestion messageBoxLayout(UINT type)
{
    MessageBoxQuestion q;
    q.type = type;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        q.buttons = {IDOK, IDCANCEL};
        break;
    case MB_ABORTRETRYIGNORE:
        q.buttons = {IDABORT, IDRETRY, IDIGNORE};
        break;
    case MB_YESNOCANCEL:
        q.buttons = {IDYES, IDNO, IDCANCEL};
        break;
    case MB_YESNO:
        q.buttons = {IDYES, IDNO};
        break;
    case MB_RETRYCANCEL:
        q.buttons = {IDRETRY, IDCANCEL};
        break;
    case MB_CANCELTRYCONTINUE:
        q.buttons = {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
        break;
    default:
        q.buttons = {IDOK};
        break;
    }
    const std::size_t choice = (type & MB_DEFMASK) >> 8;
    q.defaultButton = q.buttons[choice < q.buttons.size() ? choice : 0];
    if (type & MB_HELP)
        q.buttons.push_back(IDHELP);
    return q;
}

}  // namespace detail

int MessageBoxIndirectW(const MSGBOXPARAMSW* params)
{
    if (!params)
        return 0;
    Running running;
    running.params = params;
    running.question = detail::messageBoxLayout(params->dwStyle);
    running.question.owner = params->hwndOwner;
    running.question.text = params->lpszText ? params->lpszText : u"";
    running.question.caption = params->lpszCaption ? params->lpszCaption : u"Error";
    std::function<int(const detail::MessageBoxQuestion&)> answerer;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        answerer = g_answerer;
    }
    if (answerer)
        if (const int answer = answerer(running.question))
            return answer;
    if (const UINT icon = params->dwStyle & MB_ICONMASK)
        MessageBeep(icon);
    running.icon = iconOf(*params);
    const INT_PTR answer =
        detail::runModalDialog(params->hInstance, boxTemplate(running.question, running.icon != nullptr),
                               params->hwndOwner, boxProcedure, reinterpret_cast<LPARAM>(&running));
    return answer < 0 ? 0 : static_cast<int>(answer);
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    MSGBOXPARAMSW params{sizeof(MSGBOXPARAMSW), owner, nullptr, text, caption, type, nullptr, 0, nullptr, 0};
    return MessageBoxIndirectW(&params);
}

}  // namespace w32

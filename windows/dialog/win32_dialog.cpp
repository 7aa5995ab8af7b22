/*
 * Connects window handles to dialog objects and turns window messages into virtual calls.
 * dialogProc registers the object passed with WM_INITDIALOG, looks it up for each later message
 * and drops it at WM_NCDESTROY. The base handlers leave a message unhandled, except that those for
 * commands, scrolling, notifications and one application message pass it to the parent when the
 * dialog is a child. The registry also serves the modeless dialogs, which are disabled by a shared
 * count around modal runs and offered messages from the loop. Neither the registry nor the count
 * is locked.
 */
#include "windows/dialog/win32_dialog.h"

#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "windows/dialog/dialog_registry.h"
#include "windows/window/tablet_pen_service.h"

#include <vector>

using namespace w32;

namespace {

HINSTANCE g_module = nullptr;

// Null when there is no manager or it is of another type, so callers check before use.
kyWinResourceManager* resources() { return dynamic_cast<kyWinResourceManager*>(kyResourceManager::instance()); }

}  // namespace

std::map<HWND, ZnWin32Dialog*>& openDialogs()
{
    static std::map<HWND, ZnWin32Dialog*> dialogs;
    return dialogs;
}

unsigned& modelessDisableCount()
{
    static unsigned count = 0;
    return count;
}

ZnWin32Dialog::ZnWin32Dialog()
{
    if (!g_module)
        g_module = GetModuleHandleW(nullptr);
}

// GetParent can also return the owner of a window that is not a child, so the handlers test
// m_child first. The result is null when the parent window is not a registered dialog.
ZnWin32Dialog* ZnWin32Dialog::parentDialog() const { return fromHandle(GetParent(m_hwnd)); }

INT_PTR ZnWin32Dialog::runModal(const char16_t* templateId, HWND parentWindow)
{
    kyWinResourceManager* manager = resources();
    // Both calls are made even without a manager, which keeps the count balanced. m_hwnd is filled
    // in by dialogProc during the run.
    disableModelessDialogs(true);
    const INT_PTR result = manager ? manager->runDialog(templateId, parentWindow, &ZnWin32Dialog::dialogProc,
                                                        reinterpret_cast<LPARAM>(this))
                                   : -1;
    disableModelessDialogs(false);
    return result;
}

bool ZnWin32Dialog::growBy(int dx, int dy, bool repaint)
{
    RECT rect{};
    if (!GetWindowRect(m_hwnd, &rect))
        return false;
    MoveWindow(m_hwnd, rect.left, rect.top, rect.right - rect.left + dx, rect.bottom - rect.top + dy,
               repaint ? TRUE : FALSE);
    return true;
}

// Answering 0 leaves the message to the system's default dialog handling.
int ZnWin32Dialog::onClose() { return 0; }

// The parent's handler is virtual and may forward in turn, so a command climbs nested children
// until a dialog overrides this or is not a child.
int ZnWin32Dialog::onCommand(int notification, int controlId)
{
    if (m_child)
        if (ZnWin32Dialog* parentOne = parentDialog())
            return parentOne->onCommand(notification, controlId);
    return 0;
}

void ZnWin32Dialog::onDestroy() {}

int ZnWin32Dialog::onHScroll(int code, int position, HWND control)
{
    if (m_child)
        if (ZnWin32Dialog* parentOne = parentDialog())
            return parentOne->onHScroll(code, position, control);
    return 0;
}

int ZnWin32Dialog::onInitDialog() { return 0; }
void ZnWin32Dialog::onMove(int, int) {}

// The result counts only when the answer is true; the parent writes into the same variable.
bool ZnWin32Dialog::onNotify(NMHDR* header, LRESULT& result)
{
    if (m_child)
        if (ZnWin32Dialog* parentOne = parentDialog())
            return parentOne->onNotify(header, result);
    return false;
}

int ZnWin32Dialog::onTimer(WPARAM) { return 0; }

int ZnWin32Dialog::onVScroll(int code, int position, HWND control)
{
    if (m_child)
        if (ZnWin32Dialog* parentOne = parentDialog())
            return parentOne->onVScroll(code, position, control);
    return 0;
}

int ZnWin32Dialog::onDrawItem(DRAWITEMSTRUCT*) { return 0; }
INT_PTR ZnWin32Dialog::onCtlColor(HDC, HWND, int) { return 0; }
void ZnWin32Dialog::onGetMinMaxInfo(void*) {}
void ZnWin32Dialog::onSize(int, int) {}
bool ZnWin32Dialog::onAppMessage(UINT, WPARAM, LPARAM) { return false; }

bool ZnWin32Dialog::onAppMessage10(WPARAM wParam, LPARAM lParam)
{
    if (m_child)
        if (ZnWin32Dialog* parentOne = parentDialog())
            return parentOne->onAppMessage10(wParam, lParam);
    return false;
}

bool ZnWin32Dialog::createModeless(const char16_t* templateId, HWND parentWindow)
{
    kyWinResourceManager* manager = resources();
    if (m_hwnd || !manager)
        return false;
    // Set before the window exists, because onInitDialog runs inside createDialog and a modal run
    // started there must already find this dialog marked as modeless.
    m_modeless = true;
    m_hwnd =
        manager->createDialog(templateId, parentWindow, &ZnWin32Dialog::dialogProc, reinterpret_cast<LPARAM>(this));
    return m_hwnd != nullptr;
}

bool ZnWin32Dialog::createChild(ZnWin32Dialog* parentOne, const char16_t* templateId)
{
    kyWinResourceManager* manager = resources();
    if (m_hwnd || !parentOne || !manager)
        return false;
    // Set first so that commands arriving during creation already go to the parent.
    m_child = true;
    m_hwnd = manager->createDialog(templateId, parentOne->m_hwnd, &ZnWin32Dialog::dialogProc,
                                   reinterpret_cast<LPARAM>(this));
    return m_hwnd != nullptr;
}

ZnWin32Dialog* ZnWin32Dialog::fromHandle(HWND hwnd)
{
    auto& dialogs = openDialogs();
    auto found = dialogs.find(hwnd);
    // Uses find, since indexing the map would add an empty entry for each unknown handle.
    return found == dialogs.end() ? nullptr : found->second;
}

INT_PTR ZnWin32Dialog::dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Registration comes before the lookup below, so WM_INITDIALOG itself reaches the object.
    // Messages sent earlier in the creation find no entry and are left to the default handling.
    if (message == WM_INITDIALOG) {
        auto* created = reinterpret_cast<ZnWin32Dialog*>(lParam);
        created->m_hwnd = hwnd;
        openDialogs()[hwnd] = created;
    }
    ZnWin32Dialog* dialog = fromHandle(hwnd);
    if (!dialog)
        return FALSE;

    switch (message) {
    case WM_DESTROY:
        dialog->onDestroy();
        dialog->destroyToolTipWindow();
        return 0;
    case WM_MOVE:
        // These macros keep the sign: a low word of 0xFFF6 is -10, as happens left of the primary
        // monitor.
        dialog->onMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_SIZE:
        dialog->onSize(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_CLOSE:
        return dialog->onClose();
    case WM_GETMINMAXINFO:
        dialog->onGetMinMaxInfo(reinterpret_cast<void*>(lParam));
        return 0;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // onDrawItem is not given wParam, so the control id is put where it can read it.
        item->CtlID = LOWORD(wParam);
        return dialog->onDrawItem(item);
    }
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (!dialog->onNotify(reinterpret_cast<NMHDR*>(lParam), result))
            return 0;
        // The procedure's return value only says that the message was handled; the sender's answer
        // has to be stored in the window.
        SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
        return 1;
    }
    case WM_NCDESTROY:
        // Erased here and not at WM_DESTROY, so that the dialog can still be found while its child
        // windows are being destroyed.
        openDialogs().erase(hwnd);
        return 0;
    case WM_INITDIALOG:
        setTabletPenServicePropertyTree(hwnd);
        // Nonzero lets the system set the default focus; zero leaves the focus alone.
        return dialog->onInitDialog();
    case WM_COMMAND:
        return dialog->onCommand(HIWORD(wParam), LOWORD(wParam));
    case WM_TIMER:
        // A timer with its own callback is not the dialog's.
        if (lParam != 0)
            return 0;
        return dialog->onTimer(wParam);
    case WM_HSCROLL:
        return dialog->onHScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    case WM_VSCROLL:
        return dialog->onVScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    // Taken out ahead of the range test under default, so onAppMessage never receives this one
    // from here.
    case WM_APP + 10:
        return dialog->onAppMessage10(wParam, lParam) ? 1 : 0;
    default:
        // The kind is the distance from WM_CTLCOLORMSGBOX, which is itself outside the range: a
        // button gives 3. The brush goes back directly as the return value, not through
        // DWLP_MSGRESULT.
        if (message >= WM_CTLCOLOREDIT && message <= WM_CTLCOLORSTATIC)
            return dialog->onCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                                      static_cast<int>(message - WM_CTLCOLORMSGBOX));
        if (message >= WM_APP + 1 && message <= WM_APP + 14)
            return dialog->onAppMessage(message, wParam, lParam) ? 1 : 0;
        return 0;
    }
}

void ZnWin32Dialog::disableModelessDialogs(bool disable)
{
    // Two nested runs take the count through 1, 2, 1, 0; only the steps to 1 on the way up and to
    // 0 on the way down touch the windows.
    unsigned& count = modelessDisableCount();
    if (disable) {
        if (++count != 1)
            return;
    } else {
        // The count is unsigned, so lowering it at 0 would wrap round and leave later runs unable
        // to disable anything.
        if (count > 0)
            --count;
        if (count != 0)
            return;
    }
    for (const auto& entry : openDialogs())
        if (entry.second->m_modeless)
            EnableWindow(entry.first, disable ? FALSE : TRUE);
}

bool ZnWin32Dialog::isModelessDialogMessage(MSG* message)
{
    // Listed first: a dispatched message may close a dialog.
    std::vector<HWND> modeless;
    for (const auto& entry : openDialogs())
        if (entry.second->m_modeless)
            modeless.push_back(entry.first);
    // Each handle is looked up again, because handling the message in one dialog may have
    // destroyed another. The first dialog that takes the message ends the search.
    for (HWND dialog : modeless)
        if (fromHandle(dialog) && IsDialogMessageW(dialog, message))
            return true;
    return false;
}

void setTabletPenServicePropertyTree(HWND window) { setTabletPenServiceProperty(window, false, true); }

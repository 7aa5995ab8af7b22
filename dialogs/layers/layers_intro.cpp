/*
 * Shows a picture about the layer tools in a modeless window that is made hidden together with its
 * controller and afterwards is only shown and hidden. The controller holds a pointer to the
 * registered preference value, so reading and writing go straight to that value, and the dialog
 * calls back into the controller when Close is pressed. The main window must be set before the
 * first call of instance(), because the static controller takes its owner at that moment and makes
 * no window for a null one.
 */
#include "dialogs/layers/layers_intro.h"

#include "platform/w32/w32.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"

namespace {

w32::HWND g_mainWindow = nullptr;

// The product is taken in 64 bits so it cannot overflow an int; the quotient is cut, not rounded:
// mulDiv(3, 7, 4) is 21 / 4 = 5.
int mulDiv(int value, int numerator, int denominator) { return int((long long)value * numerator / denominator); }

}  // namespace

ZnLayersIntroController::ZnLayersIntroController()
    : m_showPreference(kyUserPreferenceBool::registerOrGet(u"Display Layers Introduction", true))
{}

ZnLayersIntroController& ZnLayersIntroController::instance()
{
    static ZnWinLayersIntroController introduction(g_mainWindow);
    return introduction;
}

void ZnLayersIntroController::setShowIntroduction(bool show)
{
    // Compared before the write, since the pointer leads to the stored value itself and the old
    // one is gone afterwards.
    if (show != *m_showPreference)
        m_needsCheck = true;
    *m_showPreference = show;
}

ZnWin32LayersIntroDialog::~ZnWin32LayersIntroDialog()
{
    if (m_picture)
        w32::DeleteObject(m_picture);
}

w32::POINT ZnWin32LayersIntroDialog::placement(const w32::RECT& client, int width, bool leftHanded)
{
    w32::POINT point{260, client.top + 24};
    if (client.bottom < client.top + 24)
        point.y = 0;
    // With a client 1000 wide and a window 300 wide, x is 1000 - 300 - 260 = 440.
    if (leftHanded)
        point.x = client.right - width - 260;
    return point;
}

int ZnWin32LayersIntroDialog::onInitDialog()
{
    if (auto* resources = dynamic_cast<kyWinResourceManager*>(kyResourceManager::instance()))
        m_picture = resources->loadBitmap(u"Layers_Intro.jpg");
    w32::BITMAP size{};
    if (!m_picture || !w32::GetObjectW(m_picture, sizeof size, &size))
        return 1;  // the template's layout stays
    const int pw = size.bmWidth, ph = size.bmHeight;
    w32::RECT close{}, check{};
    itemRect(item(kClose), close);
    itemRect(item(kDontShow), check);
    const int bw = close.right - close.left, bh = close.bottom - close.top;
    // The low word is the base width, worth 4 dialog units, the high word the base height, worth
    // 8. The margins are 3 units each: a base of 8 by 16 gives 6 and 6 pixels.
    const long units = w32::GetDialogBaseUnits();
    const int mx = mulDiv(3, int(units & 0xFFFF), 4);
    const int my = mulDiv(3, int((units >> 16) & 0xFFFF), 8);

    const int width = pw + w32::GetSystemMetrics(w32::SM_CYDLGFRAME);
    const int height = ph + bh + 2 * my + w32::GetSystemMetrics(w32::SM_CYCAPTION);
    w32::HWND owner = w32::GetWindow(m_hwnd, w32::GW_OWNER);
    w32::RECT client{};
    if (owner)
        w32::GetClientRect(owner, &client);
    // The placement is in the owner's client coordinates and becomes a screen position only
    // through ClientToScreen() below.
    w32::POINT at = placement(client, width, *kyUserPreferenceBool::registerOrGet(u"Left Handed", false));
    if (owner)
        w32::ClientToScreen(owner, &at);
    w32::SetWindowPos(m_hwnd, nullptr, at.x, at.y, width, height, w32::SWP_NOZORDER);

    w32::MoveWindow(item(kPicture), 0, 0, pw, ph, 1);
    w32::MoveWindow(item(kClose), pw - mx - bw, ph + my, bw, bh, 1);
    const int checkHeight = check.bottom - check.top;
    w32::MoveWindow(item(kDontShow), mx, ph + my + (bh - checkHeight) / 2, check.right - check.left, checkHeight, 1);
    return 1;
}

int ZnWin32LayersIntroDialog::onCommand(int, int controlId)
{
    if (controlId != kClose)
        return 0;
    m_controller.setShowIntroduction(!isItemChecked(kDontShow));
    // Hidden and not destroyed, so that show() can bring the same window back.
    w32::ShowWindow(m_hwnd, w32::SW_HIDE);
    return 1;
}

int ZnWin32LayersIntroDialog::onDrawItem(w32::DRAWITEMSTRUCT* drawItem)
{
    if (!drawItem || int(drawItem->CtlID) != kPicture || !m_picture)
        return 0;
    w32::HDC source = w32::CreateCompatibleDC(drawItem->hDC);
    w32::HGDIOBJ previous = w32::SelectObject(source, m_picture);
    const w32::RECT& r = drawItem->rcItem;
    w32::BitBlt(drawItem->hDC, 0, 0, r.right - r.left, r.bottom - r.top, source, 0, 0, w32::SRCCOPY);
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    w32::SelectObject(source, previous);
    w32::DeleteDC(source);
    return 1;
}

ZnWinLayersIntroController::ZnWinLayersIntroController(w32::HWND owner) : m_dialog(*this)
{
    if (owner && m_dialog.createModeless(w32::MAKEINTRESOURCEW(ZnWin32LayersIntroDialog::kTemplate), owner))
        w32::ShowWindow(m_dialog.hwnd(), w32::SW_HIDE);
}

ZnWinLayersIntroController::~ZnWinLayersIntroController() { destroyWindow(); }

void ZnWinLayersIntroController::show()
{
    if (m_dialog.hwnd())
        w32::ShowWindow(m_dialog.hwnd(), w32::SW_SHOW);
}

void ZnWinLayersIntroController::hide()
{
    if (m_dialog.hwnd())
        w32::ShowWindow(m_dialog.hwnd(), w32::SW_HIDE);
}

void ZnWinLayersIntroController::destroyWindow()
{
    // Windows destroys owned windows along with their owner, so the handle may already be dead
    // here.
    if (m_dialog.hwnd() && w32::IsWindow(m_dialog.hwnd()))
        w32::DestroyWindow(m_dialog.hwnd());
}

void ZnWinLayersIntroController::setMainWindow(w32::HWND owner) { g_mainWindow = owner; }

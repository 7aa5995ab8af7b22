/*
 * Runs the bar as a small state machine whose value sits directly in the preference. The low bit
 * of the state says that the pointer is over the bar, and the next bit that the arrow points down.
 * Pen events change the state through setState, which picks the matching picture and repaints at
 * once. Presses are also reported to the dialog by a synchronous message, so the order of notify
 * and setState decides which state the dialog reads.
 */
#include "windows/collapse_bar/collapse_button.h"

#include "services/preferences/user_preference.h"
#include "services/resources/process_bitmaps.h"
#include "services/resources/resource_manager.h"

#include <cmath>
#include <cstddef>

using namespace w32;

namespace {

// Loaded once and shared by every bar for the rest of the process; a
// missing picture stays null.
HBITMAP picture(int state)
{
    // Tested ahead of the static below, so a call made before the manager exists returns null
    // without fixing the set of pictures for good.
    auto* resources = dynamic_cast<kyWinResourceManager*>(kyResourceManager::instance());
    if (!resources)
        return nullptr;
    static const kyProcessBitmaps pictures(*resources, {u"palette_arrowUp.png", u"palette_arrowUp_over.png",
                                                        u"palette_arrowDown.png", u"palette_arrowDown_over.png"});
    // The constructor replaces only states above 3, so a negative one can arrive here and must not
    // become an index.
    return state >= 0 ? pictures.at(std::size_t(state)) : nullptr;
}

int rounded(float v) { return int(std::trunc(v + 0.5f)); }

}  // namespace

ZnWinCollapseButton::ZnWinCollapseButton(const kyString::IString& label, int mode, int defaultState, int alignment,
                                         bool hideLabel, const kyString::IString& key)
    : m_state(kyUserPreferenceInt::registerOrGet(key.isEmpty() ? label : key, defaultState)),
      m_mode(mode),
      m_alignment(alignment),
      m_hideLabel(hideLabel),
      m_label(label)
{
    // m_state points at the preference itself, so this correction changes the stored value too.
    if (*m_state > 3)
        *m_state = 0;
    updateImage();
}

// Both ends count. On a bar 146 wide a centred picture has its middle at 73 - 2 = 71, halfway
// between 55 and 87.
bool ZnWinCollapseButton::isInArrowZone(int x, int) { return x >= 55 && x <= 87; }

void ZnWinCollapseButton::setState(int state)
{
    *m_state = state;
    updateImage();
}

void ZnWinCollapseButton::updateImage()
{
    m_image = picture(*m_state);
    // The constructor gets here before there is a window, when only the picture can be chosen.
    if (m_hwnd) {
        InvalidateRect(m_hwnd, nullptr, FALSE);
        UpdateWindow(m_hwnd);
    }
}

void ZnWinCollapseButton::notify(int code)
{
    if (m_hwnd)
        SendMessageW(GetParent(m_hwnd), kNotify, WPARAM(controlId()), LPARAM(code));
}

void ZnWinCollapseButton::onPenDown(const ZnPenEvent& event)
{
    const int x = rounded(event.x());
    const int state = *m_state;
    // Only a state with the pointer over the bar toggles: 1 becomes 3 and 3 becomes 1. In states 0
    // and 2 the press is ignored.
    if (m_mode == kToggle) {
        // The dialog reads the new state.
        if (state == 1 || state == 3) {
            setState(state == 1 ? 3 : 1);
            notify(kToggled);
        }
    } else if (m_mode == kToggleAndGrip) {
        // The dialog reads the state the press found.
        if (state == 0 || state == 1) {
            if (isInArrowZone(x, 0)) {
                notify(kUpArrowPressed);
                setState(3);
            } else {
                // A grip press under an up arrow leaves the state alone; under a down arrow, the
                // branch below turns the arrow up wherever the press landed.
                notify(kGripPressed);
            }
        } else if (state == 2 || state == 3) {
            notify(isInArrowZone(x, 0) ? kDownArrowPressed : kGripPressed);
            setState(1);
        }
    }
}

void ZnWinCollapseButton::onPenEnter()
{
    // Turns 0 into 1 and 2 into 3. An odd state already counts as entered, so a repeated event
    // neither changes the arrow nor repaints.
    if (*m_state % 2 == 0)
        setState(*m_state + 1);
}

void ZnWinCollapseButton::onPenLeave()
{
    if (*m_state % 2 == 1)
        setState(*m_state - 1);
}

void ZnWinCollapseButton::onHover(const ZnPenEvent& event)
{
    if (m_mode != kToggleAndGrip)
        return;
    const bool arrow = isInArrowZone(rounded(event.x()), rounded(event.y()));
    SetCursor(LoadCursorW(nullptr, arrow ? IDC_ARROW : IDC_SIZENS));
}

void ZnWinCollapseButton::onPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hwnd, &paint);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, black);
    MoveToEx(dc, client.left, client.top, nullptr);
    LineTo(dc, client.right, client.top);
    MoveToEx(dc, client.left, client.bottom, nullptr);
    LineTo(dc, client.right, client.bottom);
    // A pen must be out of the device context before it is deleted.
    SelectObject(dc, oldPen);
    DeleteObject(black);

    HBRUSH grey = CreateSolidBrush(RGB(205, 205, 205));
    // Starts one pixel down to spare the black line along the top.
    const RECT band{client.left, client.top + 1, client.right, client.bottom + 1};
    FillRect(dc, &band, grey);
    DeleteObject(grey);

    if (!m_hideLabel) {
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        RECT text = client;
        DrawTextW(dc, m_label.asWChar(), int(m_label.length()), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        SelectObject(dc, oldFont);
    }

    if (m_image) {
        BITMAP info{};
        GetObjectW(m_image, sizeof info, &info);
        const int w = info.bmWidth, h = std::abs(info.bmHeight);
        // For a picture 20 wide on a bar 146 wide, x is 0 at the left, 73 - 10 - 2 = 61 centred
        // and 146 - 20 - 2 = 124 at the right.
        const int x = m_alignment == 0 ? 0 : m_alignment == 1 ? client.right / 2 - w / 2 - 2 : client.right - w - 2;
        const int y = client.bottom / 2 - h / 2;
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ oldBitmap = SelectObject(source, m_image);
        // Full constant alpha leaves the blending to the picture's own alpha channel, whose
        // colours AlphaBlend expects premultiplied.
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(dc, x, y, w, h, source, 0, 0, w, h, blend);
        // The shared picture is taken out of the temporary context, since a bitmap can be selected
        // into only one at a time and other bars use it too.
        SelectObject(source, oldBitmap);
        DeleteDC(source);
    }
    EndPaint(m_hwnd, &paint);
}

// The dialog-item operations of ZnWin32Dialog.
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/graphics.h"
#include "platform/w32/w32.h"
#include "windows/dialog/user_locale_numbers.h"
#include "windows/dialog/win32_dialog.h"

#include <algorithm>
#include <vector>

using namespace w32;

HWND ZnWin32Dialog::item(int id) const { return GetDlgItem(m_hwnd, id); }
HWND ZnWin32Dialog::parent() const { return GetParent(m_hwnd); }
bool ZnWin32Dialog::windowRect(RECT& rect) const { return GetWindowRect(m_hwnd, &rect) != FALSE; }
void ZnWin32Dialog::setTitle(const char16_t* text) { SetWindowTextW(m_hwnd, text); }
void ZnWin32Dialog::setItemText(int id, const char16_t* text) { SetDlgItemTextW(m_hwnd, id, text); }

kyString::IString ZnWin32Dialog::getItemText(int id, int limit)
{
    // The limit counts the terminating null, so a limit of 4 reads "abcdef" as "abc". Zero and
    // negative limits become 1 and give an empty string; the cap of 1024 allows 1023 characters.
    limit = std::clamp(limit, 1, 1024);
    std::vector<char16_t> buffer(static_cast<std::size_t>(limit), u'\0');
    if (!item(id))
        return kyString::IString();
    GetDlgItemTextW(m_hwnd, id, buffer.data(), limit);
    return kyString::IString(buffer.data());
}

void ZnWin32Dialog::setItemUInt(int id, unsigned value) { SetDlgItemInt(m_hwnd, id, value, FALSE); }

int ZnWin32Dialog::getItemInt(int id)
{
    // GetDlgItemInt returns 0 on failure too. Empty or non-numeric text therefore yields 0, which
    // a caller can't tell from a typed 0.
    BOOL translated = FALSE;
    const int value = static_cast<int>(GetDlgItemInt(m_hwnd, id, &translated, TRUE));
    return translated ? value : 0;
}

bool ZnWin32Dialog::getItemFloat(int id, float& value)
{
    char16_t text[64] = {};
    GetWindowTextW(item(id), text, 64);
    // The value is cleared before the text is checked, so an empty field or a missing item returns
    // false and leaves 0 behind, not the caller's old value.
    value = 0.0f;
    if (text[0] == 0)
        return false;
    double parsed = 0.0;
    const bool read = parseUserNumber(text, parsed);
    value = static_cast<float>(parsed);
    return read;
}

bool ZnWin32Dialog::setItemFloat(int id, float value, int decimals)
{
    return SetWindowTextW(item(id), formatUserNumber(value, decimals).c_str()) != FALSE;
}

void ZnWin32Dialog::setItemChecked(int id, bool checked)
{
    CheckDlgButton(m_hwnd, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

// Any nonzero state counts, so a three-state button in its indeterminate state is reported as
// checked too.
bool ZnWin32Dialog::isItemChecked(int id) { return IsDlgButtonChecked(m_hwnd, id) != 0; }
void ZnWin32Dialog::checkRadioButton(int first, int last, int id) { CheckRadioButton(m_hwnd, first, last, id); }

// Scans the ids upwards with both ends included. 0 means none is checked, also when first is
// greater than last.
int ZnWin32Dialog::firstCheckedButton(int first, int last)
{
    for (int id = first; id <= last; ++id)
        if (isItemChecked(id))
            return id;
    return 0;
}

// True hides the item. The result is ShowWindow's, which tells whether the item was visible
// before; false can therefore mean a hidden item as well as a missing one.
bool ZnWin32Dialog::showItem(int id, bool hide)
{
    HWND control = item(id);
    if (!control)
        return false;
    return ShowWindow(control, hide ? SW_HIDE : SW_SHOW) != FALSE;
}

bool ZnWin32Dialog::enableItem(int id, bool enable)
{
    HWND control = item(id);
    if (!control)
        return false;
    // EnableWindow reports whether the control was disabled before the call, not whether the call
    // succeeded.
    return EnableWindow(control, enable ? TRUE : FALSE) != FALSE;
}

void ZnWin32Dialog::setSliderPos(int id, int position) { SendDlgItemMessageW(m_hwnd, id, TBM_SETPOS, TRUE, position); }

int ZnWin32Dialog::getSliderPos(int id) { return static_cast<int>(SendDlgItemMessageW(m_hwnd, id, TBM_GETPOS, 0, 0)); }

void ZnWin32Dialog::setSliderRange(int id, int minimum, int maximum)
{
    // Both bounds travel in one LPARAM with 16 bits each, so they have to fit in a word.
    SendDlgItemMessageW(m_hwnd, id, TBM_SETRANGE, TRUE, MAKELPARAM(minimum, maximum));
}

void ZnWin32Dialog::getSliderRange(int id, int& minimum, int& maximum)
{
    minimum = static_cast<int>(SendDlgItemMessageW(m_hwnd, id, TBM_GETRANGEMIN, 0, 0));
    maximum = static_cast<int>(SendDlgItemMessageW(m_hwnd, id, TBM_GETRANGEMAX, 0, 0));
}

void ZnWin32Dialog::clearSliderTicks(int id, bool redraw)
{
    SendDlgItemMessageW(m_hwnd, id, TBM_CLEARTICS, redraw ? TRUE : FALSE, 0);
}

void ZnWin32Dialog::setSliderTick(int id, int position) { SendDlgItemMessageW(m_hwnd, id, TBM_SETTIC, 0, position); }

// count includes the two end ticks, which the trackbar keeps by itself even when cleared, so count
// - 2 ticks are set here. For the range 1 to 101 and a count of 5, keeping the minimum gives 26,
// 51 and 76.
void ZnWin32Dialog::setTicks(int id, int count, bool keepMinimum)
{
    clearSliderTicks(id, true);
    int minimum = 0, maximum = 0;
    getSliderRange(id, minimum, maximum);
    // Counting from 0 gives round positions: the range 1 to 101 then has ticks at 25, 50 and 75.
    if (!keepMinimum && minimum < 2)
        minimum = 0;
    // With a count of 1 or 2 the loop doesn't run, so the division by count - 1 never sees zero.
    // The step is rounded down, and any remainder widens the last gap: 0 to 10 with a count of 4
    // gives 3 and 6.
    for (int i = 1; i <= count - 2; ++i)
        setSliderTick(id, minimum + i * ((maximum - minimum) / (count - 1)));
}

void ZnWin32Dialog::setSliderTicks(int id, int count) { setTicks(id, count, false); }
void ZnWin32Dialog::setSliderTicksFromMinimum(int id, int count) { setTicks(id, count, true); }

bool ZnWin32Dialog::itemOrigin(HWND window, POINT& point)
{
    RECT rect{};
    if (!GetWindowRect(window, &rect))
        return false;
    point = POINT{rect.left, rect.top};
    ScreenToClient(m_hwnd, &point);
    return true;
}

bool ZnWin32Dialog::itemRect(HWND window, RECT& rect)
{
    if (!GetWindowRect(window, &rect))
        return false;
    // A RECT is laid out as two POINTs, so one call converts both corners from screen to client
    // coordinates.
    MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&rect), 2);
    return true;
}

void ZnWin32Dialog::moveItemTo(HWND window, int x, int y, bool redraw)
{
    // SWP_NOSIZE and SWP_NOZORDER make the call ignore the zero size and the null insert-after
    // window.
    UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    if (!redraw)
        flags |= SWP_NOREDRAW;
    SetWindowPos(window, nullptr, x, y, 0, 0, flags);
}

void ZnWin32Dialog::moveItemRect(HWND window, const RECT& rect, bool repaint)
{
    MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint ? TRUE : FALSE);
}

// The offsets apply to the current positions, so repeated calls add up. An id without a control
// fails in itemOrigin and is skipped, and the remaining items still move.
void ZnWin32Dialog::offsetItems(int count, const int* ids, int dx, int dy, bool redraw)
{
    for (int i = 0; i < count; ++i) {
        HWND control = item(ids[i]);
        POINT origin{};
        if (itemOrigin(control, origin))
            moveItemTo(control, origin.x + dx, origin.y + dy, redraw);
    }
}

void ZnWin32Dialog::drawImageCentred(DRAWITEMSTRUCT* drawItem, Gdiplus::Image* image)
{
    if (!image || !drawItem)
        return;
    const int width = static_cast<int>(image->GetWidth());
    const int height = static_cast<int>(image->GetHeight());
    const RECT& r = drawItem->rcItem;
    // An image larger than the item gets a negative offset and overhangs both sides equally.
    // Passing the pixel size to DrawImage keeps GDI+ from scaling by the image's resolution.
    const int x = r.left + (r.right - r.left - width) / 2;
    const int y = r.top + (r.bottom - r.top - height) / 2;
    Gdiplus::Graphics graphics(drawItem->hDC);
    graphics.DrawImage(image, x, y, width, height);
}

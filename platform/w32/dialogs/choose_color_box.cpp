// The colour chooser's dialog: the basic colours and the custom ones in
// grids, a field of hue (across) and saturation (up) with a luminance bar
// beside it, the chosen colour shown, and its hue, saturation, luminance,
// red, green and blue as numbers. "Add to Custom Colors" puts the colour in
// the caller's custom colours, which it keeps for the session.

#include "platform/w32/dialogs/choose_color_box.h"

#include "platform/w32/controls/edit.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/dialogs/dialog_builder.h"
#include "platform/w32/dialogs/hsl_colours.h"
#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/gdi_objects.h"
#include "platform/w32/gdi/gradient_fill.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/gdi/primitives.h"
#include "platform/w32/gdi/system_colors.h"
#include "platform/w32/input/input.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/window/classes.h"
#include "platform/w32/window/default_procedure.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace w32::detail {

namespace {

constexpr char16_t kPictureClass[] = u"QmColourPicture";

enum : int {
    kBasicId = 700,
    kCustomId,
    kFieldId,
    kLuminanceId,
    kPreviewId,
    kHueId,
    kSaturationId,
    kLumId,
    kRedId,
    kGreenId,
    kBlueId,
    kAddId,
};
// A picture tells the dialog that the user picked from it.
constexpr WORD kPicked = 1;

// 48 basic cells and 16 custom ones; the latter must equal the size of the caller's lpCustColors
// array.
constexpr int kColumns = 8;
constexpr int kBasicRows = 6;
constexpr int kCustomRows = 2;

// The basic colours, row by row.
constexpr COLORREF kBasic[kColumns * kBasicRows] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
};

// Lives on runColourChooser's stack while the dialog runs. colour and hsl are two forms of one
// colour, so whoever changes one sets the other too. Hue runs from 0 to 239, saturation and
// luminance from 0 to 240.
struct Chooser {
    CHOOSECOLORW* choose = nullptr;
    COLORREF colour = 0;
    HslColour hsl;
    int nextCustom = 0;
    bool filling = false;  // the dialog writes its own number fields
};

Chooser* chooserOf(HWND dialog) { return reinterpret_cast<Chooser*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

int pictureId(HWND picture) { return static_cast<int>(GetWindowLongPtrW(picture, GWLP_ID)); }

void fill(HDC hdc, const RECT& r, COLORREF colour)
{
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

// Channels are 16 bits wide with the colour in the high byte: 128 becomes 0x8000 and 255 becomes
// 0xFF00.
TRIVERTEX vertex(LONG x, LONG y, COLORREF c)
{
    return TRIVERTEX{x, y, static_cast<COLOR16>(GetRValue(c) << 8), static_cast<COLOR16>(GetGValue(c) << 8),
                     static_cast<COLOR16>(GetBValue(c) << 8), 0xFF00};
}

void shadeDown(HDC hdc, LONG left, LONG top, LONG right, LONG bottom, COLORREF from, COLORREF to)
{
    const TRIVERTEX corners[2] = {vertex(left, top, from), vertex(right, bottom, to)};
    const GRADIENT_RECT rect{0, 1};
    GradientFill(hdc, corners, 2, &rect, 1, GRADIENT_FILL_RECT_V);
}

// Cell sizes are rounded down and each cell is drawn 2 pixels in on every side. In a 160 by 96
// area with 6 rows a cell is 20 by 16, so index 10 is column 2, row 1 and gives 42, 18, 58, 30.
RECT cellOf(const RECT& area, int rows, int index)
{
    const int w = (area.right - area.left) / kColumns, h = (area.bottom - area.top) / rows;
    const int x = area.left + (index % kColumns) * w, y = area.top + (index / kColumns) * h;
    return RECT{x + 2, y + 2, x + w - 2, y + h - 2};
}

void paintPicture(HWND hwnd, HDC hdc, const Chooser& c)
{
    RECT r{};
    GetClientRect(hwnd, &r);
    // The picture has no separate erase step, so this covers the whole area, gaps between cells
    // included.
    fill(hdc, r, GetSysColor(COLOR_BTNFACE));
    switch (pictureId(hwnd)) {
    case kBasicId:
    case kCustomId: {
        const bool basic = pictureId(hwnd) == kBasicId;
        const int rows = basic ? kBasicRows : kCustomRows;
        for (int i = 0; i < kColumns * rows; ++i) {
            const RECT cell = cellOf(r, rows, i);
            const COLORREF colour = basic ? kBasic[i] : c.choose->lpCustColors[i];
            fill(hdc, cell, colour);
            FrameRect(hdc, &cell, GetSysColorBrush(colour == c.colour ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW));
        }
        break;
    }
    case kFieldId: {
        // Each column a hue, shaded from full saturation at the top to grey.
        const int width = std::max<int>(1, r.right - r.left);
        for (int x = 0; x < width; ++x) {
            // Spreads hue 0 to 239 over the columns, so that the last one reaches 239 exactly; the
            // inner max keeps a width of 1 from dividing by zero. Luminance stays at the middle
            // value 120, whatever is chosen on the bar.
            const COLORREF full = rgbOf(HslColour{x * 239 / std::max(1, width - 1), 240, 120});
            shadeDown(hdc, x, r.top, x + 1, r.bottom, full, RGB(128, 128, 128));
        }
        // The reverse of pickAt's sums, with saturation 240 at the top: in a field 101 high,
        // saturation 60 lands on y = 180 * 100 / 240 = 75. The two strips form a cross 13 pixels
        // across.
        const int x = c.hsl.hue * (width - 1) / 239;
        const int y = (240 - c.hsl.saturation) * (r.bottom - r.top - 1) / 240;
        fill(hdc, RECT{x - 6, y - 1, x + 7, y + 2}, 0);
        fill(hdc, RECT{x - 1, y - 6, x + 2, y + 7}, 0);
        break;
    }
    // The bar gives up 6 pixels on the right: one of gap and five for the marker that shows the
    // luminance.
    case kLuminanceId: {
        // White at the top, the hue and saturation in the middle, black below.
        const RECT bar{r.left, r.top, r.right - 6, r.bottom};
        const LONG middle = (bar.top + bar.bottom) / 2;
        // Two gradients, because the strongest colour lies at luminance 120, halfway, and a single
        // blend from white to black would pass through grey.
        const COLORREF pure = rgbOf(HslColour{c.hsl.hue, c.hsl.saturation, 120});
        shadeDown(hdc, bar.left, bar.top, bar.right, middle, RGB(255, 255, 255), pure);
        shadeDown(hdc, bar.left, middle, bar.right, bar.bottom, pure, 0);
        const int y = (240 - c.hsl.luminance) * (r.bottom - r.top - 1) / 240;
        fill(hdc, RECT{r.right - 5, y - 3, r.right, y + 4}, 0);
        break;
    }
    case kPreviewId:
        fill(hdc, r, c.colour);
        FrameRect(hdc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
        break;
    default:
        break;
    }
}

// Where a press or drag on a picture points: a colour for the dialog.
void pickAt(HWND hwnd, Chooser& c, POINT p)
{
    RECT r{};
    GetClientRect(hwnd, &r);
    const int width = std::max<int>(1, r.right - r.left), height = std::max<int>(1, r.bottom - r.top);
    // With the mouse captured, a drag can go outside the picture and give negative or too large
    // positions; the clamp holds it at the nearest edge.
    const int x = std::clamp<int>(p.x, 0, width - 1), y = std::clamp<int>(p.y, 0, height - 1);
    switch (pictureId(hwnd)) {
    case kBasicId:
    case kCustomId: {
        const bool basic = pictureId(hwnd) == kBasicId;
        const int rows = basic ? kBasicRows : kCustomRows;
        // Row times 8 plus column. In a basic grid 160 by 96, a press at 50, 20 gives row 20 * 6 /
        // 96 = 1 and column 50 * 8 / 160 = 2, so index 10. The gaps count as part of their cells.
        const int index = std::min(rows - 1, y * rows / height) * kColumns + std::min(kColumns - 1, x * kColumns / width);
        c.colour = basic ? kBasic[index] : c.choose->lpCustColors[index];
        c.hsl = hslOf(c.colour);
        if (!basic)
            c.nextCustom = index;
        break;
    }
    case kFieldId:
        c.hsl.hue = x * 239 / std::max(1, width - 1);
        c.hsl.saturation = 240 - y * 240 / std::max(1, height - 1);
        c.colour = rgbOf(c.hsl);
        break;
    case kLuminanceId:
        // Only luminance changes, and hsl is not computed back from the colour: at 240 the colour
        // is white, yet hue and saturation survive, and dragging down again brings the old tint
        // back.
        c.hsl.luminance = 240 - y * 240 / std::max(1, height - 1);
        c.colour = rgbOf(c.hsl);
        break;
    default:
        return;
    }
    // Sent after colour and hsl are set, since the dialog's handler reads them to refresh the
    // numbers and pictures before this call returns.
    SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(pictureId(hwnd), kPicked), reinterpret_cast<LPARAM>(hwnd));
}

LRESULT pictureProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Chooser* c = chooserOf(GetParent(hwnd));
    switch (message) {
    case WM_ERASEBKGND:
        // Says the background is done, as paintPicture fills it all; erasing first would flicker
        // during a drag.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc && c)
            paintPicture(hwnd, hdc, *c);
        // Runs even when nothing was painted: without the BeginPaint and EndPaint pair the area
        // stays invalid and WM_PAINT keeps coming.
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (c) {
            SetCapture(hwnd);
            pickAt(hwnd, *c, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        }
        return 0;
    case WM_MOUSEMOVE:
        // Only the field and the bar follow a drag; the grids react to the press alone.
        if (c && GetCapture() == hwnd && (wParam & MK_LBUTTON) && pictureId(hwnd) != kBasicId &&
            pictureId(hwnd) != kCustomId)
            pickAt(hwnd, *c, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void registerPictureClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = pictureProcedure;
        wc.lpszClassName = kPictureClass;
        RegisterClassExW(&wc);
    });
}

// The number fields from `first` to before `end` (hue, saturation,
// luminance, red, green, blue) show the colour; the pictures follow it.
void showColour(HWND dialog, Chooser& c, int first = 0, int end = 6)
{
    // Setting an edit's text sends EN_CHANGE back to chooserProcedure, which would take it as
    // typing and compute the colour again from half-filled fields.
    c.filling = true;
    const int values[] = {c.hsl.hue,        c.hsl.saturation,  c.hsl.luminance,
                          GetRValue(c.colour), GetGValue(c.colour), GetBValue(c.colour)};
    // Same order as values; the callers' ranges rely on 0 to 2 being hue, saturation and
    // luminance, and 3 to 5 red, green and blue.
    const int ids[] = {kHueId, kSaturationId, kLumId, kRedId, kGreenId, kBlueId};
    for (int i = first; i < end; ++i) {
        const std::string digits = std::to_string(values[i]);
        SetDlgItemTextW(dialog, ids[i], std::u16string(digits.begin(), digits.end()).c_str());
    }
    c.filling = false;
    for (int id : {kBasicId, kCustomId, kFieldId, kLuminanceId, kPreviewId})
        InvalidateRect(GetDlgItem(dialog, id), nullptr, FALSE);
}

// Skips anything but digits, so an empty field reads as 0. The cap at 100000 keeps long input from
// overflowing: a step reaches at most 1000009. With highest 255, 300 reads as 255.
int numberIn(HWND dialog, int id, int highest)
{
    int value = 0;
    for (char16_t ch : dialogItemText(dialog, id))
        if (ch >= u'0' && ch <= u'9')
            value = std::min(value * 10 + (ch - u'0'), 100000);
    return std::min(value, highest);
}

// A number typed: the colour from the fields of its kind.
void typed(HWND dialog, Chooser& c, int id)
{
    if (id == kHueId || id == kSaturationId || id == kLumId) {
        // A typed hue of 240 becomes 239, the last step of the circle.
        c.hsl = HslColour{std::min(numberIn(dialog, kHueId, 240), 239), numberIn(dialog, kSaturationId, 240),
                          numberIn(dialog, kLumId, 240)};
        c.colour = rgbOf(c.hsl);
    } else {
        c.colour = RGB(numberIn(dialog, kRedId, 255), numberIn(dialog, kGreenId, 255), numberIn(dialog, kBlueId, 255));
        c.hsl = hslOf(c.colour);
    }
    // Only the other kind's numbers change under the user's typing.
    const bool hslTyped = id == kHueId || id == kSaturationId || id == kLumId;
    // The fields being typed in keep their text, even out of range: 300 in red stays on show while
    // the colour uses 255.
    showColour(dialog, c, hslTyped ? 3 : 0, hslTyped ? 6 : 3);
}

INT_PTR chooserProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Stored before the fields are filled, as their change messages and the pictures' painting
        // look the Chooser up here.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        Chooser* c = reinterpret_cast<Chooser*>(lParam);
        showColour(dialog, *c);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    Chooser* c = chooserOf(dialog);
    if (!c)
        return FALSE;
    const int id = LOWORD(wParam);
    switch (id) {
    case IDOK:
        c->choose->rgbResult = c->colour;
        EndDialog(dialog, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case kAddId:
        // Writes straight into the caller's array, so added colours stay even if the dialog is
        // then cancelled, unlike rgbResult, which is set on OK alone. After index 15 the next add
        // goes back to 0.
        c->choose->lpCustColors[c->nextCustom] = c->colour;
        c->nextCustom = (c->nextCustom + 1) % (kColumns * kCustomRows);
        InvalidateRect(GetDlgItem(dialog, kCustomId), nullptr, FALSE);
        return TRUE;
    case kBasicId:
    case kCustomId:
    case kFieldId:
    case kLuminanceId:
        if (HIWORD(wParam) == kPicked)
            showColour(dialog, *c);
        return TRUE;
    case kHueId:
    case kSaturationId:
    case kLumId:
    case kRedId:
    case kGreenId:
    case kBlueId:
        if (HIWORD(wParam) == EN_CHANGE && !c->filling)
            typed(dialog, *c, id);
        return TRUE;
    default:
        return FALSE;
    }
}

DialogTemplate chooserTemplate()
{
    DialogTemplate t = modalDialogFrame(u"Color", RECT{0, 0, 290, 176});
    constexpr WORD kLabel = 0xFFFF;
    // Each label comes right before its field, because by dialog convention the key marked with &
    // moves to the control after the label.
    t.items = {
        dialogItem(u"STATIC", kLabel, 0, RECT{7, 5, 119, 14}, u"&Basic colors:"),
        dialogItem(kPictureClass, kBasicId, 0, RECT{7, 15, 119, 87}),
        dialogItem(u"STATIC", kLabel, 0, RECT{7, 92, 119, 101}, u"&Custom colors:"),
        dialogItem(kPictureClass, kCustomId, 0, RECT{7, 102, 119, 126}),
        dialogButton(kAddId, u"&Add to Custom Colors", RECT{7, 132, 119, 146}),
        dialogItem(kPictureClass, kFieldId, 0, RECT{128, 7, 266, 95}),
        dialogItem(kPictureClass, kLuminanceId, 0, RECT{270, 5, 283, 97}),
        dialogItem(kPictureClass, kPreviewId, 0, RECT{128, 101, 168, 137}),
        dialogItem(u"STATIC", kLabel, 0, RECT{174, 103, 198, 112}, u"Hu&e:"),
        dialogItem(u"EDIT", kHueId, ES_NUMBER | WS_BORDER | WS_TABSTOP, RECT{199, 101, 223, 112}),
        dialogItem(u"STATIC", kLabel, 0, RECT{174, 116, 198, 125}, u"&Sat:"),
        dialogItem(u"EDIT", kSaturationId, ES_NUMBER | WS_BORDER | WS_TABSTOP, RECT{199, 114, 223, 125}),
        dialogItem(u"STATIC", kLabel, 0, RECT{174, 129, 198, 138}, u"&Lum:"),
        dialogItem(u"EDIT", kLumId, ES_NUMBER | WS_BORDER | WS_TABSTOP, RECT{199, 127, 223, 138}),
        dialogItem(u"STATIC", kLabel, 0, RECT{230, 103, 256, 112}, u"&Red:"),
        dialogItem(u"EDIT", kRedId, ES_NUMBER | WS_BORDER | WS_TABSTOP, RECT{257, 101, 283, 112}),
        dialogItem(u"STATIC", kLabel, 0, RECT{230, 116, 256, 125}, u"&Green:"),
        dialogItem(u"EDIT", kGreenId, ES_NUMBER | WS_BORDER | WS_TABSTOP, RECT{257, 114, 283, 125}),
        dialogItem(u"STATIC", kLabel, 0, RECT{230, 129, 256, 138}, u"Bl&ue:"),
        dialogItem(u"EDIT", kBlueId, ES_NUMBER | WS_BORDER | WS_TABSTOP, RECT{257, 127, 283, 138}),
        dialogButton(IDOK, u"OK", RECT{174, 154, 226, 168}, true),
        dialogButton(IDCANCEL, u"Cancel", RECT{231, 154, 283, 168}),
    };
    return t;
}

}  // namespace

bool runColourChooser(CHOOSECOLORW& choose)
{
    registerPictureClass();
    Chooser chooser;
    chooser.choose = &choose;
    // Drops the top byte, so that the comparison with the grids' colours in paintPicture can
    // match.
    chooser.colour = choose.rgbResult & 0xFFFFFF;
    chooser.hsl = hslOf(chooser.colour);
    // The modal call returns only when the dialog has ended, so the pointer to the local chooser
    // stays good. Every result but IDOK, cancel or failure, counts as no choice.
    return runModalDialog(nullptr, chooserTemplate(), choose.hwndOwner, chooserProcedure,
                          reinterpret_cast<LPARAM>(&chooser)) == IDOK;
}

}  // namespace w32::detail

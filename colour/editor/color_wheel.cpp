/*
 * Lets the user pick a colour from a hue wheel, a grey bar, a saturation and value triangle or
 * three number boxes, all of them views of one HSV value in m_hsv. A press fixes the region, moves
 * change the value and tell the parent, and the release commits it. Painting reads the value back:
 * it copies a cached background, draws the markers and the triangle over it and writes the numbers
 * into the boxes. The switch that hides the wheel and the recorded client size are shared by all
 * instances, and the size must be recorded before a hit test.
 */
#include "colour/editor/color_wheel.h"

#include "colour/editor/color_refs.h"
#include "colour/editor/hue_wheel_pixels.h"
#include "platform/w32/w32.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace w32;
using kyString::IString;

namespace {

bool g_wheelShown = true;
// The client size recorded at the last build or paint; the hit test reads
// the height.
int g_clientWidth = 0;
int g_clientHeight = 0;

constexpr int kTop = kyColorWheel::kWheelSize + kyColorWheel::kGapBelowWheel;
constexpr int kBoxX = 103;
constexpr int kFirstBoxId = 1;
// Right-aligned text (ES_RIGHT), which the layer's edit header does not name.
constexpr DWORD kRightAligned = 0x0002;

int rounded(float v) { return int(std::trunc(v + 0.5f)); }

bool isEditControl(HWND window)
{
    char16_t name[16] = {};
    return window && GetClassNameW(window, name, 16) > 0 && std::u16string(name) == u"EDIT";
}

// Like _wtoi: leading blanks, a sign, then digits; anything else ends it.
int numberOf(const char16_t* text)
{
    while (*text == u' ' || *text == u'\t')
        ++text;
    bool negative = false;
    if (*text == u'-' || *text == u'+')
        negative = *text++ == u'-';
    // Capped at 2^31 in each step, so a long row of digits cannot overflow: "99999999999" ends as
    // 2147483647, and with a minus sign as -2147483648.
    long long value = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text)
        value = std::min<long long>(value * 10 + (*text - u'0'), 1LL << 31);
    return int(negative ? -value : std::min<long long>(value, 0x7FFFFFFF));
}

int boxNumber(HWND box)
{
    char16_t text[17] = {};
    GetWindowTextW(box, text, 17);
    return numberOf(text);
}

std::u16string decimal(int n)
{
    const std::string narrow = std::to_string(n);
    return std::u16string(narrow.begin(), narrow.end());
}

float clamp01(float v) { return v <= 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

kyColorWheel::kyColorWheel() : m_hsv(0.0f, 0.0f, 0.0f) {}

kyColorWheel::~kyColorWheel()
{
    destroyCache();
    if (m_boxFont)
        DeleteObject(m_boxFont);
}

// Only a repaint follows, no message to the parent; the number boxes take the new colour when
// drawNumberLabels runs in that paint.
void kyColorWheel::setColor(const kyColorRGBA& color)
{
    kyLinear::Color3f::rgbToHsv(kyLinear::Color3f(color.r, color.g, color.b), m_hsv);
    if (m_hwnd)
        InvalidateRect(m_hwnd, nullptr, TRUE);
}

kyColorRGBA kyColorWheel::color() const
{
    kyColorRGBA rgba;
    kyLinear::Color3f::hsvToRgb(m_hsv, rgba);
    return rgba;
}

void kyColorWheel::setLabels(const IString& red, const IString& green, const IString& blue)
{
    m_labels[0] = red;
    m_labels[1] = green;
    m_labels[2] = blue;
}

void kyColorWheel::setWheelShown(bool shown) { g_wheelShown = shown; }
bool kyColorWheel::isWheelShown() { return g_wheelShown; }
int kyColorWheel::top() { return g_wheelShown ? kTop : 0; }
int kyColorWheel::contentHeight() { return kLowerHeight + top(); }

float kyColorWheel::sectorHue(double angle)
{
    // Turning by 30 degrees centres each 60-degree sector on its hue: 45 becomes 75 and gives 60,
    // while 350 becomes 380, wraps to 20 and gives 0.
    double a = angle + 30.0;
    if (a >= 359.999999)
        a -= 360.0;
    for (int k = 0; k < 6; ++k)
        if (a < 60.0 * (k + 1))
            return 60.0f * float(k);
    return 0.0f;
}

int kyColorWheel::hitTest(const ZnPenEvent& event) const
{
    const int x = rounded(event.x()), y = rounded(event.y());
    const int t = g_clientHeight - y;
    if (g_wheelShown) {
        const int dx = x - kCentre, dy = t - kCentre;
        const int r2 = dx * dx + dy * dy;
        if (r2 <= kDiscRadius * kDiscRadius)
            return kSectors;
        if (r2 <= kOuterRadius * kOuterRadius)
            return kRing;
    }
    const int tt = t - top();
    if (x >= 0 && x < kBarWidth && tt >= 0 && tt < kLowerHeight)
        return kGreyBar;
    const int xx = x - kTriangleLeft;
    if (xx >= 0 && xx < kLowerHeight && tt >= 0 && tt < kLowerHeight && kLowerHeight - tt >= xx)
        return kTriangle;
    return kNoRegion;
}

// Works by the region stored at the press and not by where the point is now, so a drag that leaves
// the bar or the triangle still moves that control, with the value kept in range.
void kyColorWheel::applyPoint(const ZnPenEvent& event)
{
    const int x = rounded(event.x()), y = rounded(event.y());
    const int t = g_clientHeight - y;
    const int v = kLowerHeight - (t - top());
    switch (m_region) {
    case kSectors:
    case kRing: {
        // dy points up, so the angle grows counterclockwise from the right, and adding 360 to
        // negative angles brings them into the range of a hue.
        const int dx = x - kCentre, dy = kCentre - t;
        double angle = std::atan2(double(dy), double(dx)) / 0.017453292519943295;
        if (angle < 0)
            angle += 360.0;
        if (m_region == kSectors) {
            if (dx * dx + dy * dy > kDiscRadius * kDiscRadius) {
                // Out of the disc: the drag goes on along the ring.
                m_region = kRing;
                m_hsv.c0 = float(angle);
            } else {
                m_hsv.set(sectorHue(angle), 1.0f, 1.0f);
            }
        } else {
            // A grey shows no hue, so turning the ring would change nothing visible; it first
            // becomes the full colour.
            if (m_hsv.c1 == 0.0f) {
                m_hsv.c1 = 1.0f;
                m_hsv.c2 = 1.0f;
            }
            m_hsv.c0 = float(angle);
        }
        break;
    }
    case kGreyBar: {
        // Eleven steps from the bottom up: v = 25 gives f = 0.227, first below 3/11, so the value
        // is 0.2. Above 10/11 no step matches and the value stays 1; below the bar the first one
        // matches and gives 0. The hue is kept, so the triangle still shows it.
        const double f = v / 110.0;
        float value = 1.0f;
        for (int i = 1; i <= 10; ++i)
            if (f < i / 11.0) {
                value = float((i - 1) * 0.1);
                break;
            }
        m_hsv.c1 = 0.0f;
        m_hsv.c2 = value;
        break;
    }
    case kTriangle: {
        // g is the value and f is saturation times value, so the saturation is f / g. A point 33
        // right and 66 up gives f = 0.3 and g = 0.6, hence saturation 0.5 and value 0.6. Near g =
        // 0 the colour is black, and the test avoids a division by zero.
        const float f = clamp01(float(x - kTriangleLeft) / 110.0f), g = clamp01(float(v) / 110.0f);
        if (g >= f) {
            m_hsv.c1 = std::fabs(g) <= 1e-6f ? 0.0f : f / g;
            m_hsv.c2 = g;
        } else {
            // Beyond the diagonal: onto it.
            m_hsv.c1 = 1.0f;
            // The mean of both is the nearest point on the diagonal: f = 0.8 and g = 0.4 give 0.6.
            m_hsv.c2 = clamp01((f + g) * 0.5f);
        }
        break;
    }
    default:
        break;
    }
}

void kyColorWheel::notify(int code)
{
    if (m_hwnd)
        SendMessageW(GetParent(m_hwnd), kNotify, 0, LPARAM(code));
}

void kyColorWheel::trackPoint(const ZnPenEvent& event, bool commit)
{
    // The value changes before the message, because the parent handles it inside SendMessageW and
    // may read color() there.
    applyPoint(event);
    notify(commit ? kCommitted : kChanging);
    if (m_hwnd)
        InvalidateRect(m_hwnd, nullptr, TRUE);
}

void kyColorWheel::onPenDown(const ZnPenEvent& event)
{
    // A box being typed into reports its number as it loses the focus.
    const HWND focus = GetFocus();
    for (HWND box : m_boxes)
        if (box && focus == box)
            SetFocus(m_hwnd);
    m_region = hitTest(event);
    if (m_region == kNoRegion)
        return;
    setCapture();
    trackPoint(event, false);
}

void kyColorWheel::onPenDrag(const ZnPenEvent& event)
{
    if (hasCapture() && m_region != kNoRegion)
        trackPoint(event, false);
}

void kyColorWheel::onPenUp(const ZnPenEvent& event)
{
    // The input handler lets the capture go just before: a press inside a
    // region is what commits.
    if (m_region == kNoRegion)
        return;
    trackPoint(event, true);
    m_region = kNoRegion;
    releaseCapture();
}

void kyColorWheel::initialize()
{
    // The item may already have its final size, so no WM_SIZE would tell.
    RECT client{};
    GetClientRect(m_hwnd, &client);
    m_clientWidth = client.right;
    m_clientHeight = client.bottom;
    buildBackground();
    LOGFONTW description{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description);
    description.lfWeight = FW_NORMAL;
    if (!m_boxFont)
        m_boxFont = CreateFontIndirectW(&description);
    // Only a starting place: each paint moves the boxes to line up with the labels. A box already
    // present is kept, so a second call makes no duplicates.
    const int base = g_wheelShown ? 198 : 60;
    for (int i = 0; i < 3; ++i) {
        if (m_boxes[i])
            continue;
        m_boxes[i] = CreateWindowExW(0, u"EDIT", u"0", WS_CHILD | WS_VISIBLE | ES_NUMBER | kRightAligned, kBoxX,
                                     base + 16 * i, kBoxWidth, kBoxHeight, m_hwnd,
                                     reinterpret_cast<HMENU>(std::intptr_t(kFirstBoxId + i)), nullptr, nullptr);
        if (m_boxes[i] && m_boxFont)
            SendMessageW(m_boxes[i], WM_SETFONT, reinterpret_cast<WPARAM>(m_boxFont), FALSE);
    }
}

void kyColorWheel::onCommand(int, int notification)
{
    // Writing text into a box sends EN_CHANGE back here before SetWindowTextW returns; without the
    // flag, numbers written by a paint could be taken for typing.
    if (m_writingBoxes)
        return;
    if (notification == EN_KILLFOCUS || (notification == EN_CHANGE && isEditControl(GetFocus())))
        applyNumberBoxes();
}

void kyColorWheel::applyNumberBoxes()
{
    const COLORREF current = colorToColorRef(color());
    const int shown[3] = {GetRValue(current), GetGValue(current), GetBValue(current)};
    int numbers[3] = {};
    bool differs = false;
    for (int i = 0; i < 3; ++i) {
        numbers[i] = m_boxes[i] ? boxNumber(m_boxes[i]) : shown[i];
        // Compared before clamping, so 300 against a shown 255 still counts as a difference and
        // the box is put back to 255. With no difference m_hsv is left alone, since a trip through
        // RGB would lose the hue of a grey.
        differs = differs || numbers[i] != shown[i];
    }
    if (differs) {
        for (int i = 0; i < 3; ++i) {
            numbers[i] = std::clamp(numbers[i], 0, 255);
            if (m_boxes[i])
                setBoxNumber(m_boxes[i], numbers[i]);
        }
        kyLinear::Color3f::rgbToHsv(kyLinear::Color3f(numbers[0] / 255.0f, numbers[1] / 255.0f, numbers[2] / 255.0f),
                                    m_hsv);
        notify(kCommitted);
    }
    // An emptied box shows "0" again.
    for (HWND box : m_boxes)
        if (box && boxNumber(box) == 0) {
            m_writingBoxes = true;
            SetWindowTextW(box, u"0");
            m_writingBoxes = false;
        }
}

void kyColorWheel::setBoxNumber(HWND box, int n)
{
    char16_t text[17] = {};
    GetWindowTextW(box, text, 17);
    // Runs for the boxes in each paint: an equal number is left as typed, so "007" stays for 7 and
    // the caret does not move. An empty box reads as 0 but is still filled.
    if (text[0] != 0 && numberOf(text) == n)
        return;
    m_writingBoxes = true;
    SetWindowTextW(box, decimal(n).c_str());
    m_writingBoxes = false;
}

void kyColorWheel::destroyCache()
{
    if (m_cacheDc) {
        // A bitmap cannot be deleted while selected, so the old one goes back in first. The nulled
        // handles make a second call do nothing.
        SelectObject(m_cacheDc, m_cacheOld);
        DeleteDC(m_cacheDc);
        m_cacheDc = nullptr;
    }
    if (m_cacheBitmap) {
        DeleteObject(m_cacheBitmap);
        m_cacheBitmap = nullptr;
    }
}

void kyColorWheel::onDestroy()
{
    destroyCache();
    for (HWND& box : m_boxes) {
        if (box)
            DestroyWindow(box);
        box = nullptr;
    }
    if (m_boxFont) {
        DeleteObject(m_boxFont);
        m_boxFont = nullptr;
    }
    ZnWin32Window::onDestroy();
}

void kyColorWheel::onSize(int width, int height)
{
    g_clientWidth = width;
    g_clientHeight = height;
}

void kyColorWheel::buildBackground()
{
    RECT client{};
    GetClientRect(m_hwnd, &client);
    g_clientWidth = client.right;
    g_clientHeight = client.bottom;
    destroyCache();
    // The cache holds the whole content with the wheel, whatever size the
    // item has before the dialog lays it out.
    const int width = kContentWidth, height = kTop + kLowerHeight;
    HDC screen = GetDC(m_hwnd);
    m_cacheDc = CreateCompatibleDC(screen);
    m_cacheBitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(m_hwnd, screen);
    m_cacheOld = SelectObject(m_cacheDc, m_cacheBitmap);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    const RECT all{0, 0, width, height};
    FillRect(m_cacheDc, &all, face);

    // Row j of the buffer (0 the bottom) is pixel row 132 - j: a bottom-up
    // picture set at row 1 in one call, its words described by masks as
    // COLORREFs. (StretchDIBits at the same size: SetDIBitsToDevice copies
    // the header without the masks that follow it.)
    std::vector<COLORREF> wheel(std::size_t(kWheelSize) * kWheelSize);
    renderHueWheelPixels(wheel.data(), kWheelSize, kWheelSize);
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } layout{};
    layout.header.biSize = sizeof layout.header;
    layout.header.biWidth = kWheelSize;
    layout.header.biHeight = kWheelSize;
    layout.header.biPlanes = 1;
    layout.header.biBitCount = 32;
    layout.header.biCompression = BI_BITFIELDS;
    // Red in the low byte, as in a COLORREF; without masks a 32-bit DIB has blue there.
    layout.masks[0] = 0x0000FF;
    layout.masks[1] = 0x00FF00;
    layout.masks[2] = 0xFF0000;
    StretchDIBits(m_cacheDc, 0, 1, kWheelSize, kWheelSize, 0, 0, kWheelSize, kWheelSize, wheel.data(),
                  reinterpret_cast<const BITMAPINFO*>(&layout), DIB_RGB_COLORS, SRCCOPY);

    for (int i = 0; i < 11; ++i) {
        // White at the top to black at the bottom in tenths, the same values applyPoint picks
        // from; i = 5 gives 127.5, rounded to 128.
        const int grey = int(std::lround((1.0 - i / 10.0) * 255.0));
        HBRUSH brush = CreateSolidBrush(RGB(grey, grey, grey));
        const RECT cell{0, kTop + kCellHeight * i, kBarWidth, kTop + kCellHeight * (i + 1)};
        FillRect(m_cacheDc, &cell, brush);
        DeleteObject(brush);
    }
}

void kyColorWheel::drawHueMarker(HDC dc)
{
    const double h = m_hsv.c0 * 3.141592653589793 / 180.0;
    const double s = std::sin(h);
    // The root gives only the cosine's size; the sign comes from the hue, negative on the left
    // half. Hue 180 draws from kCentre - 65 to kCentre - 32.5. The sine is subtracted below
    // because GDI's y counts downwards.
    double c = std::sqrt(1.0 - s * s);
    if (m_hsv.c0 > 90.0f && m_hsv.c0 < 270.0f)
        c = -c;
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, int(kCentre + 65.0 * c), int(kCentre - 65.0 * s), nullptr);
    LineTo(dc, int(kCentre + 32.5 * c), int(kCentre - 32.5 * s));
    SelectObject(dc, old);
}

void kyColorWheel::drawValueTriangle(HDC dc)
{
    kyColorRGBA pure;
    kyLinear::Color3f::hsvToRgb(kyLinear::Color3f(m_hsv.c0, 1.0f, 1.0f), pure);
    const COLORREF hue = colorToColorRef(pure);
    const int t = top();
    auto channel = [](int byte) { return COLOR16(byte * 256); };
    // White, the pure hue and black at the corners: in applyPoint's terms the hue weighs f and
    // white g - f, so the linear blend paints each point in the colour that a press there picks.
    TRIVERTEX corners[3] = {
        {kTriangleLeft, t, channel(255), channel(255), channel(255), 0},
        {kTriangleLeft + kLowerHeight, t, channel(GetRValue(hue)), channel(GetGValue(hue)), channel(GetBValue(hue)), 0},
        {kTriangleLeft, t + kLowerHeight, 0, 0, 0, 0},
    };
    const GRADIENT_TRIANGLE triangle{0, 1, 2};
    GradientFill(dc, corners, 3, &triangle, 1, GRADIENT_FILL_TRIANGLE);
}

void kyColorWheel::drawTriangleCrosshair(HDC dc)
{
    const int t = top();
    const int x = int(kTriangleLeft + 109.0f * m_hsv.c1 * m_hsv.c2);
    const int y = int(float(t) + 109.0f * (1.0f - m_hsv.c2));
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, x, t, nullptr);
    LineTo(dc, x, t + 109);
    MoveToEx(dc, kTriangleLeft, y, nullptr);
    LineTo(dc, kTriangleLeft + 109, y);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveToEx(dc, x + 1, t, nullptr);
    LineTo(dc, x + 1, t + 109);
    MoveToEx(dc, kTriangleLeft, y + 1, nullptr);
    LineTo(dc, kTriangleLeft + 109, y + 1);
    SelectObject(dc, old);
}

void kyColorWheel::drawNumberLabels(HDC dc)
{
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SIZE zero{};
    GetTextExtentPoint32W(dc, u"0", 1, &zero);
    // Rows and label edge follow the font's digit size: with digits 6 wide and 13 high the labels
    // end at x 99, the boxes start at 103 and the rows stand 16 apart, with bottoms at 244, 228
    // and 212 when the wheel is shown.
    const int step = zero.cy + 3;
    const int right = 123 - 4 * zero.cx;
    const int bottom = g_wheelShown ? 244 : 106;
    const COLORREF current = colorToColorRef(color());
    const int numbers[3] = {GetRValue(current), GetGValue(current), GetBValue(current)};
    const char16_t* fallbacks[3] = {u"R:", u"G:", u"B:"};
    // Blue at the bottom, then green and red above it.
    for (int i = 2; i >= 0; --i) {
        const int b = bottom - (2 - i) * step;
        const IString label = m_labels[i].isEmpty() ? IString(fallbacks[i]) : m_labels[i];
        SIZE extent{};
        GetTextExtentPoint32W(dc, label.c_str(), int(label.length()), &extent);
        // Aligned at its bottom-right corner.
        TextOutW(dc, right - extent.cx, b - extent.cy, label.c_str(), int(label.length()));
        if (m_boxes[i]) {
            setBoxNumber(m_boxes[i], numbers[i]);
            MoveWindow(m_boxes[i], right + 4, b - kBoxHeight, kBoxWidth, kBoxHeight, FALSE);
        }
    }
    SelectObject(dc, oldFont);
}

void kyColorWheel::onPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hwnd, &paint);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    g_clientWidth = client.right;
    g_clientHeight = client.bottom;
    const int width = std::max(1, g_clientWidth), height = std::max(1, g_clientHeight);
    // Everything is drawn off screen and copied once, so the layers do not flicker as they build
    // up. The crosshair has to come after the triangle, which would cover it.
    HDC buffer = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ oldBitmap = SelectObject(buffer, bitmap);
    const RECT all{0, 0, width, height};
    FillRect(buffer, &all, GetSysColorBrush(COLOR_BTNFACE));
    // With the wheel hidden the copy starts below it, which brings the grey bar to the top.
    if (m_cacheDc)
        BitBlt(buffer, 0, 0, width, height, m_cacheDc, 0, g_wheelShown ? 0 : kTop, SRCCOPY);
    if (g_wheelShown)
        drawHueMarker(buffer);
    drawValueTriangle(buffer);
    drawTriangleCrosshair(buffer);
    drawNumberLabels(buffer);
    BitBlt(dc, 0, 0, width, height, buffer, 0, 0, SRCCOPY);
    SelectObject(buffer, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(buffer);
    EndPaint(m_hwnd, &paint);
}

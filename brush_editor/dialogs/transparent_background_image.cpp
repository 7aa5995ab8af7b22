#include "brush_editor/dialogs/transparent_background_image.h"

#include "brushes/images/brush_preset_icon_manager.h"

#include <cstdlib>

using namespace w32;

namespace {

// The installed manager when it draws for Win32, the program's otherwise.
ZnWinBrushPresetIconManager* win32IconManager()
{
    ZnBrushPresetIconManager* installed = ZnBrushPresetIconManager::instance();
    if (!installed)
        return &ZnWinBrushPresetIconManager::instance();
    return dynamic_cast<ZnWinBrushPresetIconManager*>(installed);
}

void drawLine(HDC dc, COLORREF colour, int x0, int y0, int x1, int y1)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

ZnWin32TransparentBackgroundImage::~ZnWin32TransparentBackgroundImage() { setBitmap(nullptr); }

bool ZnWin32TransparentBackgroundImage::load(const kyString::IString& name)
{
    ZnWinBrushPresetIconManager* icons = win32IconManager();
    setBitmap(icons && !name.isEmpty() ? icons->loadIconBitmap(name) : nullptr);
    return m_bitmap != nullptr;
}

void ZnWin32TransparentBackgroundImage::setBitmap(HBITMAP bitmap)
{
    if (m_bitmap && m_bitmap != bitmap)
        DeleteObject(m_bitmap);
    m_bitmap = bitmap;
    invalidateInParent();
}

void ZnWin32TransparentBackgroundImage::invalidateInParent()
{
    if (!m_hwnd)
        return;
    HWND parent = GetParent(m_hwnd);
    RECT rect{};
    GetWindowRect(m_hwnd, &rect);
    if (!parent) {
        InvalidateRect(m_hwnd, nullptr, TRUE);
        return;
    }
    POINT corners[2] = {{rect.left, rect.top}, {rect.right + 4, rect.bottom + 4}};
    ScreenToClient(parent, &corners[0]);
    ScreenToClient(parent, &corners[1]);
    const RECT grown{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    InvalidateRect(parent, &grown, TRUE);
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void ZnWin32TransparentBackgroundImage::onPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hwnd, &paint);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    BITMAP info{};
    if (m_bitmap && GetObjectW(m_bitmap, sizeof info, &info)) {
        const int w = info.bmWidth, h = std::abs(info.bmHeight);
        const int left = (client.right - w) / 2, top = (client.bottom - h) / 2;
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, m_bitmap);
        AlphaBlend(dc, left, top, w, h, source, 0, 0, w, h, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
        SelectObject(source, old);
        DeleteDC(source);
        drawFrame(dc, left, top, left + w, top + h);
    }
    EndPaint(m_hwnd, &paint);
}

void ZnWin32TransparentBackgroundImage::onDestroy() { setBitmap(nullptr); }

void ZnWin32MediaTypeImage::drawFrame(HDC dc, int left, int top, int right, int bottom)
{
    const COLORREF light = RGB(141, 159, 180), dark = RGB(76, 100, 120);
    drawLine(dc, light, left - 1, top - 1, right + 1, top - 1);
    drawLine(dc, light, left - 1, top - 1, left - 1, bottom + 1);
    drawLine(dc, dark, right, top - 1, right, bottom + 1);
    drawLine(dc, dark, left - 1, bottom, right + 1, bottom);
}

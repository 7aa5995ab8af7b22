#include "services/shell/win_dib.h"

#include "platform/w32/core/process.h"
#include "platform/w32/gdi/blit.h"
#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/dib_section.h"
#include "platform/w32/gdi/painting.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

w32::HBITMAP createDIBSection(int width, int height, int bitsPerPixel, std::unique_ptr<kyDIBHeader>* header,
                              void** bits)
{
    auto made = std::make_unique<kyDIBHeader>();
    w32::BITMAPINFOHEADER& h = made->header;
    h.biSize = sizeof(w32::BITMAPINFOHEADER);
    // The full sizes: a size cut to 16 bits would make a smaller section than
    // the caller writes into.
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<w32::WORD>(bitsPerPixel);
    h.biCompression = w32::BI_RGB;
    const std::int64_t rowBytes = (static_cast<std::int64_t>(width) * bitsPerPixel + 31) / 32 * 4;
    const std::int64_t imageBytes = rowBytes * height;
    // Zero (allowed for uncompressed pixels) when the size is not a DWORD.
    if (imageBytes > 0 && imageBytes <= std::numeric_limits<w32::DWORD>::max())
        h.biSizeImage = static_cast<w32::DWORD>(imageBytes);
    if (bitsPerPixel == 32) {
        made->masks[0] = 0xFF0000;
        made->masks[1] = 0xFF00;
        made->masks[2] = 0xFF;
    }

    void* memory = nullptr;
    const w32::HDC screen = w32::GetDC(nullptr);
    const w32::HBITMAP bitmap = w32::CreateDIBSection(screen, reinterpret_cast<const w32::BITMAPINFO*>(made.get()),
                                                      w32::DIB_RGB_COLORS, &memory, nullptr, 0);
    const w32::DWORD error = w32::GetLastError();
    w32::ReleaseDC(nullptr, screen);
    if (!bitmap) {
        // No message box exists in the window layer; the text it would show
        // goes to standard error.
        std::fprintf(stderr, "Error %u\n", static_cast<unsigned>(error));
        memory = nullptr;
    }
    if (header)
        *header = std::move(made);
    if (bits)
        *bits = memory;
    return bitmap;
}

w32::BITMAPINFO topDownDIBHeader(int width, int height)
{
    w32::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(w32::BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = w32::BI_RGB;
    return info;
}

kyWinDIB::kyWinDIB(int bitsPerPixel, int width, int height, void** bits)
    : m_width(width), m_height(height), m_bitsPerPixel(bitsPerPixel)
{
    m_bitmap = createDIBSection(width, height, bitsPerPixel, &m_header, &m_bits);
    m_paintCoreOrder = *m_header;
    m_paintCoreOrder.header.biCompression = w32::BI_BITFIELDS;
    m_paintCoreOrder.masks[0] = 0xFF;      // red
    m_paintCoreOrder.masks[1] = 0xFF00;    // green
    m_paintCoreOrder.masks[2] = 0xFF0000;  // blue
    if (bits)
        *bits = m_bits;
    m_drawDib = w32::DrawDibOpen();
}

kyWinDIB::~kyWinDIB()
{
    if (m_bitmap)
        w32::DeleteObject(m_bitmap);
    if (m_drawDib)
        w32::DrawDibClose(m_drawDib);
}

bool kyWinDIB::draw(w32::HDC dc, int x, int y, int sx, int sy, int width, int height)
{
    if (!m_bitmap)
        return false;
    return reportDrawn(m_useGdi ? drawWithGdi(dc, x, y, sx, sy, width, height)
                                : drawWithDrawDib(dc, x, y, sx, sy, width, height));
}

bool kyWinDIB::reportDrawn(bool drawn)
{
    if (!drawn)
        std::printf("Drawing pixels FAILED!\n\n");
    return drawn;
}

bool kyWinDIB::drawRect(w32::HDC dc, int left, int top, int right, int bottom)
{
    return draw(dc, left, top, left, top, right - left, bottom - top);
}

bool kyWinDIB::drawRectSwappingRedBlue(w32::HDC dc, int left, int top, int right, int bottom)
{
    if (!m_bitmap)
        return false;
    if (m_bitsPerPixel != 32)
        return reportDrawn(false);
    // Outside the DIB there are no pixels to send; a rectangle with none
    // inside answers as drawRect does.
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = std::min(right, m_width), y1 = std::min(bottom, m_height);
    if (x1 <= x0 || y1 <= y0)
        return drawRect(dc, left, top, right, bottom);
    const int width = x1 - x0, height = y1 - y0;
    // The DIB's own words go out under a header whose masks say where
    // paint-core words keep red and blue, so the copy to the screen moves
    // each pixel once and the DIB is left as it is.
    const auto* info = reinterpret_cast<const w32::BITMAPINFO*>(&m_paintCoreOrder);
    if (!m_useGdi)
        return reportDrawn(w32::DrawDibDraw(m_drawDib, dc, x0, y0, width, height, &info->bmiHeader, m_bits, x0, y0,
                                            width, height, w32::DDF_SAME_HDC) != w32::FALSE);
    // The context left in halftone stretching, as drawWithGdi leaves it.
    w32::SetStretchBltMode(dc, w32::HALFTONE);
    // StretchDIBits counts source rows from the bottom of the picture.
    return reportDrawn(w32::StretchDIBits(dc, x0, y0, width, height, x0, m_height - y1, width, height, m_bits, info,
                                          w32::DIB_RGB_COLORS, w32::SRCCOPY) != 0);
}

bool kyWinDIB::drawWithDrawDib(w32::HDC dc, int x, int y, int sx, int sy, int width, int height)
{
    return w32::DrawDibDraw(m_drawDib, dc, x, y, width, height, &m_header->header, m_bits, sx, sy, width, height,
                            w32::DDF_SAME_HDC) != w32::FALSE;
}

bool kyWinDIB::drawWithGdi(w32::HDC dc, int x, int y, int sx, int sy, int width, int height)
{
    // Every context here is true-colour, so no halftone palette is selected:
    // it would change nothing.
    w32::SetStretchBltMode(dc, w32::HALFTONE);
    const w32::HDC memory = w32::CreateCompatibleDC(dc);
    const w32::HGDIOBJ previous = w32::SelectObject(memory, m_bitmap);
    const bool drawn =
        w32::StretchBlt(dc, x, y, width, height, memory, sx, sy, width, height, w32::SRCCOPY) != w32::FALSE;
    w32::SelectObject(memory, previous);
    w32::DeleteDC(memory);
    return drawn;
}

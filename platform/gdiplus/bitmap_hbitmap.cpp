/*
 * Turns a bitmap's 32-bit words into GDI handles, as an icon or as a plain bitmap flattened onto a
 * background colour. Both methods first refuse a null output pointer, a bitmap without words and a
 * locked one, in that order, then fill top-down sections word by word in the order of m_words.
 */
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/pixel_words.h"
#include "platform/w32/gdi/dib_section.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/window/icons.h"

#include <cstring>

namespace Gdiplus {

namespace {

// A 32-bit top-down DIB section for words the caller fills in.
w32::HBITMAP topDownSection(UINT width, UINT height, std::uint32_t** words)
{
    w32::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(w32::BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w32::LONG(width);
    // A negative height makes row 0 the first in memory: a height of 3 is passed as -3. With 32
    // bits per pixel rows need no padding, so one running index serves both the section and
    // m_words.
    info.bmiHeader.biHeight = -w32::LONG(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = w32::BI_RGB;
    void* bits = nullptr;
    w32::HBITMAP result = w32::CreateDIBSection(nullptr, &info, w32::DIB_RGB_COLORS, &bits, nullptr, 0);
    *words = static_cast<std::uint32_t*>(bits);
    return result;
}

}  // namespace

Status Bitmap::GetHICON(w32::HICON* icon)
{
    if (!icon)
        return setStatus(InvalidParameter);
    *icon = nullptr;
    if (m_words.empty())
        return setStatus(InvalidParameter);
    if (m_locked)
        return setStatus(ObjectBusy);
    std::uint32_t* colours = nullptr;
    std::uint32_t* mask = nullptr;
    w32::ICONINFO info{w32::TRUE, 0, 0, topDownSection(m_width, m_height, &mask),
                       topDownSection(m_width, m_height, &colours)};
    // An icon needs both sections. If just one could be made, it is still deleted below and the
    // null icon gives OutOfMemory.
    if (info.hbmColor && info.hbmMask) {
        // Straight words as the colours; the mask hides what alpha hides.
        for (std::size_t i = 0; i < m_words.size(); ++i) {
            colours[i] = m_words[i];
            // Only alpha 0 is masked out: alpha 1 already gives mask 0, which shows the pixel.
            mask[i] = (m_words[i] >> 24) ? 0 : 0xFFFFFF;
        }
        *icon = w32::CreateIconIndirect(&info);
    }
    // CreateIconIndirect copies both bitmaps, so these are released whether or not it succeeded.
    if (info.hbmColor)
        w32::DeleteObject(info.hbmColor);
    if (info.hbmMask)
        w32::DeleteObject(info.hbmMask);
    return setStatus(*icon ? Ok : OutOfMemory);
}

Status Bitmap::GetHBITMAP(const Color& background, w32::HBITMAP* bitmap)
{
    if (!bitmap)
        return setStatus(InvalidParameter);
    *bitmap = nullptr;
    if (m_words.empty())
        return setStatus(InvalidParameter);
    if (m_locked)
        return setStatus(ObjectBusy);
    std::uint32_t* out = nullptr;
    w32::HBITMAP result = topDownSection(m_width, m_height, &out);  // top-down, like our rows
    if (!result)
        return setStatus(OutOfMemory);
    // Blending takes both colours premultiplied, so the background is converted once, ahead of the
    // loop.
    const ARGB under = premultiplyWord(background.GetValue());
    for (std::size_t i = 0; i < m_words.size(); ++i)
        out[i] = premultipliedOver(premultiplyWord(m_words[i]), under);
    *bitmap = result;
    return Ok;
}

}  // namespace Gdiplus

#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/pixel_words.h"
#include "platform/w32/dib_section.h"

#include <cstring>

namespace Gdiplus {

Status Bitmap::GetHBITMAP(const Color& background, w32::HBITMAP* bitmap)
{
    if (!bitmap)
        return setStatus(InvalidParameter);
    *bitmap = nullptr;
    if (m_words.empty())
        return setStatus(InvalidParameter);
    if (m_locked)
        return setStatus(ObjectBusy);
    w32::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(w32::BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w32::LONG(m_width);
    info.bmiHeader.biHeight = -w32::LONG(m_height);  // top-down, like our rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = w32::BI_RGB;
    void* bits = nullptr;
    w32::HBITMAP result = w32::CreateDIBSection(nullptr, &info, w32::DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!result)
        return setStatus(OutOfMemory);
    const ARGB under = premultiplyWord(background.GetValue());
    auto* out = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < m_words.size(); ++i)
        out[i] = premultipliedOver(premultiplyWord(m_words[i]), under);
    *bitmap = result;
    return Ok;
}

}  // namespace Gdiplus

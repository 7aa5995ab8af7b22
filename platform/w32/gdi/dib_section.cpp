#include "platform/w32/gdi/dib_section.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/gdi/blit_core.h"
#include "platform/w32/gdi/dib_drawing.h"

#include <cstring>
#include <limits>
#include <vector>

namespace w32 {

using namespace detail;

namespace {

constexpr std::int64_t kMaxImageBytes = std::numeric_limits<std::int32_t>::max();

// Colour masks of whole bytes (red, green, blue after the header); the byte
// none of them covers holds alpha.
bool readMasks(const BITMAPINFO* info, PixelSurface* s)
{
    DWORD masks[3];
    std::memcpy(masks, reinterpret_cast<const unsigned char*>(info) + sizeof(BITMAPINFOHEADER), sizeof masks);
    int used = 0;
    int shifts[3];
    for (int c = 0; c < 3; ++c) {
        int shift = 0;
        while (shift < 32 && masks[c] != (0xFFu << shift))
            shift += 8;
        if (shift >= 32 || (used & (1 << (shift / 8))))
            return false;
        used |= 1 << (shift / 8);
        shifts[c] = shift;
    }
    int alpha = 0;
    while (used & (1 << (alpha / 8)))
        alpha += 8;
    s->shifts[0] = shifts[2];
    s->shifts[1] = shifts[1];
    s->shifts[2] = shifts[0];
    s->shifts[3] = alpha;
    s->customMasks = !(shifts[0] == 16 && shifts[1] == 8 && shifts[2] == 0);
    return true;
}

// Reads a header into a surface description (no memory); false when the
// header is not one we draw with or its size does not fit.
bool describe(const BITMAPINFO* info, PixelSurface* s)
{
    if (!info)
        return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const std::int64_t width = h.biWidth;
    const std::int64_t height = h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight;
    const bool bitfields = h.biCompression == BI_BITFIELDS && h.biBitCount == 32;
    if ((h.biCompression != BI_RGB && !bitfields) || (h.biBitCount != 32 && h.biBitCount != 24 && h.biBitCount != 8))
        return false;
    *s = PixelSurface{};
    if (bitfields && !readMasks(info, s))
        return false;
    // Each factor is capped first, so the product cannot wrap even in 64 bits.
    if (width <= 0 || height <= 0 || dibStride(width, h.biBitCount) > kMaxImageBytes ||
        dibStride(width, h.biBitCount) * height > kMaxImageBytes)
        return false;
    s->width = static_cast<int>(width);
    s->height = static_cast<int>(height);
    s->bitsPerPixel = h.biBitCount;
    s->stride = static_cast<std::ptrdiff_t>(dibStride(width, h.biBitCount));
    s->topDown = h.biHeight < 0;
    s->palette.clear();
    if (h.biBitCount == 8) {
        const DWORD entries = h.biClrUsed == 0 || h.biClrUsed > 256 ? 256 : h.biClrUsed;
        s->palette.assign(info->bmiColors, info->bmiColors + entries);
    }
    return true;
}

HBITMAP addBitmap(PixelSurface surface, bool dibSection)
{
    auto* b = new Bitmap;
    b->surface = std::move(surface);
    b->memory.reset(new unsigned char[static_cast<std::size_t>(b->surface.stride * b->surface.height)]());
    b->surface.bits = b->memory.get();
    b->dibSection = dibSection;
    return toHandle<HBITMAP>(bitmapTable().add(b));
}

}  // namespace

namespace detail {

// Draws caller memory described by a header through the blit routine.
int drawDibBits(HDC hdc, BlitRect to, BlitRect from, const void* bits, const BITMAPINFO* info, DWORD rop, bool stretch)
{
    UserLock lock;
    return drawDibBitsLocked(hdc, to, from, bits, info, rop, stretch);
}

int drawDibBitsLocked(HDC hdc, BlitRect to, BlitRect from, const void* bits, const BITMAPINFO* info, DWORD rop,
                      bool stretch)
{
    PixelSurface source;
    DeviceContext* dc = findDc(hdc);
    DrawTarget target;
    if (!bits || !describe(info, &source) || !dc || !drawTargetLocked(dc, &target)) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    source.bits = static_cast<unsigned char*>(const_cast<void*>(bits));
    BlitRequest request;
    request.source = &source;
    request.rop = rop;
    request.stretchMode = stretch ? dc->state.stretchMode : COLORONCOLOR;
    request.from = from;
    request.to = BlitRect{to.x + target.offset.x, to.y + target.offset.y, to.width, to.height};
    blitLocked(request, target);
    return source.height;
}

}  // namespace detail

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD)
{
    PixelSurface surface;
    if (usage != DIB_RGB_COLORS || !describe(info, &surface)) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        if (bits)
            *bits = nullptr;
        return nullptr;
    }
    UserLock lock;
    const HBITMAP h = addBitmap(std::move(surface), true);
    if (bits)
        *bits = findBitmap(h)->surface.bits;
    return h;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    PixelSurface surface;
    if (height <= 0 || !describe(&info, &surface)) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    UserLock lock;
    return addBitmap(std::move(surface), false);
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage)
{
    UserLock lock;
    const Bitmap* b = findBitmap(bitmap);
    if (!b || !info || usage != DIB_RGB_COLORS)
        return 0;
    const PixelSurface& from = b->surface;
    if (!bits) {
        BITMAPINFOHEADER& h = info->bmiHeader;
        h.biWidth = from.width;
        h.biHeight = from.topDown ? -from.height : from.height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(from.bitsPerPixel);
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(from.stride * from.height);
        return from.height;
    }
    PixelSurface to;
    if (!describe(info, &to) || to.width != from.width)
        return 0;
    to.bits = static_cast<unsigned char*>(bits);
    // Scan lines count from the bottom of the image; the caller's buffer
    // holds `lines` rows starting at scan line `start`.
    const int first = static_cast<int>(std::min<UINT>(start, static_cast<UINT>(from.height)));
    const int count = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(from.height - first)));
    to.height = count;
    for (int k = 0; k < count; ++k) {
        const int sourceY = from.height - 1 - (first + k);  // top-down index of scan line first+k
        const int destY = count - 1 - k;
        for (int x = 0; x < from.width; ++x)
            to.write(x, destY, from.read(x, sourceY));
    }
    return count;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT startScan, UINT scanLines,
                      const void* bits, const BITMAPINFO* info, UINT)
{
    if (!info)
        return 0;
    // The buffer holds scan lines startScan.. from the bottom; sy counts
    // from the bottom of the whole image too.
    // The header is copied with everything after it that describe() reads
    // (the three masks or the palette), not just the one colour entry a
    // BITMAPINFO declares.
    const BITMAPINFOHEADER& header = info->bmiHeader;
    std::size_t entries = 1;
    if (header.biCompression == BI_BITFIELDS)
        entries = 3;
    else if (header.biBitCount == 8)
        entries = header.biClrUsed == 0 || header.biClrUsed > 256 ? 256 : header.biClrUsed;
    std::vector<RGBQUAD> storage(entries + (sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) - 1) / sizeof(RGBQUAD));
    std::memcpy(storage.data(), info, sizeof(BITMAPINFOHEADER) + entries * sizeof(RGBQUAD));
    auto* partial = reinterpret_cast<BITMAPINFO*>(storage.data());
    const LONG fullHeight = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    const LONG rows = std::min<LONG>(static_cast<LONG>(scanLines), fullHeight);
    partial->bmiHeader.biHeight = header.biHeight < 0 ? -rows : rows;
    PixelSurface probe;
    if (!describe(partial, &probe))
        return 0;
    // Top-down row in the buffer of the source rectangle's top line.
    const int topFromBottom = sy + static_cast<int>(height);
    const int fromY = static_cast<int>(rows) - (topFromBottom - static_cast<int>(startScan));
    const BlitRect to{x, y, static_cast<int>(width), static_cast<int>(height)};
    const BlitRect from{sx, fromY, static_cast<int>(width), static_cast<int>(height)};
    return drawDibBits(hdc, to, from, bits, partial, SRCCOPY, false) ? static_cast<int>(rows) : 0;
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT, DWORD rop)
{
    PixelSurface probe;
    if (!describe(info, &probe))
        return 0;
    // sy counts from the bottom of the image.
    const int fromY = probe.height - (sy + sh);
    return drawDibBits(hdc, BlitRect{x, y, width, height}, BlitRect{sx, fromY, sw, sh}, bits, info, rop, true);
}

}  // namespace w32

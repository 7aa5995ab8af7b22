/*
 * Turns paint-core images into movable clipboard blocks and back, with straight alpha both ways.
 * The format number picks the route: a DIB is written row by row behind its header, while TIFF
 * passes through a bitmap and the library's encoder on a stream over the block. A DIB coming in
 * has its header and bit offset checked against the block before the library decodes it. Failures
 * answer null, and a writer frees its unfinished block first. A returned block is the caller's to
 * free; the readers leave theirs allocated.
 */
#include "fileformats/clipboard/clipboard_image_blocks.h"

#include "fileformats/bridge/bridge_client.h"
#include "fileformats/bridge_images/gdiplus_codec_names.h"
#include "fileformats/bridge_images/gdiplus_image_conversion.h"
#include "paintcore/memory/image/il_image.h"
#include "platform/gdiplus/bmp_dib.h"
#include "platform/gdiplus/pixel_words.h"

#include <cstring>
#include <memory>

namespace {

constexpr std::size_t kInfoHeaderSize = 40;

// Copies the bytes because p need not be aligned for a 32-bit read.
std::uint32_t u32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The header fields a clipboard DIB must satisfy before it is decoded.
bool plausibleDib(const std::uint8_t* p, std::size_t size)
{
    // Has to come first: the fields read below reach up to byte 35.
    if (size < kInfoHeaderSize)
        return false;
    const std::uint32_t headerSize = u32(p);
    const std::int64_t width = std::int32_t(u32(p + 4));
    // A negative height marks rows stored top-down. In 64 bits even -2147483648 can be negated
    // without overflow.
    std::int64_t height = std::int32_t(u32(p + 8));
    height = height < 0 ? -height : height;
    const unsigned bits = p[14] | (p[15] << 8);
    const std::uint32_t colorsUsed = u32(p + 32);
    return headerSize >= kInfoHeaderSize && headerSize <= size && !(bits <= 8 && colorsUsed > 256) &&
           bridgeSizeWithinLimits(width, height);
}

}  // namespace

w32::HGLOBAL ilImageToDibGlobal(ilImage* image)
{
    if (!image)
        return nullptr;
    const int width = image->getXsize(), height = image->getYsize();
    if (width <= 0 || height <= 0 || image->getCsize() != 4)
        return nullptr;
    const std::size_t rowBytes = std::size_t(width) * 4;
    w32::HGLOBAL block = w32::GlobalAlloc(w32::GMEM_MOVEABLE, kInfoHeaderSize + rowBytes * std::size_t(height));
    if (!block)
        return nullptr;
    auto* p = static_cast<std::uint8_t*>(w32::GlobalLock(block));
    // The fourth word packs two 16-bit fields, 1 plane low and 32 bits high. A positive height
    // means bottom row first, the paint-core order, so no row is flipped.
    const std::int32_t header[10] = {40, width, height, 1 | (32 << 16), 0, 0, 0, 0, 0, 0};
    std::memcpy(p, header, sizeof header);
    bool ok = true;
    for (int y = 0; ok && y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(p + kInfoHeaderSize + rowBytes * std::size_t(y));
        ok = readImageRow(image, y, row, width);
        Gdiplus::swapRedBlue(row, std::size_t(width));
    }
    w32::GlobalUnlock(block);
    if (!ok) {
        w32::GlobalFree(block);
        return nullptr;
    }
    return block;
}

w32::HGLOBAL clipboardDataFromGdiplusImage(unsigned format, Gdiplus::Image* image)
{
    Gdiplus::CLSID tiff;
    if (format != kClipboardFormatTiff || !image || gdiplusEncoderClsid(u"image/tiff", &tiff) < 0)
        return nullptr;
    // Starts at size 0; the stream enlarges the block as the encoder writes.
    w32::HGLOBAL block = w32::GlobalAlloc(w32::GMEM_MOVEABLE, 0);
    Gdiplus::IStream* stream = nullptr;
    // The 0 keeps the block alive when the stream is released.
    if (!block || Gdiplus::CreateStreamOnHGlobal(block, 0, &stream) != Gdiplus::S_OK) {
        if (block)
            w32::GlobalFree(block);
        return nullptr;
    }
    const bool saved = image->Save(stream, &tiff) == Gdiplus::Ok;
    // Growing may have changed the handle, so it is fetched again while the stream still exists.
    Gdiplus::GetHGlobalFromStream(stream, &block);
    stream->Release();
    if (!saved) {
        w32::GlobalFree(block);
        return nullptr;
    }
    return block;
}

w32::HGLOBAL clipboardDataFromImage(unsigned format, ilImage* image)
{
    if (format == kClipboardFormatTiff) {
        std::unique_ptr<Gdiplus::Bitmap> bitmap(ilImageToGdiplusBitmap(image, false));
        return bitmap ? clipboardDataFromGdiplusImage(format, bitmap.get()) : nullptr;
    }
    if (format == kClipboardFormatDib)
        return ilImageToDibGlobal(image);
    return nullptr;
}

ilImage* ilImageFromDibGlobal(w32::HGLOBAL block)
{
    auto* p = static_cast<const std::uint8_t*>(w32::GlobalLock(block));
    if (!p)
        return nullptr;
    const std::size_t size = w32::GlobalSize(block);
    ilImage* result = nullptr;
    const std::size_t bitsOffset = plausibleDib(p, size) ? Gdiplus::packedDibBitsOffset(p, size) : 0;
    // An offset of 0 stands for a refused header. The upper bound keeps size - bitsOffset from
    // wrapping below zero.
    if (bitsOffset > 0 && bitsOffset <= size) {
        // The bitmap ends with this scope, before the unlock, so it never outlives the lock on p.
        std::unique_ptr<Gdiplus::Bitmap> bitmap(
            Gdiplus::Bitmap::FromGdiDib(p, bitsOffset, p + bitsOffset, size - bitsOffset));
        if (bitmap && bitmap->GetLastStatus() == Gdiplus::Ok)
            result = ilImageFromGdiplusImage(bitmap.get(), u"", nullptr, nullptr, false, false);
    }
    w32::GlobalUnlock(block);
    return result;
}

ilImage* ilImageFromClipboardData(unsigned format, w32::HGLOBAL block)
{
    if (format == kClipboardFormatTiff) {
        std::unique_ptr<Gdiplus::Bitmap> bitmap(gdiplusImageFromGlobal(block));
        return bitmap ? ilImageFromGdiplusImage(bitmap.get(), u"", nullptr, nullptr, false, false) : nullptr;
    }
    if (format == kClipboardFormatDib)
        return ilImageFromDibGlobal(block);
    return nullptr;
}

#include "app/shell/clipboard.h"

#include "fileformats/bridge_images/gdiplus_codec_names.h"
#include "fileformats/bridge_images/gdiplus_image_conversion.h"
#include "fileformats/clipboard/clipboard_image_blocks.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/large_pages.h"
#include "platform/gdiplus/pixel_words.h"
#include "platform/w32/core/backend.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kDibHeaderSize = 40;
// Rows laid over white at a time: a band keeps the composite small while the
// blend's set-up cost is shared by many rows.
constexpr int kWhiteBandRows = 64;

// The image with its alpha, encoded as the clipboard's TIFF: the file a
// bitmap of the image saves as, made from the image's rows as they lie (its
// words already hold R, G, B, A bytes), without a bitmap of the picture.
std::vector<unsigned char> tiffBytes(ilImage* image)
{
    std::vector<unsigned char> bytes;
    Gdiplus::CLSID tiff;
    if (gdiplusEncoderClsid(u"image/tiff", &tiff) < 0)
        return bytes;
    const int width = image->getXsize(), height = image->getYsize();
    if (image->getCsize() != 4)
        return bytes;
    // The bitmap's top row is the image's last. A row in the image's memory
    // is handed over where it lies, sparing a copy of every row.
    const auto rowAt = [image, width, height](int y, std::uint8_t* scratch) -> const std::uint8_t* {
        if (const std::uint32_t* row = imageRowInMemory(image, height - 1 - y, width))
            return reinterpret_cast<const std::uint8_t*>(row);
        return readImageRow(image, height - 1 - y, reinterpret_cast<std::uint32_t*>(scratch), width) ? scratch
                                                                                                     : nullptr;
    };
    if (Gdiplus::SaveRgbaRowsAsTiff(width, height, rowAt, bytes) != Gdiplus::Ok)
        bytes.clear();
    return bytes;
}

// The image laid over opaque white as a bottom-up 32-bit DIB, composed a band
// of rows at a time and appended to the clipboard's bytes: appending spares
// a pass that zeroes the whole picture before it is written over. Empty when
// the image cannot be laid over white.
std::vector<unsigned char> whiteDibBytes(ilImage* image)
{
    const int width = image->getXsize(), height = image->getYsize();
    std::vector<unsigned char> bytes;
    if (width <= 0 || height <= 0)
        return bytes;
    const std::size_t rowBytes = std::size_t(width) * 4;
    Gdiplus::reserveOnLargePages(bytes, kDibHeaderSize + rowBytes * std::size_t(height));
    const std::int32_t header[10] = {40, width, height, 1 | (32 << 16), 0, 0, 0, 0, 0, 0};
    const auto* headerBytes = reinterpret_cast<const unsigned char*>(header);
    bytes.insert(bytes.end(), headerBytes, headerBytes + sizeof header);

    const int bandRows = height < kWhiteBandRows ? height : kWhiteBandRows;
    ilImageRef band(new ilMBMemoryImg(ilSize(width, bandRows, 1, 4), ilUInt8, ilInterleaved));
    auto* bandWords = static_cast<std::uint32_t*>(static_cast<ilMBMemoryImg*>(band.get())->getBuffer());
    const auto* bandBytes = reinterpret_cast<const unsigned char*>(bandWords);
    paintcore::ImageBlender blender(band.get());
    blender.SetBlendType(paintcore::ImageBlender::Over);
    const std::uint32_t opaqueWhite = 0xFFFFFFFFu;
    for (int first = 0; first < height; first += bandRows) {
        const int rows = height - first < bandRows ? height - first : bandRows;
        if (band->fillTile(0, 0, 0, width, rows, 1, &opaqueWhite) != 0 ||
            blender.Blend(0, 0, width, rows, image, 0, first, nullptr) != 0) {
            bytes.clear();
            return bytes;
        }
        // The band is filled afresh for the next rows, so it is turned
        // round in place while it is still in the cache.
        Gdiplus::swapRedBlue(bandWords, std::size_t(width) * std::size_t(rows));
        bytes.insert(bytes.end(), bandBytes, bandBytes + rowBytes * std::size_t(rows));
    }
    return bytes;
}

void setClipboardBytes(unsigned format, std::vector<unsigned char> bytes)
{
    if (!bytes.empty())
        w32::activeBackend().setClipboard(format, std::move(bytes));
}

ilImageRef imageFromClipboard(unsigned format)
{
    std::vector<unsigned char> bytes;
    if (!w32::activeBackend().clipboard(format, &bytes) || bytes.empty())
        return ilImageRef();
    w32::HGLOBAL block = w32::GlobalAlloc(w32::GMEM_MOVEABLE, bytes.size());
    if (!block)
        return ilImageRef();
    if (void* memory = w32::GlobalLock(block)) {
        std::memcpy(memory, bytes.data(), bytes.size());
        w32::GlobalUnlock(block);
    }
    ilImageRef image(ilImageFromClipboardData(format, block));
    w32::GlobalFree(block);
    return image;
}

}  // namespace

ZnWinClipboard& ZnWinClipboard::instance()
{
    static ZnWinClipboard clipboard;
    return clipboard;
}

bool ZnWinClipboard::copyImage(ilImage* image)
{
    if (!image)
        return false;
    w32::activeBackend().clearClipboard();
    std::vector<unsigned char> tiff = tiffBytes(image);
    std::vector<unsigned char> dib = whiteDibBytes(image);
    const bool copied = !tiff.empty() || !dib.empty();
    setClipboardBytes(kClipboardFormatTiff, std::move(tiff));
    setClipboardBytes(kClipboardFormatDib, std::move(dib));
    return copied;
}

ilImageRef ZnWinClipboard::pasteImage()
{
    for (unsigned format : {kClipboardFormatTiff, kClipboardFormatDib}) {
        ilImageRef image = imageFromClipboard(format);
        if (image && image->getCsize() == 4)
            return image;
    }
    return ilImageRef();
}

bool ZnWinClipboard::hasImage()
{
    w32::Backend& backend = w32::activeBackend();
    return backend.clipboard(kClipboardFormatTiff, nullptr) || backend.clipboard(kClipboardFormatDib, nullptr);
}

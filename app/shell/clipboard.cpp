#include "app/shell/clipboard.h"

#include "fileformats/bridge_images/gdiplus_codec_names.h"
#include "fileformats/bridge_images/gdiplus_image_conversion.h"
#include "fileformats/clipboard/clipboard_image_blocks.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/pixel_words.h"
#include "platform/w32/core/backend.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kDibHeaderSize = 40;
// Rows laid over white at a time: a band keeps the composite small while the
// blend's set-up cost is shared by many rows.
constexpr int kWhiteBandRows = 64;

// Takes the one write an image encoder makes and keeps the bytes, so the
// encoded picture reaches the clipboard without passing through a global
// memory block.
class ByteStream final : public Gdiplus::IStream {
public:
    explicit ByteStream(std::vector<unsigned char>& bytes) : m_bytes(bytes) {}

    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    Gdiplus::HRESULT Read(void*, std::uint32_t, std::uint32_t* done) override
    {
        if (done)
            *done = 0;
        return Gdiplus::STG_E_INVALIDFUNCTION;
    }
    Gdiplus::HRESULT Write(const void* source, std::uint32_t count, std::uint32_t* done) override
    {
        const auto* bytes = static_cast<const unsigned char*>(source);
        if (m_position != m_bytes.size())
            return Gdiplus::STG_E_INVALIDFUNCTION;
        m_bytes.insert(m_bytes.end(), bytes, bytes + count);
        m_position = m_bytes.size();
        if (done)
            *done = count;
        return Gdiplus::S_OK;
    }
    Gdiplus::HRESULT Seek(std::int64_t move, Gdiplus::StreamSeek origin, std::uint64_t* position) override
    {
        const std::int64_t base = origin == Gdiplus::STREAM_SEEK_CUR   ? std::int64_t(m_position)
                                  : origin == Gdiplus::STREAM_SEEK_END ? std::int64_t(m_bytes.size())
                                                                       : 0;
        if (base + move < 0)
            return Gdiplus::STG_E_INVALIDFUNCTION;
        m_position = std::size_t(base + move);
        if (position)
            *position = m_position;
        return Gdiplus::S_OK;
    }
    std::uint64_t Size() override { return m_bytes.size(); }

private:
    std::vector<unsigned char>& m_bytes;
    std::size_t m_position = 0;
};

// The image with its alpha, encoded as the clipboard's TIFF.
std::vector<unsigned char> tiffBytes(ilImage* image)
{
    std::vector<unsigned char> bytes;
    Gdiplus::CLSID tiff;
    if (gdiplusEncoderClsid(u"image/tiff", &tiff) < 0)
        return bytes;
    std::unique_ptr<Gdiplus::Bitmap> bitmap(ilImageToGdiplusBitmap(image, false));
    ByteStream stream(bytes);
    if (!bitmap || bitmap->Save(&stream, &tiff) != Gdiplus::Ok)
        bytes.clear();
    return bytes;
}

// The image laid over opaque white as a bottom-up 32-bit DIB, composed a band
// of rows at a time straight into the clipboard's bytes.
std::vector<unsigned char> whiteDibBytes(ilImage* image)
{
    const int width = image->getXsize(), height = image->getYsize();
    std::vector<unsigned char> bytes;
    if (width <= 0 || height <= 0)
        return bytes;
    const std::size_t rowBytes = std::size_t(width) * 4;
    bytes.resize(kDibHeaderSize + rowBytes * std::size_t(height));
    const std::int32_t header[10] = {40, width, height, 1 | (32 << 16), 0, 0, 0, 0, 0, 0};
    std::memcpy(bytes.data(), header, sizeof header);

    const int bandRows = height < kWhiteBandRows ? height : kWhiteBandRows;
    ilImageRef band(new ilMBMemoryImg(ilSize(width, bandRows, 1, 4), ilUInt8, ilInterleaved));
    const auto* bandWords = static_cast<const std::uint32_t*>(static_cast<ilMBMemoryImg*>(band.get())->getBuffer());
    paintcore::ImageBlender blender(band.get());
    blender.SetBlendType(paintcore::ImageBlender::Over);
    const std::uint32_t opaqueWhite = 0xFFFFFFFFu;
    for (int first = 0; first < height; first += bandRows) {
        const int rows = height - first < bandRows ? height - first : bandRows;
        band->fillTile(0, 0, 0, width, rows, 1, &opaqueWhite);
        blender.Blend(0, 0, width, rows, image, 0, first, nullptr);
        auto* target = reinterpret_cast<std::uint32_t*>(bytes.data() + kDibHeaderSize + rowBytes * std::size_t(first));
        Gdiplus::copySwappingRedBlue(target, bandWords, std::size_t(width) * std::size_t(rows));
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

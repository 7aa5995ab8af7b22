/*
 * Carries pixels between paint-core images and library bitmaps, and loads pictures from files.
 * Copies between the two sides reverse the row order and swap red with blue. Outgoing images are
 * read row by row through readImageRow. Incoming bitmaps pass through imageFromBitmap, which
 * either takes over the bitmap's own words or fills a new image, and which turns to the bridge
 * program after certain library errors. Failures come back as null or false.
 */
#include "fileformats/bridge_images/gdiplus_image_conversion.h"

#include "fileformats/bridge/bridge_client.h"
#include "fileformats/bridge_images/gdiplus_codec_names.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "platform/gdiplus/large_pages.h"
#include "platform/gdiplus/pixel_words.h"

#include <cstring>
#include <memory>

// The row is found by arithmetic alone: with width 3, row 2 starts 6 words in. The caller must
// therefore pass the image's own width and an existing row. An image of another class, or one
// whose buffer is null, gives null.
const std::uint32_t* imageRowInMemory(ilImage* image, int y, int width)
{
    if (auto* memory = dynamic_cast<ilMemoryImg*>(image))
        if (const auto* buffer = static_cast<const std::uint32_t*>(memory->getBuffer()))
            return buffer + std::size_t(y) * std::size_t(width);
    return nullptr;
}

bool readImageRow(ilImage* image, int y, std::uint32_t* words, int width)
{
    if (const std::uint32_t* row = imageRowInMemory(image, y, width)) {
        std::memcpy(words, row, std::size_t(width) * 4);
        return true;
    }
    // An image without a block in memory delivers the row as a tile one row high; readTile reports
    // success as 0.
    return image->readTile(0, y, 0, width, 1, 1, words, 0, y, 0, width, 1, 1) == 0;
}

Gdiplus::Bitmap* gdiplusImageFromGlobal(w32::HGLOBAL block)
{
    Gdiplus::IStream* stream = nullptr;
    // The 0 means that releasing the stream does not free the block, which stays the caller's.
    if (!block || Gdiplus::CreateStreamOnHGlobal(block, 0, &stream) != Gdiplus::S_OK)
        return nullptr;
    Gdiplus::Bitmap* bitmap = Gdiplus::Bitmap::FromStream(stream);
    // Drops this function's own reference, whether or not a bitmap was made.
    stream->Release();
    return bitmap;
}

Gdiplus::Bitmap* ilImageToGdiplusBitmap(ilImage* image, bool premultiplied)
{
    if (!image)
        return nullptr;
    const int width = image->getXsize(), height = image->getYsize();
    // A pixel is handled as one 32-bit word, which fits four channels only.
    if (width <= 0 || height <= 0 || image->getCsize() != 4)
        return nullptr;
    // The unique_ptr deletes the bitmap on each early return; only the last line gives it away.
    std::unique_ptr<Gdiplus::Bitmap> bitmap(new (std::nothrow) Gdiplus::Bitmap(width, height));
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    Gdiplus::BitmapData data;
    const Gdiplus::Rect all(0, 0, width, height);
    // The lock format tells the library how to understand the words written below; it converts
    // them to the bitmap's own format when the lock ends.
    const Gdiplus::PixelFormat format = premultiplied ? Gdiplus::PixelFormat32bppPARGB : Gdiplus::PixelFormat32bppARGB;
    if (bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, format, &data) != Gdiplus::Ok)
        return nullptr;
    bool ok = true;
    for (int i = 0; ok && i < height; ++i) {
        // Stride counts bytes and may differ from width * 4, so the row start is computed on a
        // char pointer with signed arithmetic.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(data.Scan0) + std::ptrdiff_t(i) * data.Stride);
        // With height 4, bitmap row 0 takes image row 3 and bitmap row 3 takes image row 0.
        ok = readImageRow(image, height - 1 - i, row, width);
        Gdiplus::swapRedBlue(row, std::size_t(width));
    }
    // The lock ends on success and failure alike. After a failed row the result is null and the
    // partly filled bitmap is deleted.
    bitmap->UnlockBits(&data);
    return ok ? bitmap.release() : nullptr;
}

namespace {

// Holds the decoded bitmap for the image made in its words; a base of its
// own so that it goes after the image, which still points into the words.
struct HeldBitmap {
    explicit HeldBitmap(std::unique_ptr<Gdiplus::Bitmap> bitmap) : held(std::move(bitmap)) {}
    std::unique_ptr<Gdiplus::Bitmap> held;
};

// A paint-core image in a decoded file's own words, converted where they
// lie: no second picture-sized block to fault in and write.
class ImageInBitmapWords : private HeldBitmap, public ilMBMemoryImg {
public:
    // The words must lie in the bitmap passed along and already be in paint-core form, since
    // nothing is converted here.
    ImageInBitmapWords(std::unique_ptr<Gdiplus::Bitmap> bitmap, void* words, int width, int height)
        : HeldBitmap(std::move(bitmap)), ilMBMemoryImg(words, ilSize(width, height, 1, 4), ilUInt8, ilInterleaved)
    {}
};

// The straight top-row-first words become paint-core words, bottom row
// first, in place: each pair of rows that trade places goes through one
// row of scratch, the middle row of an odd height stays.
bool convertInPlace(std::uint32_t* words, std::size_t width, std::size_t height, bool premultiply)
{
    // The one step that can fail comes before the first write, so after false the words are
    // unchanged and the caller can still copy them row by row.
    std::unique_ptr<std::uint32_t[]> scratch(new (std::nothrow) std::uint32_t[width]);
    if (!scratch)
        return false;
    auto convert = [premultiply](std::uint32_t* target, const std::uint32_t* source, std::size_t count) {
        if (premultiply)
            Gdiplus::premultiplySwappingRedBlue(target, source, count);
        else
            Gdiplus::copySwappingRedBlue(target, source, count);
    };
    // Needs a height of at least 1, because height - 1 would wrap around at 0; the caller sorts
    // out empty bitmaps. With height 5, rows 0 and 4 trade places, then 1 and 3, and the loop
    // stops with top and bottom both at 2.
    for (std::size_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::uint32_t* upper = words + top * width;
        std::uint32_t* lower = words + bottom * width;
        // The upper row is saved first, already converted, because the next step writes over it.
        convert(scratch.get(), upper, width);
        convert(upper, lower, width);
        std::memcpy(lower, scratch.get(), width * 4);
    }
    // Source and target are the same row here, so the conversion must cope with reading and
    // writing the same words.
    if (height % 2)
        convert(words + height / 2 * width, words + height / 2 * width, width);
    return true;
}

// The image of the bitmap; with `owned` (the bitmap itself) the image may
// be made in the bitmap's words and take the bitmap over.
ilImage* imageFromBitmap(Gdiplus::Bitmap* bitmap, std::unique_ptr<Gdiplus::Bitmap>* owned, const std::u16string& path,
                         std::string* formatName, BridgeImageHeader* header, bool noFallback, bool premultiplied)
{
    if (!bitmap)
        return nullptr;
    ilImage* result = nullptr;
    Gdiplus::Status status = Gdiplus::Ok;
    const Gdiplus::Rect all(0, 0, int(bitmap->GetWidth()), int(bitmap->GetHeight()));
    if (all.IsEmptyArea()) {
        // Without an area there is nothing to lock; the status the bitmap holds then decides below
        // whether the bridge is tried.
        status = bitmap->GetLastStatus();
    } else {
        Gdiplus::GUID raw;
        // PNG pictures are multiplied by alpha even when the caller asked for no multiplication. A
        // raw format that cannot be read counts as not PNG.
        const bool png = bitmap->GetRawFormat(&raw) == Gdiplus::Ok && raw == Gdiplus::ImageFormatPNG;
        // The stored straight words are read in place: converted where they
        // lie when the bitmap is handed over, else row by row into a new
        // image.
        const bool premultiply = premultiplied || png;
        Gdiplus::BitmapData data;
        // Converting in place writes into the locked area, hence the added write mode when the
        // bitmap is handed over.
        const Gdiplus::UINT mode = owned ? Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite
                                         : Gdiplus::UINT(Gdiplus::ImageLockModeRead);
        status = bitmap->LockBits(&all, mode, Gdiplus::PixelFormat32bppARGB, &data);
        if (status == Gdiplus::Ok) {
            // The tests run from left to right, so convertInPlace alters words only when the
            // others hold. The stride must equal the row length (3 pixels, 12 bytes), because the
            // image reads its rows without gaps. If the scratch row cannot be had, the copy below
            // takes over.
            const bool inPlace =
                owned && data.Scan0 && data.Stride == Gdiplus::INT(data.Width * 4) &&
                convertInPlace(static_cast<std::uint32_t*>(data.Scan0), data.Width, data.Height, premultiply);
            ilMBMemoryImg* image = nullptr;
            std::uint32_t* words = nullptr;
            if (inPlace) {
                words = static_cast<std::uint32_t*>(data.Scan0);
            } else {
                image = new ilMBMemoryImg(ilSize(int(data.Width), int(data.Height), 1, 4), ilUInt8, ilInterleaved);
                words = static_cast<std::uint32_t*>(image->getBuffer());
                // Written from end to end next: fewer, larger pages to fault in.
                if (words)
                    Gdiplus::adviseLargePages(words, std::size_t(data.Width) * data.Height * 4);
            }
            if (words && data.Scan0) {
                if (!inPlace)
                    for (Gdiplus::UINT i = 0; i < data.Height; ++i) {
                        // Row i counts from the top and the image from the bottom: with height 4,
                        // source row 0 goes to target row 3.
                        std::uint32_t* target = words + std::size_t(data.Height - 1 - i) * data.Width;
                        const auto* source = reinterpret_cast<const std::uint32_t*>(
                            static_cast<const char*>(data.Scan0) + std::ptrdiff_t(i) * data.Stride);
                        if (premultiply) {
                            Gdiplus::premultiplySwappingRedBlue(target, source, data.Width);
                        } else {
                            Gdiplus::copySwappingRedBlue(target, source, data.Width);
                        }
                    }
                if (formatName)
                    *formatName = gdiplusImageFormatName(bitmap);
                if (header) {
                    header->clear();
                    header->setResolution(bitmap->GetHorizontalResolution(), bitmap->GetVerticalResolution());
                }
            }
            // Use in place relies on the words keeping their address after the unlock, for as long
            // as the bitmap lives.
            bitmap->UnlockBits(&data);
            // The bitmap's words are the image's now, no longer a bitmap's.
            if (inPlace)
                image = new ImageInBitmapWords(std::move(*owned), words, int(data.Width), int(data.Height));
            result = image;
        }
    }
    // Only these two states lead to the bridge; any other failure ends in null. On this way the
    // header is passed on to the bridge call, while formatName is not written.
    if (!noFallback && (status == Gdiplus::InvalidParameter || status == Gdiplus::OutOfMemory)) {
        ilImageRef decoded(BridgeOpenFromFile(path, u"", header));
        if (decoded) {
            // decoded gives up its reference at the end of this block, so the pixels go into an
            // image that outlives it and has no reference yet.
            auto* copy =
                new ilMBMemoryImg(ilSize(decoded->getXsize(), decoded->getYsize(), 1, 4), ilUInt8, ilInterleaved);
            delete result;
            result = copy;
            // A copy without a buffer has no room for pixels, so the caller gets null instead.
            if (!copy->getBuffer()) {
                delete copy;
                result = nullptr;
            } else {
                copy->copyRegion(0, 0, 0, decoded->getXsize(), decoded->getYsize(), 1, decoded.get(), 0, 0, 0, nullptr,
                                 1);
            }
        }
    }
    return result;
}

}  // namespace

ilImage* ilImageFromGdiplusImage(Gdiplus::Bitmap* bitmap, const std::u16string& path, std::string* formatName,
                                 BridgeImageHeader* header, bool noFallback, bool premultiplied)
{
    // With null for owned the bitmap stays the caller's and is locked for reading only; the image
    // gets words of its own.
    return imageFromBitmap(bitmap, nullptr, path, formatName, header, noFallback, premultiplied);
}

ilImage* ilImageFromFile(const std::u16string& path, std::string* formatName, BridgeImageHeader* header,
                         bool noFallback, std::string* decodeError)
{
    std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromFile(path.c_str()));
    if (!bitmap)
        return nullptr;
    // imageFromBitmap may move the bitmap into the image and leave the unique_ptr empty. It does
    // so only when it returns that image, so when image is null this pointer still refers to a
    // living bitmap that can be asked for the reason.
    Gdiplus::Bitmap* decoded = bitmap.get();
    ilImage* image = imageFromBitmap(decoded, &bitmap, path, formatName, header, noFallback, true);
    if (!image && decodeError)
        *decodeError = decoded->GetDecodeError();
    return image;
}

// PNG through libpng: every colour type and depth expands to 8-bit B, G, R, A
// (16-bit samples keep their high byte); writes 8-bit RGBA.
#include "platform/gdiplus/picture.h"
#include "platform/gdiplus/pixel_words.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <string>

namespace Gdiplus {

namespace {

constexpr double kInchesPerMetre = 0.0254;

struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

void readFromMemory(png_structp png, png_bytep target, png_size_t count)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > reader->size - reader->offset)
        png_error(png, "truncated");
    if (count)  // an empty input has no data pointer at all
        std::memcpy(target, reader->data + reader->offset, count);
    reader->offset += count;
}

// A header read from an open file: only the bytes the library asks for,
// the chunks up to the image data, instead of the whole file first.
struct FileReader {
    const FileSource& file;
    std::uint64_t offset;
    Status* failure;
};

void readFromFile(png_structp png, png_bytep target, png_size_t count)
{
    auto* reader = static_cast<FileReader*>(png_get_io_ptr(png));
    if (count > reader->file.size - reader->offset)
        png_error(png, "truncated");
    // A file that gives less than it was opened with fails as a whole read
    // of it does.
    if (!reader->file.readAll(reader->offset, target, count)) {
        *reader->failure = GenericError;
        png_error(png, "read");
    }
    reader->offset += count;
}

void writeToBytes(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void flushNothing(png_structp) {}

void quietWarning(png_structp, png_const_charp) {}

// The library's message of the error that ended a read, kept for the user.
void keepError(png_structp png, png_const_charp message)
{
    *static_cast<std::string*>(png_get_error_ptr(png)) = message ? message : "";
    png_longjmp(png, 1);
}

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The bytes of image data the file holds: the IDAT chunks' lengths, each
// cut to what the file really has after it.
std::uint64_t imageDataBytes(const std::uint8_t* data, std::size_t size)
{
    std::uint64_t total = 0;
    for (std::size_t at = 8; size >= 8 && at <= size - 8;) {
        const std::uint64_t length = bigEndian32(data + at);
        const std::size_t body = at + 8;
        const std::uint64_t present = std::min<std::uint64_t>(length, size - body);
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0)
            total += present;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0 || length + 4 > size - body)
            break;
        at = body + std::size_t(length) + 4;
    }
    return total;
}

// The bytes the decompressed image data holds at least: one filter byte and
// the packed samples per row, as a non-interlaced image stores them (the
// interlaced form only adds to it).
double leastImageDataBytes(png_uint_32 width, png_uint_32 height, int colorType, int bitDepth)
{
    const int channels = colorType == PNG_COLOR_TYPE_RGB          ? 3
                         : colorType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                         : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                  : 1;
    const double rowBytes = std::ceil(double(width) * channels * bitDepth / 8);
    return double(height) * (1 + rowBytes);
}

// The decode over a reader. The image data's size is taken from `data` and
// `size`, the whole file, when the pixels are read; a header read needs
// neither. A reader that fails sets `*failure` and the decode answers it.
Status decodeFrom(png_rw_ptr read, void* reader, Status* failure, const std::uint8_t* data, std::size_t size,
                  Picture& out, const DecodeLimits& limits)
{
    std::string libraryError;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &libraryError, keepError, quietWarning);
    if (!png)
        return refuseDecode(out, OutOfMemory, "There is not enough memory to read the PNG file.");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return refuseDecode(out, OutOfMemory, "There is not enough memory to read the PNG file.");
    }
    std::vector<png_bytep> rows;
    // Set between the jump's start and its landing, so kept in memory.
    volatile Status status = Ok;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (status != Ok)
            return status;
        if (failure && *failure != Ok)
            return *failure;
        return refuseDecode(out, UnknownImageFormat, "The PNG file cannot be read: " + libraryError + ".");
    }
    png_set_read_fn(png, reader, read);
    // Every size the format allows is read from the header, then held
    // against the limits before the picture is allocated.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    png_uint_32 ppmX = 0, ppmY = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &ppmX, &ppmY, &unit) && unit == PNG_RESOLUTION_METER && ppmX && ppmY) {
        out.dpiX = ppmX * kInchesPerMetre;
        out.dpiY = ppmY * kInchesPerMetre;
    }
    // A header read answers the size whatever the data holds.
    const bool fileCanHold =
        limits.headerOnly ||
        codedDataCanHold(leastImageDataBytes(width, height, colorType, png_get_bit_depth(png, info)),
                         double(imageDataBytes(data, size)), kDeflateLargestRatio);
    // A read that succeeds writes every pixel of every row (an interlaced one
    // over its seven passes); one that fails gives no picture.
    status = beginPicture(out, width, height, limits, fileCanHold, Fill::everyPixelWritten);
    if (status != Ok)
        png_error(png, "size");
    if (limits.headerOnly) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Ok;
    }

    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    else if (!(colorType & PNG_COLOR_MASK_ALPHA))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_size_t(width) * 4)
        png_error(png, "unexpected row layout");

    // The library hands over R, G, B, A; the shared swap makes them B, G, R,
    // A. A row read whole is swapped at once, while it is still in the
    // cache: the library's own byte-at-a-time swap took longer than this
    // and the copy together. An interlaced picture is whole only after its
    // last pass.
    if (passes == 1) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, reinterpret_cast<png_bytep>(out.row(int(y))), nullptr);
            swapRedBlue(out.row(int(y)), width);
        }
    } else {
        rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = reinterpret_cast<png_bytep>(out.row(int(y)));
        png_read_image(png, rows.data());
        swapRedBlue(out.words.data(), out.words.size());
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return Ok;
}

}  // namespace

Status decodePng(const std::uint8_t* data, std::size_t size, Picture& out, const DecodeLimits& limits)
{
    MemoryReader reader{data, size, 0};
    return decodeFrom(readFromMemory, &reader, nullptr, data, size, out, limits);
}

Status readPngHeader(const FileSource& file, Picture& out)
{
    DecodeLimits limits;
    limits.headerOnly = true;
    Status failure = Ok;
    FileReader reader{file, 0, &failure};
    return decodeFrom(readFromFile, &reader, &failure, nullptr, 0, out, limits);
}

Status encodePng(const Picture& picture, const EncodeOptions&, Bytes& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quietWarning);
    if (!png)
        return OutOfMemory;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return OutOfMemory;
    }
    out.clear();
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return GenericError;
    }
    png_set_write_fn(png, &out, writeToBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (picture.dpiX > 0 && picture.dpiY > 0)
        png_set_pHYs(png, info, resolutionField(picture.dpiX / kInchesPerMetre, PNG_UINT_31_MAX),
                     resolutionField(picture.dpiY / kInchesPerMetre, PNG_UINT_31_MAX), PNG_RESOLUTION_METER);
    // Each row takes whichever of the none, sub, up and Paeth filters leaves
    // the smallest sum of distances from zero, at zlib level 6 with the
    // filtered-data strategy: the choice most PNG writers make. Unfiltered
    // painted rows leave deflate long, poor matches: files several times
    // larger and slower to write.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP | PNG_FILTER_PAETH);
    png_set_compression_level(png, 6);
    png_set_compression_strategy(png, Z_FILTERED);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(picture.row(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return Ok;
}

}  // namespace Gdiplus

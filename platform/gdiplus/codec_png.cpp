// PNG through libpng: every colour type and depth expands to 8-bit B, G, R, A
// (16-bit samples keep their high byte); writes 8-bit RGBA, unfiltered.
#include "platform/gdiplus/picture.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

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

void writeToBytes(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void flushNothing(png_structp) {}

void quietWarning(png_structp, png_const_charp) {}

}  // namespace

Status decodePng(const std::uint8_t* data, std::size_t size, Picture& out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quietWarning);
    if (!png)
        return OutOfMemory;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return OutOfMemory;
    }
    MemoryReader reader{data, size, 0};
    std::vector<png_bytep> rows;
    Status status = Ok;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return status == Ok ? UnknownImageFormat : status;
    }
    png_set_read_fn(png, &reader, readFromMemory);
    png_set_user_limits(png, std::uint32_t(kMaxPictureSide), std::uint32_t(kMaxPictureSide));
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    status = allocatePicture(out, width, height);
    if (status != Ok)
        png_error(png, "size");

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
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_size_t(width) * 4)
        png_error(png, "layout");

    png_uint_32 ppmX = 0, ppmY = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &ppmX, &ppmY, &unit) && unit == PNG_RESOLUTION_METER && ppmX && ppmY) {
        out.dpiX = ppmX * kInchesPerMetre;
        out.dpiY = ppmY * kInchesPerMetre;
    }
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(out.row(int(y)));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return Ok;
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
    // Unfiltered rows at zlib level 6, the settings libvips saves with: the
    // adaptive filters cost far more time than they save in size on
    // painted pictures.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(picture.row(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return Ok;
}

}  // namespace Gdiplus

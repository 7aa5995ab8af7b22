// JPEG through libjpeg-turbo: grey, colour and CMYK files (baseline or
// progressive) decode to opaque B, G, R, A; writes colour JPEG at the asked
// quality (75 by default) with its resolution in the JFIF header.
#include "platform/gdiplus/picture.h"

// jpeglib.h uses FILE without including its header.
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <memory>
#include <new>
#include <string>

namespace Gdiplus {

namespace {

constexpr int kDefaultQuality = 75;
constexpr std::size_t kReservedOutputLimit = std::size_t(64) << 20;
constexpr double kCentimetresPerInch = 2.54;

struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Keeps the library's message of the error that ended the work, then jumps.
void jumpOnError(j_common_ptr info)
{
    auto* error = reinterpret_cast<ErrorJump*>(info->err);
    error->manager.format_message(info, error->message);
    std::longjmp(error->jump, 1);
}
void quietMessage(j_common_ptr) {}

// Whether the bytes after the first scan's header can hold that scan: in
// Huffman coding every block of every component in it takes at least one
// bit. Arithmetic coding has no such least size, so it is not judged.
bool scanDataCanHold(const jpeg_decompress_struct& info)
{
    if (info.arith_code)
        return true;
    double blocks = 0;
    for (int i = 0; i < info.comps_in_scan; ++i)
        blocks += double(info.cur_comp_info[i]->width_in_blocks) * double(info.cur_comp_info[i]->height_in_blocks);
    return codedDataCanHold(blocks / 8, double(info.src->bytes_in_buffer), 1);
}

// The library's output, coded a chunk at a time into a buffer of its own
// and appended to the file's bytes: the file grows in place instead of in
// a block that the library moves each time it doubles.
struct AppendingDestination {
    jpeg_destination_mgr manager;
    Bytes* out;
    JOCTET chunk[std::size_t(64) << 10];
};

void startChunk(j_compress_ptr info)
{
    auto* d = reinterpret_cast<AppendingDestination*>(info->dest);
    d->manager.next_output_byte = d->chunk;
    d->manager.free_in_buffer = sizeof d->chunk;
}

// Appends the chunk's first `used` bytes; refused memory ends the work
// through the library's error exit, as its own allocations do.
void appendUsed(j_compress_ptr info, std::size_t used)
{
    auto* d = reinterpret_cast<AppendingDestination*>(info->dest);
    bool appended = false;
    try {
        d->out->insert(d->out->end(), d->chunk, d->chunk + used);
        appended = true;
    } catch (const std::bad_alloc&) {
    }
    if (!appended)
        ERREXIT(info, JERR_OUT_OF_MEMORY);
}

// A full chunk: the library asks for room only once it is all used.
boolean appendChunk(j_compress_ptr info)
{
    appendUsed(info, sizeof AppendingDestination::chunk);
    startChunk(info);
    return TRUE;
}

void appendLastChunk(j_compress_ptr info)
{
    appendUsed(info, sizeof AppendingDestination::chunk - info->dest->free_in_buffer);
}

void setDensity(Picture& out, int unit, double x, double y)
{
    if (x <= 0 || y <= 0)
        return;
    if (unit == 1) {
        out.dpiX = x;
        out.dpiY = y;
    } else if (unit == 2) {
        out.dpiX = x * kCentimetresPerInch;
        out.dpiY = y * kCentimetresPerInch;
    }
}

}  // namespace

Status decodeJpeg(const std::uint8_t* data, std::size_t size, Picture& out, const DecodeLimits& limits)
{
    jpeg_decompress_struct info;
    ErrorJump error;
    error.message[0] = 0;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpOnError;
    error.manager.output_message = quietMessage;
    std::vector<std::uint8_t> cmykRow;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return refuseDecode(out, UnknownImageFormat,
                            std::string("The JPEG file cannot be read: ") + error.message + ".");
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_calc_output_dimensions(&info);
    setDensity(out, info.density_unit, info.X_density, info.Y_density);
    const Status status = beginPicture(out, info.output_width, info.output_height, limits, scanDataCanHold(info));
    if (status != Ok || limits.headerOnly) {
        jpeg_destroy_decompress(&info);
        return status;
    }
    jpeg_start_decompress(&info);
    if (cmyk)
        cmykRow.resize(std::size_t(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        const int y = int(info.output_scanline);
        JSAMPROW row = cmyk ? cmykRow.data() : reinterpret_cast<JSAMPROW>(out.row(y));
        jpeg_read_scanlines(&info, &row, 1);
        if (!cmyk)
            continue;
        // Adobe files store CMYK inverted: each byte is 255 minus the ink.
        std::uint32_t* dst = out.row(y);
        for (JDIMENSION x = 0; x < info.output_width; ++x) {
            const std::uint8_t* p = &cmykRow[4 * x];
            const unsigned k = p[3];
            dst[x] = 0xff000000u | ((p[0] * k / 255) << 16) | ((p[1] * k / 255) << 8) | (p[2] * k / 255);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return Ok;
}

Status encodeJpeg(const Picture& picture, const EncodeOptions& options, Bytes& out)
{
    jpeg_compress_struct info;
    ErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpOnError;
    error.manager.output_message = quietMessage;
    out.clear();
    // Room for a byte a pixel, within a bound: more than most pictures take
    // at any quality, and room never written costs little.
    const std::size_t room = std::size_t(picture.width) * std::size_t(picture.height);
    out.reserve(room < kReservedOutputLimit ? room : kReservedOutputLimit);
    std::unique_ptr<AppendingDestination> destination(new AppendingDestination);
    destination->manager.init_destination = startChunk;
    destination->manager.empty_output_buffer = appendChunk;
    destination->manager.term_destination = appendLastChunk;
    destination->out = &out;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        out.clear();
        return GenericError;
    }
    jpeg_create_compress(&info);
    info.dest = &destination->manager;
    info.image_width = JDIMENSION(picture.width);
    info.image_height = JDIMENSION(picture.height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&info);
    int quality = options.hasQuality ? options.quality : kDefaultQuality;
    quality = quality < 0 ? 0 : quality > 100 ? 100 : quality;
    jpeg_set_quality(&info, quality, TRUE);
    if (picture.dpiX > 0 && picture.dpiY > 0) {
        info.density_unit = 1;
        info.X_density = UINT16(resolutionField(picture.dpiX, 0xffff));
        info.Y_density = UINT16(resolutionField(picture.dpiY, 0xffff));
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(picture.row(int(info.next_scanline))));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return Ok;
}

}  // namespace Gdiplus

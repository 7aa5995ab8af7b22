#pragma once
// What a codec decodes to and encodes from: straight (not premultiplied)
// words with bytes B, G, R, A in memory, top row first, and the resolution.

#include "platform/gdiplus/types.h"

#include <cstdint>
#include <vector>

namespace Gdiplus {

// No picture is decoded beyond these sizes: they bound every allocation a
// file can ask for.
constexpr std::int64_t kMaxPictureSide = 65535;
constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 28;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> words;
    // Dots per inch; zero when the file gives none.
    double dpiX = 0;
    double dpiY = 0;

    std::uint32_t* row(int y) { return words.data() + std::size_t(y) * std::size_t(width); }
    const std::uint32_t* row(int y) const { return words.data() + std::size_t(y) * std::size_t(width); }
};

// A resolution as the whole number a file's field holds, rounded; one beyond
// the field's largest value `limit` (or infinite) is written as that value.
std::uint32_t resolutionField(double value, std::uint32_t limit);

// Sizes the picture's words; InvalidParameter for sizes below 1,
// OutOfMemory beyond the limits above or when the memory is refused.
Status allocatePicture(Picture& picture, std::int64_t width, std::int64_t height);

using Bytes = std::vector<std::uint8_t>;

// Encoder options that the callers can set.
struct EncodeOptions {
    bool hasQuality = false;
    int quality = 75;
};

// Each back end: decode a whole file image, encode a picture to one.
// Decoders answer Ok, UnknownImageFormat for malformed data, or OutOfMemory.
Status decodeBmp(const std::uint8_t* data, std::size_t size, Picture& out);
Status decodePng(const std::uint8_t* data, std::size_t size, Picture& out);
Status decodeJpeg(const std::uint8_t* data, std::size_t size, Picture& out);
Status decodeGif(const std::uint8_t* data, std::size_t size, Picture& out);
Status decodeTiff(const std::uint8_t* data, std::size_t size, Picture& out);

Status encodeBmp(const Picture& picture, const EncodeOptions& options, Bytes& out);
Status encodePng(const Picture& picture, const EncodeOptions& options, Bytes& out);
Status encodeJpeg(const Picture& picture, const EncodeOptions& options, Bytes& out);
Status encodeGif(const Picture& picture, const EncodeOptions& options, Bytes& out);
Status encodeTiff(const Picture& picture, const EncodeOptions& options, Bytes& out);

// The raw format a file image starts like; ImageFormatUndefined otherwise.
GUID sniffFormat(const std::uint8_t* data, std::size_t size);

}  // namespace Gdiplus

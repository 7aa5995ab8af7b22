#pragma once
// What a codec decodes to and encodes from: straight (not premultiplied)
// words with bytes B, G, R, A in memory, top row first, and the resolution.

#include "platform/gdiplus/file_source.h"
#include "platform/gdiplus/read_buffer.h"
#include "platform/gdiplus/types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Gdiplus {

struct Picture {
    int width = 0;
    int height = 0;
    Words words;
    // Dots per inch; zero when the file gives none.
    double dpiX = 0;
    double dpiY = 0;
    // Why the decode failed, in words the user can be shown; empty when it
    // worked.
    std::string error;

    std::uint32_t* row(int y) { return words.data() + std::size_t(y) * std::size_t(width); }
    const std::uint32_t* row(int y) const { return words.data() + std::size_t(y) * std::size_t(width); }
};

// A resolution as the whole number a file's field holds, rounded; one beyond
// the field's largest value `limit` (or infinite) is written as that value.
std::uint32_t resolutionField(double value, std::uint32_t limit);

// Whether a new picture's words start as zeros (transparent black) or are
// left for a decoder that writes every one of them.
enum class Fill { zeros, everyPixelWritten };

// Sizes the picture's words; InvalidParameter for sizes below 1,
// OutOfMemory beyond the limits above or when the memory is refused.
Status allocatePicture(Picture& picture, std::int64_t width, std::int64_t height, Fill fill = Fill::zeros);

// A failed decode: the status, with the reason kept in the picture.
Status refuseDecode(Picture& picture, Status status, std::string reason);

// What every decoder does once the header has given the size (and the
// resolution is in the picture): a header-only read records the size and
// stops; otherwise the size is held against the caller's limits
// (OutOfMemory) and against what the file can hold (`fileCanHold` false:
// UnknownImageFormat, the file is far too short for it) before the words
// are allocated. Ok with the size recorded; the caller stops there when the
// read is header-only.
Status beginPicture(Picture& picture, std::int64_t width, std::int64_t height, const DecodeLimits& limits,
                    bool fileCanHold = true, Fill fill = Fill::zeros);

// Whether `dataBytes` of coded data can decode to `neededBytes`, given the
// coding's largest ratio of decoded to coded bytes. Floating point: declared
// sizes multiplied together can pass 64 bits.
bool codedDataCanHold(double neededBytes, double dataBytes, double largestRatio);

// The largest ratios of decoded to coded bytes: deflate (one 258-byte match
// in about two bits) and LZW (a b-bit code gives at most 2^b bytes, the most
// at 12 bits).
constexpr double kDeflateLargestRatio = 1032;
constexpr double kLzwLargestRatio = 4096 * 8 / 12.0;
// Formats whose coding can describe large areas without data (skipped runs
// of a run-length BMP, the logical screen around a GIF frame) may declare at
// most this many pixels per byte of the file.
constexpr double kSparsePixelsPerByte = 65536;

using Bytes = std::vector<std::uint8_t>;

// Encoder options that the callers can set.
struct EncodeOptions {
    bool hasQuality = false;
    int quality = 75;
};

// Where an encoder that writes its file front to back puts the bytes: a
// vector, or a stream that takes the rows as they are made instead of one
// copy of the whole file after it.
class ByteSink {
public:
    // Room for a file of `bytes`, asked for before the first write by an
    // encoder that knows the size; false when the room cannot be had.
    virtual bool reserve(std::uint64_t bytes) = 0;
    virtual bool write(const void* data, std::size_t size) = 0;
    // The vector the bytes go to, when they go to one.
    virtual Bytes* vector() { return nullptr; }

protected:
    ~ByteSink() = default;
};

// A sink that appends to a vector.
class BytesSink final : public ByteSink {
public:
    explicit BytesSink(Bytes& out) : m_out(out) {}
    bool reserve(std::uint64_t bytes) override;
    bool write(const void* data, std::size_t size) override;
    Bytes* vector() override { return &m_out; }

private:
    Bytes& m_out;
};

// Each back end: decode a whole file image, encode a picture to one.
// Decoders answer Ok, UnknownImageFormat for malformed or unsupported data,
// or OutOfMemory (beyond the limits, or memory refused); a failure leaves its
// reason in the picture's error.
Status decodeBmp(const std::uint8_t* data, std::size_t size, Picture& out, const DecodeLimits& limits = {});
Status decodePng(const std::uint8_t* data, std::size_t size, Picture& out, const DecodeLimits& limits = {});
Status decodeJpeg(const std::uint8_t* data, std::size_t size, Picture& out, const DecodeLimits& limits = {});
Status decodeGif(const std::uint8_t* data, std::size_t size, Picture& out, const DecodeLimits& limits = {});
Status decodeTiff(const std::uint8_t* data, std::size_t size, Picture& out, const DecodeLimits& limits = {});

// The decoders that read a file a stretch at a time as they go; each answers
// as its format's decoder of the whole file image does.
Status decodeBmpFile(const FileSource& file, Picture& out, const DecodeLimits& limits = {});
Status decodeTiffFile(const FileSource& file, Picture& out, const DecodeLimits& limits = {});
// A header read alone from the file, only the bytes before the pixels; each
// answers as its format's decoder of the whole file image does header only.
Status readPngHeader(const FileSource& file, Picture& out);

Status encodeBmp(const Picture& picture, const EncodeOptions& options, Bytes& out);
// The same file written to a sink; Win32Error when the sink refuses it.
Status encodeBmpTo(const Picture& picture, const EncodeOptions& options, ByteSink& out);
Status encodePng(const Picture& picture, const EncodeOptions& options, Bytes& out);
Status encodeJpeg(const Picture& picture, const EncodeOptions& options, Bytes& out);
Status encodeGif(const Picture& picture, const EncodeOptions& options, Bytes& out);
Status encodeTiff(const Picture& picture, const EncodeOptions& options, Bytes& out);
// The same file handed to a sink; Win32Error when the sink refuses it.
Status encodeTiffTo(const Picture& picture, const EncodeOptions& options, ByteSink& out);
// The TIFF that encodeTiff writes, of `height` rows of `width` pixels
// handed over one at a time as R, G, B, A bytes, top row first.
Status encodeTiffRows(int width, int height, double dpiX, double dpiY, const RgbaRowSource& rowAt, Bytes& out);

// The raw format a file image starts like; ImageFormatUndefined otherwise.
GUID sniffFormat(const std::uint8_t* data, std::size_t size);

}  // namespace Gdiplus

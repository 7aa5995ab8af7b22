// Our own BMP reader and writer: 1, 4, 8, 16, 24 and 32 bits per pixel,
// uncompressed, with bit-field masks or run-length coded (8 and 4 bits),
// rows in either order; writes 32-bit rows bottom-up with a 40-byte header.
#include "platform/gdiplus/bmp_dib.h"
#include "platform/gdiplus/large_pages.h"
#include "platform/gdiplus/read_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Gdiplus {

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kFileHeaderSize = 14;
constexpr double kMetresPerInch = 0.0254;

std::uint32_t u32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::int32_t i32(const std::uint8_t* p) { return std::int32_t(u32(p)); }

void put32(Bytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}
void put16(Bytes& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

// One channel taken out of a pixel by its mask and scaled to 8 bits.
struct MaskChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t maximum = 0;

    explicit MaskChannel(std::uint32_t m = 0) : mask(m)
    {
        if (!m)
            return;
        while (!((m >> shift) & 1))
            ++shift;
        maximum = m >> shift;
    }
    std::uint32_t value(std::uint32_t pixel, std::uint32_t absent) const
    {
        if (!mask)
            return absent;
        const std::uint64_t v = (pixel & mask) >> shift;
        return std::uint32_t((v * 255 + maximum / 2) / maximum);
    }
};

struct DibLayout {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    std::size_t paletteOffset = 0;
    std::size_t paletteEntries = 0;
    double dpiX = 0;
    double dpiY = 0;
};

// Reads the description; the reason it cannot be read, or null.
const char* readLayout(const std::uint8_t* info, std::size_t size, DibLayout& d)
{
    if (size < kInfoHeaderSize)
        return "The BMP file's header is cut short.";
    const std::uint32_t headerSize = u32(info);
    if (headerSize < kInfoHeaderSize || headerSize > size)
        return "The BMP file's header has an impossible size.";
    d.width = i32(info + 4);
    const std::int64_t height = i32(info + 8);
    d.topDown = height < 0;
    d.height = height < 0 ? -height : height;
    d.bitCount = u16(info + 14);
    d.compression = u32(info + 16);
    const std::int32_t ppmX = i32(info + 24);
    const std::int32_t ppmY = i32(info + 28);
    if (ppmX > 0 && ppmY > 0) {
        d.dpiX = ppmX * kMetresPerInch;
        d.dpiY = ppmY * kMetresPerInch;
    }
    const std::uint32_t colorsUsed = u32(info + 32);
    bool known = false;
    switch (d.bitCount) {
    case 1:
    case 24:
        known = d.compression == kBiRgb;
        break;
    case 4:
        known = d.compression == kBiRgb || d.compression == kBiRle4;
        break;
    case 8:
        known = d.compression == kBiRgb || d.compression == kBiRle8;
        break;
    case 16:
    case 32:
        known = d.compression == kBiRgb || d.compression == kBiBitfields;
        break;
    default:
        return "BMP files with this number of bits per pixel are not supported.";
    }
    if (!known)
        return "BMP files with this compression are not supported.";
    // Run-length coding describes its rows from the bottom up only.
    if (d.topDown && d.compression != kBiRgb && d.compression != kBiBitfields)
        return "The BMP file's run-length coded rows run top-down, which the format does not allow.";
    std::size_t offset = headerSize;
    if (d.compression == kBiBitfields) {
        if (headerSize >= 52) {
            for (int i = 0; i < 3; ++i)
                d.masks[i] = u32(info + 40 + 4 * i);
            if (headerSize >= 56)
                d.masks[3] = u32(info + 52);
        } else {
            if (size - offset < 12)
                return "The BMP file's colour masks are cut short.";
            for (int i = 0; i < 3; ++i)
                d.masks[i] = u32(info + offset + 4 * i);
            offset += 12;
        }
    } else if (d.bitCount == 16) {
        d.masks[0] = 0x7c00;
        d.masks[1] = 0x03e0;
        d.masks[2] = 0x001f;
    }
    if (d.bitCount <= 8) {
        if (colorsUsed > (1u << d.bitCount))
            return "The BMP file's colour table is larger than its pixels can index.";
        d.paletteEntries = colorsUsed ? colorsUsed : (std::size_t(1) << d.bitCount);
    } else {
        if (colorsUsed > 256)
            return "The BMP file's colour table is too large.";
        d.paletteEntries = colorsUsed;
    }
    d.paletteOffset = offset;
    if (d.paletteEntries * 4 > size - offset)
        return "The BMP file's colour table is cut short.";
    return nullptr;
}

std::int64_t rowBytes(const DibLayout& d) { return ((d.width * d.bitCount + 31) / 32) * 4; }

bool runLengthCoded(const DibLayout& d) { return d.compression == kBiRle8 || d.compression == kBiRle4; }

// Expands run-length coded bits into one palette index per pixel, bottom row
// first. Pixels the coding skips (deltas, ends of lines, an early end) keep
// index 0, as other readers show them; a run past its row's end is cut
// there. Coded data that ends early leaves the rest unset.
void expandRunLength(const DibLayout& d, const std::uint8_t* bits, std::size_t size, std::vector<std::uint8_t>& out)
{
    const bool four = d.compression == kBiRle4;
    const std::int64_t width = d.width, height = d.height;
    std::int64_t x = 0, y = 0;
    auto put = [&](unsigned index) {
        if (x < width && y < height)
            out[std::size_t(y * width + x)] = std::uint8_t(index);
        ++x;
    };
    std::size_t at = 0;
    while (at + 2 <= size && y < height) {
        const unsigned count = bits[at], value = bits[at + 1];
        at += 2;
        if (count > 0) {
            // Encoded: one byte repeated, or two 4-bit indices taking turns.
            for (unsigned i = 0; i < count; ++i)
                put(four ? (i % 2 ? value & 15 : value >> 4) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (at + 2 > size)
                break;
            x += bits[at];
            y += bits[at + 1];
            at += 2;
        } else {
            // Absolute: `value` indices as they are, padded to a 16-bit word.
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            if (bytes > size - at)
                break;
            for (unsigned i = 0; i < value; ++i)
                put(four ? (i % 2 ? bits[at + i / 2] & 15 : bits[at + i / 2] >> 4) : bits[at + i]);
            at += bytes + (bytes & 1);
        }
    }
}

// The file's little-endian words are this machine's: each is loaded whole
// and gathered into `alphaBits` as it is copied, in one pass that the
// compiler takes many words at a time (the rows are told apart from the
// file's bytes).
void copyPlainWords(std::uint32_t* __restrict dst, const std::uint8_t* __restrict src, std::size_t count,
                    std::uint32_t& alphaBits)
{
    std::uint32_t gathered = 0;
    for (std::size_t x = 0; x < count; ++x) {
        std::uint32_t word;
        std::memcpy(&word, src + 4 * x, 4);
        dst[x] = word;
        gathered |= word;
    }
    alphaBits |= gathered;
}

// The bytes the pixels need at least: whole rows, or for run-length coding
// one byte per so many pixels (the coding can skip areas without data).
bool bitsCanHold(const DibLayout& d, std::size_t bitsSize)
{
    if (runLengthCoded(d))
        return double(d.width) * double(d.height) <= double(bitsSize) * kSparsePixelsPerByte;
    return double(rowBytes(d)) * double(d.height) <= double(bitsSize);
}

// Where a DIB's pixel bits come from: a block in memory, or a file read a
// band of rows at a time.
class MemoryBits {
public:
    MemoryBits(const std::uint8_t* bits, std::size_t size) : m_bits(bits), m_size(size) {}
    std::size_t size() const { return m_size; }
    // `count` rows of `stride` bytes from row `first` on, in the file's
    // order; the caller has checked that the bits hold them.
    const std::uint8_t* rows(std::int64_t first, std::int64_t, std::int64_t stride) { return m_bits + first * stride; }
    // Every byte of the bits.
    const std::uint8_t* all() { return m_bits; }
    // The most rows that one call of rows() hands over.
    std::int64_t bandRows(std::int64_t height, std::int64_t) const { return height; }

private:
    const std::uint8_t* m_bits;
    std::size_t m_size;
};

class FileBits {
public:
    FileBits(const FileSource& file, std::uint64_t offset) : m_file(file), m_offset(offset) {}
    std::size_t size() const { return std::size_t(m_file.size - m_offset); }
    const std::uint8_t* rows(std::int64_t first, std::int64_t count, std::int64_t stride)
    {
        m_band.resize(std::size_t(count * stride));
        return m_file.readAll(m_offset + std::uint64_t(first * stride), m_band.data(), m_band.size()) ? m_band.data()
                                                                                                      : nullptr;
    }
    const std::uint8_t* all()
    {
        m_band.resize(size());
        return m_file.readAll(m_offset, m_band.data(), m_band.size()) ? m_band.data() : nullptr;
    }
    // Bands of about kBandBytes, which stay in the cache between the read
    // and the conversion; at least one row.
    std::int64_t bandRows(std::int64_t height, std::int64_t stride) const
    {
        return std::max<std::int64_t>(1,
                                      std::min<std::int64_t>(height, kBandBytes / std::max<std::int64_t>(stride, 1)));
    }

private:
    static constexpr std::int64_t kBandBytes = std::int64_t(256) << 10;
    const FileSource& m_file;
    std::uint64_t m_offset;
    ReadBuffer m_band;
};

Status bitsUnreadable(Picture& out)
{
    Words().swap(out.words);
    return refuseDecode(out, UnknownImageFormat, "The BMP file's pixels cannot be read: the file ended early.");
}

template <typename Bits>
Status convertDibBits(const DibLayout& d, const std::uint8_t* info, Bits& bits, Picture& out);

template <typename Bits>
Status decodeDibBits(const std::uint8_t* info, std::size_t infoSize, Bits& bits, Picture& out,
                     const DecodeLimits& limits)
{
    DibLayout d;
    if (const char* why = readLayout(info, infoSize, d))
        return refuseDecode(out, UnknownImageFormat, why);
    out.dpiX = d.dpiX;
    out.dpiY = d.dpiY;
    // Every pixel is written below, whatever the coding.
    const Status status =
        beginPicture(out, d.width, d.height, limits, bitsCanHold(d, bits.size()), Fill::everyPixelWritten);
    if (status != Ok || limits.headerOnly)
        return status;
    try {
        return convertDibBits(d, info, bits, out);
    } catch (const std::bad_alloc&) {
        Words().swap(out.words);
        return refuseDecode(out, OutOfMemory, "There is not enough memory to read the BMP file.");
    }
}

// Writes every pixel of the picture sized for the layout.
template <typename Bits>
Status convertDibBits(const DibLayout& d, const std::uint8_t* info, Bits& bits, Picture& out)
{
    std::uint32_t palette[256] = {};
    for (std::size_t i = 0; i < d.paletteEntries && i < 256; ++i)
        palette[i] = u32(info + d.paletteOffset + 4 * i) | 0xff000000u;
    auto paletteWord = [&](unsigned index) {
        return index < d.paletteEntries ? palette[index] : 0xff000000u;  // entries past the table read black
    };

    if (runLengthCoded(d)) {
        std::vector<std::uint8_t> indices(std::size_t(d.width) * std::size_t(d.height), 0);
        const std::uint8_t* coded = bits.all();
        if (!coded)
            return bitsUnreadable(out);
        expandRunLength(d, coded, bits.size(), indices);
        for (std::int64_t y = 0; y < d.height; ++y) {
            const std::uint8_t* src = indices.data() + std::size_t(d.height - 1 - y) * std::size_t(d.width);
            std::uint32_t* dst = out.row(int(y));
            for (std::int64_t x = 0; x < d.width; ++x)
                dst[x] = paletteWord(src[x]);
        }
        return Ok;
    }

    const std::int64_t stride = rowBytes(d);
    const MaskChannel red(d.masks[0]), green(d.masks[1]), blue(d.masks[2]), alpha(d.masks[3]);

    // Plain 32-bit rows are the file's words as they stand.
    const bool plainWords = d.bitCount == 32 && d.compression == kBiRgb;
    std::uint32_t alphaBits = 0;
    const std::int64_t band = bits.bandRows(d.height, stride);
    for (std::int64_t first = 0; first < d.height; first += band) {
        const std::int64_t count = std::min(band, d.height - first);
        const std::uint8_t* rows = bits.rows(first, count, stride);
        if (!rows)
            return bitsUnreadable(out);
        for (std::int64_t fileRow = first; fileRow < first + count; ++fileRow) {
            const std::uint8_t* src = rows + (fileRow - first) * stride;
            std::uint32_t* dst = out.row(int(d.topDown ? fileRow : d.height - 1 - fileRow));
            if (plainWords) {
                copyPlainWords(dst, src, std::size_t(d.width), alphaBits);
                continue;
            }
            for (std::int64_t x = 0; x < d.width; ++x) {
                std::uint32_t word = 0;
                switch (d.bitCount) {
                case 1:
                case 4:
                case 8: {
                    const std::int64_t bitPos = x * d.bitCount;
                    word = paletteWord((src[bitPos / 8] >> (8 - d.bitCount - bitPos % 8)) & ((1u << d.bitCount) - 1));
                    break;
                }
                case 24:
                    word = 0xff000000u | src[3 * x] | (src[3 * x + 1] << 8) | (std::uint32_t(src[3 * x + 2]) << 16);
                    break;
                case 16:
                case 32: {
                    const std::uint32_t p = d.bitCount == 16 ? u16(src + 2 * x) : u32(src + 4 * x);
                    word = (alpha.value(p, 255) << 24) | (red.value(p, 0) << 16) | (green.value(p, 0) << 8) |
                           blue.value(p, 0);
                    break;
                }
                }
                dst[x] = word;
            }
        }
    }
    // Plain 32-bit rows whose fourth byte is zero everywhere hold no alpha.
    if (plainWords && (alphaBits >> 24) == 0)
        for (std::uint32_t& w : out.words)
            w |= 0xff000000u;
    return Ok;
}

// Checks the 14-byte file header of a file of `size` bytes; the reason it
// is refused, or null with the offset of the pixel bits.
const char* readFileHeader(const std::uint8_t* header, std::uint64_t size, std::uint32_t& bitsOffset)
{
    if (size < kFileHeaderSize + kInfoHeaderSize || header[0] != 'B' || header[1] != 'M')
        return "The file is no BMP file or is cut short.";
    bitsOffset = u32(header + 10);
    if (bitsOffset < kFileHeaderSize + kInfoHeaderSize || bitsOffset > size)
        return "The BMP file's pixels start outside the file.";
    return nullptr;
}

}  // namespace

std::size_t packedDibBitsOffset(const std::uint8_t* info, std::size_t size)
{
    DibLayout d;
    if (readLayout(info, size, d))
        return 0;
    return d.paletteOffset + d.paletteEntries * 4;
}

Status decodeDib(const std::uint8_t* info, std::size_t infoSize, const std::uint8_t* bits, std::size_t bitsSize,
                 Picture& out, const DecodeLimits& limits)
{
    MemoryBits source(bits, bitsSize);
    return decodeDibBits(info, infoSize, source, out, limits);
}

Status decodeBmp(const std::uint8_t* data, std::size_t size, Picture& out, const DecodeLimits& limits)
{
    std::uint32_t bitsOffset = 0;
    if (const char* why = size < kFileHeaderSize ? "The file is no BMP file or is cut short."
                                                 : readFileHeader(data, size, bitsOffset))
        return refuseDecode(out, UnknownImageFormat, why);
    return decodeDib(data + kFileHeaderSize, bitsOffset - kFileHeaderSize, data + bitsOffset, size - bitsOffset, out,
                     limits);
}

Status decodeBmpFile(const FileSource& file, Picture& out, const DecodeLimits& limits)
{
    std::uint8_t header[kFileHeaderSize] = {};
    std::uint32_t bitsOffset = 0;
    const bool headerRead = file.size >= kFileHeaderSize && file.readAll(0, header, kFileHeaderSize);
    if (const char* why =
            headerRead ? readFileHeader(header, file.size, bitsOffset) : "The file is no BMP file or is cut short.")
        return refuseDecode(out, UnknownImageFormat, why);
    // The description and colour table, read whole; the bits follow a band
    // of rows at a time.
    ReadBuffer info;
    try {
        info.resize(bitsOffset - kFileHeaderSize);
    } catch (const std::bad_alloc&) {
        return refuseDecode(out, OutOfMemory, "There is not enough memory to read the BMP file.");
    }
    if (!file.readAll(kFileHeaderSize, info.data(), info.size()))
        return refuseDecode(out, UnknownImageFormat, "The BMP file's header cannot be read: the file ended early.");
    FileBits source(file, bitsOffset);
    return decodeDibBits(info.data(), info.size(), source, out, limits);
}

Status encodeBmp(const Picture& picture, const EncodeOptions& options, Bytes& out)
{
    out.clear();
    BytesSink sink(out);
    return encodeBmpTo(picture, options, sink);
}

Status encodeBmpTo(const Picture& picture, const EncodeOptions&, ByteSink& out)
{
    const std::uint64_t pixelBytes = std::uint64_t(picture.width) * std::uint64_t(picture.height) * 4;
    const std::uint64_t total = kFileHeaderSize + kInfoHeaderSize + pixelBytes;
    if (total > 0xffffffffu)
        return ValueOverflow;
    if (!out.reserve(total))
        return Win32Error;
    Bytes header;
    header.push_back('B');
    header.push_back('M');
    put32(header, std::uint32_t(total));
    put32(header, 0);
    put32(header, kFileHeaderSize + kInfoHeaderSize);
    put32(header, kInfoHeaderSize);
    put32(header, std::uint32_t(picture.width));
    put32(header, std::uint32_t(picture.height));
    put16(header, 1);
    put16(header, 32);
    put32(header, kBiRgb);
    put32(header, std::uint32_t(pixelBytes));
    put32(header, resolutionField(picture.dpiX / kMetresPerInch, 0x7fffffff));
    put32(header, resolutionField(picture.dpiY / kMetresPerInch, 0x7fffffff));
    put32(header, 0);
    put32(header, 0);
    if (!out.write(header.data(), header.size()))
        return Win32Error;
    const std::size_t rowSize = std::size_t(picture.width) * 4;
    for (int y = picture.height - 1; y >= 0; --y)
        if (!out.write(picture.row(y), rowSize))
            return Win32Error;
    return Ok;
}

}  // namespace Gdiplus

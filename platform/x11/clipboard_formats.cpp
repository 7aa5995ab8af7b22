/*
 * Converts clipboard data between the layer's bytes and those of the X selection, in both
 * directions. toSelectionBytes and fromSelectionBytes switch on the format: text goes through the
 * UTF converters, bitmaps gain or lose a file header, and TIFF data passes unchanged. Bitmaps are
 * checked by dibPixelOffset on both paths, so their header fields are tested against the real byte
 * count before use. Nothing here keeps state between calls.
 */
#include "platform/x11/clipboard_formats.h"

#include <cstring>

namespace w32::x11 {

namespace {

constexpr std::size_t fileHeaderSize = 14;
constexpr std::size_t infoHeaderSize = 40;

std::uint32_t readLe32(const unsigned char* p)
{
    // Assembled byte by byte, so p needs no alignment and the host's byte order does not matter.
    // The casts come before the shifts to keep a high top byte out of the sign bit.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void writeLe32(unsigned char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Checks a DIB (info header first) and tells where its pixels start.
std::optional<std::size_t> dibPixelOffset(const unsigned char* dib, std::size_t size)
{
    if (size < infoHeaderSize)
        return std::nullopt;
    const std::uint32_t headerSize = readLe32(dib);
    // The header states its own length: 40 for the plain one, more for later versions. Shorter
    // ones lack the fields read below.
    if (headerSize < infoHeaderSize || headerSize > size)
        return std::nullopt;
    const std::int64_t width = static_cast<std::int32_t>(readLe32(dib + 4));
    // A negative height marks a top-down bitmap. It is widened to 64 bits first, so that negating
    // the smallest 32-bit value cannot overflow.
    std::int64_t height = static_cast<std::int32_t>(readLe32(dib + 8));
    if (height < 0)
        height = -height;
    const unsigned bitCount = static_cast<unsigned>(dib[14]) | static_cast<unsigned>(dib[15]) << 8;
    const std::uint32_t compression = readLe32(dib + 16);
    const std::uint32_t colorsUsed = readLe32(dib + 32);
    if (width <= 0 || height <= 0 || !imageSizeAllowed(width, height))
        return std::nullopt;
    std::uint64_t offset = headerSize;
    if (compression == 3 && headerSize == infoHeaderSize)
        offset += 12;  // three channel masks follow a plain info header
    // Palette entries take 4 bytes, and a count of 0 means the full palette. At 8 bits that is 256
    // entries, so after a plain header the pixels start at 40 + 1024 = 1064.
    if (bitCount <= 8)
        offset += 4ull * (colorsUsed ? colorsUsed : (1u << bitCount));
    if (offset > size)
        return std::nullopt;
    if (compression == 0 || compression == 3) {
        // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words,
        // so 12 bytes. Other compression values skip this test, as their data length does not
        // follow from the dimensions.
        const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
        if (offset + stride * static_cast<std::uint64_t>(height) > size)
            return std::nullopt;
    }
    return static_cast<std::size_t>(offset);
}

std::optional<std::vector<unsigned char>> utf16ToUtf8(const std::vector<unsigned char>& data)
{
    std::vector<unsigned char> out;
    // Text ends at the first zero unit or at the end of the data, whichever comes first. An odd
    // last byte is dropped by the division.
    const std::size_t units = data.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        std::uint32_t c = static_cast<std::uint32_t>(data[2 * i]) | static_cast<std::uint32_t>(data[2 * i + 1]) << 8;
        if (c == 0)
            break;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
            const std::uint32_t low =
                static_cast<std::uint32_t>(data[2 * i + 2]) | static_cast<std::uint32_t>(data[2 * i + 3]) << 8;
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half carries 10 bits above 0x10000. D83D DE00 gives 0x10000 + 0xF400 +
                // 0x200 = U+1F600, and the extra step of i skips the low half.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;  // a lone surrogate
        if (c < 0x80) {
            out.push_back(static_cast<unsigned char>(c));
        } else if (c < 0x800) {
            // The shift binds tighter than the bitwise or, so U+00E9 becomes 0xC0 | 3 and 0x80 |
            // 0x29, the bytes C3 A9.
            out.push_back(static_cast<unsigned char>(0xC0 | c >> 6));
            out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<unsigned char>(0xE0 | c >> 12));
            out.push_back(static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<unsigned char>(0xF0 | c >> 18));
            out.push_back(static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

void pushUnit(std::vector<unsigned char>* out, std::uint32_t unit)
{
    out->push_back(static_cast<unsigned char>(unit));
    out->push_back(static_cast<unsigned char>(unit >> 8));
}

// Malformed sequences become U+FFFD; the result ends with a zero unit.
std::vector<unsigned char> utf8ToUtf16(const std::vector<unsigned char>& data)
{
    std::vector<unsigned char> out;
    std::size_t i = 0;
    while (i < data.size()) {
        const unsigned char b = data[i];
        // These defaults are the outcome for a rejected sequence: one replacement character and a
        // step of one byte. E2 82 41 therefore yields two replacements and then the letter A,
        // which is not swallowed.
        std::uint32_t c = 0xFFFD;
        std::size_t length = 1;
        if (b < 0x80) {
            c = b;
        } else {
            const std::size_t need = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
            if (need && i + need <= data.size()) {
                // The mask strips the length marker from the lead byte: 0x1F for two bytes, 0x0F
                // for three, 0x07 for four. E2 82 AC starts as 2 and ends as 0x20AC.
                std::uint32_t v = b & (0x7F >> need);
                bool good = true;
                for (std::size_t k = 1; k < need; ++k) {
                    if ((data[i + k] & 0xC0) != 0x80)
                        good = false;
                    v = v << 6 | (data[i + k] & 0x3F);
                }
                // The smallest value that needs this many bytes. It turns away overlong forms such
                // as E0 80 AF, which would decode to 0x2F, a one-byte character.
                const std::uint32_t least = need == 2 ? 0x80 : need == 3 ? 0x800 : 0x10000;
                if (good && v >= least && v <= 0x10FFFF && !(v >= 0xD800 && v < 0xE000)) {
                    c = v;
                    length = need;
                }
            }
        }
        if (c == 0)
            break;
        if (c >= 0x10000) {
            // The reverse of the pairing in utf16ToUtf8: U+1F600 less 0x10000 is 0xF600, giving
            // D800 + 3D and DC00 + 200.
            pushUnit(&out, 0xD800 + ((c - 0x10000) >> 10));
            pushUnit(&out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            pushUnit(&out, c);
        }
        i += length;
    }
    pushUnit(&out, 0);
    return out;
}

}  // namespace

bool imageSizeAllowed(std::int64_t width, std::int64_t height)
{
    // The sides are bounded before they are multiplied, so the product cannot overflow. 8000 x
    // 5120 is exactly the limit and passes; 30000 x 30000 fails on the product.
    return width > 0 && height > 0 && width <= 30000 && height <= 30000 && width * height <= 40960000;
}

std::string targetOfFormat(unsigned format)
{
    switch (format) {
    case clipboardUnicodeText:
        return "UTF8_STRING";
    case clipboardDib:
        return "image/bmp";
    case clipboardTiff:
        return "image/tiff";
    default:
        return {};
    }
}

std::optional<std::vector<unsigned char>> toSelectionBytes(unsigned format, const std::vector<unsigned char>& data)
{
    switch (format) {
    case clipboardUnicodeText:
        return utf16ToUtf8(data);
    case clipboardDib: {
        const auto offset = dibPixelOffset(data.data(), data.size());
        if (!offset)
            return std::nullopt;
        // The vector starts zeroed, which leaves the reserved bytes 6 to 9 at 0. Bytes 2 and 10
        // take the file size and the pixel position from the start of the file, 54 for a 24-bit
        // bitmap with a plain header.
        std::vector<unsigned char> file(fileHeaderSize + data.size());
        file[0] = 'B';
        file[1] = 'M';
        writeLe32(&file[2], static_cast<std::uint32_t>(file.size()));
        writeLe32(&file[10], static_cast<std::uint32_t>(fileHeaderSize + *offset));
        std::memcpy(&file[fileHeaderSize], data.data(), data.size());
        return file;
    }
    case clipboardTiff:
        return data;
    default:
        return std::nullopt;
    }
}

std::optional<std::vector<unsigned char>> fromSelectionBytes(unsigned format, const std::vector<unsigned char>& data)
{
    switch (format) {
    case clipboardUnicodeText:
        return utf8ToUtf16(data);
    case clipboardDib: {
        if (data.size() < fileHeaderSize || data[0] != 'B' || data[1] != 'M')
            return std::nullopt;
        std::vector<unsigned char> dib(data.begin() + fileHeaderSize, data.end());
        // Checked after the file header is removed, because dibPixelOffset expects the info header
        // at byte 0.
        if (!dibPixelOffset(dib.data(), dib.size()))
            return std::nullopt;
        return dib;
    }
    case clipboardTiff: {
        // Only the byte-order mark and magic number are checked here; the
        // TIFF reader checks the rest.
        const bool little = data.size() >= 4 && data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0;
        const bool big = data.size() >= 4 && data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42;
        if (!little && !big)
            return std::nullopt;
        return data;
    }
    default:
        return std::nullopt;
    }
}

}  // namespace w32::x11

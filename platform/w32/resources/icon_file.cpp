/*
 * Turns the bytes of an icon or cursor file into one premultiplied image and back. The reader
 * checks the directory, ranks its entries by width, then hands each candidate to the PNG or the
 * DIB decoder, chosen by signature, until one succeeds. Both decoders leave the same kind of
 * image, rows top-down, so the later steps need not know the encoding. The writer produces a
 * single 32-bit DIB with a mask, undoing the premultiplication on the way.
 */
#include "platform/w32/resources/icon_file.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace w32 {
namespace {

constexpr int kMaxSide = 256;
constexpr std::size_t kDirectoryEntry = 16;
constexpr std::size_t kInfoHeader = 40;

// Neither read checks a length, so callers must first make sure the bytes exist.
std::uint32_t read16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | (p[1] << 8)); }
std::uint32_t read32(const std::uint8_t* p) { return read16(p) | (read16(p + 2) << 16); }

void put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// DIB rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, rounded up to 96, so 12
// bytes.
std::size_t rowBytes(std::size_t width, std::size_t bits) { return (width * bits + 31) / 32 * 4; }

// One image: a DIB of `size` bytes whose height counts the mask too.
bool readImage(const std::uint8_t* dib, std::size_t size, IconFileImage& image)
{
    if (size < kInfoHeader)
        return false;
    const std::uint32_t headerSize = read32(dib);
    const std::int32_t width = static_cast<std::int32_t>(read32(dib + 4));
    const std::int32_t doubleHeight = static_cast<std::int32_t>(read32(dib + 8));
    const std::uint32_t bits = read16(dib + 14);
    const std::uint32_t compression = read32(dib + 16);
    std::uint32_t colours = read32(dib + 32);
    // A negative height, which marks a top-down DIB, fails the lower bound, so the row arithmetic
    // below can assume bottom-up.
    if (headerSize < kInfoHeader || headerSize > size || width < 1 || width > kMaxSide || doubleHeight < 2 ||
        doubleHeight > 2 * kMaxSide || doubleHeight % 2 || compression != 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    // A count of 0 stands for the full palette, so 4 bits give 16 colours. Deeper images get no
    // palette, and their rows are taken to follow the header directly.
    if (bits <= 8 && (colours == 0 || colours > (1u << bits)))
        colours = 1u << bits;
    else if (bits > 8)
        colours = 0;
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(doubleHeight / 2);
    const std::size_t palette = headerSize;
    const std::size_t colourRows = palette + 4 * static_cast<std::size_t>(colours);
    const std::size_t maskRows = colourRows + rowBytes(w, bits) * h;
    // This one test covers the pixel reads that follow. A 32 x 32 image of 4 bits needs 40 + 64 +
    // 512 + 128 = 744 bytes.
    if (maskRows + rowBytes(w, 1) * h > size)
        return false;

    image.width = width;
    image.height = static_cast<int>(h);
    image.pixels.assign(w * h, 0);
    bool anyAlpha = false;
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* row = dib + colourRows + rowBytes(w, bits) * (h - 1 - y);
        for (std::size_t x = 0; x < w; ++x) {
            std::uint32_t word = 0;
            if (bits == 32)
                word = read32(row + 4 * x);
            else if (bits == 24)
                word = static_cast<std::uint32_t>(row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16));
            else {
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 2 takes the upper
                // half of byte 1 and x = 3 the lower. An index past the palette gives black.
                const std::size_t bit = x * bits;
                const std::uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                word = index < colours ? read32(dib + palette + 4 * index) & 0xFFFFFF : 0;
            }
            // Whether alpha is in use is known only after the last pixel, hence the second pass. A
            // 32-bit image whose alpha bytes are all 0 counts as having none, or it would vanish
            // entirely.
            anyAlpha = anyAlpha || (bits == 32 && (word >> 24) != 0);
            image.pixels[y * w + x] = word;
        }
    }
    // Without alpha in the colours, the mask says which pixels show.
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* mask = dib + maskRows + rowBytes(w, 1) * (h - 1 - y);
        for (std::size_t x = 0; x < w; ++x) {
            std::uint32_t& word = image.pixels[y * w + x];
            if (anyAlpha)
                word = premultipliedWord(word);
            else
                word = (mask[x / 8] >> (7 - x % 8)) & 1 ? 0 : (word | 0xFF000000u);
        }
    }
    return true;
}

// An image kept as a whole PNG file, as larger icons are stored.
bool readPngImage(const std::uint8_t* bytes, std::size_t size, IconFileImage& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes, size))
        return false;
    // The size is checked before the pixel buffer is allocated from it.
    if (png.width < 1 || png.width > kMaxSide || png.height < 1 || png.height > kMaxSide) {
        png_image_free(&png);
        return false;
    }
    // Bytes B, G, R, A read as little-endian words put blue in bits 0-7.
    png.format = PNG_FORMAT_BGRA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = premultipliedWord(read32(pixels.data() + 4 * i));
    return true;
}

bool isPng(const std::uint8_t* bytes, std::size_t size)
{
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= sizeof kSignature && std::memcmp(bytes, kSignature, sizeof kSignature) == 0;
}

}  // namespace

// Adding 127 before the division rounds to nearest: 100 at alpha 128 gives 12927 / 255 = 50. Alpha
// itself is kept.
std::uint32_t premultipliedWord(std::uint32_t straight)
{
    const std::uint32_t a = straight >> 24;
    std::uint32_t word = a << 24;
    for (int shift = 0; shift < 24; shift += 8)
        word |= (((straight >> shift) & 0xFF) * a + 127) / 255 << shift;
    return word;
}

// 50 at alpha 128 gives 12814 / 128 = 100. Alpha 0 leaves no colour to recover and would divide by
// zero. A channel above its alpha, such as 200 at 100, comes to 510 and would spill into its
// neighbour without the clamp.
std::uint32_t straightWord(std::uint32_t word)
{
    const std::uint32_t a = word >> 24;
    if (a == 0)
        return 0;
    std::uint32_t straight = a << 24;
    for (int shift = 0; shift < 24; shift += 8)
        straight |= std::min<std::uint32_t>(255, (((word >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
    return straight;
}

bool readIconFile(const std::uint8_t* bytes, std::size_t size, int wantedWidth, IconFileImage& image)
{
    image = IconFileImage{};
    if (!bytes || size < 6 || read16(bytes) != 0)
        return false;
    const std::uint32_t type = read16(bytes + 2);
    const std::size_t count = read16(bytes + 4);
    if ((type != 1 && type != 2) || count == 0 || 6 + count * kDirectoryEntry > size)
        return false;
    // The wanted width first, then the directory's order.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < count; ++i) {
        // A width byte of 0 stands for 256. So a wanted width of 0 matches no entry, and the
        // directory's order stands.
        const int width = bytes[6 + i * kDirectoryEntry] ? bytes[6 + i * kDirectoryEntry] : 256;
        if (width == wantedWidth)
            order.insert(order.begin(), i);
        else
            order.push_back(i);
    }
    for (std::size_t i : order) {
        const std::uint8_t* entry = bytes + 6 + i * kDirectoryEntry;
        const std::uint64_t length = read32(entry + 8);
        const std::uint64_t offset = read32(entry + 12);
        // Testing the offset first keeps the subtraction from going below zero. A range outside
        // the file ends the search at once, while an image that merely fails to decode is passed
        // over.
        if (offset > size || length > size - offset)
            return false;
        IconFileImage candidate;
        const std::uint8_t* data = bytes + offset;
        const std::size_t dataSize = static_cast<std::size_t>(length);
        if (!(isPng(data, dataSize) ? readPngImage(data, dataSize, candidate) : readImage(data, dataSize, candidate)))
            continue;
        candidate.cursor = type == 2;
        if (candidate.cursor) {
            // In a cursor's entry these fields hold the hot spot; for an icon they are ignored. A
            // stored 40 in an image 32 wide becomes 31.
            candidate.hotX = std::min(static_cast<int>(read16(entry + 4)), candidate.width - 1);
            candidate.hotY = std::min(static_cast<int>(read16(entry + 6)), candidate.height - 1);
        }
        image = std::move(candidate);
        return true;
    }
    return false;
}

// Bad sides, or a pixel count that does not match them, give an empty vector.
std::vector<std::uint8_t> writeIconFile(const IconFileImage& image)
{
    std::vector<std::uint8_t> out;
    if (image.width < 1 || image.width > kMaxSide || image.height < 1 || image.height > kMaxSide ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
        return out;
    const std::size_t w = static_cast<std::size_t>(image.width);
    const std::size_t h = static_cast<std::size_t>(image.height);
    const std::size_t maskStride = rowBytes(w, 1);
    const std::size_t length = kInfoHeader + 4 * w * h + maskStride * h;
    put16(out, 0);
    put16(out, image.cursor ? 2 : 1);
    put16(out, 1);
    // A side of 256 is stored as 0, which the reader turns back into 256 when it compares widths.
    out.push_back(static_cast<std::uint8_t>(image.width & 0xFF));
    out.push_back(static_cast<std::uint8_t>(image.height & 0xFF));
    out.push_back(0);
    out.push_back(0);
    put16(out, image.cursor ? static_cast<std::uint32_t>(image.hotX) : 1);
    put16(out, image.cursor ? static_cast<std::uint32_t>(image.hotY) : 32);
    put32(out, static_cast<std::uint32_t>(length));
    put32(out, 6 + kDirectoryEntry);
    put32(out, kInfoHeader);
    put32(out, static_cast<std::uint32_t>(w));
    put32(out, static_cast<std::uint32_t>(2 * h));
    put16(out, 1);
    put16(out, 32);
    // Six zero words fill bytes 16 to 39 of the header, among them no compression and no palette.
    for (int i = 0; i < 6; ++i)
        put32(out, 0);
    for (std::size_t y = h; y-- > 0;)
        for (std::size_t x = 0; x < w; ++x)
            put32(out, straightWord(image.pixels[y * w + x]));
    // The mask matters for a fully transparent image: the reader finds no alpha there and falls
    // back on it, and without the set bits each pixel would turn opaque.
    for (std::size_t y = h; y-- > 0;) {
        std::vector<std::uint8_t> mask(maskStride, 0);
        for (std::size_t x = 0; x < w; ++x)
            if ((image.pixels[y * w + x] >> 24) == 0)
                mask[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), mask.begin(), mask.end());
    }
    return out;
}

}  // namespace w32

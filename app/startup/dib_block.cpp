/*
 * Works out how many bytes a received bitmap takes, checking each header field before the
 * arithmetic that uses it and giving 0 for whatever it refuses.
 */
#include "app/startup/dib_block.h"

#include "platform/w32/gdi/gdi_types.h"

#include <cstring>

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::int64_t kLargestSide = 30000;
constexpr std::int64_t kLargestPixelCount = 40960000;
constexpr std::uint32_t kLargestPalette = 256;

}  // namespace

std::uint64_t acceptedDibSize(const std::uint8_t* bytes, std::size_t size)
{
    w32::BITMAPINFOHEADER header;
    if (!bytes || size < sizeof header)
        return 0;
    std::memcpy(&header, bytes, sizeof header);
    if (header.biSize < sizeof header || header.biSize > size)
        return 0;
    const std::int64_t width = header.biWidth;
    // Widened before the sign is changed, because the lowest 32-bit value has no positive
    // counterpart.
    const std::int64_t height = header.biHeight < 0 ? -std::int64_t{header.biHeight} : header.biHeight;
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide || width * height > kLargestPixelCount)
        return 0;
    const unsigned bits = header.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return 0;
    if (header.biCompression != kBiRgb && !(header.biCompression == kBiBitfields && (bits == 16 || bits == 32)))
        return 0;
    if (header.biClrUsed > kLargestPalette || (bits <= 8 && header.biClrUsed > (1u << bits)))
        return 0;
    // A count of 0 means a full palette up to 8 bits, so 256 entries at 8 bits, and none above.
    const std::uint64_t colours = header.biClrUsed ? header.biClrUsed : (bits <= 8 ? (1u << bits) : 0);
    const std::uint64_t masks = header.biCompression == kBiBitfields && header.biSize == sizeof header ? 12 : 0;
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4 = 12
    // bytes.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
    const std::uint64_t total = header.biSize + masks + colours * 4 + stride * static_cast<std::uint64_t>(height);
    return total <= size ? total : 0;
}

#include "installer/libraries/payload/package_format.h"

#include <cstring>

namespace payload {
namespace format {

std::int32_t getI32(const std::uint8_t* r, int offset)
{
    const std::uint8_t* b = r + offset;
    return static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                                     std::uint32_t(b[3]) << 24);
}

void putI32(std::uint8_t* r, int offset, std::int32_t value)
{
    const std::uint32_t v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        r[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void putU16(std::uint8_t* r, int offset, std::uint16_t value)
{
    r[offset] = static_cast<std::uint8_t>(value & 0xFF);
    r[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void putText(std::uint8_t* r, int offset, int width, const PayloadString* text)
{
    const std::size_t length = pstrLength(text);
    std::memset(r + offset, 0, width);
    if (length + 3 <= std::size_t(width))
        std::memcpy(r + offset, pstrText(text), length);
}

PayloadString* getText(const std::uint8_t* r, int offset, int width, int encoding)
{
    const void* end = std::memchr(r + offset, 0, width);
    const std::size_t length = end ? static_cast<const std::uint8_t*>(end) - (r + offset) : width;
    PayloadString* text = pstrNewFrom(r + offset, length, encoding);
    return text ? text : pstrNew();
}

}  // namespace format
}  // namespace payload

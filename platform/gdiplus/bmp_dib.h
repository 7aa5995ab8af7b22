#pragma once
// Device-independent bitmaps: the header with its masks and colour table,
// then the pixel rows. Files add a 14-byte file header in front; clipboard
// and memory blocks hand the two parts over separately.

#include "platform/gdiplus/picture.h"

namespace Gdiplus {

// Decodes a DIB from its description (header, masks, colour table) and
// its pixel bits; every read stays within the two given sizes.
Status decodeDib(const std::uint8_t* info, std::size_t infoSize, const std::uint8_t* bits, std::size_t bitsSize,
                 Picture& out, const DecodeLimits& limits = {});

// Where the bits of a packed DIB (description directly followed by the bits)
// start: the header size, three masks for a 40-byte BI_BITFIELDS header, and
// the colour table. Zero when the description is malformed or does not fit.
std::size_t packedDibBitsOffset(const std::uint8_t* info, std::size_t size);

}  // namespace Gdiplus

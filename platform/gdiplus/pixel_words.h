#pragma once
// Conversions of 32-bit pixel words. Codec words hold bytes B, G, R, A in
// memory (red in bits 16-23); paint-core words hold red in bits 0-7. The swap
// between the two layouts is its own inverse and lives only here, beside the
// premultiplication rule that every path shares.

#include <cstddef>
#include <cstdint>

namespace Gdiplus {

// Exchanges the bytes in bits 0-7 and 16-23 of every word, in place.
void swapRedBlue(std::uint32_t* words, std::size_t count);
// Copies count words from source to target with red and blue exchanged.
void copySwappingRedBlue(std::uint32_t* target, const std::uint32_t* source, std::size_t count);

// Colour channels multiplied by alpha with rounding: c * a / 255.
std::uint32_t premultiplyWord(std::uint32_t straight);
// The inverse, rounded and clamped to 255; a zero alpha gives zero colour.
std::uint32_t unpremultiplyWord(std::uint32_t premultiplied);

// Premultiplied source over: over + under x (1 - alpha of over), rounded.
std::uint32_t premultipliedOver(std::uint32_t over, std::uint32_t under);

void premultiplyWords(std::uint32_t* target, const std::uint32_t* source, std::size_t count);
// Both in one pass: the words premultiplied with red and blue exchanged.
void premultiplySwappingRedBlue(std::uint32_t* target, const std::uint32_t* source, std::size_t count);
void unpremultiplyWords(std::uint32_t* target, const std::uint32_t* source, std::size_t count);

}  // namespace Gdiplus

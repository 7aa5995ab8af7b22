#pragma once
// A device-independent bitmap handed over by another process: a
// BITMAPINFOHEADER (or a larger header), masks, palette and pixels in one
// block. Nothing of it is trusted until checked.
#include <cstddef>
#include <cstdint>

// The bytes the bitmap occupies, or 0 when the block is not an acceptable
// bitmap: a header of at least 40 bytes, uncompressed or bit-field pixels of
// a standard depth, at most 256 palette colours, at most 30000 pixels a
// side and 40,960,000 in all, and everything within the received size.
std::uint64_t acceptedDibSize(const std::uint8_t* bytes, std::size_t size);

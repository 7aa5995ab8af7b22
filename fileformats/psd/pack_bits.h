#pragma once
// PackBits, the run-length coding of PSD channel rows: runs of equal bytes
// become a count and the byte, everything else literal groups of at most 128.
#include <cstddef>
#include <cstdint>

// Packs n source bytes into at most capacity bytes; the packed length, always
// even (an odd result gets a 0x80 no-op byte), or -1 when it does not fit.
// A capacity of 2n + 2 always fits.
long packBitsRow(const std::uint8_t* source, std::size_t n, std::uint8_t* destination, std::size_t capacity);

// Unpacks size source bytes, appending at destination[*written]; false when
// the output would pass capacity. A group cut short by the end of the source
// ends the row.
bool unpackBitsRow(const std::uint8_t* source, std::size_t size, std::uint8_t* destination, std::size_t capacity,
                   std::size_t* written);

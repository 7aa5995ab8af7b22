#pragma once
// The filter a PNG row of 8-bit, four-channel pixels is written with: of
// none, sub, up and Paeth, the one whose filtered bytes lie nearest zero in
// sum, each byte counted as its distance from 0 modulo 256 (v or 256 - v);
// on a tie the earlier in that order. The filters take each byte from the
// byte of the same channel to its left and above, so filtering the codec's
// B, G, R, A rows gives the bytes of filtering R, G, B, A rows with the
// channels exchanged the same way, and the same sums.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Gdiplus {

// PNG's filter type numbers.
enum class PngFilter : std::uint8_t { None = 0, Sub = 1, Up = 2, Paeth = 4 };

// Room for one row under each filter, kept from row to row.
class PngRowFilter {
public:
    explicit PngRowFilter(std::size_t width);

    // Filters `row` (`width` pixels) against `above` (nullptr for the first
    // row, which is filtered against zeros), and answers the chosen filter.
    // Its bytes, in the row's own channel order, are at filtered().
    PngFilter filter(const std::uint32_t* row, const std::uint32_t* above);

    // The chosen row's words, four-byte aligned, with one free byte before
    // them for the filter type.
    std::uint32_t* filtered() { return m_rows[m_chosen].data() + 1; }

private:
    std::size_t m_width;
    std::vector<std::uint32_t> m_zeros;
    // A free word, then the row: none, sub, up, Paeth.
    std::vector<std::uint32_t> m_rows[4];
    int m_chosen = 0;
};

}  // namespace Gdiplus

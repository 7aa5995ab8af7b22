#include "paintcore/stamps/shifted_mask_cache.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <utility>
#include <vector>

using namespace paintcore;

namespace {

std::vector<uint8_t> RandomMask(int w, int h, int channels, std::mt19937& rng)
{
    std::vector<uint8_t> mask(static_cast<size_t>(w) * h * channels);
    for (uint8_t& b : mask)
        b = static_cast<uint8_t>(rng());
    return mask;
}

// The shift as made anew, in its rows' first w + 1 bytes.
std::vector<uint8_t> Fresh(const std::vector<uint8_t>& mask, int w, int h, int channels, int fx, int fy)
{
    const int stride = ShiftedRowBytes(w);
    std::vector<uint8_t> out(static_cast<size_t>(stride) * (h + 1));
    ShiftScratch scratch;
    ShiftCoverage(mask.data(), w, h, channels, fx, fy, out.data(), stride, scratch);
    return out;
}

void ExpectRowsEqual(const uint8_t* got, const std::vector<uint8_t>& want, int w, int h)
{
    const int stride = ShiftedRowBytes(w);
    for (int j = 0; j <= h; ++j)
        for (int i = 0; i <= w; ++i)
            ASSERT_EQ(got[j * stride + i], want[static_cast<size_t>(j) * stride + i]) << i << "," << j;
}

// One mask through many repeated phases, then a mask of other bytes but the
// same size, one differing only in a colour channel, and other sizes: every
// answer equals the fresh shift, and a repeated phase of an unchanged mask
// costs no shift.
TEST(ShiftedMaskCache, HandsBackTheFreshShiftOfTheMaskGiven)
{
    std::mt19937 rng(7);
    struct Size {
        int w, h, channels;
    };
    for (const Size size : {Size{5, 5, 1}, Size{4, 6, 2}, Size{16, 16, 1}, Size{3, 2, 4}, Size{17, 5, 1}}) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << "x" << size.channels);
        ShiftedMaskCache cache;
        std::vector<uint8_t> mask = RandomMask(size.w, size.h, size.channels, rng);
        const bool kept = size.w <= ShiftedMaskCache::kLargestKeptSide;
        // Phases along a row, then along a diagonal (which may share slots).
        std::vector<std::pair<int, int>> phases;
        for (int round = 0; round < 3; ++round)
            for (int k = 0; k < 256; k += 5) {
                phases.emplace_back(k, 77);
                phases.emplace_back(k, (k * 3) & 255);
            }
        for (const auto& phase : phases)
            ExpectRowsEqual(cache.Shift(mask.data(), size.w, size.h, size.channels, phase.first, phase.second),
                            Fresh(mask, size.w, size.h, size.channels, phase.first, phase.second), size.w, size.h);
        if (kept)
            EXPECT_LT(cache.ShiftsMade(), static_cast<int64_t>(phases.size() / 2));
        else
            EXPECT_EQ(cache.ShiftsMade(), static_cast<int64_t>(phases.size()));
        // A phase kept for the old mask must not answer for a new one.
        mask[mask.size() - 1] ^= 0x40;
        ExpectRowsEqual(cache.Shift(mask.data(), size.w, size.h, size.channels, 5, 77),
                        Fresh(mask, size.w, size.h, size.channels, 5, 77), size.w, size.h);
        // Only the last channel is coverage: a colour byte changes nothing.
        if (size.channels > 1) {
            const int64_t before = cache.ShiftsMade();
            mask[0] ^= 0x11;
            cache.Shift(mask.data(), size.w, size.h, size.channels, 5, 77);
            EXPECT_EQ(cache.ShiftsMade(), before);
        }
        // The same bytes read as a mask of another shape.
        if (size.w > 1 && size.channels == 1 && (size.w * size.h) % 2 == 0) {
            const int w = size.w * size.h / 2;
            ExpectRowsEqual(cache.Shift(mask.data(), w, 2, 1, 5, 77), Fresh(mask, w, 2, 1, 5, 77), w, 2);
        }
    }
}

// Every phase along a row, a column, a diagonal and an antidiagonal, twice
// over: each line's phases are kept side by side, so the second pass makes
// no shift.
TEST(ShiftedMaskCache, KeepsEveryPhaseOfAStraightLine)
{
    std::mt19937 rng(11);
    const std::vector<uint8_t> mask = RandomMask(9, 9, 1, rng);
    using Phase = std::pair<int, int> (*)(int);
    const Phase lines[] = {[](int k) { return std::make_pair(k, 77); }, [](int k) { return std::make_pair(77, k); },
                           [](int k) { return std::make_pair(k, k); },
                           [](int k) { return std::make_pair(k, 255 - k); }};
    for (size_t line = 0; line < std::size(lines); ++line) {
        ShiftedMaskCache cache;
        for (int pass = 0; pass < 2; ++pass)
            for (int k = 0; k < 256; ++k) {
                const auto [fx, fy] = lines[line](k);
                cache.Shift(mask.data(), 9, 9, 1, fx, fy);
            }
        EXPECT_EQ(cache.ShiftsMade(), 256) << "line " << line;
    }
}

}  // namespace

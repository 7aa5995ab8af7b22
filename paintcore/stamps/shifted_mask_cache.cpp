/*
 * Hands out shifted masks from a table with one slot per hashed phase, refilled on demand. Shift
 * first makes sure the table belongs to the mask given; ShiftMissing then fills a slot, or a
 * separate buffer for masks too large to keep.
 */
#include "paintcore/stamps/shifted_mask_cache.h"

#include <cstring>

namespace paintcore {

bool ShiftedMaskCache::SameMask(const uint8_t* mask, int w, int h, int channels) const
{
    if (w != width || h != height)
        return false;
    const size_t n = static_cast<size_t>(w) * h;
    if (channels == 1)
        return std::memcmp(mask, coverage.data(), n) == 0;
    // Points at the last byte of the first pixel; changes in the other channels do not drop the
    // kept shifts.
    const uint8_t* at = mask + channels - 1;
    for (size_t i = 0; i < n; ++i)
        if (at[i * channels] != coverage[i])
            return false;
    return true;
}

void ShiftedMaskCache::KeepMask(const uint8_t* mask, int w, int h, int channels)
{
    const size_t n = static_cast<size_t>(w) * h;
    coverage.resize(n);
    for (size_t i = 0; i < n; ++i)
        coverage[i] = mask[i * channels + channels - 1];
    width = w;
    height = h;
    slotBytes = ShiftedRowBytes(w) * (h + 1);
    slots.resize(static_cast<size_t>(slotBytes) * kSlots);
    // Resizing does not clear old shifts; the phase -1 is what marks a slot as empty.
    slotPhase.assign(kSlots, -1);
}

const uint8_t* ShiftedMaskCache::Shift(const uint8_t* mask, int w, int h, int channels, int fx, int fy)
{
    if (w > kLargestKeptSide || h > kLargestKeptSide)
        return ShiftKept(mask, w, h, channels, fx, fy);
    if (!SameMask(mask, w, h, channels))
        KeepMask(mask, w, h, channels);
    return ShiftKept(mask, w, h, channels, fx, fy);
}

const uint8_t* ShiftedMaskCache::ShiftMissing(const uint8_t* mask, int w, int h, int channels, int fx, int fy)
{
    const int stride = ShiftedRowBytes(w);
    if (w > kLargestKeptSide || h > kLargestKeptSide) {
        unkept.resize(static_cast<size_t>(stride) * (h + 1));
        ++shiftsMade;
        ShiftCoverage(mask, w, h, channels, fx, fy, unkept.data(), stride, scratch);
        return unkept.data();
    }
    const int slot = Slot(fx, fy);
    uint8_t* out = slots.data() + static_cast<size_t>(slot) * slotBytes;
    ++shiftsMade;
    ShiftCoverage(mask, w, h, channels, fx, fy, out, stride, scratch);
    // Phase (3, 5) goes to slot 103 under the tag 773, replacing any other phase there.
    slotPhase[slot] = fx * 256 + fy;
    return out;
}

}  // namespace paintcore

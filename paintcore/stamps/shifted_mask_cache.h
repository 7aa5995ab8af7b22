#pragma once

// The shifted coverages of one small mask, kept per sub-pixel phase. A
// stroke's dabs share one mask while the stamp stays, and the phases of a
// line's dabs come round again, so most dabs find their shift made already.
// Each call compares the mask's coverage with the one the kept shifts were
// made from and drops them all when it differs: what is handed back is
// always ShiftCoverage of the mask given, byte for byte.

#include "paintcore/stamps/sub_pixel_shift.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace paintcore {

class ShiftedMaskCache {
public:
    // Masks up to this side are kept; larger ones are shifted anew each call.
    static constexpr int kLargestKeptSide = 16;
    static constexpr int kSlots = 512;

    // ShiftCoverage of the w x h mask (its last channel) by (fx, fy), in
    // (h + 1) rows of ShiftedRowBytes(w) bytes; valid until the next call.
    const uint8_t* Shift(const uint8_t* mask, int w, int h, int channels, int fx, int fy);
    // Shift without the comparison, for a caller that knows the last Shift
    // was of this very mask, unchanged since. Inline: a stroke's dabs mostly
    // find their phase kept.
    const uint8_t* ShiftKept(const uint8_t* mask, int w, int h, int channels, int fx, int fy)
    {
        if (w <= kLargestKeptSide && h <= kLargestKeptSide) {
            const int slot = Slot(fx, fy);
            if (slotPhase[static_cast<size_t>(slot)] == fx * 256 + fy)
                return slots.data() + static_cast<size_t>(slot) * slotBytes;
        }
        return ShiftMissing(mask, w, h, channels, fx, fy);
    }

    // Shifts made since the cache was built, for the tests.
    int64_t ShiftsMade() const { return shiftsMade; }

private:
    // The 256 phases along a row, a column, a diagonal or an antidiagonal
    // (a line at 45 degrees, whose dabs have equal phases on both axes)
    // never share a slot: the weight of fx (31), its sum with that of fy (33)
    // and their difference (29) are odd, and fy's weight (2) is twice an odd
    // number, each so taking 256 steps to come round modulo 512.
    static int Slot(int fx, int fy) { return (fx * 31 + fy * 2) & (kSlots - 1); }
    // ShiftKept of a phase not kept, or of a mask too large to keep.
    const uint8_t* ShiftMissing(const uint8_t* mask, int w, int h, int channels, int fx, int fy);
    // True when the kept shifts were made from this mask.
    bool SameMask(const uint8_t* mask, int w, int h, int channels) const;
    void KeepMask(const uint8_t* mask, int w, int h, int channels);

    std::vector<uint8_t> coverage;  // the last channel of the kept mask
    int width = -1, height = -1;
    int slotBytes = 0;
    std::vector<uint8_t> slots;
    std::vector<int32_t> slotPhase;  // fx * 256 + fy, or -1 when empty
    std::vector<uint8_t> unkept;
    ShiftScratch scratch;
    int64_t shiftsMade = 0;
};

}  // namespace paintcore

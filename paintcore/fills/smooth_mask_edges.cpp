// Linear ramps along the stair-steps of a thresholded mask. Pairs of adjacent
// lines are walked together; where one line's "on" run ends before or after
// the other's, a ramp on the shorter line runs from the value it had before
// the step to the value after it, so a staircase edge becomes a slope. The
// ramps collect in an image of their own and are composited over the mask.

#include "paintcore/fills/pixel_page_cache.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/ops/paint_ops.h"

#include <memory>

namespace paintcore {
namespace {

enum class PairState { Neither, AOnly, BOnly, Both };

// Reads and writes one line of a pair: a row (lines counted in y, positions
// in x) or a column.
struct LinePair {
    PixelPageCache* mask;
    PixelPageCache* ramps;
    bool rows;

    uint8_t* At(PixelPageCache* cache, int32_t line, int32_t k) const
    {
        return rows ? cache->Pixel(k, line) : cache->Pixel(line, k);
    }
    uint8_t MaskAt(int32_t line, int32_t k) const { return *At(mask, line, k); }

    // Raises the ramp image on [p, q) from `a` towards `b`.
    void Ramp(int32_t line, int32_t p, int32_t q, int a, int b) const
    {
        for (int32_t k = p; k < q; ++k) {
            const float t = static_cast<float>(k - p + 1) / static_cast<float>(q - p + 1);
            const auto v =
                static_cast<uint8_t>(static_cast<int>((1.0f - t) * static_cast<float>(a) + t * static_cast<float>(b)));
            uint8_t* r = At(ramps, line, k);
            if (*r < v)
                *r = v;
        }
    }

    void Walk(int32_t lineA, int32_t first, int32_t last, uint8_t threshold) const
    {
        const int32_t lineB = lineA + 1;
        PairState previous = PairState::Neither, before = PairState::Neither;
        int startValue = 0;
        int32_t runStart = first;
        for (int32_t k = first; k <= last; ++k) {
            const bool onA = MaskAt(lineA, k) >= threshold;
            const bool onB = MaskAt(lineB, k) >= threshold;
            const PairState state =
                onA ? (onB ? PairState::Both : PairState::AOnly) : (onB ? PairState::BOnly : PairState::Neither);
            switch (state) {
            case PairState::AOnly:
                if (previous != PairState::AOnly) {
                    runStart = k;
                    before = previous;
                    startValue = MaskAt(lineB, k - 1);
                }
                break;
            case PairState::BOnly:
                if (previous != PairState::BOnly) {
                    runStart = k;
                    before = previous;
                    startValue = MaskAt(lineA, k - 1);
                }
                break;
            case PairState::Both:
                if (previous == PairState::AOnly)
                    Ramp(lineB, runStart, k, startValue, MaskAt(lineB, k));
                else if (previous == PairState::BOnly)
                    Ramp(lineA, runStart, k, startValue, MaskAt(lineA, k));
                break;
            case PairState::Neither: {
                const bool beforeOther = before == PairState::BOnly || before == PairState::Both;
                const bool beforeA = before == PairState::AOnly || before == PairState::Both;
                if (previous == PairState::AOnly && beforeOther)
                    Ramp(lineB, runStart, k, startValue, 0);
                else if (previous == PairState::BOnly && beforeA)
                    Ramp(lineA, runStart, k, startValue, 0);
                break;
            }
            }
            previous = state;
        }
    }
};

}  // namespace

void PixelPageCache::SmoothMaskEdges(uint8_t threshold, const ilTile& box)
{
    const uint8_t zero = 0;
    ilImageRef rampImage(new ilSmartImage(ilPixel(ilUInt8, 1, &zero)));
    rampCache = new PixelPageCache(rampImage.get(), 0, 0);
    const LinePair rows{this, rampCache, true};
    for (int32_t i = box.y; i <= box.y + box.ny - 2; ++i)
        rows.Walk(i, box.x, box.x + box.nx - 1, threshold);
    const LinePair columns{this, rampCache, false};
    for (int32_t i = box.x + 1; i <= box.x + box.nx - 2; ++i)
        columns.Walk(i, box.y, box.y + box.ny - 1, threshold);
    delete rampCache;
    rampCache = nullptr;

    // The mask's pages are written through the tile operations now.
    ReleaseAll();
    ResourceRef<PaintOps> ops(new PaintOps(image, true));
    ops->set_blend_factors(1, 7);
    ops->rect_copy(box.x, box.y, box.nx, box.ny, rampImage.get(), box.x, box.y, nullptr, 1.0f, 1.0f);
}

}  // namespace paintcore

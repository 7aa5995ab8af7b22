#pragma once

// The line loops of the fast box blur (internal to this library): one row
// blurred along its length, and one output row of the pass down the columns.
// Each has a plain form and, in builds for SSE2, a vector form equal to it
// bit for bit; BoxBlurLinesForCpu picks once.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace paintcore {

using BoxHalfWidths = std::array<int, 4>;

// Truncating division by the number of counted samples. A sum is at most
// 255 times the count, so below a count of 4096 the sum stays below 2^20 and
// a multiply by the rounded-up reciprocal with a 32-bit shift gives the
// exact quotient; larger counts divide. The count changes only near the
// ends of a line, so the reciprocal is worked out again only when it does.
class SampleDivider {
public:
    static constexpr uint32_t kExactBelow = 4096;

    void SetCount(uint32_t count)
    {
        if (count == divisor)
            return;
        divisor = count;
        reciprocal = ((uint64_t(1) << 32) + count - 1) / count;
        exact = count < kExactBelow;
    }
    uint32_t operator()(uint32_t sum) const
    {
        return exact ? uint32_t((uint64_t(sum) * reciprocal) >> 32) : sum / divisor;
    }
    bool Exact() const { return exact; }
    // Every sample is counted at least four times (once per box), so an
    // exact reciprocal fits in 32 bits.
    uint32_t Reciprocal() const { return uint32_t(reciprocal); }

private:
    uint32_t divisor = 0;
    uint64_t reciprocal = 0;
    bool exact = false;
};

// The four boxes as one running total: entering the output position adds
// the sample at each half-width ahead, leaving it removes the sample at each
// half-width behind. Samples beyond either end are neither summed nor
// counted. Between w4 and length - w4 every sample exists, the count is
// fixed and no test is needed.
struct BoxWalk {
    const BoxHalfWidths& half;
    int length;

    int InteriorBegin() const { return std::min(half[3], length); }
    int InteriorEnd() const { return std::max(InteriorBegin(), length - half[3]); }
    // The count of a position whose four boxes lie wholly inside the line:
    // no position counts more.
    uint32_t FullCount() const { return uint32_t(2 * (half[0] + half[1] + half[2] + half[3]) + 4); }

    template <typename Add>
    uint32_t Start(Add add) const
    {
        uint32_t count = 0;
        for (int w : half)
            for (int i = 0; i < w && i < length; ++i) {
                add(i);
                ++count;
            }
        return count;
    }
    template <typename Add>
    uint32_t Enter(int o, Add add) const
    {
        uint32_t count = 0;
        for (int w : half)
            if (o + w < length) {
                add(o + w);
                ++count;
            }
        return count;
    }
    template <typename Remove>
    uint32_t Leave(int o, Remove remove) const
    {
        uint32_t count = 0;
        for (int w : half)
            if (o - w >= 0) {
                remove(o - w);
                ++count;
            }
        return count;
    }
};

// One output row of the pass down the columns: the rows that enter at this
// position are added to the running totals, the rows that left after the
// previous position are taken off, and each total divided by `count` is
// the output byte.
struct ColumnStep {
    const uint8_t* entering[4];
    int enteringRows;
    const uint8_t* leaving[4];
    int leavingRows;
    uint32_t count;
    // The previous output row when it was divided by the same count, else
    // null: where no total changes, the output is that row's.
    const uint8_t* previous;
};

struct BoxBlurLines {
    // Blurs one row of `width` pixels of 4 (or 1) channels from `in` to `out`.
    void (*row4)(const BoxHalfWidths& half, int width, const uint8_t* in, uint8_t* out);
    void (*row1)(const BoxHalfWidths& half, int width, const uint8_t* in, uint8_t* out);
    // Applies `step` to `n` totals and writes `n` output bytes.
    void (*column)(uint32_t* total, size_t n, const ColumnStep& step, uint8_t* out);
    // True when the table holds the SSE2 forms.
    bool sse2;
};

void BoxBlurRow4Plain(const BoxHalfWidths& half, int width, const uint8_t* in, uint8_t* out);
void BoxBlurRow1Plain(const BoxHalfWidths& half, int width, const uint8_t* in, uint8_t* out);
void BoxBlurColumnStepPlain(uint32_t* total, size_t n, const ColumnStep& step, uint8_t* out);

const BoxBlurLines& PlainBoxBlurLines();

// The SSE2 table when the code was built for SSE2 and the processor has it,
// else the plain one.
const BoxBlurLines& BoxBlurLinesForCpu();

}  // namespace paintcore

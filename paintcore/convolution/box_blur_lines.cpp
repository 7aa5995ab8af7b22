/*
 * Blurs by sliding four box sums at once: samples enter ahead, the total is divided, samples leave
 * behind, so the work per output does not grow with the half-widths. One template serves both row
 * forms, while the column step keeps its totals in the caller's array between calls.
 * BoxBlurLinesForCpu hands the loops out as a table of function pointers.
 */
#include "paintcore/convolution/box_blur_lines.h"

#include "paintcore/convolution/box_blur_lines_sse2.h"
#include "paintcore/memory/image/processor_features.h"

namespace paintcore {
namespace {

// Along a row: one running total per channel.
template <int Channels>
void BlurRow(const BoxHalfWidths& half, int width, const uint8_t* row, uint8_t* result)
{
    const BoxWalk walk{half, width};
    // Relies on half[3] being the largest half-width: the interior loop reads o - w and o + w
    // untested.
    const int begin = walk.InteriorBegin(), end = walk.InteriorEnd();
    uint32_t total[Channels] = {};
    auto add = [&](int i) {
        for (int c = 0; c < Channels; ++c)
            total[c] += row[i * Channels + c];
    };
    auto remove = [&](int i) {
        for (int c = 0; c < Channels; ++c)
            total[c] -= row[i * Channels + c];
    };
    SampleDivider divide;
    uint32_t count = walk.Start(add);
    auto edge = [&](int o) {
        count += walk.Enter(o, add);
        divide.SetCount(count);
        for (int c = 0; c < Channels; ++c)
            result[o * Channels + c] = static_cast<uint8_t>(divide(total[c]));
        count -= walk.Leave(o, remove);
    };
    for (int o = 0; o < begin; ++o)
        edge(o);
    if (begin < end) {
        // Between positions the count excludes the four entering samples. Half-widths of 1 in a
        // long row carry 8 here and divide by 12. Each interior step adds four and removes four,
        // so count stays right for the tail.
        divide.SetCount(count + 4);
        for (int o = begin; o < end; ++o) {
            for (int w : half)
                add(o + w);
            for (int c = 0; c < Channels; ++c)
                result[o * Channels + c] = static_cast<uint8_t>(divide(total[c]));
            for (int w : half)
                remove(o - w);
        }
    }
    for (int o = end; o < width; ++o)
        edge(o);
}

BoxBlurLines ChooseLines()
{
#ifdef __SSE2__
    if (ProcessorHasSse2())
        return Sse2BoxBlurLines(PlainBoxBlurLines());
#endif
    return PlainBoxBlurLines();
}

}  // namespace

void BoxBlurRow4Plain(const BoxHalfWidths& half, int width, const uint8_t* in, uint8_t* out)
{
    BlurRow<4>(half, width, in, out);
}

void BoxBlurRow1Plain(const BoxHalfWidths& half, int width, const uint8_t* in, uint8_t* out)
{
    BlurRow<1>(half, width, in, out);
}

void BoxBlurColumnStepPlain(uint32_t* total, size_t n, const ColumnStep& step, uint8_t* out)
{
    SampleDivider divide;
    divide.SetCount(step.count);
    // Unlike the row form, totals are stored with the current output's samples still in, so
    // leaving rows come off one step later. Adding first keeps the unsigned sum from dipping below
    // zero. step.previous is not needed, since every byte is recomputed.
    for (size_t e = 0; e < n; ++e) {
        uint32_t sum = total[e];
        for (int r = 0; r < step.enteringRows; ++r)
            sum += step.entering[r][e];
        for (int r = 0; r < step.leavingRows; ++r)
            sum -= step.leaving[r][e];
        total[e] = sum;
        out[e] = static_cast<uint8_t>(divide(sum));
    }
}

const BoxBlurLines& PlainBoxBlurLines()
{
    static const BoxBlurLines plain{BoxBlurRow4Plain, BoxBlurRow1Plain, BoxBlurColumnStepPlain, false};
    return plain;
}

const BoxBlurLines& BoxBlurLinesForCpu()
{
    // A function-local static: initialised exactly once, safely across threads.
    static const BoxBlurLines chosen = ChooseLines();
    return chosen;
}

}  // namespace paintcore

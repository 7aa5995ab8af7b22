#include "paintcore/convolution/fast_box_blur.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace paintcore {
namespace {

// Truncating division by the number of counted samples. Below 2^20 for the
// sum and 2^12 for the count, a multiply by the rounded-up reciprocal and a
// 32-bit shift gives the exact quotient; beyond that, a plain division.
// Truncating division by the number of counted samples. A sum is at most
// 255 times the count, so below a count of 4096 the sum stays below 2^20 and
// a multiply by the rounded-up reciprocal with a 32-bit shift gives the
// exact quotient; larger counts divide. The count changes only near the
// ends of a line, so the reciprocal is worked out again only when it does.
class SampleDivider {
public:
    void SetCount(uint32_t count)
    {
        if (count == divisor)
            return;
        divisor = count;
        reciprocal = ((uint64_t(1) << 32) + count - 1) / count;
        exact = count < 4096;
    }
    uint32_t operator()(uint32_t sum) const
    {
        return exact ? uint32_t((uint64_t(sum) * reciprocal) >> 32) : sum / divisor;
    }
    bool Exact() const { return exact; }
    uint32_t Multiplied(uint32_t sum) const { return uint32_t((uint64_t(sum) * reciprocal) >> 32); }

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
    const std::array<int, 4>& half;
    int length;

    int InteriorBegin() const { return std::min(half[3], length); }
    int InteriorEnd() const { return std::max(InteriorBegin(), length - half[3]); }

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

// Along each row: one running total per channel.
template <int Channels>
void BlurRows(const PixelPlane& plane, const std::array<int, 4>& half, const uint8_t* in, uint8_t* out)
{
    const BoxWalk walk{half, plane.width};
    const int begin = walk.InteriorBegin(), end = walk.InteriorEnd();
    for (int y = 0; y < plane.height; ++y) {
        const uint8_t* row = in + static_cast<size_t>(y) * plane.RowBytes();
        uint8_t* result = out + static_cast<size_t>(y) * plane.RowBytes();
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
        for (int o = end; o < plane.width; ++o)
            edge(o);
    }
}

// Down the columns, a whole row of running totals at a time, so that the
// pass reads rows in order.
void BlurColumns(const PixelPlane& plane, const std::array<int, 4>& half, const uint8_t* in, uint8_t* out)
{
    const size_t n = plane.RowBytes();
    const BoxWalk walk{half, plane.height};
    std::vector<uint32_t> total(n, 0);
    auto add = [&](int y) {
        const uint8_t* row = in + static_cast<size_t>(y) * n;
        for (size_t e = 0; e < n; ++e)
            total[e] += row[e];
    };
    auto remove = [&](int y) {
        const uint8_t* row = in + static_cast<size_t>(y) * n;
        for (size_t e = 0; e < n; ++e)
            total[e] -= row[e];
    };
    uint32_t count = walk.Start(add);
    SampleDivider divide;
    for (int o = 0; o < plane.height; ++o) {
        count += walk.Enter(o, add);
        divide.SetCount(count);
        uint8_t* result = out + static_cast<size_t>(o) * n;
        if (divide.Exact()) {
            for (size_t e = 0; e < n; ++e)
                result[e] = static_cast<uint8_t>(divide.Multiplied(total[e]));
        } else {
            for (size_t e = 0; e < n; ++e)
                result[e] = static_cast<uint8_t>(divide(total[e]));
        }
        count -= walk.Leave(o, remove);
    }
}

}  // namespace

std::array<int, 4> FastBlurHalfWidths(int radius)
{
    return {(radius * 65 + 128) >> 8, (radius * 122 + 128) >> 8, (radius * 176 + 128) >> 8, radius};
}

void FastBoxBlur(const PixelPlane& plane, const uint8_t* source, uint8_t* result, int radius)
{
    const std::array<int, 4> half = FastBlurHalfWidths(radius);
    // Every byte is written by the row pass before the column pass reads it.
    std::unique_ptr<uint8_t[]> rows(new uint8_t[plane.Bytes()]);
    if (plane.channels == 4)
        BlurRows<4>(plane, half, source, rows.get());
    else
        BlurRows<1>(plane, half, source, rows.get());
    BlurColumns(plane, half, rows.get(), result);
}

}  // namespace paintcore

#include "paintcore/convolution/fast_box_blur.h"

#include <vector>

namespace paintcore {
namespace {

// Truncating division by the number of counted samples. Below 2^20 for the
// sum and 2^12 for the count, a multiply by the rounded-up reciprocal and a
// 32-bit shift gives the exact quotient; beyond that, a plain division.
class SampleDivider {
public:
    explicit SampleDivider(uint32_t count)
        : divisor(count), reciprocal(((uint64_t(1) << 32) + count - 1) / count), exact(count < (1u << 12))
    {}
    uint32_t operator()(uint32_t sum) const
    {
        return exact && sum < (1u << 20) ? uint32_t((uint64_t(sum) * reciprocal) >> 32) : sum / divisor;
    }

private:
    uint32_t divisor;
    uint64_t reciprocal;
    bool exact;
};

// The four boxes as one running total: entering the output position adds
// the sample at each half-width ahead, leaving it removes the sample at each
// half-width behind. Samples beyond either end are neither summed nor
// counted.
struct BoxWalk {
    const std::array<int, 4>& half;
    int length;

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
void BlurRows(const PixelPlane& plane, const std::array<int, 4>& half, const uint8_t* in, uint8_t* out)
{
    const int channels = plane.channels;
    const BoxWalk walk{half, plane.width};
    for (int y = 0; y < plane.height; ++y) {
        const uint8_t* row = in + static_cast<size_t>(y) * plane.RowBytes();
        uint8_t* result = out + static_cast<size_t>(y) * plane.RowBytes();
        uint32_t total[4] = {0, 0, 0, 0};
        auto add = [&](int i) {
            for (int c = 0; c < channels; ++c)
                total[c] += row[i * channels + c];
        };
        auto remove = [&](int i) {
            for (int c = 0; c < channels; ++c)
                total[c] -= row[i * channels + c];
        };
        uint32_t count = walk.Start(add);
        for (int o = 0; o < plane.width; ++o) {
            count += walk.Enter(o, add);
            const SampleDivider divide(count);
            for (int c = 0; c < channels; ++c)
                result[o * channels + c] = static_cast<uint8_t>(divide(total[c]));
            count -= walk.Leave(o, remove);
        }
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
    for (int o = 0; o < plane.height; ++o) {
        count += walk.Enter(o, add);
        const SampleDivider divide(count);
        uint8_t* result = out + static_cast<size_t>(o) * n;
        for (size_t e = 0; e < n; ++e)
            result[e] = static_cast<uint8_t>(divide(total[e]));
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
    std::vector<uint8_t> rows(plane.Bytes());
    BlurRows(plane, half, source, rows.data());
    BlurColumns(plane, half, rows.data(), result);
}

}  // namespace paintcore

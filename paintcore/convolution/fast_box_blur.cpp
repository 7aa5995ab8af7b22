#include "paintcore/convolution/fast_box_blur.h"

#include <vector>

namespace paintcore {
namespace {

// One line of `length` samples, `step` bytes apart, of `channels` channels.
struct Line {
    int length;
    size_t step;
    int channels;
};

void BlurLine(const Line& line, const std::array<int, 4>& half, const uint8_t* in, uint8_t* out)
{
    const int n = line.length;
    uint32_t sum[4][4] = {};
    uint32_t count[4] = {};
    for (int box = 0; box < 4; ++box) {
        const int end = half[static_cast<size_t>(box)] < n ? half[static_cast<size_t>(box)] : n;
        for (int i = 0; i < end; ++i)
            for (int c = 0; c < line.channels; ++c)
                sum[box][c] += in[static_cast<size_t>(i) * line.step + static_cast<size_t>(c)];
        count[box] = static_cast<uint32_t>(end);
    }
    for (int o = 0; o < n; ++o) {
        for (int box = 0; box < 4; ++box) {
            const int lead = o + half[static_cast<size_t>(box)];
            if (lead < n) {
                for (int c = 0; c < line.channels; ++c)
                    sum[box][c] += in[static_cast<size_t>(lead) * line.step + static_cast<size_t>(c)];
                ++count[box];
            }
        }
        const uint32_t total = count[0] + count[1] + count[2] + count[3];
        for (int c = 0; c < line.channels; ++c)
            out[static_cast<size_t>(o) * line.step + static_cast<size_t>(c)] =
                static_cast<uint8_t>((sum[0][c] + sum[1][c] + sum[2][c] + sum[3][c]) / total);
        for (int box = 0; box < 4; ++box) {
            const int trail = o - half[static_cast<size_t>(box)];
            if (trail >= 0) {
                for (int c = 0; c < line.channels; ++c)
                    sum[box][c] -= in[static_cast<size_t>(trail) * line.step + static_cast<size_t>(c)];
                --count[box];
            }
        }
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
    const size_t pixel = static_cast<size_t>(plane.channels);
    const size_t row = plane.RowBytes();
    std::vector<uint8_t> rows(plane.Bytes());
    const Line across{plane.width, pixel, plane.channels};
    for (int y = 0; y < plane.height; ++y)
        BlurLine(across, half, source + static_cast<size_t>(y) * row, rows.data() + static_cast<size_t>(y) * row);
    const Line down{plane.height, row, plane.channels};
    for (int x = 0; x < plane.width; ++x)
        BlurLine(down, half, rows.data() + static_cast<size_t>(x) * pixel, result + static_cast<size_t>(x) * pixel);
}

}  // namespace paintcore

#include "paintcore/convolution/fast_box_blur.h"

#include "paintcore/convolution/box_blur_lines.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace paintcore {
namespace {

// The rows blurred along their length, made as the pass down the columns
// first asks for them and kept in a ring just deep enough for the rows it
// still uses, so the intermediate image stays small and in cache.
class BlurredRowRing {
public:
    BlurredRowRing(const BoxBlurLines& lines, const PixelPlane& plane, const BoxHalfWidths& half, const uint8_t* source)
        : row(plane.channels == 4 ? lines.row4 : lines.row1),
          half(half),
          width(plane.width),
          rowBytes(plane.RowBytes()),
          source(source),
          // Position o uses rows o - w4 - 1 (left after o - 1) to o + w4.
          depth(std::min(plane.height, 2 * half[3] + 2)),
          rows(new uint8_t[rowBytes * size_t(depth)])
    {}

    // Row y, blurred; rows are asked for in rising order of the newest one.
    const uint8_t* operator[](int y)
    {
        for (; made <= y; ++made)
            row(half, width, source + size_t(made) * rowBytes, Slot(made));
        return Slot(y);
    }

private:
    uint8_t* Slot(int y) const { return rows.get() + size_t(y % depth) * rowBytes; }

    void (*row)(const BoxHalfWidths&, int, const uint8_t*, uint8_t*);
    const BoxHalfWidths& half;
    int width;
    size_t rowBytes;
    const uint8_t* source;
    int depth;
    std::unique_ptr<uint8_t[]> rows;
    int made = 0;
};

}  // namespace

std::array<int, 4> FastBlurHalfWidths(int radius)
{
    return {(radius * 65 + 128) >> 8, (radius * 122 + 128) >> 8, (radius * 176 + 128) >> 8, radius};
}

void FastBoxBlur(const PixelPlane& plane, const uint8_t* source, uint8_t* result, int radius)
{
    FastBoxBlur(BoxBlurLinesForCpu(), plane, source, result, radius);
}

void FastBoxBlur(const BoxBlurLines& lines, const PixelPlane& plane, const uint8_t* source, uint8_t* result, int radius)
{
    if (plane.width < 1 || plane.height < 1)
        return;
    const BoxHalfWidths half = FastBlurHalfWidths(radius);
    const size_t n = plane.RowBytes();
    // Output row o is written only after every source row up to o + w4 has
    // been blurred into the ring, so `result` may be `source`.
    BlurredRowRing blurred(lines, plane, half, source);
    const BoxWalk walk{half, plane.height};
    std::vector<uint32_t> total(n, 0);
    uint32_t count = walk.Start([&](int y) {
        const uint8_t* row = blurred[y];
        for (size_t e = 0; e < n; ++e)
            total[e] += row[e];
    });
    ColumnStep step{};
    for (int o = 0; o < plane.height; ++o) {
        step.enteringRows = 0;
        count += walk.Enter(o, [&](int y) { step.entering[step.enteringRows++] = blurred[y]; });
        // Row o - 1 of the result is final (and stays: the source rows it
        // could share memory with were all taken into the ring before it).
        step.previous = o > 0 && count == step.count ? result + size_t(o - 1) * n : nullptr;
        step.count = count;
        lines.column(total.data(), n, step, result + size_t(o) * n);
        // Taken off with the next position's entering rows.
        step.leavingRows = 0;
        count -= walk.Leave(o, [&](int y) { step.leaving[step.leavingRows++] = blurred[y]; });
    }
}

}  // namespace paintcore

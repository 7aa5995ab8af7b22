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
// `sourceRow(y)` gives source row y; rows are asked for in rising order,
// each once.
template <typename SourceRow>
class BlurredRowRing {
public:
    BlurredRowRing(const BoxBlurLines& lines, const PixelPlane& plane, const BoxHalfWidths& half, SourceRow sourceRow)
        : row(plane.channels == 4 ? lines.row4 : lines.row1),
          half(half),
          width(plane.width),
          rowBytes(plane.RowBytes()),
          sourceRow(sourceRow),
          // Position o uses rows o - w4 - 1 (left after o - 1) to o + w4.
          depth(std::min(plane.height, 2 * half[3] + 2)),
          rows(new uint8_t[rowBytes * size_t(depth)])
    {}

    // Row y, blurred; rows are asked for in rising order of the newest one.
    const uint8_t* operator[](int y)
    {
        for (; made <= y; ++made)
            row(half, width, sourceRow(made), Slot(made));
        return Slot(y);
    }

private:
    uint8_t* Slot(int y) const { return rows.get() + size_t(y % depth) * rowBytes; }

    void (*row)(const BoxHalfWidths&, int, const uint8_t*, uint8_t*);
    const BoxHalfWidths& half;
    int width;
    size_t rowBytes;
    SourceRow sourceRow;
    int depth;
    std::unique_ptr<uint8_t[]> rows;
    int made = 0;
};

// The blur over rows given by `sourceRow(y)`; result row o is written to
// `resultRow(o)` and then handed to `done(o)`. Result row o is written only
// after every source row up to o + w4 has been asked for, so the result may
// overwrite the source.
template <typename SourceRow, typename ResultRow, typename Done>
void BlurRows(const BoxBlurLines& lines, const PixelPlane& plane, int radius, SourceRow sourceRow, ResultRow resultRow,
              Done done)
{
    const BoxHalfWidths half = FastBlurHalfWidths(radius);
    const size_t n = plane.RowBytes();
    BlurredRowRing<SourceRow> blurred(lines, plane, half, sourceRow);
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
        step.previous = o > 0 && count == step.count ? resultRow(o - 1) : nullptr;
        step.count = count;
        lines.column(total.data(), n, step, resultRow(o));
        done(o);
        // Taken off with the next position's entering rows.
        step.leavingRows = 0;
        count -= walk.Leave(o, [&](int y) { step.leaving[step.leavingRows++] = blurred[y]; });
    }
}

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
    const size_t n = plane.RowBytes();
    BlurRows(
        lines, plane, radius, [source, n](int y) { return source + size_t(y) * n; },
        [result, n](int o) { return result + size_t(o) * n; }, [](int) {});
}

}  // namespace paintcore

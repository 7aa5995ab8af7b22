#include "paintcore/convolution/fast_box_blur.h"

#include "paintcore/convolution/blur_bands.h"
#include "paintcore/convolution/blur_workers.h"
#include "paintcore/convolution/box_blur_lines.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace paintcore {
namespace {

// The rows blurred along their length, made as the pass down the columns
// first asks for them and kept in a ring just deep enough for the rows it
// still uses, so the intermediate image stays small and in cache.
// `sourceRow(y)` gives source row y; rows are asked for in rising order,
// each once, from `firstRow` on.
template <typename SourceRow>
class BlurredRowRing {
public:
    BlurredRowRing(const BoxBlurLines& lines, const PixelPlane& plane, const BoxHalfWidths& half, SourceRow sourceRow,
                   int firstRow)
        : row(plane.channels == 4 ? lines.row4 : lines.row1),
          half(half),
          width(plane.width),
          rowBytes(plane.RowBytes()),
          sourceRow(sourceRow),
          // Position o uses rows o - w4 - 1 (left after o - 1) to o + w4.
          depth(std::min(plane.height, 2 * half[3] + 2)),
          rows(new uint8_t[rowBytes * size_t(depth)]),
          made(firstRow)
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
    int made;
};

// The blur of result rows rows.first to rows.end - 1 from source rows given
// by `sourceRow(y)` (those from rows.first - w4 to rows.end - 1 + w4 that
// exist); result row o is written to `resultRow(o)`. Result row o is written
// only after every source row up to o + w4 has been asked for, so the result
// may overwrite the source within the rows. The running totals are whole
// numbers, so a band of rows gets the bytes the whole image would.
template <typename SourceRow, typename ResultRow>
void BlurRows(const BoxBlurLines& lines, const PixelPlane& plane, int radius, BlurBand rows, SourceRow sourceRow,
              ResultRow resultRow)
{
    const BoxHalfWidths half = FastBlurHalfWidths(radius);
    const size_t n = plane.RowBytes();
    BlurredRowRing<SourceRow> blurred(lines, plane, half, sourceRow, std::max(0, rows.first - half[3]));
    const BoxWalk walk{half, plane.height};
    std::vector<uint32_t> total(n, 0);
    // Before position o enters, box w holds the rows from o - w to o + w - 1
    // that exist (at o = 0, the walk's own start).
    uint32_t count = 0;
    for (int w : half)
        for (int y = std::max(0, rows.first - w); y < rows.first + w && y < plane.height; ++y) {
            const uint8_t* row = blurred[y];
            for (size_t e = 0; e < n; ++e)
                total[e] += row[e];
            ++count;
        }
    ColumnStep step{};
    for (int o = rows.first; o < rows.end; ++o) {
        step.enteringRows = 0;
        count += walk.Enter(o, [&](int y) { step.entering[step.enteringRows++] = blurred[y]; });
        // Row o - 1 of the result is final (and stays: the source rows it
        // could share memory with were all taken into the ring before it).
        step.previous = o > rows.first && count == step.count ? resultRow(o - 1) : nullptr;
        step.count = count;
        lines.column(total.data(), n, step, resultRow(o));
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
    FastBoxBlurInBands(lines, plane, source, result, radius, 1);
}

void FastBoxBlurInBands(const BoxBlurLines& lines, const PixelPlane& plane, const uint8_t* source, uint8_t* result,
                        int radius, int bandCount)
{
    if (plane.width < 1 || plane.height < 1)
        return;
    const size_t n = plane.RowBytes();
    const std::vector<BlurBand> bands = BlurBands(plane.height, bandCount);
    const auto resultRow = [result, n](int o) { return result + size_t(o) * n; };
    if (bands.size() == 1) {
        BlurRows(
            lines, plane, radius, bands[0], [source, n](int y) { return source + size_t(y) * n; }, resultRow);
        return;
    }
    // In place, a band's rows are overwritten while the bands beside it may
    // still read them: each band first copies the source rows outside its
    // own that it reads, and no band writes before every copy is made.
    const int reach = FastBlurHalfWidths(radius)[3];
    const bool inPlace = source == result;
    std::vector<std::vector<uint8_t>> above(bands.size()), below(bands.size());
    if (inPlace)
        RunBlurParts(int(bands.size()), [&](int i) {
            const BlurBand band = bands[size_t(i)];
            const int top = std::max(0, band.first - reach), bottom = std::min(plane.height, band.end + reach);
            above[size_t(i)].assign(source + size_t(top) * n, source + size_t(band.first) * n);
            below[size_t(i)].assign(source + size_t(band.end) * n, source + size_t(bottom) * n);
        });
    RunBlurParts(int(bands.size()), [&](int i) {
        const BlurBand band = bands[size_t(i)];
        const int top = std::max(0, band.first - reach);
        const uint8_t* copiedAbove = above[size_t(i)].data();
        const uint8_t* copiedBelow = below[size_t(i)].data();
        const auto sourceRow = [&](int y) {
            if (!inPlace || (y >= band.first && y < band.end))
                return source + size_t(y) * n;
            return y < band.first ? copiedAbove + size_t(y - top) * n : copiedBelow + size_t(y - band.end) * n;
        };
        BlurRows(lines, plane, radius, band, sourceRow, resultRow);
    });
}

void FastBoxBlurOnEveryCore(const PixelPlane& plane, const uint8_t* source, uint8_t* result, int radius)
{
    FastBoxBlurInBands(BoxBlurLinesForCpu(), plane, source, result, radius, BlurBandCount(plane, radius));
}

}  // namespace paintcore

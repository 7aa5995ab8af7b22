// The row and column passes of the polygon fill.

#include "paintcore/stamps/shapes/shape_fill_renderer.h"

#include "paintcore/stamps/shapes/shape_fill_samples.h"

#include <cstdio>
#include <cstring>

namespace paintcore {
namespace {

// Retried sub-lines run from 0.01 before the line to 0.008 after it.
constexpr int kRetries = 19;
constexpr float kFirstRetryOffset = -0.01f;
constexpr float kRetryStep = 0.001f;

}  // namespace

// On success the crossings come back sorted, ready for CoverSpans to take in pairs. A line that
// misses the polygon has zero crossings, which is even, so it succeeds with an empty list.
bool ShapeFillRenderer::EvenCrossings(ScanLine line, float hi, std::vector<float>& crossings, std::string* report) const
{
    const float at = line.at;
    if (!Intersect(line, 0.0f, hi, crossings))
        return false;
    // Each offset is taken from the original position in `at`, so shifts do not add up: a line at
    // 5.0 is tried at 4.990, then 4.991. Intersect's result is ignored here because it depends
    // only on the edges, already checked above.
    for (int retry = 0; crossings.size() % 2 != 0 && retry < kRetries; ++retry) {
        line.at = at + kFirstRetryOffset + kRetryStep * float(retry);
        Intersect(line, 0.0f, hi, crossings);
    }
    if (crossings.size() % 2 != 0) {
        char message[128];
        if (line.horizontal)
            std::snprintf(message, sizeof message, "Odd number of Horizontal intersection points! %f, %d\n", double(at),
                          int(crossings.size()));
        else
            std::snprintf(message, sizeof message, "Odd number of Vertical intersection points! %f, %d, \n", double(at),
                          int(crossings.size()));
        if (report)
            report->append(message);
        else
            std::fputs(message, stdout);
        return false;
    }
    SortFloats(crossings.data(), int(crossings.size()));
    return true;
}

template <typename Finish>
void ShapeFillRenderer::ScanPass(const ilTile& box, bool horizontal, Finish finish) const
{
    const PassLines lines(box, horizontal);
    const int length = lines.length, across = lines.across;
    const float first = lines.first, start = lines.start;
    // Sums need 16 bits: a pixel covered in full on five sub-lines reaches 5 * 255 = 1275.
    std::vector<uint16_t> acc(size_t(length), 0);
    std::vector<uint8_t> line(size_t(length), 0);
    std::vector<float> crossings;
    crossings.reserve(size_t(edgeCount > 0 ? edgeCount : 0));

    const int64_t subLines = int64_t(across) * 4;
    // Pixel p sums samples 4p to 4p + 4. With across = 3, k runs from 0 to 11 and `finish` is
    // called at k = 4 and k = 8, with indices 0 and 1. It must use the sums at once, since acc is
    // then overwritten to start the next pixel.
    for (int64_t k = 0; k < subLines; ++k) {
        const ScanLine scan{horizontal, first + 0.25f * float(k), start};
        if (EvenCrossings(scan, float(length - 1), crossings)) {
            // CoverSpans writes only the pixels its spans touch, so the previous sub-line must be
            // cleared first.
            std::memset(line.data(), 0, line.size());
            CoverSpans(crossings.data(), int(crossings.size()), acc.data(), line.data());
        }
        if (k >= 4 && k % 4 == 0) {
            finish(int(k / 4 - 1), acc.data());
            // The pixel's far edge is the next pixel's near edge.
            for (int i = 0; i < length; ++i)
                acc[size_t(i)] = line[size_t(i)];
            std::memset(line.data(), 0, line.size());
        }
    }
}

void ShapeFillRenderer::ScanRows(const ilTile& box, uint8_t* coverage) const
{
    const int width = box.nx;
    ScanPass(box, true, [&](int row, const uint16_t* acc) {
        uint8_t* out = coverage + int64_t(row) * width;
        for (int x = 0; x < width; ++x)
            out[x] = AverageOfFive(acc[x]);
    });
}

void ShapeFillRenderer::ScanColumns(const ilTile& box, uint8_t* coverage) const
{
    const int width = box.nx;
    const int height = box.ny;
    ScanPass(box, false, [&](int column, const uint16_t* acc) {
        for (int y = 0; y < height; ++y) {
            const uint8_t v = AverageOfFive(acc[y]);
            if (IsRefined(v))
                RefineByColumn(coverage, width, height, y, column, v);
        }
    });
}

void ShapeFillRenderer::CoverageByPixels(const ilTile& box, uint8_t* coverage) const
{
    // The order matters: the column pass refines values the row pass has stored, and notch
    // cleaning works on the result of both.
    std::memset(coverage, 0, size_t(box.nx) * size_t(box.ny));
    ScanRows(box, coverage);
    ScanColumns(box, coverage);
    CleanNotches(coverage, box.nx, box.ny);
}

}  // namespace paintcore

#include "paintcore/stamps/shapes/shape_fill_renderer.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"

#include <cstring>
#include <new>

namespace paintcore {
namespace {

// Beyond this the coverage buffer is not allocated; callers clip their boxes
// to the canvas long before.
constexpr int64_t kMaxCoverageBytes = int64_t(1) << 31;

}  // namespace

ShapeFillRenderer::ShapeFillRenderer() = default;

ShapeFillRenderer::ShapeFillRenderer(const ShapeFillRenderer& other) : ShapeRenderer(other) {}

ShapeFillRenderer::ShapeFillRenderer(ShapeEdge* edgeList, int count, const ilTile& box)
    : edges(edgeList), edgeCount(edgeList ? count : 0)
{
    if (edges && edgeCount > 0) {
        inverseSlopes = new InverseSlope[edgeCount];
        for (int i = 0; i < edgeCount; ++i)
            inverseSlopes[i] = {1.0f / edges[i].dx, 1.0f / edges[i].dy};
    }
    const uint8_t clear = 0;
    SetMask(new ilSmartImage(ilPixel(ilUInt8, 1, &clear)));
    RenderCoverage(box);
}

ShapeFillRenderer::~ShapeFillRenderer()
{
    delete[] edges;
    delete[] inverseSlopes;
}

void ShapeFillRenderer::RenderCoverage(const ilTile& box)
{
    if (box.nx <= 0 || box.ny <= 0)
        return;
    const int64_t bytes = int64_t(box.nx) * int64_t(box.ny);
    if (bytes > kMaxCoverageBytes)
        return;
    uint8_t* coverage = new (std::nothrow) uint8_t[size_t(bytes)];
    if (!coverage)
        return;
    std::memset(coverage, 0, size_t(bytes));
    ScanRows(box, coverage);
    ScanColumns(box, coverage);
    CleanNotches(coverage, box.nx, box.ny);
    mask->writeTile(box.x, box.y, 0, box.nx, box.ny, 1, coverage, box.x, box.y, 0, box.nx, box.ny, 1);
    delete[] coverage;
}

bool ShapeFillRenderer::Intersect(const ScanLine& line, float lo, float hi, std::vector<float>& crossings) const
{
    crossings.clear();
    if (!edges || !inverseSlopes || edgeCount <= 0)
        return false;
    for (int i = 0; i < edgeCount; ++i) {
        const ShapeEdge& e = edges[i];
        // Along the line's own axis (u) and across it (v).
        const float v0 = line.horizontal ? e.y : e.x;
        const float dv = line.horizontal ? e.dy : e.dx;
        const float u0 = line.horizontal ? e.x : e.y;
        const float du = line.horizontal ? e.dx : e.dy;
        const float invDv = line.horizontal ? inverseSlopes[i].invDy : inverseSlopes[i].invDx;
        const float vMin = dv < 0 ? v0 + dv : v0;
        const float vMax = dv < 0 ? v0 : v0 + dv;
        if (line.at < vMin || line.at > vMax)
            continue;
        float u = (line.at - v0) * invDv * du + u0 - line.start;
        // Written so that a NaN from a degenerate edge lands on lo.
        if (!(u >= lo))
            u = lo;
        else if (u > hi)
            u = hi;
        crossings.push_back(u);
    }
    return true;
}

void ShapeFillRenderer::SortFloats(float* values, int count)
{
    for (int h = count / 2; h > 0;) {
        const int gap = h > 7 ? h - 1 : h;
        for (int i = gap; i < count; ++i) {
            const float v = values[i];
            int j = i;
            for (; j >= gap && values[j - gap] > v; j -= gap)
                values[j] = values[j - gap];
            values[j] = v;
        }
        h = gap / 2;
    }
}

void ShapeFillRenderer::CoverSpans(const float* crossings, int count, uint16_t* acc, uint8_t* line)
{
    constexpr float kShortest = 1.0f / 255.0f;
    for (int i = 0; i + 1 < count; i += 2) {
        const float a = crossings[i];
        const float b = crossings[i + 1];
        if (b - a < kShortest)
            continue;
        const int pa = int(a);
        const int pb = int(b);
        if (pa == pb) {
            const uint8_t value = uint8_t(int((b - a) * 255.0f));
            line[pa] = value;
            acc[pa] = uint16_t(acc[pa] + value);
            continue;
        }
        const uint8_t first = uint8_t(int((1.0f - (a - float(pa))) * 255.0f));
        line[pa] = first;
        acc[pa] = uint16_t(acc[pa] + first);
        if (pb - pa > 1) {
            std::memset(line + pa + 1, 255, size_t(pb - pa - 1));
            for (int p = pa + 1; p < pb; ++p)
                acc[p] = uint16_t(acc[p] + 255);
        }
        const uint8_t last = uint8_t(int((b - float(pb)) * 255.0f));
        line[pb] = last;
        acc[pb] = uint16_t(acc[pb] + last);
    }
}

int ShapeFillRenderer::EdgeClass(const uint8_t* buffer, int64_t pos, int stride, int rows)
{
    if (pos <= stride || pos >= int64_t(rows - 1) * stride)
        return 0;
    auto isStep = [](uint8_t p, uint8_t q) { return (p == 0 && q == 255) || (p == 255 && q == 0); };
    int edgeClass = 0;
    if (isStep(buffer[pos - 1], buffer[pos + 1]))
        edgeClass |= 1;
    if (isStep(buffer[pos - stride], buffer[pos + stride]))
        edgeClass |= 2;
    if (edgeClass == 0 && (isStep(buffer[pos - stride - 1], buffer[pos + stride - 1]) ||
                           isStep(buffer[pos - stride + 1], buffer[pos + stride + 1])))
        edgeClass = 2;
    return edgeClass;
}

void ShapeFillRenderer::CleanNotches(uint8_t* coverage, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        uint8_t* row = coverage + int64_t(y) * width;
        for (int x = 2; x <= width - 3; ++x) {
            const int p = row[x];
            if (p == 0 || p == 255)
                continue;
            const int l = row[x - 1], r = row[x + 1], l2 = row[x - 2], r2 = row[x + 2];
            if ((l == 0 && r > 0 && r < p && r <= r2) || (l == 255 && r > p && r < 255 && r >= r2))
                row[x] = uint8_t(r);
            else if ((r == 0 && l > 0 && l < p && l <= l2) || (r == 255 && l > p && l < 255 && l >= l2))
                row[x] = uint8_t(l);
        }
    }
}

}  // namespace paintcore

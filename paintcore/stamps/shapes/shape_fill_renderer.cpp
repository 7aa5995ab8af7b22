/*
 * Turns a shape's fill outline into a one-channel coverage mask and composites the shape's fill
 * image through it. RenderMask fetches the polygon, hands its edges to TakeEdges, installs a clear
 * mask and lets RenderCoverage fill it, by the rectangle road when that applies and otherwise band
 * by band; inversion, if wanted, comes last. ApplyMask uses whatever mask is present and does not
 * render one, so RenderMask has to run first. The crossing, sorting and span helpers at the end
 * serve the sampling passes and rely on the edges and inverse slopes being replaced together.
 */
#include "paintcore/stamps/shapes/shape_fill_renderer.h"

#include "paintcore/host/paint_core_host.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/ops/blend_factor.h"
#include "paintcore/stamps/shapes/coverage_mask_pages.h"
#include "paintcore/stamps/shapes/shape.h"
#include "paintcore/stamps/shapes/shape_fill_samples.h"
#include "paintcore/stamps/shapes/shape_geometry.h"
#include "paintcore/stamps/shapes/shape_image_parms.h"
#include "paintcore/stamps/shapes/shape_timing.h"
#include "paintcore/stamps/shapes/sub_line_cover.h"

#include <cmath>
#include <cstdio>

#include <cstring>
#include <new>

namespace paintcore {
namespace {

// Beyond this a box is refused: the fill keeps records of every row and a
// bit of every pixel. Callers clip their boxes to the canvas long before.
constexpr int64_t kMaxCoverageBytes = int64_t(1) << 31;
// Below this the fill opacity scales the coverage.
constexpr float kFullOpacity = 0.997f;
// Inversion works on whole blocks of this many pixels.
constexpr int kInvertBlock = 128;
// The diagnostic mode that shrink-wraps masks around their inversion.
constexpr int kInversionDiagnostics = 8220;

// Rounding goes through floor on a double because integer division truncates toward zero: -1 must
// give -128, not 0.
int FloorToBlock(int v) { return int(std::floor(double(v) / kInvertBlock)) * kInvertBlock; }
int CeilToBlock(int v) { return int(std::ceil(double(v) / kInvertBlock)) * kInvertBlock; }

// All fill-mask rendering time of the process, for the timing report.
double fillMaskSeconds = 0.0;

// The fill value is 0, so a mask nothing has been written to reads as uncovered.
ilSmartImage* NewCoverageMask()
{
    const uint8_t clear = 0;
    return new ilSmartImage(ilPixel(ilUInt8, 1, &clear));
}

}  // namespace

ShapeFillRenderer::ShapeFillRenderer() = default;

// The edge pointers keep their null initialisers, so the two destructors never free the same
// arrays.
ShapeFillRenderer::ShapeFillRenderer(const ShapeFillRenderer& other) : ShapeRenderer(other) {}

ShapeFillRenderer::ShapeFillRenderer(ShapeEdge* edgeList, int count, const ilTile& box)
{
    TakeEdges(edgeList, count);
    SetMask(NewCoverageMask());
    // A constructor cannot return the status, so it is kept for GetRenderStatus.
    renderStatus = RenderCoverage(box, 1.0f);
}

ShapeFillRenderer::~ShapeFillRenderer() { TakeEdges(nullptr, 0); }

// Takes ownership of `edgeList`, which must come from new[] and must not be the array already
// held, since that one is freed first. A null list leaves the renderer without edges whatever
// `count` says; the destructor uses this to release both arrays.
void ShapeFillRenderer::TakeEdges(ShapeEdge* edgeList, int count)
{
    delete[] edges;
    delete[] inverseSlopes;
    inverseSlopes = nullptr;
    edges = edgeList;
    edgeCount = edgeList ? count : 0;
    if (edges && edgeCount > 0) {
        inverseSlopes = new InverseSlope[edgeCount];
        // An edge with dx or dy of 0 gets an infinite inverse under IEEE floats, so readers of
        // these values must handle such edges separately.
        for (int i = 0; i < edgeCount; ++i)
            inverseSlopes[i] = {1.0f / edges[i].dx, 1.0f / edges[i].dy};
    }
}

void ShapeFillRenderer::GetBounds(ilTile* out, Shape* shape)
{
    *out = ilTile();
    CurveBox curveBox;
    if (!shape || !GetCurveBox(shape->GetFillOutline(), &curveBox))
        return;
    // For minX = 10.5 and maxX = 20.25, x is int(8.5) = 8 and the width is int(23.25) - 8 + 1 =
    // 16, covering pixels 8 to 23.
    const int x = int(curveBox.minX - 2);
    const int y = int(curveBox.minY - 2);
    *out = ilTile(x, y, 0, int(curveBox.maxX + 3) - x + 1, int(curveBox.maxY + 3) - y + 1, 1);
    // The host may widen the box when it builds the polygon.
    GetCurvePolygon(shape->GetFillOutline(), out);
}

// maskDirty is cleared only on the last step, so after a failed render the next call starts again.
// With the fill off, the result is a clear mask that counts as up to date.
int ShapeFillRenderer::RenderMask(Shape* shape)
{
    if (!maskDirty || !shape || !shape->GetFillOutline())
        return 0;
    ilTile box;
    GetBounds(&box, shape);
    const bool timed = ShapeTiming::Wanted();
    ShapeTiming tessellation;
    const std::vector<ShapeEdge> polygon = GetCurvePolygon(shape->GetFillOutline(), &box);
    if (timed)
        std::printf("SID: Tesselation performance -- Segments = %d time: %f\n", int(polygon.size()),
                    tessellation.Lap());
    ShapeEdge* edgeList = nullptr;
    if (!polygon.empty()) {
        // TakeEdges frees its array with delete[], so the vector's contents are copied into one it
        // can own.
        edgeList = new ShapeEdge[polygon.size()];
        std::memcpy(edgeList, polygon.data(), polygon.size() * sizeof(ShapeEdge));
    }
    TakeEdges(edgeList, int(polygon.size()));
    SetMask(NewCoverageMask());
    ShapeImageParms* parms = shape->GetData();
    if (parms && parms->IsFillOn()) {
        ShapeTiming rendering;
        PassTimes passes;
        if (const int status = RenderCoverage(box, parms->GetFillOpacity(), &passes))
            return status;
        const bool diagnose = PaintCoreHostCallbacks::current().debugSwitch() == kInversionDiagnostics;
        if (diagnose)
            ilSmartImage::isSmartImage(mask.get())->shrinkWrap(false);
        if (parms->IsInverted())
            if (const int status = InvertMask(parms->GetClipBox()))
                return status;
        if (diagnose)
            ilSmartImage::isSmartImage(mask.get())->shrinkWrap(false);
        const double seconds = rendering.Total();
        fillMaskSeconds += seconds;
        if (timed)
            std::printf("SID: Rendering Shape FillMask -- rect = %d * %d, Cycles/Pix: %f, times: %f (%f, %f) (%f)\n",
                        box.nx, box.ny, ShapeTiming::CyclesPerPixel(seconds, box.nx, box.ny), seconds, passes.rows,
                        passes.columns, fillMaskSeconds);
    }
    maskDirty = 0;
    return 0;
}

int ShapeFillRenderer::InvertMask(const ilTile& clip)
{
    ilSmartImage* smart = ilSmartImage::isSmartImage(mask.get());
    if (!smart)
        return 0;
    // Rounding out to blocks makes bounds from 5 to 135 cover 0 to 256. Pixels beyond the blocks
    // are inverted by flipping the fill value below.
    const ilTile bounds = smart->getBounds();
    const int x0 = FloorToBlock(bounds.x), y0 = FloorToBlock(bounds.y);
    const int x1 = CeilToBlock(bounds.x + bounds.nx), y1 = CeilToBlock(bounds.y + bounds.ny);
    if (x1 > x0 && y1 > y0) {
        PaintOps ops(smart, true);
        // The source is 255 and its factor is one minus the stored value, while the stored value
        // itself is multiplied by zero. A pixel of 64 therefore becomes 255 - 64 = 191.
        ops.set_blend_factors(OneMinusDstAlpha, Zero);
        const uint8_t ones = 255;
        // The mask's own pages are all a write needs: any failure is memory.
        if (ops.fill_rect(x0, y0, x1 - x0, y1 - y0, &ones, nullptr) != 0)
            return ilNoMemory;
    }
    const uint8_t flipped = smart->getFillValue().getData()[0] == 0 ? 255 : 0;
    if (const int status = smart->setFillValue(ilPixel(ilUInt8, 1, &flipped)))
        return status;
    if (!clip.empty())
        smart->setValidBox(clip, false);
    return 0;
}

int ShapeFillRenderer::ApplyMask(PaintOps* ops, Shape* shape)
{
    ilSmartImage* smart = ilSmartImage::isSmartImage(mask.get());
    if (!smart || !shape || !shape->GetData())
        return 0;
    ShapeTiming applying;
    // Shrinking comes before the bounds are read, because they set the size of the fill image
    // requested.
    smart->shrinkWrap(false);
    const ilTile bounds = smart->getBounds();
    const int status = CompositeThroughMask(smart, shape->GetData()->GetFillImage(bounds.nx, bounds.ny), ops);
    if (ShapeTiming::Wanted()) {
        const double seconds = applying.Total();
        std::printf("SID: Applying Fill Performance -- rect = %d * %d, Cycles/Pixel: %f, time: %f\n", bounds.nx,
                    bounds.ny, ShapeTiming::CyclesPerPixel(seconds, bounds.nx, bounds.ny), seconds);
    }
    return status;
}

int ShapeFillRenderer::RenderCoverage(const ilTile& box, float opacity, PassTimes* times)
{
    if (box.nx <= 0 || box.ny <= 0)
        return 0;
    // The product is taken in 64 bits so that it cannot overflow before the check: 46340 * 46340
    // passes, 46341 * 46341 is refused.
    const int64_t bytes = int64_t(box.nx) * int64_t(box.ny);
    if (bytes > kMaxCoverageBytes)
        return ilNoMemory;
    int status = 0;
    // The rectangle road writes unscaled coverage, so it is tried only at full opacity. Once it
    // accepts the box its status is final, even a failure; a refusal has written nothing, and the
    // general road can start on a clean mask.
    if (opacity >= kFullOpacity && RenderRectangle(box, &status))
        return status;
    // Pages of one value stay so when scaled.
    // Each band of pages goes into the mask as soon as it is final, while
    // its rows are still in cache.
    const int k = opacity < kFullOpacity ? int(std::lround(opacity * 256.0f)) : 256;
    // Opacity 0.5 gives k = 128, and a value of 255 becomes 255 * 128 >> 8 = 127. Opacities below
    // kFullOpacity round to 255 at most, so k = 256 means no scaling. Rows arrive relative to the
    // box, hence the added box.y.
    const FinishedRows finished = [&](int rowFrom, int rowTo, uint8_t* rows, const uint8_t* knownUniform) {
        const int64_t count = int64_t(rowTo - rowFrom) * box.nx;
        if (k < 256)
            for (int64_t i = 0; i < count; ++i)
                rows[i] = uint8_t((rows[i] * k) >> 8);
        const ilTile band(box.x, box.y + rowFrom, 0, box.nx, rowTo - rowFrom, 1);
        const int written = WriteCoverageToMask(mask.get(), band, rows, knownUniform, true);
        // Later bands are still written after a failure, but only the first status is kept.
        if (status == 0)
            status = written;
    };
    if (!CoverageInBands(box, times, finished))
        return ilNoMemory;
    return status;
}

bool ShapeFillRenderer::CrossingOf(int i, const ScanLine& line, float lo, float hi, float* u) const
{
    const PassEdge edge(edges[i], inverseSlopes[i].invDx, inverseSlopes[i].invDy, line.horizontal);
    if (!edge.Reaches(line.at))
        return false;
    *u = edge.CrossingAt(line.at, line.start, lo, hi);
    return true;
}

// Crossings are appended in edge order, unsorted, at most one per edge.
bool ShapeFillRenderer::Intersect(const ScanLine& line, float lo, float hi, std::vector<float>& crossings) const
{
    crossings.clear();
    if (!edges || !inverseSlopes || edgeCount <= 0)
        return false;
    for (int i = 0; i < edgeCount; ++i) {
        float u;
        if (CrossingOf(i, line, lo, hi, &u))
            crossings.push_back(u);
    }
    return true;
}

// Gaps shrink until a last pass with gap 1, a plain insertion sort, which guarantees the order.
// For 20 values the gaps are 9, 4, 2 and 1; fewer than two values skip the loop.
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

// `crossings` must be sorted and even in number, as EvenCrossings leaves them. `line` holds this
// sub-line alone, so that ScanPass can carry it over as the next pixel's first sample, while `acc`
// keeps adding up.
void ShapeFillRenderer::CoverSpans(const float* crossings, int count, uint16_t* acc, uint8_t* line)
{
    WalkSubLine(
        crossings, count,
        [&](int p, int share) {
            line[p] = uint8_t(share);
            acc[p] = uint16_t(acc[p] + uint8_t(share));
        },
        [&](int first, int last) {
            std::memset(line + first, 255, size_t(last - first + 1));
            for (int p = first; p <= last; ++p)
                acc[p] = uint16_t(acc[p] + 255);
        });
}

int ShapeFillRenderer::EdgeClass(const uint8_t* buffer, int64_t pos, int stride, int rows)
{
    return EdgeClassAt(buffer, pos, stride, rows);
}

void ShapeFillRenderer::CleanNotches(uint8_t* coverage, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        uint8_t* row = coverage + int64_t(y) * width;
        // The two pixels at each end of a row are left alone, so the cleaning can look two pixels
        // either way without leaving the row. Rows narrower than five pixels are not changed.
        for (int x = 2; x <= width - 3; ++x) {
            CleanNotchAt(row + x);
        }
    }
}

}  // namespace paintcore

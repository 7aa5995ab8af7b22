/*
 * Resamples a layer through a smooth warp fitted to matched points. Rendering takes the point
 * pairs from the host, lays a grid around the current points, fits a multilevel spline to the
 * pairs, and then asks that spline, for each output pixel, where in the source to sample. The
 * bounds query uses the same pairs and grid code, so both work from the same output box; with the
 * grid overlay on, it reports the whole canvas instead. No state is kept between calls.
 */
#include "paintcore/stamps/shapes/shape_warp_renderer.h"

#include "paintcore/host/paint_core_host.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/il_pixel_blend.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/ops/blend_factor.h"
#include "paintcore/stamps/shapes/shape.h"
#include "paintcore/stamps/shapes/shape_image_parms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace paintcore {
namespace {

// The smallest grid cell, in pixels.
constexpr float kSmallestCell = 5.0f;
// Grid cell per unit of density and of the larger canvas side.
constexpr float kCellPerDensity = 0.0025f;
// Control points beyond the data on each side.
constexpr int kGridMargin = 4;

ilTile CanvasBox()
{
    PaintManagerServices* manager = PaintManagerServices::current();
    return manager ? manager->GetShapeCanvasBox() : ilTile();
}

// One pixel row or column of the grid overlay.
void DrawGridLines(PaintOps* ops, const ilTile& canvas, int step, const uint8_t* colour)
{
    // A step of 0 would never advance the loops below; it arises when the canvas's smaller side is
    // under 50 pixels.
    if (step <= 0)
        return;
    // Lines sit on multiples of the step, not at offsets from the canvas edge, so major lines land
    // on minor ones. With canvas.x = -7 and step 5 the first line is at ceil(-1.4) * 5 = -5.
    const int firstX = int(std::ceil(double(canvas.x) / step)) * step;
    for (int x = firstX; x < canvas.x + canvas.nx; x += step)
        ops->fill_rect(x, canvas.y, 1, canvas.ny, colour, nullptr);
    const int firstY = int(std::ceil(double(canvas.y) / step)) * step;
    for (int y = firstY; y < canvas.y + canvas.ny; y += step)
        ops->fill_rect(canvas.x, y, canvas.nx, 1, colour, nullptr);
}

}  // namespace

ShapeWarpRenderer::Correspondences ShapeWarpRenderer::GetCorrespondences(Shape* shape)
{
    Correspondences pairs;
    if (!shape || !shape->GetStrokePath() || !shape->GetInitialPath())
        return pairs;
    float* current = nullptr;
    float* initial = nullptr;
    int count = 0;
    PaintCoreHostCallbacks::current().matchStrokePaths(shape->GetStrokePath(), shape->GetInitialPath(), &current,
                                                       &initial, &count);
    if (current && initial && count > 0) {
        // Both vectors get the same length here, and the fit relies on it when it indexes them
        // together.
        pairs.current.resize(size_t(count));
        pairs.initial.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            pairs.current[size_t(i)] = {current[2 * i], current[2 * i + 1]};
            pairs.initial[size_t(i)] = {initial[2 * i], initial[2 * i + 1]};
        }
    }
    // The host's arrays are freed on every path past the call, even when only one was set or the
    // count is 0; free accepts null.
    std::free(current);
    std::free(initial);
    return pairs;
}

ShapeWarpRenderer::WarpGrid ShapeWarpRenderer::MakeGrid(const std::vector<WarpPoint>& points, float density,
                                                        const ilTile& canvas)
{
    WarpGrid grid;
    if (points.empty())
        return grid;
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const WarpPoint& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float larger = float(std::max(canvas.nx, canvas.ny));
    // A density of 2 on a canvas 2000 pixels long gives cells of 10 pixels; a density of 0.5 would
    // give 2.5 and is raised to 5.
    grid.cell = std::max(density * kCellPerDensity * larger, kSmallestCell);
    // The origin is snapped to a whole number of cells. With cell 10 and x from 23 to 57, it is (2
    // - 4) * 10 = -20, and cols is int(77 / 10) + 6 = 13.
    grid.originX = (std::floor(minX / grid.cell) - kGridMargin) * grid.cell;
    grid.originY = (std::floor(minY / grid.cell) - kGridMargin) * grid.cell;
    grid.cols = int((maxX - grid.originX) / grid.cell) + 6;
    grid.rows = int((maxY - grid.originY) / grid.cell) + 6;
    // The output box stays a cell inside the first control point and two columns short of the
    // grid's count. In the same example it runs from -10 to 11 * 10 - 20 = 90.
    int x0 = int(std::ceil(grid.originX + grid.cell));
    int y0 = int(std::ceil(grid.originY + grid.cell));
    const int x1 = int(std::floor(float(grid.cols - 2) * grid.cell + grid.originX));
    const int y1 = int(std::floor(float(grid.rows - 2) * grid.cell + grid.originY));
    int width = x1 - x0;
    int height = y1 - y0;
    // Cutting at the canvas start moves the near edge and leaves the far one in place: a box from
    // -10 to 90 on a canvas starting at 0 shrinks from 100 to 90 wide. The vertical case reaches
    // the same result by subtraction.
    if (x0 < canvas.x) {
        width = x1 - canvas.x;
        x0 = canvas.x;
    }
    if (y0 < canvas.y) {
        height -= canvas.y - y0;
        y0 = canvas.y;
    }
    width = std::min(width, canvas.nx);
    height = std::min(height, canvas.ny);
    grid.outputBox = ilTile(x0, y0, 0, width, height, 1);
    return grid;
}

// Each pass fits a spline to what the earlier passes left over, on a grid half as coarse, and the
// passes are summed into one spline. The pairs must match in length, since `initial` is read by
// the indices of `current`.
std::unique_ptr<WarpSpline> ShapeWarpRenderer::FitWarp(const Correspondences& pairs, const WarpGrid& start, int* levels,
                                                       float* largestResidual)
{
    const std::vector<WarpPoint>& p = pairs.current;
    std::vector<WarpPoint> q = pairs.initial;
    const int n = int(p.size());
    float cell = start.cell;
    int cols = start.cols, rows = start.rows;
    float originX = start.originX, originY = start.originY;
    std::unique_ptr<WarpSpline> result;
    int count = 0;
    float largest = 0.0f;
    do {
        auto level = std::make_unique<WarpSpline>(cell, cols, rows, originX, originY, q.data(), p.data(), n);
        // Reset per level, so the stop test sees only what remains after the newest one.
        largest = 0.0f;
        for (int i = 0; i < n; ++i) {
            const WarpPoint e = level->Eval(p[size_t(i)].x, p[size_t(i)].y);
            const float rx = q[size_t(i)].x - e.x;
            const float ry = q[size_t(i)].y - e.y;
            // The spline yields positions, so the leftover is stored as a target position next to
            // p. With p = 10, q = 14 and a fitted 13, the residual is 1 and the next level aims
            // for 11.
            q[size_t(i)] = {p[size_t(i)].x + rx, p[size_t(i)].y + ry};
            largest = std::max(largest, rx * rx + ry * ry);
        }
        ++count;
        if (!result) {
            result = std::move(level);
        } else {
            // The sum is refined once per extra level, in step with the halving below, and must be
            // refined before the finer level is added to it.
            result->Refine();
            result->AddLevel(*level);
        }
        // Leaving here skips a pointless halving; the loop's own condition then tests the halved
        // cell. Starting from a cell of 10, at most three levels are built, at 10, 5 and 2.5.
        if (!(largest > kResidualLimit && cell > 2.0f))
            break;
        // The cell is halved first because the origin moves by the new cell. From cell 10, 13
        // columns and origin -20 come cell 5, 23 columns and origin -15: the doubled grid without
        // its outermost point at each end.
        cell /= 2.0f;
        cols = 2 * cols - 3;
        rows = 2 * rows - 3;
        originX += cell;
        originY += cell;
    } while (largest > kResidualLimit && cell > 2.0f);
    if (levels)
        *levels = count;
    if (largestResidual)
        *largestResidual = largest;
    return result;
}

void ShapeWarpRenderer::DrawWarpGrid(PaintOps* ops, const ilTile& canvas)
{
    PaintManagerServices* manager = PaintManagerServices::current();
    if (!ops || !manager)
        return;
    kyColorRGBA colour;
    float opacity = 0.0f;
    manager->GetShapeWarpOverlay(&colour, &opacity);
    const float channels[4] = {colour.r, colour.g, colour.b, colour.a};
    uint8_t major[4], minor[4];
    for (int c = 0; c < 4; ++c) {
        // Opacity scales the colour channels as well as alpha, because the blend below adds the
        // source colour unscaled. A channel of 0.5 becomes 128, and at opacity 0.5 gives 64 for
        // major lines and 32 for minor ones.
        major[c] = uint8_t(float(int(channels[c] * 255.0f + 0.5f)) * opacity);
        minor[c] = uint8_t(major[c] / 2);
    }
    ops->set_blend_factors(One, OneMinusSrcAlpha);
    const int minorStep = std::min(canvas.nx, canvas.ny) / 50;
    DrawGridLines(ops, canvas, minorStep, minor);
    DrawGridLines(ops, canvas, 5 * minorStep, major);
}

void ShapeWarpRenderer::GetBounds(ilTile* out, Shape* shape)
{
    *out = ilTile();
    ShapeImageParms* parms = shape ? shape->GetData() : nullptr;
    if (!parms)
        return;
    const ilTile canvas = CanvasBox();
    // The overlay's lines span the canvas, so the fitted box alone would be too small.
    if (parms->ShowsWarpGrid()) {
        *out = ilTile(canvas.x, canvas.y, 0, canvas.nx, canvas.ny, 1);
        return;
    }
    const Correspondences pairs = GetCorrespondences(shape);
    *out = MakeGrid(pairs.current, parms->GetWarpGridDensity(), canvas).outputBox;
}

int ShapeWarpRenderer::Render(PaintOps* ops, Shape* shape)
{
    ShapeImageParms* parms = shape ? shape->GetData() : nullptr;
    if (!ops || !parms)
        return 0;
    const Correspondences pairs = GetCorrespondences(shape);
    // Without correspondences there is nothing to fit.
    if (pairs.current.empty())
        return 0;
    const ilTile canvas = CanvasBox();
    const WarpGrid grid = MakeGrid(pairs.current, parms->GetWarpGridDensity(), canvas);
    std::unique_ptr<WarpSpline> warp = FitWarp(pairs, grid, nullptr, nullptr);
    // The grid goes in before the pixels are read back below, so its lines pass through the warp
    // like the rest of the layer.
    if (parms->ShowsWarpGrid())
        DrawWarpGrid(ops, canvas);
    ilImage* target = ops->get_target();
    if (!target)
        return 0;
    // The source runs from (0, 0) to the far corner of the target's pixels.
    ilSmartImage* smart = ilSmartImage::isSmartImage(target);
    const ilTile extent = smart ? smart->getBounds() : ilTile(0, 0, 0, target->getXsize(), target->getYsize(), 1);
    // Adding the offset makes buffer indices equal layer coordinates: bounds starting at 30 and
    // 100 wide need a 130-pixel row. The spline's results can then index the source directly.
    const int width = extent.x + extent.nx;
    const int height = extent.y + extent.ny;
    const int channels = target->getCsize();
    const ilTile& box = grid.outputBox;
    // Sizes must be positive before the size_t products below, where a negative one would turn
    // huge. Only 1 and 4 channels have a blend in the loop.
    if (width <= 0 || height <= 0 || box.empty() || (channels != 1 && channels != 4))
        return 0;
    const size_t pixelBytes = size_t(channels);
    std::vector<uint8_t> source(size_t(width) * size_t(height) * pixelBytes);
    const int read = target->readTile(0, 0, 0, width, height, 1, source.data(), 0, 0, 0, width, height, 1);
    if (read != 0)
        return read;
    // Pixels whose source position is rejected below keep this zero, and the final copy writes it
    // to the target.
    std::vector<uint8_t> warped(size_t(box.nx) * size_t(box.ny) * pixelBytes, 0);
    // Has to run before EvalPrecomputed, whose i and j count from the box's corner.
    warp->Precompute(box);
    const size_t rowBytes = size_t(width) * pixelBytes;
    for (int j = 0; j < box.ny; ++j) {
        for (int i = 0; i < box.nx; ++i) {
            const WarpPoint s = warp->EvalPrecomputed(i, j);
            const int sx = int(s.x), sy = int(s.y);
            // Bilinear sampling also needs the next column and row, so with a width of 100 the
            // last usable sx is 98.
            if (sx < 0 || sx >= width - 1 || sy < 0 || sy >= height - 1)
                continue;
            // The fraction becomes a weight from 0 to 255: s.x = 12.25 gives 64.
            const auto fx = uint8_t((s.x - float(sx)) * 255.0f + 0.5f);
            const auto fy = uint8_t((s.y - float(sy)) * 255.0f + 0.5f);
            const uint8_t* first = source.data() + size_t(sy) * rowBytes + size_t(sx) * pixelBytes;
            uint8_t* out = warped.data() + (size_t(j) * size_t(box.nx) + size_t(i)) * pixelBytes;
            if (channels == 4)
                PixelBilinear32(reinterpret_cast<const uint32_t*>(first),
                                reinterpret_cast<const uint32_t*>(first + rowBytes), fx, fy,
                                reinterpret_cast<uint32_t*>(out));
            else
                PixelBilinear8(first, first + rowBytes, fx, fy, out);
        }
    }
    ilImageRef result(new ilMBMemoryImg(warped.data(), ilSize(box.nx, box.ny, 1, channels), ilUInt8, ilInterleaved));
    // Replaces the target's pixels instead of blending, and undoes the factors the grid overlay
    // may have set.
    ops->set_blend_factors(One, Zero);
    ops->rect_copy(box.x, box.y, box.nx, box.ny, result.get(), 0, 0, nullptr, 1.0f, 1.0f);
    return 0;
}

}  // namespace paintcore

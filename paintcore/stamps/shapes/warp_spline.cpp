/*
 * Fits, refines, adds and evaluates a displacement field held as two arrays of control values, one
 * per axis. The constructor spreads each pair's displacement over the 4 x 4 control points around
 * it; Refine halves the spacing so that AddLevel can add a finer fit on a matching grid. Eval
 * computes its weights for each call, while EvalPrecomputed reads the tables Precompute filled for
 * one output box. Those tables depend on the spacing, origin and size of the grid, so Precompute
 * must be run again after Refine, but not after AddLevel.
 */
#include "paintcore/stamps/shapes/warp_spline.h"

#include <cmath>

namespace paintcore {

// The four values sum to 1, so equal control displacements give that same displacement everywhere.
// At t = 0 they are 1/6, 4/6, 1/6 and 0; at t = 0.5 they are 1/48, 23/48, 23/48 and 1/48.
void WarpSpline::Basis(float t, float* out)
{
    const float s = 1.0f - t;
    out[0] = s * s * s / 6.0f;
    out[1] = (3.0f * t * t * t - 6.0f * t * t + 4.0f) / 6.0f;
    out[2] = (-3.0f * t * t * t + 3.0f * t * t + 3.0f * t + 1.0f) / 6.0f;
    out[3] = t * t * t / 6.0f;
}

WarpSpline::WarpSpline(float cell, int cols, int rows, float originX, float originY, const WarpPoint* targets,
                       const WarpPoint* positions, int count)
    : cell(cell),
      invCell(1.0f / cell),
      cols(cols),
      rows(rows),
      originX(originX),
      originY(originY),
      ctrlX(size_t(cols) * size_t(rows), 0.0f),
      ctrlY(ctrlX.size(), 0.0f)
{
    std::vector<float> weightSum(ctrlX.size(), 0.0f);
    for (int n = 0; n < count; ++n) {
        const float u = (positions[n].x - originX) * invCell;
        const float v = (positions[n].y - originY) * invCell;
        const int iu = int(std::floor(u));
        const int iv = int(std::floor(v));
        // The pair touches columns iu - 1 to iu + 2, which must exist: with 12 columns iu may run
        // from 1 to 9.
        if (iu < 1 || iu > cols - 3 || iv < 1 || iv > rows - 3)
            continue;
        float bu[4], bv[4], w[16];
        Basis(u - float(iu), bu);
        Basis(v - float(iv), bv);
        // The sum of the squared weights scales the shares so that a lone pair is met exactly,
        // apart from rounding. It cannot be 0, as the sixteen weights sum to 1.
        float s = 0.0f;
        for (int l = 0; l < 4; ++l)
            for (int k = 0; k < 4; ++k) {
                w[4 * l + k] = bu[k] * bv[l];
                s += w[4 * l + k] * w[4 * l + k];
            }
        const float dx = targets[n].x - positions[n].x;
        const float dy = targets[n].y - positions[n].y;
        for (int l = 0; l < 4; ++l)
            for (int k = 0; k < 4; ++k) {
                const float wk = w[4 * l + k];
                const int at = Index(iu - 1 + k, iv - 1 + l);
                // Each pair proposes wk * dx / s for a control point, and the proposals are
                // averaged with weight wk * wk, so the nearest pairs count most. A lone pair with
                // dx = 9 right on a control point has s = 1/4 and puts 16 there, 4 on the direct
                // neighbours and 1 on the diagonal ones; weighted by 4/9, 1/9 and 1/36 they add up
                // to 9 again.
                ctrlX[size_t(at)] += wk * wk * (wk * dx / s);
                ctrlY[size_t(at)] += wk * wk * (wk * dy / s);
                weightSum[size_t(at)] += wk * wk;
            }
    }
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            const size_t at = size_t(Index(col, row));
            // Points no pair reached have a sum of 0; skipping them avoids 0 / 0 and leaves their
            // displacement at 0.
            if (weightSum[at] != 0.0f) {
                ctrlX[at] /= weightSum[at];
                ctrlY[at] /= weightSum[at];
            }
        }
}

WarpPoint WarpSpline::Eval(float x, float y) const
{
    const float u = (x - originX) * invCell;
    const float v = (y - originY) * invCell;
    const int iu = int(std::floor(u));
    const int iv = int(std::floor(v));
    // The 4 x 4 block around the cell must lie inside the grid.
    if (iu < 1 || iu > cols - 3 || iv < 1 || iv > rows - 3)
        return {x, y};
    float bu[4], bv[4];
    Basis(u - float(iu), bu);
    Basis(v - float(iv), bv);
    float dx = 0.0f, dy = 0.0f;
    for (int l = 0; l < 4; ++l)
        for (int k = 0; k < 4; ++k) {
            const float w = bu[k] * bv[l];
            const size_t at = size_t(Index(iu - 1 + k, iv - 1 + l));
            dx += w * ctrlX[at];
            dy += w * ctrlY[at];
        }
    return {x + dx, y + dy};
}

void WarpSpline::Refine()
{
    // A refined point needs an old neighbour on both sides, so the new grid starts and ends half
    // an old cell further in. Its point i lies at old index (i + 1) / 2.
    const int newCols = 2 * cols - 3;
    const int newRows = 2 * rows - 3;
    // One axis at a time: a new point on an old one is (a + 6b + c) / 8 of
    // the old point and its neighbours, one between two old points their
    // mean; the tensor product gives the corner, edge and face rules.
    auto refineAxis = [](const std::vector<float>& in, int stride, int lines, int lineStride, std::vector<float>& out,
                         int outCount, int outStride, int outLineStride) {
        for (int line = 0; line < lines; ++line)
            for (int i = 0; i < outCount; ++i) {
                const float* base = in.data() + line * lineStride;
                float value;
                // Odd i falls on an old point, as 3 does on 2; even i falls between two, as 4 does
                // between 2 and 3. The last i, 2 * cols - 4, reads old points cols - 2 and cols -
                // 1, so nothing past the end is touched.
                if ((i + 1) % 2 == 0) {
                    const int j = (i + 1) / 2;
                    value = (base[(j - 1) * stride] + 6.0f * base[j * stride] + base[(j + 1) * stride]) / 8.0f;
                } else {
                    const int j = i / 2;
                    value = (base[j * stride] + base[(j + 1) * stride]) / 2.0f;
                }
                out[size_t(line * outLineStride + i * outStride)] = value;
            }
    };
    for (std::vector<float>* ctrl : {&ctrlX, &ctrlY}) {
        std::vector<float> wide(size_t(newCols) * size_t(rows));
        // Rows are widened first, then the columns of that result are refined with a stride of
        // newCols. Both passes need the old cols and rows, which are therefore updated after the
        // loop.
        refineAxis(*ctrl, 1, rows, cols, wide, newCols, 1, newCols);
        std::vector<float> fine(size_t(newCols) * size_t(newRows));
        refineAxis(wide, newCols, newCols, 1, fine, newRows, newCols, 1);
        *ctrl = std::move(fine);
    }
    cols = newCols;
    rows = newRows;
    cell /= 2.0f;
    invCell *= 2.0f;
    // The cell is already halved here, so the origin moves by half an old cell: spacing 10 from
    // -10 becomes 5 from -5.
    originX += cell;
    originY += cell;
}

// Points are matched by index, not by position, so the sum of the two fields comes out right only
// when both grids have the same origin and spacing.
void WarpSpline::AddLevel(const WarpSpline& other)
{
    const int commonCols = cols < other.cols ? cols : other.cols;
    const int commonRows = rows < other.rows ? rows : other.rows;
    for (int row = 0; row < commonRows; ++row)
        for (int col = 0; col < commonCols; ++col) {
            const size_t mine = size_t(Index(col, row));
            const size_t theirs = size_t(other.Index(col, row));
            ctrlX[mine] += other.ctrlX[theirs];
            ctrlY[mine] += other.ctrlY[theirs];
        }
}

int WarpSpline::CellOf(float u, int count) const
{
    // With a count of 12, -0.4 goes to cell 1 and 10.2 to cell 9. The count must be at least 4, or
    // the upper limit falls below 1.
    int c = int(std::floor(u));
    if (c < 1)
        c = 1;
    if (c > count - 3)
        c = count - 3;
    return c;
}

void WarpSpline::Precompute(const ilTile& outputBox)
{
    box = outputBox;
    // A negative extent counts as 0 and leaves the tables empty.
    const int width = box.nx > 0 ? box.nx : 0;
    const int height = box.ny > 0 ? box.ny : 0;
    columnWeights.assign(size_t(width) * 4, 0.0f);
    rowWeights.assign(size_t(height) * 4, 0.0f);
    columnCell.assign(size_t(width), 1);
    rowCell.assign(size_t(height), 1);
    columnNewCell.assign(size_t(width), 0);
    for (int i = 0; i < width; ++i) {
        const float u = (float(i + box.x) - originX) * invCell;
        Basis(u - std::floor(u), &columnWeights[size_t(i) * 4]);
        // The cell is clamped, but the weights above use the fraction of the unclamped u. A pixel
        // beyond the inner cells thus borrows the border cell's control points, where Eval would
        // return the point unchanged.
        columnCell[size_t(i)] = CellOf(u, cols);
        columnNewCell[size_t(i)] = i == 0 || columnCell[size_t(i)] != columnCell[size_t(i - 1)];
    }
    for (int j = 0; j < height; ++j) {
        const float v = (float(j + box.y) - originY) * invCell;
        Basis(v - std::floor(v), &rowWeights[size_t(j) * 4]);
        rowCell[size_t(j)] = CellOf(v, rows);
    }
}

// i and j count from the box's corner and are not checked against its size. Each of the four
// control rows is summed across first and then weighted once by its row weight.
WarpPoint WarpSpline::EvalPrecomputed(int i, int j) const
{
    const float* wu = &columnWeights[size_t(i) * 4];
    const float* wv = &rowWeights[size_t(j) * 4];
    const int col = columnCell[size_t(i)] - 1;
    const int row = rowCell[size_t(j)] - 1;
    float dx = 0.0f, dy = 0.0f;
    for (int l = 0; l < 4; ++l) {
        float sx = 0.0f, sy = 0.0f;
        const size_t at = size_t(Index(col, row + l));
        for (int k = 0; k < 4; ++k) {
            sx += wu[k] * ctrlX[at + size_t(k)];
            sy += wu[k] * ctrlY[at + size_t(k)];
        }
        dx += wv[l] * sx;
        dy += wv[l] * sy;
    }
    return {float(i + box.x) + dx, float(j + box.y) + dy};
}

}  // namespace paintcore

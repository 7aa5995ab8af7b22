#pragma once

// A smooth displacement field: a uniform cubic B-spline over a grid of
// control displacements. Positions are the point plus the field's value, so
// a field of zeros maps every point exactly onto itself.
// Levels are fitted to scattered point pairs, refined to half the spacing
// and added up (multilevel B-spline approximation). For rendering, the
// basis weights of every output column and row are computed once.

#include "paintcore/memory/image/il_tile.h"

#include <vector>

namespace paintcore {

struct WarpPoint {
    float x, y;
};

class WarpSpline {
public:
    // Fitted to the displacements targets[i] - positions[i] at positions[i];
    // pairs too near the grid's edge take no part.
    WarpSpline(float cell, int cols, int rows, float originX, float originY, const WarpPoint* targets,
               const WarpPoint* positions, int count);
    virtual ~WarpSpline() = default;

    // The field's value (a position) at (x, y); the point itself outside the
    // grid's inner cells.
    WarpPoint Eval(float x, float y) const;
    // The same field on a grid of half the spacing.
    void Refine();
    // Adds the other level's displacements over the common grid points.
    void AddLevel(const WarpSpline& other);
    void Precompute(const ilTile& outputBox);
    // The field at output pixel (i, j) of the precomputed box.
    WarpPoint EvalPrecomputed(int i, int j) const;

    float GetCell() const { return cell; }
    int GetCols() const { return cols; }
    int GetRows() const { return rows; }
    float GetOriginX() const { return originX; }
    float GetOriginY() const { return originY; }
    const ilTile& GetBox() const { return box; }

    // The four uniform cubic B-spline basis values at t in [0, 1).
    static void Basis(float t, float* out);

private:
    int Index(int col, int row) const { return row * cols + col; }
    // The cell index of an output coordinate, kept where its 4 x 4 block
    // lies inside the grid.
    int CellOf(float u, int count) const;

    float cell;
    float invCell;
    int cols, rows;
    ilTile box;
    std::vector<float> columnWeights, rowWeights;
    std::vector<int> columnCell, rowCell;
    std::vector<uint8_t> columnNewCell;
    float originX, originY;
    std::vector<float> ctrlX, ctrlY;
};

}  // namespace paintcore

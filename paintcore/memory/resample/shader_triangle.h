#pragma once

// The textured triangles the polygon shader draws: each vertex carries a
// destination position (x, y) and the source position (u, v) that maps to
// it. w is set to 1 and not read by the shader.

#include <cstddef>
#include <vector>

namespace paintcore {

struct ShaderVertex {
    double x = 0, y = 0, w = 1.0, u = 0, v = 0;
};

struct ShaderTriangle {
    ShaderVertex vertex[3];
};

using ShaderTriangleList = std::vector<ShaderTriangle>;

// A mesh held as a grid of `columns` x `rows` vertices, row by row, vertex
// k read through `vertex` from `data`, rather than as a list. Its triangle
// list is every cell's two triangles, cells row by row: for the cell whose
// first vertex is n, (n, n + 1, n + columns + 1) and then
// (n, n + columns + 1, n + columns).
struct ShaderGrid {
    size_t columns = 0, rows = 0;
    ShaderVertex (*vertex)(const void* data, size_t k) = nullptr;
    const void* data = nullptr;

    size_t triangleCount() const { return columns < 2 || rows < 2 ? 0 : 2 * (columns - 1) * (rows - 1); }
};

}  // namespace paintcore

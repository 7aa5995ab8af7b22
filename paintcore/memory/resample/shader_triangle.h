#pragma once

// The textured triangles the polygon shader draws: each vertex carries a
// destination position (x, y) and the source position (u, v) that maps to
// it. w is set to 1 and not read by the shader.

#include <vector>

namespace paintcore {

struct ShaderVertex {
    double x = 0, y = 0, w = 1.0, u = 0, v = 0;
};

struct ShaderTriangle {
    ShaderVertex vertex[3];
};

using ShaderTriangleList = std::vector<ShaderTriangle>;

}  // namespace paintcore

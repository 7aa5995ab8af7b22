#pragma once

// The warp mesh as the polygon shader reads it, a grid of nodes, and its
// drawing as a task of the foundation's task queue.

#include "foundation/maths/linear_vector.h"
#include "foundation/threads/threaded_task.h"
#include "paintcore/memory/resample/shader_triangle.h"

#include <cstddef>

namespace paintcore {
class PolygonShader;
}

// The grid's nodes: destination positions (x, y) and source positions
// (u, v) as parameters of the source box, one of each a node.
struct WarpGridNodes {
    const kyLinear::Point2f* positions;
    const kyLinear::Point2f* params;

    // Node k as a shader vertex (w = 1); `data` is a WarpGridNodes.
    static paintcore::ShaderVertex Vertex(const void* data, size_t k);
};

// Draws a grid's triangles in order through a shader it does not own, the
// shader sharing the destination tiles over its own threads. The grid's
// nodes must stay until the task has run.
class DrawCoordTrianglesTask : public kyUtil::ThreadedTask {
public:
    DrawCoordTrianglesTask(paintcore::PolygonShader* shader, const paintcore::ShaderGrid& grid)
        : shader(shader), grid(grid)
    {}
    void execute(int threadIndex) override;
    const paintcore::ShaderGrid& Grid() const { return grid; }

private:
    paintcore::PolygonShader* shader;
    paintcore::ShaderGrid grid;
};

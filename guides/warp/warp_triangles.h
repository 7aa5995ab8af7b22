#pragma once

// The records the warp mesh is drawn with, and one batch of its triangles
// as a task of the foundation's task queue.

#include "foundation/threads/threaded_task.h"
#include "paintcore/memory/resample/shader_triangle.h"

#include <vector>

namespace paintcore {
class PolygonShader;
}

// One triangle corner: destination position (x, y), w = 1, source position
// (u, v) as parameters of the source box.
using WarpVertex = paintcore::ShaderVertex;
using WarpTriangle = paintcore::ShaderTriangle;

// Draws its triangles in order through a shader it does not own, the
// shader sharing the batch's destination tiles over its own threads.
// Batches share the shader's tiles, so they must run one after another.
class DrawCoordTrianglesTask : public kyUtil::ThreadedTask {
public:
    explicit DrawCoordTrianglesTask(paintcore::PolygonShader* shader) : shader(shader) {}
    void execute(int threadIndex) override;

    paintcore::ShaderTriangleList triangles;

private:
    paintcore::PolygonShader* shader;
};

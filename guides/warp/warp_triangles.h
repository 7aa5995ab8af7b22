#pragma once

// The records the warp mesh is drawn with, and one batch of its triangles
// as a task of the foundation's task queue.

#include "foundation/threads/threaded_task.h"
#include "paintcore/memory/resample/shader_triangle.h"

#include <mutex>
#include <vector>

namespace paintcore {
class PolygonShader;
}

// One triangle corner: destination position (x, y), w = 1, source position
// (u, v) as parameters of the source box.
using WarpVertex = paintcore::ShaderVertex;
using WarpTriangle = paintcore::ShaderTriangle;

// Where a batch's list goes when its task is done, for the next batch to
// fill again: a list of the same size needs no clearing first. A queue may
// delete a task on any thread, hence the lock.
class WarpTriangleStore {
public:
    // The kept list (empty when there is none), taken out of the store.
    paintcore::ShaderTriangleList take();
    void give(paintcore::ShaderTriangleList& list);

private:
    std::mutex lock;
    paintcore::ShaderTriangleList kept;
};

// Draws its triangles in order through a shader it does not own, the
// shader sharing the batch's destination tiles over its own threads.
// Batches share the shader's tiles, so they must run one after another.
// With a store, the task hands its list to it when deleted.
class DrawCoordTrianglesTask : public kyUtil::ThreadedTask {
public:
    explicit DrawCoordTrianglesTask(paintcore::PolygonShader* shader, WarpTriangleStore* store = nullptr)
        : shader(shader), store(store)
    {}
    ~DrawCoordTrianglesTask() override;
    DrawCoordTrianglesTask(const DrawCoordTrianglesTask&) = delete;
    DrawCoordTrianglesTask& operator=(const DrawCoordTrianglesTask&) = delete;
    void execute(int threadIndex) override;

    paintcore::ShaderTriangleList triangles;

private:
    paintcore::PolygonShader* shader;
    WarpTriangleStore* store;
};

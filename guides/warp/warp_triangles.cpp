#include "guides/warp/warp_triangles.h"

#include "paintcore/memory/resample/polygon_shader.h"

paintcore::ShaderTriangleList WarpTriangleStore::take()
{
    std::lock_guard<std::mutex> hold(lock);
    paintcore::ShaderTriangleList list;
    list.swap(kept);
    return list;
}

void WarpTriangleStore::give(paintcore::ShaderTriangleList& list)
{
    std::lock_guard<std::mutex> hold(lock);
    kept.swap(list);
}

DrawCoordTrianglesTask::~DrawCoordTrianglesTask()
{
    if (store)
        store->give(triangles);
}

void DrawCoordTrianglesTask::execute(int) { shader->DrawTrianglesByTile(triangles); }

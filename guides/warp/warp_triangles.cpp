/*
 * Turns mesh nodes into shader vertices on demand and hands a whole grid of them to the polygon
 * shader as one task.
 */
#include "guides/warp/warp_triangles.h"

#include "paintcore/memory/resample/polygon_shader.h"

paintcore::ShaderVertex WarpGridNodes::Vertex(const void* data, size_t k)
{
    const WarpGridNodes& nodes = *static_cast<const WarpGridNodes*>(data);
    return paintcore::ShaderVertex{nodes.positions[k].x, nodes.positions[k].y, 1.0, nodes.params[k].x,
                                   nodes.params[k].y};
}

void DrawCoordTrianglesTask::execute(int) { shader->DrawGridByTile(grid); }

#include "guides/warp/warp_triangles.h"

#include "paintcore/memory/resample/polygon_shader.h"

void DrawCoordTrianglesTask::execute(int) { shader->DrawTrianglesByTile(triangles); }

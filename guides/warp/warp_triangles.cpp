#include "guides/warp/warp_triangles.h"

#include "paintcore/memory/resample/polygon_shader.h"

void DrawCoordTrianglesTask::execute(int)
{
    const int channels = shader->GetChannels();
    for (const WarpTriangle& t : triangles) {
        if (channels == 1)
            shader->DrawTriangle1(t.vertex[0], t.vertex[1], t.vertex[2]);
        else if (channels == 4)
            shader->DrawTriangle4(t.vertex[0], t.vertex[1], t.vertex[2]);
    }
}

#include "paintcore/layers/shared_render_buffer.h"

#include "paintcore/host/paint_core_host.h"

#include <cstddef>

namespace paintcore {

namespace {
bool viewNavigating = false;
bool paintedSinceRender = false;
}  // namespace

SharedRenderBuffer& TheSharedRenderBuffer()
{
    static SharedRenderBuffer buffer;
    return buffer;
}

void RefreshSharedRenderBufferSize()
{
    SharedRenderBuffer& buffer = TheSharedRenderBuffer();
    int width = 0, height = 0;
    PaintCoreHostCallbacks::current().screenSize(&width, &height);
    if (width == buffer.width && height == buffer.height && (!buffer.pixels.empty() || width <= 0 || height <= 0))
        return;
    // A fresh block, never a resize in place: any image over the old pixels
    // must see the generation change, whatever the allocator does.
    ZeroedPixels fresh(width > 0 && height > 0 ? size_t(width) * size_t(height) : 0);
    buffer.pixels.swap(fresh);
    buffer.width = width;
    buffer.height = height;
    ++buffer.generation;
}

void ForgetSharedRenderBufferSize()
{
    SharedRenderBuffer& buffer = TheSharedRenderBuffer();
    buffer.width = 0;
    buffer.height = 0;
}

bool IsViewNavigating() { return viewNavigating; }
void SetViewNavigating(bool on) { viewNavigating = on; }
bool IsPaintedSinceRender() { return paintedSinceRender; }
void SetPaintedSinceRender(bool on) { paintedSinceRender = on; }

}  // namespace paintcore

#pragma once

// The render state the paint core keeps for the whole process: one
// screen-sized buffer that the render images of every stack without a
// render target lie over, and two bytes the host and the painting code set.
// Main thread only, like every stack.

#include "paintcore/layers/zeroed_pixels.h"

#include <cstdint>

namespace paintcore {

struct SharedRenderBuffer {
    ZeroedPixels pixels;
    int width = 0;
    int height = 0;
    // Grows whenever the pixels move, so that an image laid over an older
    // buffer can tell that it must be laid again.
    uint64_t generation = 0;
};

SharedRenderBuffer& TheSharedRenderBuffer();

// Makes the buffer at the host's screen size when it is missing or the
// screen size changed.
void RefreshSharedRenderBufferSize();
// Forgets the remembered size, so that the next refresh makes it anew.
void ForgetSharedRenderBufferSize();

// Set by the application while the user moves or zooms the view: rendering
// then resamples without composing.
bool IsViewNavigating();
void SetViewNavigating(bool on);
// Set whenever strokes or stamps were drawn; cleared once they reach the
// render image.
bool IsPaintedSinceRender();
void SetPaintedSinceRender(bool on);

}  // namespace paintcore

#pragma once
// The one pixel-moving routine behind BitBlt, StretchBlt, AlphaBlend and the
// DIB calls. Every destination pixel is inside the target's clip and every
// source pixel read is inside the source surface: pixels whose source falls
// outside are left alone.

#include "platform/w32/gdi/gdi_state.h"

namespace w32::detail {

// A rectangle as origin and signed extent; a negative extent mirrors.
struct BlitRect {
    int x, y, width, height;
};

struct BlitRequest {
    const PixelSurface* source = nullptr;  // null for operations without one
    BlitRect from{};                       // source surface coordinates
    BlitRect to{};                         // destination surface coordinates
    DWORD rop = SRCCOPY;
    int stretchMode = COLORONCOLOR;
    std::uint32_t pattern = 0;  // the brush colour PATCOPY paints
    bool alphaBlend = false;
    BLENDFUNCTION blend{};
};

void blitLocked(const BlitRequest& request, DrawTarget& target);
// Whether blitLocked would write every pixel of the target's surface from
// the source (another surface), so that nothing of what it held stays.
bool overwritesEverything(const BlitRequest& request, const DrawTarget& target);

}  // namespace w32::detail

/*
 * Brings the three public block transfers onto one path: each packs its arguments into a
 * BlitRequest, and transfer finds the device contexts under the user lock, shifts both rectangles
 * into surface coordinates and calls blitLocked. A failure sets the last error and returns FALSE
 * before any pixel is written.
 */
#include "platform/w32/gdi/blit.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/gdi/blit_core.h"
#include "platform/w32/gdi/dc.h"

namespace w32 {

using namespace detail;

namespace {

BOOL transfer(HDC dest, BlitRect to, HDC source, BlitRect from, BlitRequest request)
{
    UserLock lock;
    DeviceContext* d = findDc(dest);
    DrawTarget target;
    // Both are read first: a copy over the whole of a window's store need
    // not keep the pixels a back end holds.
    if (!d || !drawTargetLocked(d, &target, TargetUse::Reading)) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DrawTarget sourceTarget;
    // AlphaBlend must have a source, so a null one fails there. The other calls may pass null, as
    // PATCOPY or BLACKNESS need none.
    if (source || request.alphaBlend) {
        DeviceContext* s = findDc(source);
        if (!s || !drawTargetLocked(s, &sourceTarget, TargetUse::Reading)) {
            setLastErrorCode(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        request.source = sourceTarget.surface;
        request.from =
            BlitRect{from.x + sourceTarget.offset.x, from.y + sourceTarget.offset.y, from.width, from.height};
    }
    if (const Brush* brush = findBrush(d->state.brush))
        request.pattern = pixelOf(brush->color);
    request.to = BlitRect{to.x + target.offset.x, to.y + target.offset.y, to.width, to.height};
    // Needs the finished rectangles, and must precede the blit because it may move the store to
    // other memory.
    prepareToDrawLocked(target.surface, overwritesEverything(request, target));
    blitLocked(request, target);
    return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop)
{
    BlitRequest request;
    request.rop = rop;
    return transfer(dest, BlitRect{x, y, width, height}, source, BlitRect{sx, sy, width, height}, request);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, DWORD rop)
{
    BlitRequest request;
    request.rop = rop;
    // With nearest-pixel modes, stretching 2 pixels to 4 reads source columns 0, 0, 1, 1.
    request.stretchMode = GetStretchBltMode(dest);
    return transfer(dest, BlitRect{x, y, width, height}, source, BlitRect{sx, sy, sw, sh}, request);
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                BLENDFUNCTION blend)
{
    // Negative extents would mirror in blitLocked, so they are refused here; zero extents pass and
    // draw nothing.
    if (width < 0 || height < 0 || sw < 0 || sh < 0 || blend.BlendOp != AC_SRC_OVER) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    BlitRequest request;
    request.alphaBlend = true;
    request.blend = blend;
    return transfer(dest, BlitRect{x, y, width, height}, source, BlitRect{sx, sy, sw, sh}, request);
}

}  // namespace w32

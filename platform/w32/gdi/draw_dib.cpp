#include "platform/w32/gdi/draw_dib.h"

#include "platform/w32/core/handles.h"
#include "platform/w32/core/user_state.h"
#include "platform/w32/gdi/dib_drawing.h"

namespace w32 {

using namespace detail;

namespace {

HandleTable& drawDibTable()
{
    static HandleTable table(HandleType::DrawDib);
    return table;
}

// An open DrawDib handle holds nothing; this marks its slot.
int g_openMarker;

}  // namespace

HDRAWDIB DrawDibOpen()
{
    UserLock lock;
    return toHandle<HDRAWDIB>(drawDibTable().add(&g_openMarker));
}

BOOL DrawDibClose(HDRAWDIB handle)
{
    UserLock lock;
    return drawDibTable().remove(fromHandle(handle)) ? TRUE : FALSE;
}

BOOL DrawDibDraw(HDRAWDIB handle, HDC hdc, int x, int y, int width, int height, const BITMAPINFOHEADER* header,
                 const void* bits, int sx, int sy, int sw, int sh, UINT)
{
    // One lock for the handle's check and the drawing: a frame draws this
    // once for every paint.
    UserLock lock;
    if (!drawDibTable().find(fromHandle(handle)) || !header)
        return FALSE;
    // The colour table, when there is one, follows the header.
    const auto* info = reinterpret_cast<const BITMAPINFO*>(header);
    return drawDibBitsLocked(hdc, BlitRect{x, y, width, height}, BlitRect{sx, sy, sw, sh}, bits, info, SRCCOPY,
                             sw != width || sh != height)
               ? TRUE
               : FALSE;
}

}  // namespace w32

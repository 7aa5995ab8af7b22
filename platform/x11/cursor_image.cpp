#include "platform/x11/cursor_image.h"

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace w32::x11 {

unsigned long createCursorFromPicture(Display* display, const IconFileImage& picture)
{
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height)
        return 0;
    XcursorImage* image = XcursorImageCreate(picture.width, picture.height);
    if (!image)
        return 0;
    // A hot spot outside the picture is refused by the server; keep it on
    // the nearest pixel.
    image->xhot = static_cast<XcursorDim>(std::clamp(picture.hotX, 0, picture.width - 1));
    image->yhot = static_cast<XcursorDim>(std::clamp(picture.hotY, 0, picture.height - 1));
    std::copy(picture.pixels.begin(), picture.pixels.end(), image->pixels);
    const Cursor cursor = XcursorImageLoadCursor(display, image);
    XcursorImageDestroy(image);
    return cursor;
}

unsigned long createSystemCursor(Display* display, unsigned id)
{
    // Names the X cursor font knows too, so a server without a theme still
    // shows the right shape.
    static const struct {
        unsigned id;
        const char* name;
    } names[] = {
        {32512, "left_ptr"},
        {32513, "xterm"},
        {32514, "watch"},
        {32515, "crosshair"},
        {32516, "sb_up_arrow"},
        {32642, "bottom_right_corner"},
        {32643, "bottom_left_corner"},
        {32644, "sb_h_double_arrow"},
        {32645, "sb_v_double_arrow"},
        {32646, "fleur"},
        {32648, "X_cursor"},
        {32649, "hand2"},
        {32650, "watch"},
        {32651, "question_arrow"},
    };
    for (const auto& entry : names)
        if (entry.id == id)
            return XcursorLibraryLoadCursor(display, entry.name);
    return 0;
}

bool samePicture(const IconFileImage& a, const IconFileImage& b)
{
    return a.width == b.width && a.height == b.height && a.hotX == b.hotX && a.hotY == b.hotY && a.pixels == b.pixels;
}

}  // namespace w32::x11

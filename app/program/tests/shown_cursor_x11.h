#pragma once
// Which cursor the X server shows, for tests that must know the program took
// a key or a button before they send the next: a held key's tool, a press
// and a release each set their own cursor. Include after the program's own
// headers, as x11_session.h says.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace x11_session {

// The shown cursor's serial, which names one cursor image; 0 when the server
// cannot tell.
inline unsigned long shownCursor(Display* display)
{
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image)
        return 0;
    const unsigned long serial = image->cursor_serial;
    XFree(image);
    return serial;
}

}  // namespace x11_session

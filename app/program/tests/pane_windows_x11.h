#pragma once
// The program's panes as top-level X windows beside the frame: the first
// viewable one whose frame on the screen fits. Include after
// painting_program_x11.h (Xlib's macros).
#include <X11/Xlib.h>

namespace x11_session {

struct PaneFrame {
    int x = 0, y = 0, width = 0, height = 0;
    Window window = 0;
    bool found() const { return width > 0; }
    int centreX() const { return x + width / 2; }
};

// The first viewable child of the root window other than skip whose frame
// (in root coordinates) fits; none found has width 0.
template <class Fits>
PaneFrame findPaneWindow(Display* display, Window skip, Fits fits)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    PaneFrame found;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count && !found.found(); ++i) {
        XWindowAttributes attributes;
        if (children[i] == skip || !XGetWindowAttributes(display, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        PaneFrame frame;
        Window unused = 0;
        XTranslateCoordinates(display, children[i], DefaultRootWindow(display), 0, 0, &frame.x, &frame.y, &unused);
        frame.width = attributes.width;
        frame.height = attributes.height;
        frame.window = children[i];
        if (fits(frame))
            found = frame;
    }
    if (children)
        XFree(children);
    return found;
}

}  // namespace x11_session

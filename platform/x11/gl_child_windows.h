#pragma once
// OpenGL surfaces on the X server: each is an X child window of its
// top-level's X window, covering the GL window's client area, with an EGL
// window surface on it. The EGL display on the X11 platform is opened on
// first use over the back end's own connection.
//
// Calls come with the back end's mutex held. Input on a child window is
// not selected, so the X server passes it on to the top-level's window.
// Exposure is selected: the server keeps nothing of a child while it is
// covered, so the window of an exposed child draws it again (WM_PAINT).

#include "platform/w32/core/backend.h"

#include <memory>
#include <vector>

typedef struct _XDisplay Display;

namespace w32::x11 {

class GLChildWindows {
public:
    explicit GLChildWindows(Display* display);
    ~GLChildWindows();
    GLChildWindows(const GLChildWindows&) = delete;
    GLChildWindows& operator=(const GLChildWindows&) = delete;

    // hwnd is the window drawing with OpenGL, parent the top-level's X
    // window, parentOrigin its screen position. Null when EGL on X11 or a
    // fitting visual is not available.
    GLSurface* create(HWND hwnd, unsigned long parent, POINT parentOrigin, const GLSurfacePlace& place);
    void place(GLSurface* surface, unsigned long parent, POINT parentOrigin, const GLSurfacePlace& place);
    // The EGL surface first, then the child window.
    void destroy(GLSurface* surface);
    // The parent window is going: its children's surfaces and windows go
    // now, their records when destroy is called.
    void parentDestroyed(unsigned long parent);
    // The window whose surface is the X child window; null when none is.
    HWND windowOf(unsigned long xid) const;

private:
    struct Surface;
    bool ready();
    void release(Surface& surface);
    Surface* find(GLSurface* surface);

    Display* m_display;
    bool m_tried = false;
    void* m_egl = nullptr;  // EGLDisplay
    void* m_config = nullptr;
    void* m_visual = nullptr;  // Visual*
    int m_depth = 0;
    unsigned long m_colormap = 0;
    std::vector<std::unique_ptr<Surface>> m_surfaces;
};

}  // namespace w32::x11

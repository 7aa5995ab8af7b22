#pragma once
// The process's one EGL display for desktop OpenGL without a window
// system, opened on first use.

typedef void* EGLDisplay;
typedef void* EGLConfig;
typedef void* EGLContext;

namespace w32::wgl {

// Null when no OpenGL implementation answers.
EGLDisplay glDisplay();
// The config contexts are made with (may be null: configless contexts).
EGLConfig glConfig();
// A new context on the display, for a window that draws into a framebuffer
// of its own; EGL_NO_CONTEXT when none can be made.
EGLContext makeFramebufferContext();
// The context made in advance on the display for the first window that
// draws into a framebuffer of its own, waited for while it is being made;
// given out once, null when none was made.
EGLContext takePreparedContext();
// Whether the OpenGL formats are offered, so contexts may be made.
void markFormatsInstalled();
bool formatsInstalled();

}  // namespace w32::wgl

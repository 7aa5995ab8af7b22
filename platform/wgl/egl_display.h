#pragma once
// The process's one EGL display for desktop OpenGL without a window
// system, opened on first use.

typedef void* EGLDisplay;
typedef void* EGLConfig;

namespace w32::wgl {

// Null when no OpenGL implementation answers.
EGLDisplay glDisplay();
// The config contexts are made with (may be null: configless contexts).
EGLConfig glConfig();
// Whether the OpenGL formats are offered, so contexts may be made.
void markFormatsInstalled();
bool formatsInstalled();

}  // namespace w32::wgl

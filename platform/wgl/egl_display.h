#pragma once
// The process's one EGL display for desktop OpenGL without a window
// system, opened on first use.

typedef void* EGLDisplay;
typedef void* EGLConfig;

namespace w32::wgl {

// Null when no OpenGL implementation answers.
EGLDisplay glDisplay();
// Starts opening the display on a thread of its own; the first use of it
// waits for that. Opening twice, or after first use, changes nothing.
void openDisplayInBackground();
// The config contexts are made with (may be null: configless contexts).
EGLConfig glConfig();
// Whether the OpenGL formats are offered, so contexts may be made.
void markFormatsInstalled();
bool formatsInstalled();

}  // namespace w32::wgl

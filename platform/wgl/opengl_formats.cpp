/*
 * Offers the window layer a single OpenGL pixel format, once an EGL display is known to exist.
 * Without a display it returns false and leaves the offered formats as they were.
 */
#include "platform/wgl/egl_display.h"
#include "platform/wgl/wgl.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace w32 {

bool installOpenGLPixelFormats()
{
    if (!wgl::glDisplay())
        return false;
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    const char* mode = std::getenv("QM_W32_GL");
    if (mode && std::strcmp(mode, "generic") == 0)
        format.dwFlags |= PFD_GENERIC_FORMAT;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cRedBits = format.cGreenBits = format.cBlueBits = format.cAlphaBits = 8;
    // Alpha is the top byte, then red, green and blue, so a pixel reads 0xAARRGGBB.
    // DescribePixelFormat fills in the same layout and depths, so change both together.
    format.cRedShift = 16;
    format.cGreenShift = 8;
    format.cAlphaShift = 24;
    format.cDepthBits = 24;
    format.cStencilBits = 8;
    format.iLayerType = PFD_MAIN_PLANE;
    detail::setOfferedPixelFormats({format});
    wgl::markFormatsInstalled();
    return true;
}

}  // namespace w32

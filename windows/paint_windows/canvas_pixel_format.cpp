/*
 * Asks GDI for a pixel format that suits the canvas and sets it on the device context, which must
 * happen before an OpenGL context is made on it.
 */
#include "windows/paint_windows/canvas_pixel_format.h"

#include "platform/w32/w32.h"

#include <cstdio>

using namespace w32;

bool setCanvasPixelFormat(HDC dc)
{
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = 8;
    wanted.cDepthBits = 24;
    wanted.iLayerType = PFD_MAIN_PLANE;
    // The answer is the closest match, not an exact one, so a nonzero format may differ from the
    // one asked for.
    const int format = ChoosePixelFormat(dc, &wanted);
    if (format == 0) {
        std::printf("ZnWin32SketchWindow -- ChoosePixelFormat failed\n");
        std::fflush(stdout);
        return false;
    }
    if (!SetPixelFormat(dc, format, &wanted)) {
        std::printf("ZnWin32SketchWindow -- SetPixelFormat failed\n");
        std::fflush(stdout);
        return false;
    }
    return true;
}

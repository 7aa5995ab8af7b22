/*
 * Reads the flags of the screen's pixel format to tell a vendor's OpenGL driver from a generic
 * one, and keeps the answer in a single instance.
 */
#include "windows/paint_windows/gl_driver_check.h"

#include "platform/w32/w32.h"

#include <cstdlib>

using namespace w32;

ZnGLDriverCheck& ZnGLDriverCheck::instance()
{
    static ZnGLDriverCheck check;
    return check;
}

ZnGLDriverCheck::ZnGLDriverCheck() : m_accelerated(detectAcceleratedDriver()) {}

bool ZnGLDriverCheck::detectAcceleratedDriver()
{
    if (std::getenv("QMP_DISABLE_ICD_CHECK"))
        return true;
    HDC screen = GetDC(nullptr);
    int format = GetPixelFormat(screen);
    // A screen without a format set answers 0, so format 1 is described instead.
    if (format <= 0)
        format = 1;
    PIXELFORMATDESCRIPTOR descriptor{};
    DescribePixelFormat(screen, format, sizeof descriptor, &descriptor);
    ReleaseDC(nullptr, screen);
    return (descriptor.dwFlags & (PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED)) == 0;
}

/*
 * Answers the calls that choose, set, read and describe a window's pixel format. There is one
 * format, number 1, and choosing, setting or describing it fails without an EGL display.
 * SetPixelFormat records the number per window in a table behind a mutex, GetPixelFormat reads it
 * back through windowPixelFormat, and forgetWindow drops the entry.
 */
#include "platform/wgl/pixel_formats.h"

#include "platform/w32/dc.h"
#include "platform/w32/process.h"
#include "platform/wgl/egl_display.h"
#include "platform/wgl/wgl.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace w32 {

namespace {

constexpr int kOnlyFormat = 1;
constexpr DWORD kFormatFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;

struct FormatTable {
    std::mutex mutex;
    std::map<HWND, int> formats;
};

FormatTable& table()
{
    // Allocated once and not freed, so a window torn down during static destruction still finds a
    // live mutex and map.
    static FormatTable* instance = new FormatTable;
    return *instance;
}

bool genericForced()
{
    const char* mode = std::getenv("QM_W32_GL");
    return mode && std::strcmp(mode, "generic") == 0;
}

}  // namespace

namespace wgl {

int windowPixelFormat(HWND hwnd)
{
    FormatTable& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    const auto found = t.formats.find(hwnd);
    // 0 stands for a window with no format set, which is why real format numbers start at 1.
    return found == t.formats.end() ? 0 : found->second;
}

void forgetWindow(HWND hwnd)
{
    FormatTable& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.formats.erase(hwnd);
}

}  // namespace wgl

int ChoosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR* wanted)
{
    // Just the flags and the pixel type decide. Colour and depth sizes are not compared, so a
    // request for 8 colour bits still gets format 1, with 32.
    if (!wanted || !(wanted->dwFlags & PFD_SUPPORT_OPENGL) || (wanted->dwFlags & PFD_SUPPORT_GDI) ||
        wanted->iPixelType != PFD_TYPE_RGBA || !wgl::glDisplay()) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return 0;
    }
    return kOnlyFormat;
}

BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR*)
{
    const HWND hwnd = WindowFromDC(hdc);
    if (!hwnd || format != kOnlyFormat || !wgl::glDisplay()) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    FormatTable& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    // emplace leaves an existing entry alone, so a window keeps its first format; setting the same
    // number again succeeds.
    auto inserted = t.formats.emplace(hwnd, format);
    return inserted.second || inserted.first->second == format ? TRUE : FALSE;
}

int GetPixelFormat(HDC hdc)
{
    const HWND hwnd = WindowFromDC(hdc);
    return hwnd ? wgl::windowPixelFormat(hwnd) : 0;
}

int DescribePixelFormat(HDC, int format, UINT size, PIXELFORMATDESCRIPTOR* out)
{
    if (!wgl::glDisplay())
        return 0;
    // With no output structure this is a query for the highest format number, so format and size
    // are not looked at.
    if (!out)
        return kOnlyFormat;
    if (format != kOnlyFormat || size < sizeof(PIXELFORMATDESCRIPTOR)) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return 0;
    }
    PIXELFORMATDESCRIPTOR d{};
    d.nSize = sizeof d;
    d.nVersion = 1;
    d.dwFlags = kFormatFlags | (genericForced() ? PFD_GENERIC_FORMAT : 0);
    d.iPixelType = PFD_TYPE_RGBA;
    d.cColorBits = 32;
    d.cRedBits = d.cGreenBits = d.cBlueBits = d.cAlphaBits = 8;
    d.cRedShift = 16;
    d.cGreenShift = 8;
    d.cBlueShift = 0;
    d.cAlphaShift = 24;
    d.cDepthBits = 24;
    d.cStencilBits = 8;
    d.iLayerType = PFD_MAIN_PLANE;
    *out = d;
    return kOnlyFormat;
}

}  // namespace w32

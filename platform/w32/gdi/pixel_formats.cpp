/*
 * Answers pixel format queries from one shared list of descriptors and remembers which entry each
 * window was given. A format is named by its position counted from 1, which leaves 0 to mean
 * failure or none set. The list and the map of windows are shared by all contexts and used under
 * UserLock.
 */
#include "platform/w32/gdi/pixel_formats.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/core/user_state.h"
#include "platform/w32/gdi/gdi_state.h"

#include <map>

namespace w32 {

using namespace detail;

namespace {

PIXELFORMATDESCRIPTOR genericFormat()
{
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_GENERIC_FORMAT;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cDepthBits = 24;
    return format;
}

std::vector<PIXELFORMATDESCRIPTOR>& offered()
{
    static std::vector<PIXELFORMATDESCRIPTOR> formats{genericFormat()};
    return formats;
}

// The format set on each window; handles are never reused.
std::map<HWND, int>& windowFormats()
{
    static std::map<HWND, int> formats;
    return formats;
}

// The window a context draws on; null for the screen and memory contexts.
bool windowOf(HDC hdc, HWND* hwnd)
{
    DeviceContext* dc = findDc(hdc);
    if (!dc) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return false;
    }
    *hwnd = dc->kind == DeviceContext::Kind::Window ? dc->hwnd : nullptr;
    return true;
}

}  // namespace

int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* wanted)
{
    UserLock lock;
    HWND hwnd = nullptr;
    if (!wanted || !windowOf(hdc, &hwnd))
        return 0;
    const auto& formats = offered();
    // The first match wins rather than the closest, so list order is preference. Every wanted flag
    // must be offered, while bit counts are minimums: 24 colour and 16 depth bits are met by the
    // generic 32 and 24, giving 1.
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const PIXELFORMATDESCRIPTOR& f = formats[i];
        if ((f.dwFlags & wanted->dwFlags) == wanted->dwFlags && f.iPixelType == wanted->iPixelType &&
            f.cColorBits >= wanted->cColorBits && f.cDepthBits >= wanted->cDepthBits)
            return static_cast<int>(i + 1);
    }
    return 0;
}

BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR*)
{
    UserLock lock;
    HWND hwnd = nullptr;
    // A window takes a format once; a second call fails even with the same number. Screen and
    // memory contexts have no window to hold one.
    if (!windowOf(hdc, &hwnd) || !hwnd || format < 1 || format > static_cast<int>(offered().size()) ||
        windowFormats().count(hwnd)) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    windowFormats()[hwnd] = format;
    return TRUE;
}

int GetPixelFormat(HDC hdc)
{
    UserLock lock;
    HWND hwnd = nullptr;
    if (!windowOf(hdc, &hwnd) || !hwnd)
        return 0;
    auto found = windowFormats().find(hwnd);
    return found == windowFormats().end() ? 0 : found->second;
}

int DescribePixelFormat(HDC hdc, int format, UINT size, PIXELFORMATDESCRIPTOR* descriptor)
{
    UserLock lock;
    HWND hwnd = nullptr;
    const auto& formats = offered();
    if (!windowOf(hdc, &hwnd) || format < 1 || format > static_cast<int>(formats.size()))
        return 0;
    // A null or too small buffer is left untouched, yet the count is still returned, so callers
    // can ask for it alone.
    if (descriptor && size >= sizeof(PIXELFORMATDESCRIPTOR))
        *descriptor = formats[static_cast<std::size_t>(format - 1)];
    return static_cast<int>(formats.size());
}

// Replaces the whole list, the generic format included.
void detail::setOfferedPixelFormats(const std::vector<PIXELFORMATDESCRIPTOR>& formats)
{
    UserLock lock;
    offered() = formats;
}

}  // namespace w32

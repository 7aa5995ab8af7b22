#include "app/startup/pointer_api.h"

#include "platform/w32/window/windows.h"
#include "services/shell/windows_version.h"
#include "platform/w32/window/loaded_libraries.h"

namespace {

constexpr w32::HRESULT kFail = static_cast<w32::HRESULT>(0x80004005);

struct PointerApi {
    w32::HMODULE user = nullptr;
    w32::HMODULE dwm = nullptr;
    decltype(&w32::GetPointerType) getType = nullptr;
    decltype(&w32::GetPointerTouchInfo) getTouchInfo = nullptr;
    decltype(&w32::GetPointerPenInfo) getPenInfo = nullptr;
    decltype(&w32::GetPointerFramePenInfoHistory) getFramePenInfoHistory = nullptr;
    decltype(&w32::SkipPointerFrameMessages) skipFrameMessages = nullptr;
    decltype(&w32::DwmGetWindowAttribute) getWindowAttribute = nullptr;
};

PointerApi& api()
{
    static PointerApi entries;
    return entries;
}

float s_scaleX = 0.0f;
float s_scaleY = 0.0f;

template <class Function>
void take(Function& entry, w32::HMODULE module, const char* name)
{
    entry = reinterpret_cast<Function>(w32::GetProcAddress(module, name));
}

}  // namespace

void loadPointerApi()
{
    PointerApi& entries = api();
    if (isWindows8OrLater() && (entries.user = w32::LoadLibraryW(u"User32.dll"))) {
        take(entries.getType, entries.user, "GetPointerType");
        take(entries.getTouchInfo, entries.user, "GetPointerTouchInfo");
        take(entries.getPenInfo, entries.user, "GetPointerPenInfo");
        take(entries.getFramePenInfoHistory, entries.user, "GetPointerFramePenInfoHistory");
        take(entries.skipFrameMessages, entries.user, "SkipPointerFrameMessages");
    }
    if (isWindowsVistaOrLater() && (entries.dwm = w32::LoadLibraryW(u"Dwmapi.dll")))
        take(entries.getWindowAttribute, entries.dwm, "DwmGetWindowAttribute");
}

void unloadPointerApi()
{
    PointerApi& entries = api();
    const w32::HMODULE user = entries.user;
    const w32::HMODULE dwm = entries.dwm;
    entries = PointerApi();
    if (user)
        w32::FreeLibrary(user);
    if (dwm)
        w32::FreeLibrary(dwm);
}

w32::BOOL pointerGetType(w32::UINT32 pointerId, w32::POINTER_INPUT_TYPE* type)
{
    return api().getType ? api().getType(pointerId, type) : 0;
}

w32::BOOL pointerGetTouchInfo(w32::UINT32 pointerId, w32::POINTER_TOUCH_INFO* info)
{
    return api().getTouchInfo ? api().getTouchInfo(pointerId, info) : 0;
}

w32::BOOL pointerGetPenInfo(w32::UINT32 pointerId, w32::POINTER_PEN_INFO* info)
{
    return api().getPenInfo ? api().getPenInfo(pointerId, info) : 0;
}

w32::BOOL pointerGetFramePenInfoHistory(w32::UINT32 pointerId, w32::UINT32* entriesCount, w32::UINT32* pointerCount,
                                        w32::POINTER_PEN_INFO* info)
{
    return api().getFramePenInfoHistory ? api().getFramePenInfoHistory(pointerId, entriesCount, pointerCount, info) : 0;
}

w32::BOOL pointerSkipFrameMessages(w32::UINT32 pointerId)
{
    return api().skipFrameMessages ? api().skipFrameMessages(pointerId) : 0;
}

w32::HRESULT dwmGetWindowAttribute(w32::HWND hwnd, w32::DWORD attribute, void* value, w32::DWORD size)
{
    return api().getWindowAttribute ? api().getWindowAttribute(hwnd, attribute, value, size) : kFail;
}

bool computeDpiScale(w32::HWND window)
{
    if (!isWindowsVistaOrLater())
        return true;
    w32::RECT frame{};
    dwmGetWindowAttribute(window, w32::DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame);
    const long frameWidth = frame.right - frame.left;
    const long frameHeight = frame.bottom - frame.top;
    if (frameWidth == 0 || frameHeight == 0)
        return false;
    w32::RECT bounds{};
    if (!w32::GetWindowRect(window, &bounds))
        return false;
    const long width = bounds.right - bounds.left;
    const long height = bounds.bottom - bounds.top;
    if (width == 0 || height == 0)
        return false;
    s_scaleX = static_cast<float>(frameWidth) / static_cast<float>(width);
    s_scaleY = static_cast<float>(frameHeight) / static_cast<float>(height);
    return true;
}

float dpiScaleX() { return s_scaleX > 0 ? s_scaleX : 1.0f; }
float dpiScaleY() { return s_scaleY > 0 ? s_scaleY : 1.0f; }

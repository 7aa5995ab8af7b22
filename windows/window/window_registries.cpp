#include "windows/window/accelerator_registry.h"
#include "windows/window/window_map.h"

#include <map>

std::vector<ZnAcceleratorEntry>& acceleratorRegistry()
{
    static std::vector<ZnAcceleratorEntry> registry;
    return registry;
}

namespace {

std::map<w32::HWND, ZnWin32Window*>& programWindows()
{
    static std::map<w32::HWND, ZnWin32Window*> map;
    return map;
}

// Messages come in runs for one window; handles are never reused, so the
// entry stays right until it is removed.
w32::HWND g_lastHandle = nullptr;
ZnWin32Window* g_lastWindow = nullptr;

}  // namespace

void enterProgramWindow(w32::HWND hwnd, ZnWin32Window* window)
{
    programWindows()[hwnd] = window;
    g_lastHandle = hwnd;
    g_lastWindow = window;
}

void removeProgramWindow(w32::HWND hwnd)
{
    programWindows().erase(hwnd);
    if (g_lastHandle == hwnd) {
        g_lastHandle = nullptr;
        g_lastWindow = nullptr;
    }
}

ZnWin32Window* findProgramWindow(w32::HWND hwnd)
{
    if (hwnd && hwnd == g_lastHandle)
        return g_lastWindow;
    auto& map = programWindows();
    auto found = map.find(hwnd);
    if (found == map.end())
        return nullptr;
    g_lastHandle = hwnd;
    g_lastWindow = found->second;
    return found->second;
}

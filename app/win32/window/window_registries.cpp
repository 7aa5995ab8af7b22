#include "app/win32/window/accelerator_registry.h"
#include "app/win32/window/window_map.h"

std::vector<ZnAcceleratorEntry>& acceleratorRegistry()
{
    static std::vector<ZnAcceleratorEntry> registry;
    return registry;
}

std::map<w32::HWND, ZnWin32Window*>& programWindowMap()
{
    static std::map<w32::HWND, ZnWin32Window*> map;
    return map;
}

#pragma once
// A visible top-level window for tests to attach the canvas window to.
#include "platform/w32/w32.h"
#include "windows/window/win32_window.h"

struct FrameHost : ZnWin32Window {
    bool make(int width, int height, int x = 20, int y = 30)
    {
        registerClass(u"CanvasTestFrame", nullptr, nullptr, nullptr, 0);
        return createAt(u"CanvasTestFrame", u"", nullptr, w32::WS_POPUP | w32::WS_VISIBLE, 0, nullptr, x, y, width,
                        height);
    }
};

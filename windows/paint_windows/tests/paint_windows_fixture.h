#pragma once
// A visible top-level host for paint windows, with the program's resources
// (the pad's cursors) at hand.

#include "canvas/host/paint_core_host.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "windows/paint_windows/paint_core_window.h"
#include "windows/window/win32_window.h"

#include <gtest/gtest.h>

// A plain paint-core window, standing for a document's or preview's stack.
inline constexpr const char16_t* kPreviewClass = u"TestPaintCoreWindow";

class Preview : public ZnWin32PaintCoreWindow {
public:
    Preview() : ZnWin32PaintCoreWindow(0, 0) { registerClass(kPreviewClass, nullptr, nullptr, nullptr, 0); }
    bool createIn(w32::HWND parent, int width, int height)
    {
        return createAt(kPreviewClass, u"", nullptr, w32::WS_CHILD | w32::WS_VISIBLE, 0, parent, 0, 0, width, height);
    }
};

// A visible 300 x 200 top-level window at (50, 50) for paint windows to sit in.
struct PaintWindowsHost : ZnWin32Window {
    bool createTopLevel()
    {
        registerClass(u"PaintWindowsHost", nullptr, nullptr, nullptr, 0);
        return createAt(u"PaintWindowsHost", u"", nullptr, w32::WS_POPUP | w32::WS_VISIBLE, 0, nullptr, 50, 50, 300,
                        200);
    }
};

class PaintWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program's own host makes the views of the windows' stacks.
        installPaintCoreHostCallbacks();
        auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        manager->setProgramModule(w32::GetModuleHandleW(nullptr));
        ASSERT_TRUE(host.createTopLevel());
    }
    void TearDown() override { w32::DestroyWindow(host.handle()); }

    PaintWindowsHost host;
};

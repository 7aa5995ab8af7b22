#pragma once
// The panes' tests run the Win32 toolkit over the headless window layer on a
// clock they advance by hand: a main frame window made the program's way
// (the hidden toolkit main window attached to it), the pane pictures in the
// resources, and mouse events handed to a pane as its window would.

#include "fileformats/bridge_images/gdiplus_session.h"
#include "foundation/core/program_clock.h"
#include "panes/framework/pane.h"
#include "panes/framework/pane_manager.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "ui/events.h"
#include "ui/win32/win_factory.h"
#include "ui/win32/win_fake_window.h"

#include <gtest/gtest.h>

namespace panes_test {

class PaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gdiplusAcquire();
        // The program's own resources, the generated pictures among them.
        static_cast<kyWinResourceManager*>(kyResourceManager::createInstance())
            ->setProgramModule(w32::GetModuleHandleW(nullptr));
        factory = new kyUI::WinFactory;
        createFakeMainWindow();
    }
    void TearDown() override
    {
        ZnPaneMgr::instance().destroyPanes();
        w32test::runUntilIdle();
        releaseFakeMainWindow();
        if (frame && w32::IsWindow(frame))
            w32::DestroyWindow(frame);
        w32test::runUntilIdle();
        factory->releaseFakeMainWindow();
        factory.reset();
        gdiplusRelease();
    }
    // The application's main frame at a native rectangle (y down).
    void makeMainFrame(int x, int y, int width, int height)
    {
        frame = spy.create(w32::WS_OVERLAPPEDWINDOW | w32::WS_VISIBLE, x, y, width, height);
        factory->fakeMainWindow()->attachToHandle(frame);
    }
    kyUI::Window* mainWindow() { return factory->mainWindow(); }

    // A mouse event at a window point of the pane (y up).
    static kyUI::MouseEvent mouse(kyUI::Window* window, double x, double y, int button, int buttons, int clicks = 0)
    {
        const kyUI::Rectangle f = window->frame();
        return kyUI::MouseEvent(kyUI::Point(x, y), kyUI::Point(x, f.height() - 1 - y),
                                kyUI::Point(f.x() + x, f.y() + y), button, buttons, clicks, 0);
    }
    static bool send(kyUI::Window* window, kyUI::MouseEvent event) { return window->handleMouseEvent(event); }
    static bool move(kyUI::Window* window, double x, double y) { return send(window, mouse(window, x, y, 0, 0)); }
    static bool press(kyUI::Window* window, double x, double y, int clicks = 0)
    {
        return send(window, mouse(window, x, y, kyUI::ButtonLeft, kyUI::ButtonLeft, clicks));
    }
    static bool drag(kyUI::Window* window, double x, double y, int buttons = kyUI::ButtonLeft)
    {
        return send(window, mouse(window, x, y, 0, buttons));
    }
    static bool release(kyUI::Window* window, double x, double y)
    {
        return send(window, mouse(window, x, y, kyUI::ButtonLeft, 0));
    }

    kyOS::ScopedManualClock clock;
    ky::RefPtr<kyUI::WinFactory> factory;
    w32test::Spy spy;
    w32::HWND frame = nullptr;
};

}  // namespace panes_test

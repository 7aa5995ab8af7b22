#pragma once
// A Win32 toolkit factory over the headless window layer on a clock the
// test advances, and a panel that records what its native side tells it.

#include "foundation/core/program_clock.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "ui/events.h"
#include "ui/win32/win_factory.h"
#include "ui/win32/win_window.h"
#include "ui/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kyUIWin32Test {

class RecordingPanel : public kyUI::PanelWindow {
public:
    bool onMouseEvent(kyUI::MouseEvent& event) override
    {
        events.push_back("mouse " + std::to_string(event.clickCount()));
        points.push_back(event.localPoint());
        return true;
    }
    bool onWheelEvent(kyUI::WheelEvent& event) override
    {
        wheelDeltas.push_back(event.delta());
        return true;
    }
    bool onMouseEnter() override
    {
        events.push_back("enter");
        return true;
    }
    bool onMouseLeave() override
    {
        events.push_back("leave");
        return true;
    }
    std::vector<std::string> events;
    std::vector<kyUI::Point> points;
    std::vector<double> wheelDeltas;
};

class Win32Test : public ::testing::Test {
protected:
    void SetUp() override { factory = new kyUI::WinFactory; }
    void TearDown() override
    {
        w32test::runUntilIdle();
        factory->releaseFakeMainWindow();
        factory.reset();
    }

    // A created, shown panel with the given toolkit frame (y up).
    ky::RefPtr<RecordingPanel> makePanel(const kyUI::Rectangle& frame)
    {
        ky::RefPtr<RecordingPanel> panel(new RecordingPanel);
        panel->rootLayout()->setFrame(frame);
        panel->setDeferEnabled(false);
        panel->createImpl();
        return panel;
    }
    static w32::HWND handleOf(kyUI::Window* window)
    {
        return dynamic_cast<kyUI::WinToolkitImpl*>(window->impl())->windowHandle();
    }

    kyOS::ScopedManualClock clock;
    ky::RefPtr<kyUI::WinFactory> factory;
};

}  // namespace kyUIWin32Test

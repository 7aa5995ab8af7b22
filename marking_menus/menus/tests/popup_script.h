#pragma once
// Test support: drives a marking-menu popup from inside its own loop. Each
// time the loop runs out of messages it takes the next step of the script
// (inject input, move the test's clock, look at the state); when the script
// is used up it releases the button and lets time pass, so that a popup
// that should have closed cannot hang the test.
#include "foundation/core/program_clock.h"
#include "marking_menus/menus/win_mark_menu.h"
#include "platform/w32/core/headless_backend.h"
#include "platform/w32/w32.h"

#include <deque>
#include <functional>

class PopupScript {
public:
    explicit PopupScript(kyOS::ManualClock& clock) : m_clock(clock)
    {
        kyWinMarkMenu::setIdleHook([this] { step(); });
    }
    ~PopupScript() { kyWinMarkMenu::setIdleHook(nullptr); }
    PopupScript(const PopupScript&) = delete;
    PopupScript& operator=(const PopupScript&) = delete;

    PopupScript& then(std::function<void()> action)
    {
        m_steps.push_back(std::move(action));
        return *this;
    }
    PopupScript& mouseTo(int x, int y)
    {
        return then([x, y] { w32::headlessBackend()->injectMouseMove(w32::POINT{x, y}); });
    }
    PopupScript& release(int x, int y)
    {
        return then([x, y] { w32::headlessBackend()->injectMouseButton(0, false, w32::POINT{x, y}); });
    }
    PopupScript& pen(int x, int y, w32::POINTER_FLAGS flags)
    {
        return then([x, y, flags] {
            w32::POINTER_PEN_INFO frame{};
            frame.pointerInfo.pointerType = w32::PT_PEN;
            frame.pointerInfo.pointerId = 7;
            frame.pointerInfo.pointerFlags = flags | w32::POINTER_FLAG_PRIMARY | w32::POINTER_FLAG_INRANGE;
            frame.pointerInfo.ptPixelLocation = w32::POINT{x, y};
            w32::injectPenFrame(frame);
        });
    }
    PopupScript& wait(int milliseconds)
    {
        return then([this, milliseconds] { m_clock.advanceMilliseconds(milliseconds); });
    }

    bool usedUp() const { return m_usedUp; }

private:
    void step()
    {
        if (m_steps.empty()) {
            m_usedUp = true;
            w32::headlessBackend()->injectMouseButton(0, false, w32::POINT{0, 0});
            m_clock.advanceMilliseconds(1000);
            return;
        }
        std::function<void()> action = std::move(m_steps.front());
        m_steps.pop_front();
        action();
    }

    kyOS::ManualClock& m_clock;
    std::deque<std::function<void()>> m_steps;
    bool m_usedUp = false;
};

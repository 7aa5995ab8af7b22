/*
 * Gives a test a real window whose pen callbacks append to vectors instead of drawing, and an
 * object that keeps the pen-input factory and services installed for its own lifetime. The
 * InstalledPenInput is to be declared ahead of the PenWindow, so that the window is destroyed
 * while the factory still exists. A test then runs the messages, compares calls with the expected
 * sequence and reads positions from events.
 */
#pragma once
// A program window made with the pen-input factory that records the pen
// operations its receivers call, and the pointer services of the window
// layer installed for the receivers.
#include "canvas/pen_input/pen_input_factory.h"
#include "canvas/pen_input/pen_input_services.h"
#include "platform/w32/w32.h"
#include "windows/window/win32_window.h"

#include <string>
#include <vector>

class PenWindow : public ZnWin32Window {
public:
    static constexpr const char16_t* kClass = u"PenInputTestWindow";

    PenWindow() { registerClass(kClass, nullptr, nullptr, nullptr, 0); }
    ~PenWindow() override
    {
        // Destroying the window here, while the object is still a whole PenWindow, lets callbacks
        // during destruction reach the overrides; a handle already destroyed elsewhere is skipped.
        if (m_hwnd && w32::IsWindow(m_hwnd))
            w32::DestroyWindow(m_hwnd);
    }
    bool make(int x, int y, int width, int height)
    {
        return createAt(kClass, u"", nullptr, w32::WS_POPUP | w32::WS_VISIBLE, 0, nullptr, x, y, width, height);
    }

    void onPenDown(const ZnPenEvent& e) override { record("down", e); }
    void onPenDrag(const ZnPenEvent& e) override { record("drag", e); }
    void onPenUp(const ZnPenEvent& e) override { record("up", e); }
    void onHover(const ZnPenEvent& e) override { record("hover", e); }
    void onPenEnter() override { calls.push_back("enter"); }
    void onPenLeave() override { calls.push_back("leave"); }
    void onEraserSide() override { calls.push_back("eraser"); }
    void onTipSide() override { calls.push_back("tip"); }
    void onRightButtonDown(w32::LPARAM lParam, w32::WPARAM) override
    {
        calls.push_back("right");
        rightButton = lParam;
    }

    void record(const char* what, const ZnPenEvent& e)
    {
        calls.push_back(what);
        // Only calls that carry a pen event land here, so the indexes differ from calls: after
        // "enter" and "down", the down is calls[1] but events[0].
        events.push_back(e);
    }
    void clear()
    {
        calls.clear();
        events.clear();
    }

    std::vector<std::string> calls;
    std::vector<ZnPenEvent> events;
    w32::LPARAM rightButton = 0;
};

// The factory for the windows a test makes, and the window layer's pointer
// functions as the shell's.
class InstalledPenInput {
public:
    InstalledPenInput()
    {
        ZnInputHandlerFactory::install(&m_factory);
        ZnPenInputServices services;
        services.getPointerType = w32::GetPointerType;
        services.getPointerPenInfo = w32::GetPointerPenInfo;
        services.getPointerTouchInfo = w32::GetPointerTouchInfo;
        services.getPointerFramePenInfoHistory = w32::GetPointerFramePenInfoHistory;
        services.skipPointerFrameMessages = w32::SkipPointerFrameMessages;
        installPenInputServices(services);
    }
    ~InstalledPenInput()
    {
        // This body runs before m_factory is destroyed, so the installed pointer does not outlive
        // the factory.
        ZnInputHandlerFactory::install(nullptr);
        installPenInputServices(ZnPenInputServices());
    }

private:
    ZnPenInputHandlerFactory m_factory;
};

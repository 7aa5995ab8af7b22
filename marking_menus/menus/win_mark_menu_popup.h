#pragma once
// The state of one open marking-menu popup: its window, timers, captured
// background and tooltip. Made on the stack of kyWinMarkMenu::popup. The
// window is a program window of the window framework that answers every
// message itself, since the popup runs its own loop over the pen's pointer
// messages.
#include "platform/w32/w32.h"

#include <memory>
#include <string>

class kyWinMarkMenu;

class kyWinMarkMenuPopup {
public:
    kyWinMarkMenuPopup(int centreX, int centreY, bool tapOpens);
    kyWinMarkMenuPopup(const kyWinMarkMenuPopup&) = delete;
    kyWinMarkMenuPopup& operator=(const kyWinMarkMenuPopup&) = delete;

    ~kyWinMarkMenuPopup();

    // Shows the menu and runs the loop; the chosen value or -1.
    int run(kyWinMarkMenu* shown);

    int result = -1;
    int centreX, centreY;
    int cursorX = 0, cursorY = 0;
    int lastX = 0, lastY = 0;
    bool closing = false;
    bool tapExpanding = false;
    bool tapOpens;
    kyWinMarkMenu* menu = nullptr;
    bool keyReleased = false;
    w32::HWND window = nullptr;
    w32::HBITMAP background = nullptr;
    w32::HBITMAP backBuffer = nullptr;
    w32::HWND tooltipWindow = nullptr;
    w32::TOOLINFOW toolInfo{};
    bool tooltipActive = false;

private:
    class PopupWindow;

    // The popup's answer to one of its window's messages.
    w32::LRESULT answer(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
    void start(w32::HWND hwnd);
    void loop();
    void takePointerMessages(bool& penMoved);
    void move(int wx, int wy);
    void update(int wx, int wy);
    void release(int wx, int wy);
    void timer(w32::UINT_PTR id);
    void close();
    void captureBackground();
    void redraw(bool withShadows);
    void paint();
    void repaintNow();
    void createTooltip();
    void updateTooltip(int wx, int wy, bool forced);
    void openSubmenu();
    void returnToParent();
    // A pointer message's screen point in window pixels.
    w32::POINT windowPoint(w32::LPARAM lParam) const;

    std::u16string m_tooltipText;
    // The user gave up (Escape, another window took over): nothing is chosen.
    bool m_cancelled = false;
    // A submenu or the parent menu gave the result.
    bool m_handedOver = false;
    // Closing has begun: losing activation from now on is no cancellation.
    bool m_closed = false;
    bool m_done = false;
    std::unique_ptr<PopupWindow> m_window;
};

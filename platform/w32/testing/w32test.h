#pragma once
// Helpers for tests of code that runs on the window layer: a spy window
// class that logs every message its windows get, a pump that runs until the
// queue is empty, and input injection through the headless back end.

#include "platform/w32/core/backend.h"
#include "platform/w32/w32.h"

#include "foundation/core/program_clock.h"

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace w32test {

struct SpiedMessage {
    w32::HWND hwnd;
    w32::UINT message;
    w32::WPARAM wParam;
    w32::LPARAM lParam;
};

// Registers a class whose procedure logs each message, then lets the
// handler answer it or passes it to DefWindowProcW. One spy at a time.
class Spy {
public:
    using Handler = std::function<std::optional<w32::LRESULT>(w32::HWND, w32::UINT, w32::WPARAM, w32::LPARAM)>;

    explicit Spy(w32::UINT classStyle = 0, const char16_t* className = u"W32TestSpy");
    ~Spy();
    Spy(const Spy&) = delete;
    Spy& operator=(const Spy&) = delete;

    const char16_t* className() const { return m_className; }
    w32::HWND create(w32::DWORD style, int x, int y, int width, int height, w32::HWND parent = nullptr,
                     w32::DWORD exStyle = 0, const char16_t* text = u"");
    void setHandler(Handler handler);

    std::vector<SpiedMessage> log() const;
    // The messages a window got, in order; every window when hwnd is null.
    std::vector<w32::UINT> messages(w32::HWND hwnd = nullptr) const;
    // The messages of the log that are in the given set, in order.
    std::vector<w32::UINT> messagesAmong(const std::vector<w32::UINT>& wanted, w32::HWND hwnd = nullptr) const;
    int count(w32::UINT message, w32::HWND hwnd = nullptr) const;
    void clear();

    static w32::LRESULT procedure(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);

private:
    const char16_t* m_className;
    mutable std::mutex m_mutex;
    std::vector<SpiedMessage> m_log;
    Handler m_handler;
};

// Retrieves, translates and dispatches until nothing is left (without
// waiting). Returns false when it met WM_QUIT, which it puts back.
bool runUntilIdle();
// Moves the test's clock on, then runs until idle: timers that fell due fire.
bool advanceAndRun(kyOS::ManualClock& clock, std::int64_t milliseconds);

// The composed screen (the virtual screen, black where no window is) and
// one top-level window's own image, 32-bit pixels with rows top-down.
w32::PixelImage screenImage();
w32::PixelImage windowImage(w32::HWND topLevel);
// Answers WM_PAINT for a window by filling its client area with one colour.
void paintSolid(w32::HWND hwnd, w32::COLORREF colour);
// Writes an image as PNG, alpha taken as premultiplied.
bool savePng(const w32::PixelImage& image, const char* path);

// Menus: the command each tracked pop-up menu picks (0 dismisses it; no
// chooser dismisses every menu), and a command picked from a window's menu
// bar as the mouse would (WM_INITMENU, WM_INITMENUPOPUP, then WM_COMMAND
// posted when the item is enabled). Answers whether a command was sent.
void chooseFromPopupMenus(std::function<w32::UINT(w32::HMENU)> chooser);
bool pickFromMenuBar(w32::HWND hwnd, w32::UINT command);

// Message boxes: each is answered by the function (an answer of 0 shows
// the box, to be driven by keys); null shows them all.
void answerMessageBoxes(std::function<int(const w32::detail::MessageBoxQuestion&)> answerer);

// Input through the headless back end (screen coordinates).
void click(w32::POINT screen, int button = 0);
void pressKey(int virtualKey, const char16_t* text = nullptr);
void releaseKey(int virtualKey);
void moveMouse(w32::POINT screen);

}  // namespace w32test

#pragma once
// The back end on an X server: one X window for each visible top-level
// window, showing the window's client area from the layer's image; X input
// turned into the layer's raw input; monitors from XRandR; the CLIPBOARD
// selection; the screen read back from the root window.
//
// X calls come from the layer with its lock held and from the message
// pump; one mutex keeps them apart. Input is handed to the layer only after
// that mutex is released, since the layer calls back with its lock held.
//
// Typed text goes through the X input method, so compose sequences and dead
// keys work when the program set a UTF-8 LC_CTYPE at start-up.

#include "platform/w32/core/backend.h"
#include "platform/w32/resources/icon_file.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace w32 {

namespace x11 {
class GLChildWindows;
struct PointerDevice;
class NativeWakeup;
class XdndTarget;
}  // namespace x11

class X11Backend : public Backend {
public:
    // Null when the display cannot be opened (null name: $DISPLAY).
    static std::unique_ptr<X11Backend> open(const char* displayName = nullptr);
    ~X11Backend() override;

    std::vector<MonitorDescription> monitors() override;
    // Kept from the last monitor query until XRandR reports a change: pen
    // input asks for it with every message.
    RECT virtualScreen() override;
    void topLevelCreated(HWND hwnd) override;
    void topLevelDestroyed(HWND hwnd) override;
    void topLevelChanged(HWND hwnd, const TopLevelState& state) override;
    // Asks the window manager to activate the window (_NET_ACTIVE_WINDOW).
    void topLevelBroughtForward(HWND hwnd) override;
    // Without a window manager the X windows are restacked in that order.
    // A window manager stacks the windows it manages itself (owned ones
    // above their owner from the transient-for hints); the override-redirect
    // windows are then placed round their frames in that order.
    void topLevelsStacked(const std::vector<HWND>& topmostFirst) override;
    // Constant alpha through _NET_WM_WINDOW_OPACITY (a compositing manager
    // shows it); colour-keyed and fully transparent pixels are cut out of
    // the window's shape, so they show what is beneath without one.
    void topLevelLayered(HWND hwnd, const LayeredLook& look) override;
    // Xft.dpi from the server's resources, 96 when unset.
    int screenDpi() override;
    void present(HWND hwnd, const RECT& onScreen, const PixelRows& image) override;
    void pumpNativeEvents() override;
    void setCursor(HCURSOR cursor) override;
    void beep(UINT type) override;
    PixelImage grabScreen(const RECT& area) override;
    void setClipboard(UINT format, std::vector<unsigned char> data) override;
    bool clipboard(UINT format, std::vector<unsigned char>* data) override;
    void clearClipboard() override;
    // An X child window of the top-level's X window with an EGL window
    // surface; null when EGL on X11 cannot serve (drawing then falls back
    // to the window's pixels).
    GLSurface* createGLSurface(HWND hwnd, const GLSurfacePlace& place) override;
    bool offersGLSurfaces() const override { return true; }
    void placeGLSurface(GLSurface* surface, const GLSurfacePlace& place) override;
    void destroyGLSurface(GLSurface* surface) override;

    // Waits until the X connection has something to read or the time is up;
    // true when it has.
    bool waitForEvents(int milliseconds);
    // Makes sure the server has carried out every request sent so far.
    void sync();
    // The X window showing a top-level window (0 when none).
    unsigned long nativeWindow(HWND hwnd);
    // An XInput 2 device event (an XIDeviceEvent of that type) taken as if
    // the server had sent it, from a device described by the caller: the
    // decoding into pointer frames real events take. Xvfb offers no pen or
    // touch device of its own.
    void takeDeviceEvent(int type, const void* event, const x11::PointerDevice& device);
    Display* display() const { return m_display; }

private:
    struct Native;
    struct Action;
    struct Pointers;
    struct OutgoingTransfer;
    explicit X11Backend(Display* display);
    Native* findNative(unsigned long xid);
    void createNative(HWND hwnd, Native& native);
    void applyState(Native& native, const TopLevelState& state);
    // The window's place and size, and the size limits its procedure gave
    // (WM_GETMINMAXINFO), as WM_NORMAL_HINTS.
    void setSizeHints(Native& native);
    // Asks the window manager (_NET_WM_STATE) to add or remove one or two
    // states (the second may be null); the layer has already sized the
    // window to match.
    void askForWindowState(Native& native, bool add, const char* first, const char* second);
    // A managed window without caption or sizing frame that covers a whole
    // monitor: how the program shows full screen.
    bool coversAMonitor(const TopLevelState& state);
    bool hasWindowState(unsigned long xid, const char* name);
    bool windowManagerRuns();
    void stackUnmanagedBesideFrames();
    void restackAroundManaged(const Native& native);
    unsigned long outermostWindow(unsigned long xid);
    void handleEvent(void* event, std::vector<Action>* actions);
    // Hands what the events became to the window layer (outside the lock).
    void apply(const std::vector<Action>& actions);
    // Keeps only the last move of each window among the actions of a pump.
    static void dropSupersededMoves(std::vector<Action>& actions);
    // Answers a drag position over the top-level (outside the X lock: it
    // asks the window layer which window takes files there).
    void dragOver(HWND topLevel, POINT screen);
    void handleDeviceEvent(int type, void* event, std::vector<Action>* actions);
    // Mouse input from a core or device event of the X kind given (motion,
    // button press or release) at a place in the window's X window and on
    // the screen, made after the server had taken our request `serial`;
    // the window is null when it is gone.
    void mouseInput(const Native* n, int kind, unsigned button, int x, int y, POINT root, unsigned long serial,
                    std::vector<Action>* actions);
    // Whether an event made after the server had taken our request `serial`
    // measured the pointer against the place the program last asked for the
    // window (or a place a window manager gave it since).
    bool measuredAtLatestPlace(HWND hwnd, unsigned long serial);
    // The window's client area where the X server has it now (or where a
    // window manager says it is), told to the window when it moved.
    void followPlacement(Native& n, int clientWidth, int clientHeight, std::vector<Action>* actions,
                         std::optional<POINT> told = std::nullopt);
    // Tells the window when the window manager maximised it or gave it its
    // normal place back (_NET_WM_STATE).
    void followManagerState(Native& n, std::vector<Action>* actions);
    const x11::PointerDevice& pointerDevice(int sourceId);
    void answerSelectionRequest(void* event);
    void showCursor(Native& native);
    // Sets a layered window's X shape from its look and current image.
    void reshapeLayered(Native& native);
    // Call with the mutex held after requests that may have read events.
    void noteQueuedEvents();
    bool convertSelection(unsigned long target, std::vector<unsigned char>* data);
    // Clipboard data too large for one request goes out in chunks (the
    // INCR protocol), each when the requestor has taken the one before.
    void startIncrementalTransfer(unsigned long requestor, unsigned long property, unsigned long target,
                                  std::vector<unsigned char> bytes);
    bool continueIncrementalTransfer(unsigned long window, unsigned long property);

    Display* m_display;
    std::recursive_mutex m_mutex;
    std::map<HWND, std::unique_ptr<Native>> m_natives;
    std::vector<HWND> m_stacking;  // the shown top-level windows, topmost first, as last told
    unsigned long m_selectionWindow = 0;
    std::map<UINT, std::vector<unsigned char>> m_clipboard;
    bool m_ownsClipboard = false;
    std::vector<std::unique_ptr<OutgoingTransfer>> m_transfers;
    void* m_inputMethod = nullptr;
    std::unique_ptr<Pointers> m_pointers;
    std::unique_ptr<x11::XdndTarget> m_xdnd;
    HWND m_dropTarget = nullptr;  // the window the last drag position is over
    HWND m_following = nullptr;  // the window taking a place the server reported
    std::unique_ptr<x11::NativeWakeup> m_wakeup;
    std::unique_ptr<x11::GLChildWindows> m_glChildren;
    int m_randrEventBase = -1;  // -1: no XRandR, so nothing says when the screens change
    std::optional<RECT> m_virtualScreen;
    unsigned long m_blankCursor = 0;
    bool m_cursorHidden = false;
    // The cursor made from the last picture set, and that picture; the
    // desktop's cursors for the system's numbers; the one shown.
    unsigned long m_imageCursor = 0;
    IconFileImage m_cursorPicture;
    std::map<unsigned, unsigned long> m_systemCursors;
    unsigned long m_shownCursor = 0;
};

}  // namespace w32

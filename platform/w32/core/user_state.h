#pragma once
// The shared state behind the window calls: one lock guards the window and
// class tables, every thread's queue, focus, capture and key state. Window
// procedures always run with the lock released, so a procedure may call any
// function of the layer and a thread may wait for another while it serves
// messages sent to it.

#include "platform/w32/core/handles.h"
#include "platform/w32/core/types.h"

#include <pixman.h>
#include <pthread.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace w32 {
struct GLSurface;
}  // namespace w32

namespace w32::detail {

// The lock of the layer. Not re-entrant: internal code that runs under it
// takes a UserLock& and never calls the public functions.
class UserLock {
public:
    UserLock();
    ~UserLock();
    UserLock(const UserLock&) = delete;
    UserLock& operator=(const UserLock&) = delete;
    void lock();
    void unlock();

private:
    bool m_locked = false;
};
pthread_mutex_t* userMutex();

struct WindowClass {
    std::u16string name;
    ATOM atom = 0;
    WNDCLASSEXW info{};
    std::vector<unsigned char> extra;
};

struct ThreadQueue;

struct Window {
    HWND handle = nullptr;
    WindowClass* windowClass = nullptr;
    ThreadQueue* queue = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::u16string text;
    Window* parent = nullptr;  // null for a top-level window
    Window* owner = nullptr;
    std::vector<Window*> children;  // z-order, topmost first
    RECT rect{};                    // in the parent's client coordinates (screen for top-levels)
    RECT client{};                  // client area relative to rect's top-left corner
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HMENU menu = nullptr;  // a top-level window's menu bar
    std::vector<unsigned char> extra;
    std::vector<std::pair<std::u16string, HANDLE>> properties;
    bool minimized = false;
    bool maximized = false;
    // A dialog running modal over its owner: it stays above every other
    // window that owner owns.
    bool modal = false;
    RECT restoreRect{};
    // The window's last answer to WM_GETMINMAXINFO: its smallest and largest sizes.
    bool sizeLimitsKnown = false;
    POINT minTrackSize{};
    POINT maxTrackSize{};
    // Invalidation, in client coordinates.
    pixman_region32_t update;
    bool erasePending = false;
    bool internalPaint = false;
    bool countedForPaint = false;
    // Life cycle: calls of the procedure under way, destruction started,
    // handle released. The record is freed when dead and no call is running.
    int busy = 0;
    bool destroying = false;
    bool dead = false;
    // The back end's OpenGL surface in the client area, made on request.
    GLSurface* glSurface = nullptr;
};

struct SentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    ThreadQueue* sender;
    LRESULT result = 0;
    bool done = false;
};

struct Timer {
    HWND hwnd = nullptr;  // null for a thread timer
    UINT_PTR id = 0;
    std::int64_t interval = 0;  // nanoseconds
    std::int64_t due = 0;       // program-clock nanoseconds
    TIMERPROC procedure = nullptr;
    bool hover = false;  // a TrackMouseEvent hover wait, not a SetTimer timer
    POINT hoverPoint{};
};

// Raw input waiting to become a message on the thread that owns its target.
struct InputEvent {
    enum Kind { MouseMove, MouseDown, MouseUp, MouseWheel, Key, Pointer } kind;
    int button = 0;  // 0 left, 1 right, 2 middle
    POINT pt{};      // screen
    int wheelDelta = 0;
    int vk = 0;
    bool down = false;
    bool repeat = false;
    char16_t text[2] = {0, 0};
    UINT pointerMessage = 0;
    WPARAM pointerWParam = 0;
    std::uint32_t pointerFrame = 0;
    DWORD time = 0;
    bool promoted = false;  // a mouse event made from an unhandled pointer message
    // The button and modifier state just after this event, noted when it
    // came in: its message, made later, must not see keys pressed since.
    bool keysNoted = false;
    WPARAM mouseKeys = 0;
    bool altDown = false;
};

struct QueuedInput {
    InputEvent event;
    bool converted = false;
    MSG message{};
};

struct ThreadQueue {
    DWORD threadId = 0;
    bool alive = true;
    pthread_cond_t wake;
    std::deque<SentMessage*> sent;
    std::deque<MSG> posted;
    std::deque<QueuedInput> input;
    bool quitPosted = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    int windowsNeedingPaint = 0;
    // Counts arrivals, so WaitMessage can tell news from what was seen.
    std::uint64_t arrivals = 0;
    std::uint64_t seenArrivals = 0;
    DWORD lastMessageTime = 0;
    POINT lastMessagePoint{};
};

// Everything guarded by the lock.
struct UserState {
    HandleTable windows{HandleType::Window};
    std::vector<WindowClass*> classes;
    std::vector<Window*> topLevels;    // z-order, topmost first
    std::vector<ThreadQueue*> queues;  // kept for the life of the process
    ATOM nextAtom = 0xC000;
    UINT_PTR nextThreadTimerId = 0x7FF0;
    DWORD nextThreadId = 1000;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HWND cursorWindow = nullptr;  // the window the pointer was last over
    HCURSOR cursor = nullptr;
    POINT cursorPos{};
    BYTE keyState[256] = {};       // as of the last message removed from a queue
    BYTE asyncKeyState[256] = {};  // as of the last injected event
    // Double clicks.
    HWND lastClickWindow = nullptr;
    int lastClickButton = -1;
    DWORD lastClickTime = 0;
    POINT lastClickPoint{};
    // TrackMouseEvent leave tracking.
    HWND leaveTracked = nullptr;
};
UserState& state();

// Lookup under the lock; null for a handle that is not (or no longer) a window.
Window* findWindow(HWND hwnd);
// The calling thread's queue, made on first use.
ThreadQueue* currentQueue();
ThreadQueue* queueOfThread(DWORD threadId);
void wakeQueue(ThreadQueue* queue);
// Waits for a wake of the caller's queue or until deadline (program clock,
// nanoseconds; negative for none).
void waitQueue(ThreadQueue* queue, std::int64_t deadline);

// Calls the window's procedure with the lock released.
LRESULT callProcedure(UserLock& lock, Window* window, UINT message, WPARAM wParam, LPARAM lParam);
// Sends: direct in the window's thread, else through its queue.
LRESULT sendLocked(UserLock& lock, Window* window, UINT message, WPARAM wParam, LPARAM lParam);
bool postLocked(ThreadQueue* queue, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Serves every message sent to the caller's queue; true when one was served.
bool serveSentMessages(UserLock& lock, ThreadQueue* queue);
// Frees a dead window once no call of its procedure is running.
void releaseIfUnused(Window* window);

// Geometry helpers.
POINT clientOriginOnScreen(const Window* window);
RECT windowRectOnScreen(const Window* window);
bool isVisible(const Window* window);  // itself and every ancestor
Window* rootOf(Window* window);
// Whether `owner` owns the window, directly or through windows between.
bool ownedBy(const Window* window, const Window* owner);
// The shown dialog running modal over the top-level window, or over a
// window that owns it, that stands in front of it; null when none does.
Window* modalInFront(const Window* top);
// The deepest visible window under a screen point, or null.
Window* windowAtLocked(POINT screen);

void setLastErrorCode(DWORD code);
DWORD lastErrorCode();
DWORD tickCountNow();

}  // namespace w32::detail

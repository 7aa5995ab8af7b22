/*
 * Drives the window layer from a test and records what it does. Messages reach Spy::procedure,
 * which logs them under a mutex and then asks the test's handler or DefWindowProcW for the answer.
 * Input goes in through the headless back end or as posted messages, and runUntilIdle delivers
 * what is queued. The image helpers copy pixels out while holding the user lock, so the test can
 * examine them afterwards without it.
 */
#include "platform/w32/testing/w32test.h"

#include "platform/w32/core/headless_backend.h"
#include "platform/w32/menus/menu_choice.h"
#include "platform/w32/window/composition.h"

#include <cairo.h>

#include <algorithm>

namespace w32test {

using namespace w32;

namespace {
// Window procedures are plain functions with no object, so the procedure finds the live spy here.
// A second spy would take over the messages of the first.
Spy* g_spy = nullptr;

// Pixel (x, y) lands at index y * width + x, with no padding between rows.
PixelImage imageOf(const detail::PixelSurface& surface)
{
    PixelImage image;
    image.width = surface.width;
    image.height = surface.height;
    image.pixels.reserve(static_cast<std::size_t>(surface.width) * static_cast<std::size_t>(surface.height));
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x)
            image.pixels.push_back(surface.read(x, y));
    return image;
}
}  // namespace

PixelImage screenImage()
{
    detail::UserLock lock;
    POINT origin{};
    // The origin is dropped: index 0 is the surface's top-left pixel, whatever its screen
    // coordinates are.
    return imageOf(*detail::composedScreenLocked(&origin));
}

void paintSolid(HWND hwnd, COLORREF colour)
{
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region; without it WM_PAINT would keep coming and
    // runUntilIdle would not end.
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH fill = CreateSolidBrush(colour);
    FillRect(dc, &client, fill);
    DeleteObject(fill);
    EndPaint(hwnd, &ps);
}

PixelImage windowImage(HWND topLevel)
{
    detail::UserLock lock;
    detail::Window* w = detail::findWindow(topLevel);
    // An unknown handle or a window with a parent gives an empty image of size 0 x 0 instead of a
    // failure.
    if (!w || w->parent)
        return PixelImage{};
    return imageOf(*detail::backingStoreLocked(w));
}

bool savePng(const PixelImage& image, const char* path)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Rows are copied one at a time because cairo may pad them beyond the image's width. Its
    // ARGB32 format is premultiplied and in native byte order, so the words go in unchanged.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
                    image.width, reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride));
    // cairo must be told that its pixels were changed behind its back before it uses the surface
    // again.
    cairo_surface_mark_dirty(surface);
    const bool written = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

// The class name is kept as a pointer, not copied, so the string must outlive the spy.
Spy::Spy(UINT classStyle, const char16_t* className) : m_className(className)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = classStyle;
    wc.lpfnWndProc = &Spy::procedure;
    wc.lpszClassName = className;
    RegisterClassExW(&wc);
    g_spy = this;
}

// If a window refuses to be destroyed the loop stops, as FindWindowW would return the same one for
// ever.
Spy::~Spy()
{
    // Windows left open are destroyed so the class can go.
    for (HWND hwnd = FindWindowW(m_className, nullptr); hwnd; hwnd = FindWindowW(m_className, nullptr))
        if (!DestroyWindow(hwnd))
            break;
    UnregisterClassW(m_className, nullptr);
    // Cleared last, so that messages sent during the destruction above are still logged and
    // handled.
    g_spy = nullptr;
}

HWND Spy::create(DWORD style, int x, int y, int width, int height, HWND parent, DWORD exStyle, const char16_t* text)
{
    return CreateWindowExW(exStyle, m_className, text, style, x, y, width, height, parent, nullptr, nullptr, nullptr);
}

void Spy::setHandler(Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handler = std::move(handler);
}

// Returns a copy, so the result stays as it is while later messages are logged.
std::vector<SpiedMessage> Spy::log() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log;
}

std::vector<UINT> Spy::messages(HWND hwnd) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<UINT> out;
    for (const SpiedMessage& m : m_log)
        if (!hwnd || m.hwnd == hwnd)
            out.push_back(m.message);
    return out;
}

// Takes no lock itself: messages() does, and locking the same std::mutex twice in one thread is
// not allowed. count() relies on this too.
std::vector<UINT> Spy::messagesAmong(const std::vector<UINT>& wanted, HWND hwnd) const
{
    std::vector<UINT> out;
    for (UINT m : messages(hwnd))
        if (std::find(wanted.begin(), wanted.end(), m) != wanted.end())
            out.push_back(m);
    return out;
}

int Spy::count(UINT message, HWND hwnd) const
{
    const std::vector<UINT> all = messages(hwnd);
    return static_cast<int>(std::count(all.begin(), all.end(), message));
}

void Spy::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.clear();
}

LRESULT Spy::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The handler is copied under the lock and called after its release. It may therefore read the
    // log, replace itself or send messages that come back into this procedure without a deadlock.
    // Logging comes first, so such nested messages stand after the one that caused them.
    Handler handler;
    if (Spy* spy = g_spy) {
        std::lock_guard<std::mutex> lock(spy->m_mutex);
        spy->m_log.push_back(SpiedMessage{hwnd, message, wParam, lParam});
        handler = spy->m_handler;
    }
    // An empty answer means the handler passes, which differs from an answer of 0.
    if (handler)
        if (std::optional<LRESULT> answer = handler(hwnd, message, wParam, lParam))
            return *answer;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool runUntilIdle()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Posting the quit again, with its exit code, lets an enclosing message loop end as
            // well.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

bool advanceAndRun(kyOS::ManualClock& clock, std::int64_t milliseconds)
{
    // The clock moves in a single jump before the pump, which then finds the timers due.
    clock.advanceMilliseconds(milliseconds);
    return runUntilIdle();
}

// The move comes first so that the pointer is already at the spot when the button goes down and up
// there.
void click(POINT screen, int button)
{
    HeadlessBackend* backend = headlessBackend();
    backend->injectMouseMove(screen);
    backend->injectMouseButton(button, true, screen);
    backend->injectMouseButton(button, false, screen);
}

// The chooser stays in force for later menus until another call replaces it; a test that sets one
// should pass null when done.
void chooseFromPopupMenus(std::function<w32::UINT(w32::HMENU)> chooser)
{
    w32::detail::setMenuChooser(std::move(chooser));
}

void answerMessageBoxes(std::function<int(const w32::detail::MessageBoxQuestion&)> answerer)
{
    w32::detail::setMessageBoxAnswerer(std::move(answerer));
}

bool pickFromMenuBar(w32::HWND hwnd, w32::UINT command)
{
    const w32::UINT chosen = w32::detail::walkToCommand(hwnd, w32::GetMenu(hwnd), command, true, true);
    // A command of 0 means nothing could be picked, and nothing is posted. Otherwise the high word
    // of 0 marks a menu as the source. True means the message was queued, and the window gets it
    // when the test next pumps.
    return chosen && w32::PostMessageW(hwnd, w32::WM_COMMAND, w32::MAKEWPARAM(static_cast<int>(chosen), 0), 0);
}

// The key stays down until releaseKey is called for it.
void pressKey(int virtualKey, const char16_t* text) { headlessBackend()->injectKey(virtualKey, true, text); }
void releaseKey(int virtualKey) { headlessBackend()->injectKey(virtualKey, false); }
void moveMouse(POINT screen) { headlessBackend()->injectMouseMove(screen); }

}  // namespace w32test

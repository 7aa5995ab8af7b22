/*
 * Simulates a display in memory and keeps track of which back end is active. Presented images
 * either go straight into one screen image or wait in a list, oldest first, until a grab or a full
 * list writes them out in that order. The mutex guards the screen image, the list, the cursor and
 * the clipboard; methods ending in Locked expect it to be held already, since it is not recursive.
 */
#include "platform/w32/core/headless_backend.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace w32 {

namespace {

constexpr int taskBarHeight = 40;

std::vector<MonitorDescription> screensFromEnvironment()
{
    std::vector<MonitorDescription> screens = parseScreens(std::getenv("QM_W32_SCREENS"));
    return screens.empty() ? parseScreens("1920x1080") : screens;
}

// Copies a width × height block from `from` at (fromX, fromY) to `to` at
// (toX, toY), row by row, leaving out whatever falls outside either picture.
void copyBlock(const PixelRows& from, int fromX, int fromY, PixelImage& to, int toX, int toY, int width, int height)
{
    // Trims the near edge on one axis, moving both positions by the same amount so pixels stay
    // aligned. A block 100 wide going to toX -30 from fromX 0 becomes 70 wide, from 30 to 0.
    const auto clip = [](int& fromAt, int& toAt, int& length) {
        const int before = std::max({0, -fromAt, -toAt});
        fromAt += before;
        toAt += before;
        length -= before;
    };
    clip(fromX, toX, width);
    clip(fromY, toY, height);
    // The far edges are trimmed only now, because the room left depends on the positions just
    // moved.
    width = std::min({width, from.width - fromX, to.width - toX});
    height = std::min({height, from.height - fromY, to.height - toY});
    if (width <= 0 || height <= 0)
        return;
    for (int row = 0; row < height; ++row)
        std::copy_n(from.row(fromY + row) + fromX, width,
                    to.pixels.begin() + (static_cast<std::ptrdiff_t>(toY + row) * to.width + toX));
}

}  // namespace

// For "1920x1080;1280x1024+1920+0" the second monitor is (1920, 0, 3200, 1024) with a work area
// ending at 984. One bad entry discards the whole list, while a single ';' at the end is accepted.
std::vector<MonitorDescription> parseScreens(const char* text)
{
    std::vector<MonitorDescription> result;
    if (!text)
        return result;
    const char* p = text;
    while (*p) {
        int w = 0;
        int h = 0;
        int x = 0;
        int y = 0;
        int used = 0;
        // %n stores how many characters were read and is not counted in the return value, hence 2.
        // The height must exceed the task bar's so that the work area is never empty.
        if (std::sscanf(p, "%dx%d%n", &w, &h, &used) != 2 || w <= 0 || h <= taskBarHeight)
            return {};
        p += used;
        if (*p == '+') {
            // The plus signs are separators and %d takes its own sign, so "+-1280+0" places a
            // monitor to the left of the origin.
            if (std::sscanf(p, "+%d+%d%n", &x, &y, &used) != 2)
                return {};
            p += used;
        }
        if (*p == ';')
            ++p;
        else if (*p)
            return {};
        MonitorDescription m;
        m.monitor = RECT{x, y, x + w, y + h};
        m.work = RECT{x, y, x + w, y + h - taskBarHeight};
        m.primary = result.empty();
        const std::string name = "\\\\.\\DISPLAY" + std::to_string(result.size() + 1);
        m.device.assign(name.begin(), name.end());
        result.push_back(m);
    }
    return result;
}

// m_virtual is computed from m_monitors, which works because m_monitors is declared first. The
// fallback screen guarantees at least one monitor.
HeadlessBackend::HeadlessBackend() : m_monitors(screensFromEnvironment()), m_virtual(boundsOfMonitors(m_monitors))
{
    m_screen.width = m_virtual.right - m_virtual.left;
    m_screen.height = m_virtual.bottom - m_virtual.top;
}

std::vector<MonitorDescription> HeadlessBackend::monitors() { return m_monitors; }

void HeadlessBackend::present(HWND, const RECT& onScreen, const PixelRows& image)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Done before the visibility test, so even an image wholly off the screen lets go of the rows
    // already written.
    m_written.clear();
    // Screen coordinates can be negative, but the image starts at 0: with the virtual screen's
    // left at -1280, a window at -1000 lands at x 280.
    const int x = onScreen.left - m_virtual.left, y = onScreen.top - m_virtual.top;
    const RECT visible{std::max(0, x), std::max(0, y), std::min(m_screen.width, x + image.width),
                       std::min(m_screen.height, y + image.height)};
    if (visible.left >= visible.right || visible.top >= visible.bottom)
        return;
    // What lies wholly under the new image would only be overwritten by it.
    const auto under = [&visible](const Shown& s) {
        return s.visible.left >= visible.left && s.visible.top >= visible.top && s.visible.right <= visible.right &&
               s.visible.bottom <= visible.bottom;
    };
    m_shown.erase(std::remove_if(m_shown.begin(), m_shown.end(), under), m_shown.end());
    // Strict comparisons: images that merely share an edge do not overlap.
    const auto overlaps = [&visible](const Shown& s) {
        return s.visible.left < visible.right && visible.left < s.visible.right && s.visible.top < visible.bottom &&
               visible.top < s.visible.bottom;
    };
    // With a keep the rows stay valid, so no pixels are copied yet. Without one they must be
    // copied before returning.
    if (image.keep) {
        m_shown.push_back(Shown{x, y, visible, image, {}});
    } else if (std::none_of(m_shown.begin(), m_shown.end(), overlaps)) {
        // Writing ahead of the waiting images is harmless here, since none of them touches the
        // same pixels.
        makeScreenLocked();
        copyBlock(image, 0, 0, m_screen, x, y, image.width, image.height);
    } else {
        // It must land over those held images: a copy of what shows of it waits with them.
        Shown s{visible.left, visible.top, visible, {}, {}};
        s.copy.width = visible.right - visible.left;
        s.copy.height = visible.bottom - visible.top;
        s.copy.pixels.resize(static_cast<std::size_t>(s.copy.width) * s.copy.height);
        copyBlock(image, visible.left - x, visible.top - y, s.copy, 0, 0, s.copy.width, s.copy.height);
        m_shown.push_back(std::move(s));
    }
    constexpr std::size_t mostShown = 16;
    // The seventeenth waiting image causes all of them to be written, which bounds the memory they
    // hold.
    if (m_shown.size() > mostShown)
        writeShownLocked();
}

// The screen's image is made when a frame is first written to it, not when
// one is first shown: held frames may wait on it until a read of the screen.
void HeadlessBackend::makeScreenLocked()
{
    if (m_screen.pixels.empty())
        m_screen.pixels.assign(static_cast<std::size_t>(m_screen.width) * m_screen.height, 0);
}

void HeadlessBackend::writeShownLocked()
{
    if (m_shown.empty())
        return;
    makeScreenLocked();
    // Oldest first, so later images cover earlier ones as they were presented.
    for (Shown& s : m_shown) {
        const PixelRows rows = s.rows.keep ? s.rows : rowsOf(s.copy);
        copyBlock(rows, 0, 0, m_screen, s.x, s.y, rows.width, rows.height);
        // The keep is moved aside rather than released, because a grab can also lead here and the
        // rows' owner must be let go during a present.
        if (s.rows.keep)
            m_written.push_back(std::move(s.rows.keep));
    }
    m_shown.clear();
}

void HeadlessBackend::setCursor(HCURSOR cursor)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cursor = cursor;
}

HCURSOR HeadlessBackend::currentCursor()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cursor;
}

PixelImage HeadlessBackend::grabScreen(const RECT& area)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    PixelImage out;
    out.width = std::max(0, static_cast<int>(area.right - area.left));
    out.height = std::max(0, static_cast<int>(area.bottom - area.top));
    // Parts of the area outside the virtual screen stay zero, as does everything when nothing has
    // been shown.
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    writeShownLocked();
    if (m_screen.pixels.empty())
        return out;
    copyBlock(rowsOf(m_screen), area.left - m_virtual.left, area.top - m_virtual.top, out, 0, 0, out.width, out.height);
    return out;
}

void HeadlessBackend::setClipboard(UINT format, std::vector<unsigned char> data)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clipboard[format] = std::move(data);
}

// A null `data` turns the call into a test for the format's presence.
bool HeadlessBackend::clipboard(UINT format, std::vector<unsigned char>* data)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_clipboard.find(format);
    if (it == m_clipboard.end())
        return false;
    if (data)
        *data = it->second;
    return true;
}

void HeadlessBackend::clearClipboard()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clipboard.clear();
}

Backend::~Backend() = default;

RECT Backend::virtualScreen() { return boundsOfMonitors(monitors()); }

// Needs at least one monitor, as it starts from the first. (0, 0, 1920, 1080) and (-1280, 0, 0,
// 1024) give (-1280, 0, 1920, 1080), including any gaps between monitors.
RECT boundsOfMonitors(const std::vector<MonitorDescription>& monitors)
{
    RECT r = monitors.front().monitor;
    for (const auto& m : monitors) {
        r.left = std::min(r.left, m.monitor.left);
        r.top = std::min(r.top, m.monitor.top);
        r.right = std::max(r.right, m.monitor.right);
        r.bottom = std::max(r.bottom, m.monitor.bottom);
    }
    return r;
}

namespace {
std::atomic<Backend*> g_installed{nullptr};
}  // namespace

Backend& activeBackend()
{
    // Built on the first call, even when another back end is installed, so QM_W32_SCREENS is read
    // once and later changes to it have no effect.
    static HeadlessBackend* headless = new HeadlessBackend;  // lives until exit
    Backend* installed = g_installed.load();
    return installed ? *installed : *headless;
}

// The result is never null, since the headless back end counts as the previous one when none was
// installed. Passing null returns to the headless one; ownership is not taken.
Backend* installBackend(Backend* backend)
{
    Backend* previous = &activeBackend();
    g_installed = backend;
    return previous;
}

HeadlessBackend* headlessBackend() { return dynamic_cast<HeadlessBackend*>(&activeBackend()); }

}  // namespace w32

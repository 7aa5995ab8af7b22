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

std::vector<MonitorDescription> defaultScreens() { return parseScreens("1920x1080"); }

// Copies a width × height block from `from` at (fromX, fromY) to `to` at
// (toX, toY), row by row, leaving out whatever falls outside either picture.
void copyBlock(const PixelRows& from, int fromX, int fromY, PixelImage& to, int toX, int toY, int width, int height)
{
    const auto clip = [](int& fromAt, int& toAt, int& length) {
        const int before = std::max({0, -fromAt, -toAt});
        fromAt += before;
        toAt += before;
        length -= before;
    };
    clip(fromX, toX, width);
    clip(fromY, toY, height);
    width = std::min({width, from.width - fromX, to.width - toX});
    height = std::min({height, from.height - fromY, to.height - toY});
    if (width <= 0 || height <= 0)
        return;
    for (int row = 0; row < height; ++row)
        std::copy_n(from.row(fromY + row) + fromX, width,
                    to.pixels.begin() + (static_cast<std::ptrdiff_t>(toY + row) * to.width + toX));
}

}  // namespace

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
        if (std::sscanf(p, "%dx%d%n", &w, &h, &used) != 2 || w <= 0 || h <= taskBarHeight)
            return {};
        p += used;
        if (*p == '+') {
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

HeadlessBackend::HeadlessBackend()
{
    m_monitors = parseScreens(std::getenv("QM_W32_SCREENS"));
    if (m_monitors.empty())
        m_monitors = defaultScreens();
    m_virtual = m_monitors.front().monitor;
    for (const auto& m : m_monitors) {
        m_virtual.left = std::min(m_virtual.left, m.monitor.left);
        m_virtual.top = std::min(m_virtual.top, m.monitor.top);
        m_virtual.right = std::max(m_virtual.right, m.monitor.right);
        m_virtual.bottom = std::max(m_virtual.bottom, m.monitor.bottom);
    }
    m_screen.width = m_virtual.right - m_virtual.left;
    m_screen.height = m_virtual.bottom - m_virtual.top;
}

std::vector<MonitorDescription> HeadlessBackend::monitors()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_monitors;
}

void HeadlessBackend::present(HWND, const RECT& onScreen, const PixelRows& image)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_screen.pixels.empty())
        m_screen.pixels.assign(static_cast<std::size_t>(m_screen.width) * m_screen.height, 0);
    copyBlock(image, 0, 0, m_screen, onScreen.left - m_virtual.left, onScreen.top - m_virtual.top, image.width,
              image.height);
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
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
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

namespace {
std::atomic<Backend*> g_installed{nullptr};
}  // namespace

Backend& activeBackend()
{
    static HeadlessBackend* headless = new HeadlessBackend;  // lives until exit
    Backend* installed = g_installed.load();
    return installed ? *installed : *headless;
}

Backend* installBackend(Backend* backend)
{
    Backend* previous = &activeBackend();
    g_installed = backend;
    return previous;
}

HeadlessBackend* headlessBackend() { return dynamic_cast<HeadlessBackend*>(&activeBackend()); }

}  // namespace w32

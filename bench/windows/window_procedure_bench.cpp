// Sends WM_TIMER to a program window, whose procedure finds the window in
// the map and calls its virtual onTimer, and to a window of a plain class
// whose procedure counts the message itself. The ratio of times is the
// price of the map and the virtual call (goal: at most 2, i.e. at least half
// the plain procedure's messages per second).
// Both on one thread. Clock: wall time.
#include "platform/w32/w32.h"
#include "ratio_reporter.h"
#include "windows/window/win32_window.h"

namespace {

long g_plainCount = 0;

w32::LRESULT plainProcedure(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    if (message == w32::WM_TIMER) {
        ++g_plainCount;
        return 0;
    }
    return w32::DefWindowProcW(hwnd, message, wParam, lParam);
}

class CountingWindow : public ZnWin32Window {
public:
    void onTimer(w32::WPARAM) override { ++count; }
    long count = 0;
};

void dispatchThroughProgramWindow(benchmark::State& state)
{
    CountingWindow window;
    window.registerClass(u"BenchProgramWindow", nullptr, nullptr, nullptr, 0);
    window.createAt(u"BenchProgramWindow", u"", nullptr, w32::WS_POPUP, 0, nullptr, 0, 0, 100, 100);
    for (auto _ : state)
        w32::SendMessageW(window.handle(), w32::WM_TIMER, 1, 0);
    state.SetItemsProcessed(window.count);
    w32::DestroyWindow(window.handle());
}

void dispatchToPlainProcedure(benchmark::State& state)
{
    w32::WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    info.lpfnWndProc = plainProcedure;
    info.hInstance = w32::GetModuleHandleW(nullptr);
    info.lpszClassName = u"BenchPlainWindow";
    w32::RegisterClassExW(&info);
    w32::HWND hwnd = w32::CreateWindowExW(0, u"BenchPlainWindow", u"", w32::WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                          info.hInstance, nullptr);
    g_plainCount = 0;
    for (auto _ : state)
        w32::SendMessageW(hwnd, w32::WM_TIMER, 1, 0);
    state.SetItemsProcessed(g_plainCount);
    w32::DestroyWindow(hwnd);
}

}  // namespace

BENCHMARK(dispatchThroughProgramWindow)->Name("send_wm_timer/ours")->UseRealTime();
BENCHMARK(dispatchToPlainProcedure)->Name("send_wm_timer/reference")->UseRealTime();

QM_BENCHMARK_MAIN();

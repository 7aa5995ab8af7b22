// Messages per second through a thread's queue: a batch is posted, then
// retrieved and dispatched to a window procedure; GLib's main context runs
// the same number of posted one-shot callbacks.
// Both on one thread. Clock: wall time.
#include "platform/w32/w32.h"
#include "ratio_reporter.h"

#include <glib.h>

namespace {

// Times posting a batch and draining it on the same thread, once through the window message queue
// and once through a private GLib context. Each side counts its deliveries and compares the total
// with iterations times batch after the loop, so lost work is reported as an error and not as
// speed.
constexpr int batch = 1000;
long g_count = 0;

w32::LRESULT countingProcedure(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    // Messages sent while the window is created or destroyed go to the default procedure, which
    // keeps the total exact.
    if (message == w32::WM_APP) {
        ++g_count;
        return 0;
    }
    return w32::DefWindowProcW(hwnd, message, wParam, lParam);
}

void BM_PostAndDispatch_ours(benchmark::State& state)
{
    w32::WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &countingProcedure;
    wc.lpszClassName = u"BenchCounting";
    w32::RegisterClassExW(&wc);
    const w32::HWND w =
        w32::CreateWindowExW(0, u"BenchCounting", nullptr, 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The library may call this function several times with different iteration counts, so a total
    // kept from an earlier call would fail the check below.
    g_count = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            w32::PostMessageW(w, w32::WM_APP, static_cast<w32::WPARAM>(i), 0);
        w32::MSG msg;
        // PeekMessageW returns zero on an empty queue, which ends the drain; GetMessageW would
        // block there.
        while (w32::PeekMessageW(&msg, nullptr, 0, 0, w32::PM_REMOVE))
            w32::DispatchMessageW(&msg);
    }
    if (g_count != static_cast<long>(state.iterations()) * batch)
        state.SkipWithError("messages lost");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * batch);
    // The window goes first because a class with live windows cannot be unregistered, and the next
    // call registers the same name again.
    w32::DestroyWindow(w);
    w32::UnregisterClassW(u"BenchCounting", nullptr);
}

gboolean countingCallback(gpointer data)
{
    ++*static_cast<long*>(data);
    // Without removal an idle source stays ready, and the drain loop would never end.
    return G_SOURCE_REMOVE;
}

void BM_PostAndDispatch_reference(benchmark::State& state)
{
    GMainContext* context = g_main_context_new();
    long count = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            GSource* source = g_idle_source_new();
            g_source_set_callback(source, &countingCallback, &count, nullptr);
            g_source_attach(source, context);
            // The context holds its own reference after the attach, so the source is freed once
            // its callback has removed it.
            g_source_unref(source);
        }
        // FALSE keeps the call from blocking; it returns FALSE once nothing was dispatched.
        while (g_main_context_iteration(context, FALSE)) {
        }
    }
    if (count != static_cast<long>(state.iterations()) * batch)
        state.SkipWithError("callbacks lost");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * batch);
    g_main_context_unref(context);
}

}  // namespace

BENCHMARK(BM_PostAndDispatch_ours)->Name("PostAndDispatch/ours")->UseRealTime();
BENCHMARK(BM_PostAndDispatch_reference)->Name("PostAndDispatch/reference")->UseRealTime();

QM_BENCHMARK_MAIN()

// Frames of 1920x1080 pixels put on a window by each transport, waiting for
// the server to finish every frame: shared memory (XShm) beside plain
// XPutImage of the same frame, on a private Xvfb. No outside peer: the
// ratio is of the two transports. Clock: wall time, since frames are limited
// by the server, not this process.

#include "platform/x11/image_presenter.h"
#include "platform/x11/xvfb/xvfb_server.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// Draws and presents full frames through ImagePresenter, then prints how the two transports
// compare. Both benchmarks run present on the one window held by screen(), with a new presenter
// per call. FrameRateReporter gathers their times as runs are reported and prints the ratio in
// Finalize, which finds them by the names given at registration; a renamed benchmark needs the
// same change there.
constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;

struct Screen {
    // As the first member the server starts before the display is opened, and it is destroyed
    // after the destructor body has closed the connection.
    x11test::XvfbServer server{frameWidth, frameHeight};
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;

    Screen()
    {
        // Either early return leaves display null, which present reports as an error.
        if (!server.running())
            return;
        display = XOpenDisplay(server.name().c_str());
        if (!display)
            return;
        XSetWindowAttributes a{};
        // Keeps a window manager from redirecting the map request or placing the window elsewhere.
        a.override_redirect = True;
        window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, frameWidth, frameHeight, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWOverrideRedirect, &a);
        XMapWindow(display, window);
        gc = XCreateGC(display, window, 0, nullptr);
        // Waits until the server has handled the setup requests, so they do not count towards the
        // first frame.
        XSync(display, False);
    }
    ~Screen()
    {
        if (display)
            XCloseDisplay(display);
    }
};

Screen& screen()
{
    // Built on first use and kept until exit, so all runs share one server and window.
    static Screen s;
    return s;
}

void present(benchmark::State& state, bool sharedMemory)
{
    Screen& s = screen();
    if (!s.display) {
        state.SkipWithError("no Xvfb");
        return;
    }
    w32::x11::ImagePresenter image(s.display, DefaultVisual(s.display, DefaultScreen(s.display)),
                                   DefaultDepth(s.display, DefaultScreen(s.display)), sharedMemory);
    // The transport in use is compared with the one asked for, so a presenter that ended up on the
    // other one is rejected and not timed under the wrong name.
    if (!image.resize(frameWidth, frameHeight) ||
        (image.transport() == w32::x11::ImagePresenter::Transport::SharedMemory) != sharedMemory) {
        state.SkipWithError("transport not available");
        return;
    }
    std::uint32_t shade = 0;
    for (auto _ : state) {
        // A new frame each time, so nothing can be skipped as unchanged.
        ++shade;
        // Filling is inside the timed loop for both transports. With shade 1, pixel (5, 3) becomes
        // (5 ^ 3) + 1 = 7; the mask keeps the low 24 bits.
        for (int y = 0; y < frameHeight; ++y) {
            std::uint32_t* row = image.row(y);
            for (int x = 0; x < frameWidth; ++x)
                row[x] = (shade + static_cast<std::uint32_t>(x ^ y)) & 0xFFFFFF;
        }
        image.put(s.window, s.gc, 0, 0, frameWidth, frameHeight);
        // Without this wait the loop would time the queuing of requests, and with shared memory
        // the next fill could overwrite pixels the server is still reading.
        XSync(s.display, False);
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PresentSharedMemory(benchmark::State& state) { present(state, true); }
void BM_PresentPlain(benchmark::State& state) { present(state, false); }
BENCHMARK(BM_PresentSharedMemory)->Name("present_1920x1080/xshm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentPlain)->Name("present_1920x1080/xputimage")->UseRealTime()->Unit(benchmark::kMillisecond);

class FrameRateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Failed runs and aggregates are left out, and a repeated run replaces the earlier time.
        // The function name lacks the suffix that UseRealTime adds to the full name, so it matches
        // the lookups in Finalize.
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto shm = m_times.find("present_1920x1080/xshm");
        const auto plain = m_times.find("present_1920x1080/xputimage");
        // Frame rate is the inverse of time per frame, hence plain over shared: 6 ms against 3 ms
        // prints 2.00. If a filter or an error left either one out, no ratio is printed.
        if (shm != m_times.end() && plain != m_times.end() && shm->second > 0)
            std::printf("ratio present_1920x1080 xshm / xputimage, of frames a second: %.2f\n",
                        plain->second / shm->second);
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so whatever is left is refused before
    // Xvfb is started.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FrameRateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// How long the Release QuillmarchBrisk takes, from the start of its process
// until its main window has been shown and painted and the message loop runs
// (the console's "Paint - running", logged after the first frame), and from a
// close request (SIGTERM) until the process has ended; ten cold starts, each
// in a fresh home folder holding only a preference file of the defaults (a
// returning painter: the first start for a user shows the welcome page for
// its fixed four seconds), reported as medians. Once on the headless back end,
// once on a private Xvfb (the X11 back end, whose first frame reaches the
// server before the loop runs). Beside it, the start and end of a process
// that does nothing: the floor of both. Clock: wall time (the benchmark times
// the child process itself). Goals: at most 150 ms headless and 250 ms on
// X11 to the first painted frame, 100 ms to exit.
#include "app/program/tests/program_process.h"
#include "app/testing/private_environment.h"
#include "platform/x11/xvfb/xvfb_server.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The panes a returning painter sees by default; the test helper hides them
// unless told.
constexpr const char* kDefaultPanes =
    "<bool name=\"Tool Palette Visible\" value=\"true\" default=\"true\"/>\n"
    "<bool name=\"Brush Palette Visible\" value=\"true\" default=\"true\"/>\n";

pid_t spawn(const char* program, std::vector<const char*> arguments, const std::string& output)
{
    arguments.insert(arguments.begin(), program);
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    if (posix_spawn(&pid, program, &actions, nullptr, const_cast<char* const*>(arguments.data()), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool fileHas(const std::string& path, const std::string& text)
{
    std::ifstream in(path);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str().find(text) != std::string::npos;
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Ten starts and ends of the program on the back end the environment names;
// manual time is the start-up, the medians of start-up and shutdown are
// counters beside it, named after `counterPrefix`.
void runProgramStartAndExit(benchmark::State& state, const std::string& counterPrefix)
{
    std::vector<double> startups, shutdowns;
    for (auto _ : state) {
        PrivateEnvironment env;
        program_process::writePreferences(env, kDefaultPanes);
        const std::string output = env.root() + "/stdout.txt";
        const Clock::time_point started = Clock::now();
        const pid_t pid = spawn(QM_PROGRAM, {"/NOCHECK", "/CONSOLE"}, output);
        if (pid < 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        // Polled every 200 microseconds: well below the times measured.
        while (!fileHas(output, "Paint - running\n"))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        startups.push_back(millisecondsSince(started));
        state.SetIterationTime(startups.back() / 1000.0);
        const Clock::time_point closing = Clock::now();
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        shutdowns.push_back(millisecondsSince(closing));
    }
    state.counters[counterPrefix + "startup_median_ms"] = benchmark::Counter(median(startups));
    state.counters[counterPrefix + "exit_median_ms"] = benchmark::Counter(median(shutdowns));
}

void BM_ProgramStartAndExit(benchmark::State& state)
{
    ::setenv("QM_W32_BACKEND", "headless", 1);
    ::unsetenv("DISPLAY");
    runProgramStartAndExit(state, "");
}
BENCHMARK(BM_ProgramStartAndExit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same on a private X server, of the size the program's X11 tests use.
void BM_ProgramStartAndExitX11(benchmark::State& state)
{
    x11test::XvfbServer server(1280, 1024);
    if (!server.running()) {
        state.SkipWithError("no Xvfb could be started");
        return;
    }
    ::setenv("QM_W32_BACKEND", "x11", 1);
    runProgramStartAndExit(state, "x11_");
    ::setenv("QM_W32_BACKEND", "headless", 1);
}
BENCHMARK(BM_ProgramStartAndExitX11)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_EmptyProcessStartAndExit(benchmark::State& state)
{
    for (auto _ : state) {
        const pid_t pid = spawn("/bin/true", {}, "/dev/null");
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}
BENCHMARK(BM_EmptyProcessStartAndExit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN()

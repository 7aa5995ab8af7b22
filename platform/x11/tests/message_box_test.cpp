/*
 * Shows the same message box on the headless back end and on the X server, compares place and
 * pixels, and closes each with Return. MessageBoxW blocks in its own modal loop, so the checks are
 * handed to whenBoxShown beforehand and run from a timer inside that loop. On the X server the key
 * comes from a separate xdotool process, so the answer travels through real X input.
 */
#include "x11_fixture.h"

#include "platform/w32/core/headless_backend.h"

#include <spawn.h>
#include <sys/wait.h>

#include <functional>
#include <string>
#include <utility>

extern char** environ;

using namespace w32;
using namespace w32test;

namespace x11test {
namespace {

// Runs `action` once from inside the modal loop that is about to start.
std::function<void()>& pendingAction()
{
    static std::function<void()> action;
    return action;
}

// The timer callback is a plain function pointer and cannot capture, so the action waits in
// pendingAction(). The timer is killed before the action runs, because the action pumps messages
// itself and would otherwise be entered again.
void whenBoxShown(std::function<void()> action)
{
    pendingAction() = std::move(action);
    SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        if (auto action = std::move(pendingAction()))
            action();
    });
}

// The exit status of a program run to its end, -1 when it cannot start.
int runProgram(std::initializer_list<const char*> arguments)
{
    std::vector<char*> argv;
    for (const char* a : arguments)
        argv.push_back(const_cast<char*>(a));
    // posix_spawnp finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    // A program ended by a signal has no exit status and also gives -1.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool onPath(const char* program)
{
    // The name is pasted into a shell command, so it must be a plain word. The temporary string
    // lives until runProgram has returned.
    return runProgram({"sh", "-c", (std::string("command -v ") + program + " >/dev/null").c_str()}) == 0;
}

struct Shown {
    HWND box = nullptr;
    RECT area{};
    PixelImage pixels;
};

// The box's place and pixels as the screen shows it.
Shown capture(const std::function<PixelImage(const RECT&)>& grab)
{
    // Relies on the box being the foreground window when the timer fires.
    Shown shown;
    shown.box = GetForegroundWindow();
    GetWindowRect(shown.box, &shown.area);
    shown.pixels = grab(shown.area);
    return shown;
}

constexpr UINT kType = MB_OKCANCEL | MB_ICONINFORMATION;

TEST_F(X11Test, AMessageBoxShowsTheHeadlessPixelsAndReturnTakesTheDefault)
{
    if (!onPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    Spy spy;

    // The reference: the same box on the headless screen, closed by Enter.
    HeadlessBackend headless;
    installBackend(&headless);
    Shown expected;
    {
        HWND owner = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300);
        runUntilIdle();
        whenBoxShown([&] {
            runUntilIdle();
            expected = capture([](const RECT& area) {
                const PixelImage screen = screenImage();
                PixelImage part;
                part.width = area.right - area.left;
                part.height = area.bottom - area.top;
                for (int y = area.top; y < area.bottom; ++y)
                    for (int x = area.left; x < area.right; ++x)
                        part.pixels.push_back(screen.pixels[static_cast<std::size_t>(y) * screen.width + x]);
                return part;
            });
            // The box itself, by its caption, not its owner.
            EXPECT_EQ(GetWindowTextLengthW(expected.box), 10);
            pressKey(VK_RETURN);
            releaseKey(VK_RETURN);
        });
        EXPECT_EQ(MessageBoxW(owner, u"Save the changes?", u"Quillmarch", kType), IDOK);
        DestroyWindow(owner);
        runUntilIdle();
    }
    installBackend(m_backend.get());
    // Still zero if the timer action did not run, which would leave nothing to compare with.
    ASSERT_GT(expected.pixels.width, 0);

    HWND owner = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300);
    settle();
    bool same = false;
    int pressed = -1;
    whenBoxShown([&] {
        Shown shown;
        // The outcome is kept rather than asserted here: Return has to be sent even when the
        // pixels differ, or MessageBoxW would not come back.
        same = waitUntil([&] {
            shown = capture([this](const RECT& area) { return m_backend->grabScreen(area); });
            return shown.area.left == expected.area.left && shown.area.top == expected.area.top &&
                   sameColours(shown.pixels, expected.pixels);
        });
        // The user answers with Return, as another program sees the box.
        pressed = runProgram({"xdotool", "key", "Return"});
    });
    const int answer = MessageBoxW(owner, u"Save the changes?", u"Quillmarch", kType);
    EXPECT_TRUE(same);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(answer, IDOK);
    DestroyWindow(owner);
}

}  // namespace
}  // namespace x11test

// A menu of eight built-in items on a private Xvfb: xdotool presses at the
// menu's centre, the menu shows once the press has rested (the popup's
// timers run on the test's clock), PIL reads the eight item images off the
// X screen, and a move of 120 pixels toward one item and a release choose
// it.
#include "foundation/core/program_clock.h"
#include "marking_menus/menus/marking_menu.h"
#include "marking_menus/menus/win_mark_menu.h"
#include "platform/gdiplus/graphics.h"
#include "platform/w32/core/backend.h"
#include "platform/w32/w32.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/xvfb/xvfb_server.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Plays one stroke against a real X server: the fixture starts Xvfb and installs an X11 backend
// connected to it, and the test drives the popup from its idle hook while popup blocks. Input goes
// out through xdotool and colours come back through a Python script, both started by run. The hook
// is a small state machine whose counters are locals of the test body, so TearDown removes the
// hook before anything else. Input takes real time to arrive, so the steps poll for its effect and
// give up after a number of rounds.
extern char** environ;

namespace {

using kyString::IString;

// Gives 24-bit RGB without alpha, since the script reports only red, green and blue; flatImage
// adds the opaque top byte itself.
std::uint32_t colourOf(const IString& name)
{
    std::uint32_t hash = 2166136261u;
    for (unsigned i = 0; i < name.length(); ++i)
        hash = (hash ^ name[i]) * 16777619u;
    return hash & 0x00FFFFFFu;
}

Gdiplus::Image* flatImage(const IString& name)
{
    auto* bitmap = new Gdiplus::Bitmap(32, 32);
    Gdiplus::Graphics graphics(bitmap);
    Gdiplus::SolidBrush brush{Gdiplus::Color(0xFF000000u | colourOf(name))};
    graphics.FillRectangle(&brush, 0, 0, 32, 32);
    return bitmap;
}

// Runs a program to its end; its standard output when asked for.
bool run(const std::vector<std::string>& args, std::string* output = nullptr)
{
    std::vector<char*> argv;
    // posix_spawn wants pointers to writable characters, so argv points into these copies, which
    // must not be resized or destroyed before the call. args must not be empty, and its first
    // entry must be a full path, because posix_spawn does not search PATH.
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading: while it is open, read never reports
    // the end of the output and the loop below would hang.
    close(pipeEnds[1]);
    std::string text;
    char buffer[512];
    ssize_t got;
    // Reading comes before waitpid, since a child that fills the pipe would block and never exit
    // if the parent waited first.
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    // started is tested first: with pid left at -1, waitpid would wait for any child of this
    // process.
    if (!started || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    if (output)
        *output = text;
    return true;
}

class MenuOnXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a failed ASSERT leaves SetUp at once, but TearDown still runs, which is why it
        // tests backend and m_token before using them.
        for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/python3"})
            if (access(tool, X_OK) != 0)
                GTEST_SKIP() << "needs Xvfb, xdotool and Python";
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
        kyMarkMenu::setImageLoader(flatImage);
        server = std::make_unique<x11test::XvfbServer>();
        ASSERT_TRUE(server->running());
        backend = w32::X11Backend::open(server->name().c_str());
        ASSERT_TRUE(backend);
        w32::installBackend(backend.get());
    }
    void TearDown() override
    {
        kyWinMarkMenu::setIdleHook(nullptr);
        if (backend) {
            // The backend is uninstalled before it is destroyed, and destroyed before the server
            // it is connected to goes away.
            w32::installBackend(nullptr);
            backend.reset();
        }
        server.reset();
        kyMarkMenu::resetImageLoader();
        if (m_token)
            Gdiplus::GdiplusShutdown(m_token);
    }

    // Lets the server deliver what xdotool sent.
    void settle()
    {
        backend->sync();
        backend->waitForEvents(50);
        backend->pumpNativeEvents();
    }
    bool xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "/usr/bin/xdotool");
        const bool ok = run(args);
        backend->sync();
        return ok;
    }

    kyOS::ScopedManualClock clock;
    std::unique_ptr<x11test::XvfbServer> server;
    std::unique_ptr<w32::X11Backend> backend;

private:
    Gdiplus::ULONG_PTR m_token = 0;
};

TEST_F(MenuOnXvfb, PressRestMoveAndRelease)
{
    ZnMarkingMenu menu(nullptr, 532, 533, 534, 535, 536, 537, 538, 539);
    kyWinMarkMenu* widget = menu.markMenu();
    std::map<int, std::uint32_t> seen;
    // waits is shared by the steps: step 1 leaves it at 5, so step 2 gives up in its 96th round;
    // step 3 sets it back to 0, and the steps after it count on from there.
    int step = 0, waits = 0;
    // Each step runs when the popup's loop has nothing to do; a step that
    // waits for the X server to deliver stays until it has, or gives up.
    kyWinMarkMenu::setIdleHook([&] {
        switch (step) {
        case 0:
            EXPECT_TRUE(xdotool({"mousemove", "400", "300", "mousedown", "1"}));
            ++step;
            break;
        case 1:
            settle();
            if (++waits == 5) {
                // The test's clock stands still until here, so the press gets five rounds to
                // arrive before 150 milliseconds pass at once.
                clock.advanceMilliseconds(150);
                ++step;
            }
            break;
        case 2:
            settle();
            if (widget->isExpanded() || ++waits > 100)
                ++step;
            break;
        // The braces are required: without them the later cases would jump past these
        // initialisations, which C++ rejects.
        case 3: {
            settle();
            std::vector<std::string> args{"/usr/bin/python3", QM_SCREEN_COLOURS_SCRIPT, server->name()};
            std::vector<int> positions;
            for (kyMarkItem* item : widget->items) {
                float x, y;
                item->centrePoint(x, y);
                args.push_back(std::to_string(400 + int(x)));
                args.push_back(std::to_string(300 - int(y)));
                positions.push_back(item->placement.position);
            }
            std::string output;
            EXPECT_TRUE(run(args, &output));
            size_t at = 0;
            // The colours come back in the order the points were passed. A line "255 128 0"
            // becomes 0xFF8000. %n stores how many characters were consumed, which moves at to the
            // next line, and does not count toward the result of 3. When a line cannot be parsed,
            // at stays where it is and the later positions go missing too, which the size check
            // after the popup catches.
            for (int position : positions) {
                unsigned r = 0, g = 0, b = 0;
                int used = 0;
                if (std::sscanf(output.c_str() + at, "%u %u %u\n%n", &r, &g, &b, &used) == 3) {
                    seen[position] = (r << 16) | (g << 8) | b;
                    at += size_t(used);
                }
            }
            // This is 85 pixels left of the centre and 85 above it, toward position 6, where 532
            // sits.
            EXPECT_TRUE(xdotool({"mousemove", "315", "215"}));
            waits = 0;
            ++step;
            break;
        }
        case 4:
            settle();
            // The button goes up only once the move has made an item current, because the popup
            // goes by the last move it processed and not by the release point.
            if (widget->currentItem() || ++waits > 100) {
                EXPECT_TRUE(xdotool({"mouseup", "1"}));
                ++step;
            }
            break;
        default:
            settle();
            // popup would otherwise block for good if the release got lost; closing its window
            // turns a hang into a failure.
            if (++waits > 200) {
                ADD_FAILURE() << "the release never arrived";
                w32::PostMessageW(w32::GetActiveWindow(), w32::WM_CLOSE, 0, 0);
            }
            break;
        }
    });
    const int chosen = widget->popup(400, 300, true);
    EXPECT_EQ(chosen, 532);
    ASSERT_EQ(seen.size(), 8u);
    for (const auto& pair : seen)
        EXPECT_EQ(pair.second, colourOf(menu.itemRecord(pair.first)->normalImage)) << "position " << pair.first;
}

}  // namespace

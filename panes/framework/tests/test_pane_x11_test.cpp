// The developer test pane over a main window on a private Xvfb, driven with
// xdotool and read with PIL: its rounded corners show the window beneath, a
// drag by its grip moves it by the drag's distance, dropped near the main
// window's left edge it docks (square corners there, grey once the pointer
// has left its grip), and typing in its edit box prints event lines.
#include <gtest/gtest.h>  // before X headers, which define None

#include "platform/x11/xvfb/xvfb_server.h"
#include "script_runner.h"

#include <fcntl.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

#include <X11/Xlib.h>  // last: its macros stay out of the headers above

using namespace panes_test;

namespace {

bool onPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Asks until the answer is yes, for at most ten seconds: a bound for the
// program to catch up with its input, not a delay.
template <typename Question>
bool eventually(Question question)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (question())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return question();
}

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

class TestPaneOnXvfbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!onPath("Xvfb") || !onPath("xdotool") || access("/usr/bin/python3", X_OK) != 0)
            GTEST_SKIP() << "needs Xvfb, xdotool and Python";
        server = std::make_unique<x11test::XvfbServer>(1280, 1024);
        ASSERT_TRUE(server->running());
        display = XOpenDisplay(server->name().c_str());
        ASSERT_NE(display, nullptr);
        output = temporaryPath("viewer-output");
        start();
        ASSERT_TRUE(eventually([&] { return text().find("ready\n") != std::string::npos; })) << text();
        std::istringstream first(text());
        std::string word;
        first >> word >> clientLeft >> clientTop >> clientRight >> clientBottom;
        ASSERT_EQ(word, "client") << text();
        ASSERT_TRUE(eventually([&] { return (pane = findWindow("PanelWindow")) != 0; }));
        ASSERT_TRUE(eventually([&] { return colour(boxOf(pane).x + 10, boxOf(pane).y + 125) == kPaneColour; }))
            << "the pane is drawn";
    }
    void TearDown() override
    {
        if (child > 0) {
            // What the window manager sends when the user closes the window.
            if (Window frame = findWindow("Pane test main")) {
                XEvent event{};
                event.xclient.type = ClientMessage;
                event.xclient.window = frame;
                event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
                event.xclient.format = 32;
                event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
                XSendEvent(display, frame, False, NoEventMask, &event);
                XFlush(display);
            }
            int status = 0;
            const bool ended = eventually([&] { return waitpid(child, &status, WNOHANG) == child; });
            if (!ended) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
            }
            EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "closing the main window ends it";
        }
        if (display)
            XCloseDisplay(display);
        if (!output.empty())
            unlink(output.c_str());
    }
    void start()
    {
        std::vector<char*> argv{const_cast<char*>(QM_TEST_PANE_VIEWER), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_TRUNC, 0600);
        ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    std::string text() const
    {
        std::ifstream in(output);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // A viewable top-level window with the title.
    Window findWindow(const char* title)
    {
        Window root = 0, parent = 0, *children = nullptr, found = 0;
        unsigned count = 0;
        if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
            return 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            char* name = nullptr;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
                XFetchName(display, children[i], &name) && name && std::strcmp(name, title) == 0)
                found = children[i];
            if (name)
                XFree(name);
        }
        if (children)
            XFree(children);
        return found;
    }
    Box boxOf(Window window)
    {
        Box box;
        XWindowAttributes attributes;
        Window unused = 0;
        if (XGetWindowAttributes(display, window, &attributes) &&
            XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &box.x, &box.y, &unused)) {
            box.width = attributes.width;
            box.height = attributes.height;
        }
        return box;
    }
    std::string colour(int x, int y)
    {
        std::string answer = runPython({QM_SCREEN_PIXELS_SCRIPT, server->name(), std::to_string(x), std::to_string(y)});
        if (!answer.empty() && answer.back() == '\n')
            answer.pop_back();
        return answer;
    }
    int xdotool(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {"/usr/bin/env", "DISPLAY=" + server->name(), "xdotool"});
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        int status = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A drag with the first button from one screen point to another, in steps.
    void dragBy(int x, int y, int dx, int dy, int steps = 4)
    {
        xdotool({"mousemove", std::to_string(x), std::to_string(y)});
        xdotool({"mousedown", "1"});
        for (int step = 1; step <= steps; ++step)
            xdotool({"mousemove", std::to_string(x + dx * step / steps), std::to_string(y + dy * step / steps)});
        xdotool({"mouseup", "1"});
    }

    static constexpr const char* kPaneColour = "1 198 255";
    static constexpr const char* kMainColour = "200 80 60";
    static constexpr const char* kDockedColour = "198 198 198";
    std::unique_ptr<x11test::XvfbServer> server;
    Display* display = nullptr;
    std::string output;
    pid_t child = -1;
    Window pane = 0;
    int clientLeft = 0, clientTop = 0, clientRight = 0, clientBottom = 0;
};

TEST_F(TestPaneOnXvfbTest, TheCornersShowTheMainWindowAndAGripDragMovesThePaneByItsDistance)
{
    const Box before = boxOf(pane);
    EXPECT_EQ(colour(before.x, before.y), kMainColour) << "a rounded corner";
    EXPECT_EQ(colour(before.x + before.width - 1, before.y + before.height - 1), kMainColour);
    // The left grip runs down the pane's left side.
    dragBy(before.x + 9, before.y + 125, 40, 30);
    ASSERT_TRUE(eventually([&] { return boxOf(pane).x == before.x + 40 && boxOf(pane).y == before.y + 30; }))
        << "from " << before.x << " " << before.y << " to " << boxOf(pane).x << " " << boxOf(pane).y;
}

// A drag in many small steps: the program reads some of them only after it
// has moved the pane under the pointer again, so each must say where the
// pointer is on the screen, not where it is in the pane's earlier place.
TEST_F(TestPaneOnXvfbTest, AGripDragInManySmallStepsEndsWithThePaneByItsDistance)
{
    const Box before = boxOf(pane);
    dragBy(before.x + 9, before.y + 125, 90, 70, 30);
    ASSERT_TRUE(eventually([&] { return boxOf(pane).x == before.x + 90 && boxOf(pane).y == before.y + 70; }))
        << "from " << before.x << " " << before.y << " to " << boxOf(pane).x << " " << boxOf(pane).y;
}

TEST_F(TestPaneOnXvfbTest, DroppedNearTheLeftEdgeThePaneDocksThere)
{
    const Box before = boxOf(pane);
    // The pane's left edge 5 pixels right of the client area's.
    dragBy(before.x + 9, before.y + 125, clientLeft + 5 - before.x, 20);
    ASSERT_TRUE(eventually([&] { return boxOf(pane).x == clientLeft; })) << boxOf(pane).x << " " << clientLeft;
    // Away from the grip the docked pane turns grey.
    xdotool({"mousemove", std::to_string(clientRight - 50), std::to_string(clientBottom - 50)});
    const Box docked = boxOf(pane);
    ASSERT_TRUE(eventually([&] { return colour(docked.x + 10, docked.y + 125) == kDockedColour; }))
        << colour(docked.x + 10, docked.y + 125);
    EXPECT_NE(colour(docked.x, docked.y), kMainColour) << "the left corners are square";
    EXPECT_NE(colour(docked.x, docked.y + docked.height - 1), kMainColour);
    EXPECT_EQ(colour(docked.x + docked.width - 1, docked.y), kMainColour) << "the right ones stay round";
}

TEST_F(TestPaneOnXvfbTest, TypingInTheEditBoxPrintsItsEventLines)
{
    const Box box = boxOf(pane);
    // The edit box: 150 x 30 at (25, 120) from the pane's lower left.
    xdotool({"mousemove", std::to_string(box.x + 100), std::to_string(box.y + box.height - 135)});
    xdotool({"click", "1"});
    xdotool({"type", "xy"});
    // One line per change; the typed letters go in at the caret.
    const std::string changed = "OnEditBoxTextChanged <qmp.testPane.editBox1> Text: ";
    ASSERT_TRUE(eventually([&] {
        const std::string all = text();
        const size_t last = all.rfind(changed);
        return last != std::string::npos && all.find("xy", last) != std::string::npos &&
               all.find("sample editbox.", last) != std::string::npos;
    })) << text();
    EXPECT_NE(text().find("onEditBoxActivated <qmp.testPane.editBox1> activated: 1"), std::string::npos) << text();
}

}  // namespace

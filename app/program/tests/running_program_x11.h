#pragma once
// A fixture for tests that drive the running program on a private Xvfb with
// xdotool: the server, the program started on it with its main window shown,
// and Ctrl+Q at the end, which must end the program cleanly. Skips without
// Xvfb and xdotool. Include after the program's own headers (it brings in
// x11_session.h, whose Xlib macros would rename words in them).
#include "app/program/tests/program_process.h"
#include "platform/x11/xvfb/xvfb_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/program/tests/x11_session.h"

namespace x11_session {

class RunningProgramX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!onPath("Xvfb") || !onPath("xdotool"))
            GTEST_SKIP() << "Xvfb and xdotool are needed";
        m_previousHandler = XSetErrorHandler(ignoreXError);
        writePreferences(m_env, "");
        prepare(m_env);
        m_xvfb = std::make_unique<x11test::XvfbServer>(1280, 1024);
        ASSERT_TRUE(m_xvfb->running());
        m_display = XOpenDisplay(m_xvfb->name().c_str());
        ASSERT_NE(m_display, nullptr);
        startProgram();
    }

    void TearDown() override
    {
        if (m_child.pid > 0 && !m_exited) {
            xdotool({"key", "ctrl+q"});
            if (!eventually([&] { return endedDiscardingChanges(); })) {
                ::kill(m_child.pid, SIGKILL);
                ended();
                ADD_FAILURE() << "Ctrl+Q did not end the program:\n" << output();
            } else {
                EXPECT_EQ(m_status, 0) << "Ctrl+Q did not end the program cleanly:\n" << output();
            }
        }
        if (m_display)
            XCloseDisplay(m_display);
        if (m_previousHandler)
            XSetErrorHandler(m_previousHandler);
    }

    // Starts the program (again, after quit()) and waits for its main window.
    void startProgram()
    {
        m_exited = false;
        m_window = 0;
        m_child = program_process::start(m_env, arguments(m_env), true);
        ASSERT_GT(m_child.pid, 0);
        eventually([&] {
            m_window = findViewableWindow(m_display, kMainFrameTitle, true);
            return m_window != 0 || ended();
        });
        ASSERT_NE(m_window, 0u) << "no window:\n" << output();
        XWindowAttributes attributes;
        ASSERT_TRUE(XGetWindowAttributes(m_display, m_window, &attributes));
        Window unused = 0;
        XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &m_left, &m_top, &unused);
        m_width = attributes.width;
        m_height = attributes.height;
    }
    // Runs before the program starts: files it is to find in its folders.
    virtual void prepare(const PrivateEnvironment&) {}
    // The program's command line.
    virtual std::vector<std::string> arguments(const PrivateEnvironment&) const { return {"/NOCHECK"}; }
    // A preference file of the elements, for prepare (the tool pane hidden
    // unless they show it).
    static void writePreferences(const PrivateEnvironment& env, const std::string& elements)
    {
        program_process::writePreferences(env, elements);
    }

    // Whether the program has ended; its exit status is then in m_status.
    bool ended()
    {
        int raw = 0;
        if (m_exited || ::waitpid(m_child.pid, &raw, WNOHANG) != m_child.pid)
            return m_exited;
        m_exited = true;
        m_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128;
        return true;
    }
    int xdotool(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {"env", "DISPLAY=" + m_xvfb->name(), "xdotool"});
        return runCommand(arguments);
    }
    // Chooses the Window menu's item of that place (1 the first) and waits
    // for the top-level window of the title it opens; 0 when none came.
    // Keys sent before the new main window takes them are sent again.
    Window openFromWindowMenu(int item, const char* title)
    {
        std::vector<std::string> keys = {"key", "alt+w"};
        for (int i = 1; i < item; ++i)
            keys.push_back("Down");
        keys.push_back("Return");
        Window found = 0;
        for (int attempt = 0; attempt < 3 && !found; ++attempt) {
            EXPECT_EQ(xdotool(keys), 0);
            for (int i = 0; i < 100 && !(found = findViewableWindow(m_display, title)); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return found;
    }
    // Ctrl+Q, which must end the program with status 0; changes are not
    // saved.
    void quit()
    {
        ASSERT_EQ(xdotool({"key", "ctrl+q"}), 0);
        ASSERT_TRUE(eventually([&] { return endedDiscardingChanges(); })) << output();
        EXPECT_EQ(m_status, 0);
    }
    // The question whether to save a changed document, when it shows: a box
    // with the program's name for its title.
    Window saveQuestion() const { return findViewableWindow(m_display, "Varnholt Quillmarch Brisk"); }
    // ended(), answering No to the save question whenever it shows.
    bool endedDiscardingChanges()
    {
        if (ended())
            return true;
        if (saveQuestion())
            xdotool({"key", "n"});
        return false;
    }
    std::string output() const { return program_process::contents(m_child.outputPath); }
    // The main window as the screen shows it.
    virtual ScreenPart window() const { return readScreen(m_display, m_left, m_top, m_width, m_height); }
    // Whether the program, the server and whatever else the test watches
    // are all asleep: every input sent so far has been dealt with.
    bool quiet() const
    {
        if (!program_process::asleep(m_xvfb->pid()) || (m_child.pid > 0 && !program_process::asleep(m_child.pid)))
            return false;
        for (const pid_t also : m_alsoWatched)
            if (!program_process::asleep(also))
                return false;
        return true;
    }
    // What `look` sees once two looks in a row agree, each taken while all
    // was quiet: a slow program may not have begun to draw what it was sent
    // when the first two looks come, which would agree all the same.
    template <class Look>
    ScreenPart settled(Look look) const
    {
        ScreenPart previous, now;
        bool previousQuiet = false;
        eventually([&] {
            bool nowQuiet = quiet();
            now = look();
            nowQuiet = nowQuiet && quiet();
            const bool same = previousQuiet && nowQuiet && now == previous;
            previous = now;
            previousQuiet = nowQuiet;
            return same;
        });
        return now;
    }
    // The main window, settled.
    ScreenPart settledWindow() const
    {
        return settled([&] { return window(); });
    }
    // A left-button drag along the row y, pressed at x0, moved in steps of
    // `step` pixels and released at x1.
    void dragAlong(int x0, int x1, int y, int step = 10)
    {
        std::vector<std::string> arguments = {"mousemove", std::to_string(x0), std::to_string(y), "mousedown", "1"};
        for (int x = x0 + step; x < x1; x += step)
            arguments.insert(arguments.end(), {"mousemove", std::to_string(x), std::to_string(y)});
        arguments.insert(arguments.end(), {"mousemove", std::to_string(x1), std::to_string(y), "mouseup", "1"});
        ASSERT_EQ(xdotool(arguments), 0);
    }
    int middleY() const { return m_top + m_height / 2; }
    // Until the canvas's middle is white, as with the first frame, and the
    // window holds still.
    ScreenPart waitForWhiteCanvas()
    {
        EXPECT_TRUE(eventually([&] { return screenPixel(m_display, m_left + m_width / 2, middleY()) == 0xFFFFFFu; }));
        return settledWindow();
    }

    // Any top-level window as the screen shows it; empty when it is gone.
    ScreenPart windowImage(Window shown) const
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, shown, &attributes))
            return {};
        int left = 0, top = 0;
        Window unused = 0;
        XTranslateCoordinates(m_display, shown, DefaultRootWindow(m_display), 0, 0, &left, &top, &unused);
        return readScreen(m_display, left, top, attributes.width, attributes.height);
    }

    PrivateEnvironment m_env;
    std::unique_ptr<x11test::XvfbServer> m_xvfb;
    Display* m_display = nullptr;
    program_process::Child m_child;
    Window m_window = 0;
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_exited = false;
    int m_status = -1;
    // Processes besides the program and the server that take part in what
    // the screen shows (a window manager).
    std::vector<pid_t> m_alsoWatched;

private:
    // Menus come and go while windows are listed: a window gone between the
    // listing and the question about it is no error here.
    static int ignoreXError(Display*, XErrorEvent*) { return 0; }

    XErrorHandler m_previousHandler = nullptr;
};

}  // namespace x11_session

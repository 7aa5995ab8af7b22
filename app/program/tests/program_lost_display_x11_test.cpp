// The program whose X server goes away ends by itself: with its window
// shown, and in the middle of start-up, where the lost connection meets the
// window layer's lock held. SIGTERM on a display ends it as a quit.
#include "app/program/tests/running_program_x11.h"

using namespace x11_session;

namespace {

class ProgramLostDisplayX11 : public RunningProgramX11 {
protected:
    // The test's own connection dies with the server: Xlib would end the
    // test at its next request, so it is given up unclosed.
    void killServer()
    {
        m_display = nullptr;
        ASSERT_TRUE(m_xvfb->killNow());
    }
    // The exit code once the program has ended, polled for with a bound of
    // about a minute; -1 (the program killed) when it stays.
    int endedCode()
    {
        m_exited = true;
        return program_process::exitCodeWithin(m_child);
    }
};

TEST_F(ProgramLostDisplayX11, ServerGoneWithTheWindowShownEndsTheProgram)
{
    // Once the first frame is painted the program waits for input.
    waitForWhiteCanvas();
    killServer();
    EXPECT_EQ(endedCode(), 1) << output();
}

TEST_F(ProgramLostDisplayX11, ServerGoneDuringStartUpEndsTheProgram)
{
    // The shown window of the fixture is closed first; this start is watched
    // through its console log instead, and the server is killed as soon as
    // the main window is being made.
    quit();
    const program_process::Child child = program_process::start(m_env, {"/NOCHECK", "/CONSOLE"}, true);
    ASSERT_GT(child.pid, 0);
    m_child = child;
    m_exited = false;
    const bool making = eventually([&] {
        return output().find("Paint - start-up: main window") != std::string::npos || ended();
    });
    ASSERT_TRUE(making && !m_exited) << output();
    killServer();
    EXPECT_EQ(endedCode(), 1) << output();
}

TEST_F(ProgramLostDisplayX11, TerminationEndsTheProgramAsAQuit)
{
    ASSERT_EQ(::kill(m_child.pid, SIGTERM), 0);
    EXPECT_EQ(endedCode(), 0) << output();
}

}  // namespace

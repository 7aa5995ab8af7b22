// The program whose X server goes away ends by itself: with its window
// shown, and in the middle of start-up, where the lost connection meets the
// window layer's lock held. SIGTERM on a display ends it as a quit, keeping
// a changed picture as a copy.
#include "app/program/tests/running_program_x11.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace x11_session;

namespace {

class ProgramLostDisplayX11 : public RunningProgramX11 {
protected:
    // The test's own connection dies with the server: Xlib would end the
    // test at its next request, so it is given up unclosed. It stays held
    // here, so the leak checker does not take it for a leak.
    void killServer()
    {
        abandonedDisplays().push_back(m_display);
        m_display = nullptr;
        ASSERT_TRUE(m_xvfb->killNow());
    }
    // Never destroyed: the leak checker looks after static destructors ran.
    static std::vector<Display*>& abandonedDisplays()
    {
        static auto* displays = new std::vector<Display*>;
        return *displays;
    }
    // The copies a termination kept, anywhere in the program's private
    // folders, each with bytes in it.
    std::size_t keptCopies() const
    {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_env.root()))
            if (entry.is_regular_file() && entry.path().filename().string().find("(recovered)") != std::string::npos &&
                entry.file_size() > 0)
                ++count;
        return count;
    }
    // The exit code once the program has ended (128 + the signal when one
    // ended it), polled for with a bound of about a minute; -1 (the program
    // killed) when it stays.
    int endedCode()
    {
        m_exited = true;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        while (::waitpid(m_child.pid, &status, WNOHANG) != m_child.pid) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(m_child.pid, SIGKILL);
                ::waitpid(m_child.pid, nullptr, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Exit code 1 from the lost connection, or SIGPIPE when the loss met a
    // write to the server.
    void expectEndedByTheLoss()
    {
        const int code = endedCode();
        EXPECT_TRUE(code == 1 || code == 128 + SIGPIPE) << "ended with " << code << ":\n" << output();
    }
};

TEST_F(ProgramLostDisplayX11, ServerGoneWithTheWindowShownEndsTheProgram)
{
    // Once the first frame is painted the program waits for input.
    waitForWhiteCanvas();
    killServer();
    expectEndedByTheLoss();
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
    const bool making =
        eventually([&] { return output().find("Paint - start-up: main window") != std::string::npos || ended(); });
    ASSERT_TRUE(making && !m_exited) << output();
    killServer();
    expectEndedByTheLoss();
}

TEST_F(ProgramLostDisplayX11, TerminationEndsTheProgramAsAQuit)
{
    ASSERT_EQ(::kill(m_child.pid, SIGTERM), 0);
    EXPECT_EQ(endedCode(), 0) << output();
    EXPECT_EQ(keptCopies(), 0u) << "nothing changed, nothing kept";
}

TEST_F(ProgramLostDisplayX11, TerminationKeepsAChangedDocumentAsACopyUnasked)
{
    const ScreenPart white = waitForWhiteCanvas();
    dragAlong(m_left + m_width / 3, m_left + 2 * m_width / 3, middleY());
    ASSERT_TRUE(eventually([&] { return !(window() == white); }));
    ASSERT_EQ(::kill(m_child.pid, SIGTERM), 0);
    EXPECT_EQ(endedCode(), 0) << output();
    // The change is not lost: a copy under a new name in the folder Save As
    // would offer (the console names it too).
    EXPECT_EQ(keptCopies(), 1u);
}

TEST_F(ProgramLostDisplayX11, TerminationDuringAModalDialogKeepsTheChangedDocument)
{
    const ScreenPart white = waitForWhiteCanvas();
    dragAlong(m_left + m_width / 3, m_left + 2 * m_width / 3, middleY());
    ASSERT_TRUE(eventually([&] { return !(window() == white); }));
    ASSERT_EQ(xdotool({"key", "alt+i"}), 0);
    ASSERT_EQ(xdotool({"key", "s"}), 0);
    ASSERT_TRUE(eventually([&] { return findViewableWindow(m_display, "Canvas Size", false) != 0; })) << output();
    // The dialog's own loop takes the request: it is not lost there.
    ASSERT_EQ(::kill(m_child.pid, SIGTERM), 0);
    EXPECT_EQ(endedCode(), 0) << output();
    EXPECT_EQ(keptCopies(), 1u);
}

}  // namespace

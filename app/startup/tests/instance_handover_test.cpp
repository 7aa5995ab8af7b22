#include "app/startup/instance_handover.h"

#include "app/testing/private_environment.h"
#include "platform/w32/testing/w32test.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

extern char** environ;

namespace {

// The running instance, its standard output read line by line.
class RunningInstance {
public:
    RunningInstance()
    {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        const char* argv[] = {QM_INSTANCE_PEER, nullptr};
        if (::posix_spawn(&m_pid, QM_INSTANCE_PEER, &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        m_output = ::fdopen(out[0], "r");
    }
    ~RunningInstance()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_output)
            std::fclose(m_output);
    }
    std::string line()
    {
        char buffer[8192];
        if (!m_output || !std::fgets(buffer, sizeof buffer, m_output))
            return std::string();
        std::string text(buffer);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

private:
    pid_t m_pid = -1;
    FILE* m_output = nullptr;
};

std::string currentFolder()
{
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? buffer : "";
}

TEST(InstanceHandover, NoRunningInstanceMeansANormalStart)
{
    PrivateEnvironment home;
    EXPECT_FALSE(forwardToRunningInstance(u"/tmp/a.png"));
}

TEST(InstanceHandover, FileOpensInTheRunningInstanceByItsAbsolutePath)
{
    PrivateEnvironment home;
    RunningInstance running;
    ASSERT_EQ(running.line(), "ready");
    EXPECT_TRUE(forwardToRunningInstance(u"pictures/a b.png"));
    EXPECT_EQ(running.line(), "open " + currentFolder() + "/pictures/a b.png");
    EXPECT_TRUE(forwardToRunningInstance(u"/abs/c.tif"));
    EXPECT_EQ(running.line(), "open /abs/c.tif");
}

TEST(InstanceHandover, WithoutAFileTheRunningInstanceStillTakesOver)
{
    PrivateEnvironment home;
    RunningInstance running;
    ASSERT_EQ(running.line(), "ready");
    EXPECT_TRUE(forwardToRunningInstance(u""));
    EXPECT_TRUE(forwardToRunningInstance(u"/last.png"));
    EXPECT_EQ(running.line(), "open /last.png");
}

TEST(InstanceHandover, HoldingCtrlStartsASecondInstance)
{
    PrivateEnvironment home;
    RunningInstance running;
    ASSERT_EQ(running.line(), "ready");
    w32test::Spy spy;
    const w32::HWND window = spy.create(w32::WS_OVERLAPPEDWINDOW | w32::WS_VISIBLE, 0, 0, 100, 100);
    w32::SetForegroundWindow(window);
    w32::SetFocus(window);
    w32test::pressKey(w32::VK_CONTROL);
    w32test::runUntilIdle();
    ASSERT_LT(w32::GetKeyState(w32::VK_CONTROL), 0);
    EXPECT_FALSE(forwardToRunningInstance(u"/a.png"));
    w32test::releaseKey(w32::VK_CONTROL);
    w32test::runUntilIdle();
    EXPECT_TRUE(forwardToRunningInstance(u"/a.png"));
    EXPECT_EQ(running.line(), "open /a.png");
}

TEST(InstanceHandover, PathsBecomeAbsolute)
{
    EXPECT_EQ(std::string(absolutePathOf(u"/x/y").asUTF8()), "/x/y");
    EXPECT_EQ(std::string(absolutePathOf(u"y").asUTF8()), currentFolder() + "/y");
    EXPECT_EQ(std::string(openCommandFor(u"/a b").asUTF8()), "[open(\"/a b\")]");
}

}  // namespace

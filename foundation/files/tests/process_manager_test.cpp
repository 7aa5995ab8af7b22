#include "foundation/files/process_manager.h"

#include "file_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using kyOS::ProcessManager;
using kyOS::ProcessManagerImpl;
using Arguments = ProcessManager::Arguments;

namespace {

Arguments args(std::initializer_list<std::string> texts)
{
    Arguments out;
    for (const std::string& t : texts)
        out.pushBack(u8(t));
    return out;
}

std::vector<std::string> nulSeparated(const std::string& bytes)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0') {
            out.push_back(bytes.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

ProcessManagerImpl& impl() { return dynamic_cast<ProcessManagerImpl&>(ProcessManager::instance()); }

// A process that has ended (or was never there): gone from /proc, or a
// zombie waiting for whoever inherited it.
bool hasEnded(const std::string& pid)
{
    std::string stat = readText("/proc/" + pid + "/stat");
    if (stat == "<missing>")
        return true;
    size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && (stat[close + 2] == 'Z' || stat[close + 2] == 'X');
}

void makeExecutable(const std::string& path)
{
    writeText(path, "#!/bin/sh\nexit 0\n");
    ::chmod(path.c_str(), 0755);
}

}  // namespace

TEST(ProcessManager, ArgumentsArriveByteForByte)
{
    ScratchDir dir;
    const std::vector<std::string> sent = {
        "plain",         "with space",        "\"quoted\"", "\"starts with a quote",
        "back\\slash\\", "\\\\server\\share", "",           "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xa8",
        "'single'",      "*?$HOME;|&",
    };
    Arguments arguments = args({QM_ARGV_ECHO, dir / "out", "0"});
    for (const std::string& s : sent)
        arguments.pushBack(u8(s));
    ProcessManager::RunResult run = ProcessManager::instance().runInJob(arguments, kyOS::Filename());
    ASSERT_EQ(run.error.code(), 0) << run.error.messageAsChar();
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> received = nulSeparated(readText(dir / "out"));
    ASSERT_EQ(received.size(), sent.size() + 1);
    EXPECT_EQ(received[0], QM_ARGV_ECHO);  // the program's own path comes first
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(received[i + 1], sent[i]);
}

TEST(ProcessManager, ExitCodesComeBack)
{
    ScratchDir dir;
    for (int code : {0, 1, 7, 255}) {
        ProcessManager::RunResult run = ProcessManager::instance().runInJob(
            args({QM_ARGV_ECHO, dir / "out", std::to_string(code)}), kyOS::Filename());
        EXPECT_EQ(run.error.code(), 0);
        EXPECT_EQ(run.exitCode, code);
    }
    ProcessManager::RunResult killed =
        ProcessManager::instance().runInJob(args({"sh", "-c", "kill -TERM $$"}), kyOS::Filename());
    EXPECT_EQ(killed.exitCode, 128 + SIGTERM);

    ProcessManager::RunResult missing = ProcessManager::instance().runInJob(args({dir / "none"}), kyOS::Filename());
    EXPECT_EQ(missing.error.code(), 3);
    EXPECT_EQ(missing.exitCode, 0);

    // Found but not runnable.
    writeText(dir / "data", "not a program");
    ProcessManager::RunResult refused = ProcessManager::instance().runInJob(args({dir / "data"}), kyOS::Filename());
    EXPECT_EQ(refused.error.code(), 1);
    EXPECT_EQ(std::string(refused.error.messageAsChar()).rfind("posix_spawn() failed: ", 0), 0u);
    EXPECT_EQ(refused.exitCode, 0);
}

TEST(ProcessManager, AJobsLeftoversAreKilledBeforeItReturns)
{
    ScratchDir dir;
    const std::string script = "sleep 1000 & echo $! > " + shellQuoted(dir / "pid") + "; exit 3";
    ProcessManager::RunResult run = ProcessManager::instance().runInJob(args({"sh", "-c", script}), kyOS::Filename());
    EXPECT_EQ(run.error.code(), 0);
    EXPECT_EQ(run.exitCode, 3);
    std::string pid = readText(dir / "pid");
    while (!pid.empty() && pid.back() == '\n')
        pid.pop_back();
    ASSERT_FALSE(pid.empty());
    EXPECT_TRUE(hasEnded(pid)) << pid;
}

TEST(ProcessManager, TwoThreadsRunJobsAtOnce)
{
    ScratchDir dir;
    std::string pids[2];
    int codes[2] = {-1, -1};
    std::thread threads[2];
    for (int i = 0; i < 2; ++i) {
        threads[i] = std::thread([&, i] {
            const std::string pidFile = dir / ("pid" + std::to_string(i));
            const std::string script =
                "sleep 1000 & echo $! > " + shellQuoted(pidFile) + "; exit " + std::to_string(10 + i);
            codes[i] = ProcessManager::instance().runInJob(args({"sh", "-c", script}), kyOS::Filename()).exitCode;
            pids[i] = readText(pidFile);
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(codes[i], 10 + i);
        while (!pids[i].empty() && pids[i].back() == '\n')
            pids[i].pop_back();
        EXPECT_TRUE(hasEnded(pids[i])) << pids[i];
    }
}

TEST(ProcessManager, WorkingDirectoryAndStandardHandles)
{
    ScratchDir dir;
    ProcessManager& manager = ProcessManager::instance();
    ProcessManager::RunResult run =
        manager.runInJob(args({"sh", "-c", "pwd > where"}), kyOS::Filename(dir.path().c_str()));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(readText(dir / "where"), dir.path() + "\n");

    EXPECT_TRUE(manager.inheritStdHandles());
    manager.setInheritStdHandles(false);
    manager.runInJob(args({"sh", "-c", "if [ /proc/self/fd/1 -ef /dev/null ]; then touch quiet; fi"}),
                     kyOS::Filename(dir.path().c_str()));
    manager.setInheritStdHandles(true);
    EXPECT_TRUE(pathPresent(dir / "quiet"));
}

TEST(ProcessManager, StartDoesNotWait)
{
    ScratchDir dir;
    // The child writes into a pipe by name; reading it waits for the child,
    // whose start returned before.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    kyUtil::Error started =
        ProcessManager::instance().start(args({QM_ARGV_ECHO, dir / "fifo", "0", "detached"}), kyOS::Filename());
    ASSERT_EQ(started.code(), 0);
    EXPECT_EQ(nulSeparated(readText(dir / "fifo")).back(), "detached");
    EXPECT_EQ(ProcessManager::instance().start(args({dir / "none"}), kyOS::Filename()).code(), 3);
}

TEST(ProcessManager, ProgramSearchAlongPATH)
{
    ScratchDir dir;
    for (const char* d : {"one", "two", "cwd"})
        ::mkdir((dir / d).c_str(), 0777);
    makeExecutable(dir / "one/tool.exe");
    makeExecutable(dir / "two/tool");
    makeExecutable(dir / "one/both");
    makeExecutable(dir / "one/both.exe");
    makeExecutable(dir / "cwd/here");
    makeExecutable(dir / "cwd/direct.exe");

    ::setenv("PATH", (":" + (dir / "one") + "::" + (dir / "two") + ":").c_str(), 1);
    struct Case {
        std::string program;
        std::string found;
    };
    const Case cases[] = {
        {"tool", dir / "one/tool.exe"},  // the first folder that has it, in either form
        {"both", dir / "one/both"},      // without ".exe" first
        {dir / "cwd/here", dir / "cwd/here"},
        {dir / "cwd/direct", dir / "cwd/direct.exe"},
    };
    for (const Case& c : cases) {
        ProcessManagerImpl::ProgramLookup lookup = impl().findProgram(args({c.program}));
        EXPECT_EQ(lookup.error.code(), 0) << c.program;
        EXPECT_EQ(std::string(lookup.path.asUTF8()), c.found) << c.program;
    }

    // The current directory is not searched for a bare name.
    ASSERT_EQ(::chdir((dir / "cwd").c_str()), 0);
    ProcessManagerImpl::ProgramLookup here = impl().findProgram(args({"here"}));
    EXPECT_EQ(here.error.code(), 3);
    EXPECT_STREQ(here.error.messageAsChar(), "here: program not found.");
    EXPECT_TRUE(here.path.isEmpty());

    ::setenv("PATH", ":::", 1);
    EXPECT_STREQ(impl().findProgram(args({"tool"})).error.messageAsChar(), "PATH environment variable is empty.");
    ::setenv("PATH", "", 1);
    EXPECT_STREQ(impl().findProgram(args({"tool"})).error.messageAsChar(), "PATH environment variable not set.");
    ::unsetenv("PATH");
    EXPECT_EQ(impl().findProgram(args({"tool"})).error.code(), 3);
    ProcessManagerImpl::ProgramLookup none = impl().findProgram(Arguments());
    EXPECT_EQ(none.error.code(), 2);
    EXPECT_STREQ(none.error.messageAsChar(), "no executable specified");
}

TEST(ProcessManager, AnotherManagerCanBeInstalledFirst)
{
    struct Fake : ProcessManager {
        kyUtil::Error start(const Arguments&, const kyOS::Filename&) override { return kyUtil::Error(42); }
        RunResult runInJob(const Arguments&, const kyOS::Filename&) override { return RunResult(); }
    };
    static Fake fake, second;
    EXPECT_TRUE(ProcessManager::install(&fake));
    EXPECT_FALSE(ProcessManager::install(&second));
    EXPECT_EQ(&ProcessManager::instance(), &fake);
    EXPECT_EQ(ProcessManager::instance().start(Arguments(), kyOS::Filename()).code(), 42);
}

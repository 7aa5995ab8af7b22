// The real program started as a child process in a private environment on
// the headless back end.
#include "app/testing/private_environment.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Child {
    pid_t pid = -1;
    std::string outputPath;
};

Child start(const PrivateEnvironment& env, const std::vector<std::string>& arguments)
{
    ::setenv("QM_W32_BACKEND", "headless", 1);
    ::unsetenv("DISPLAY");
    Child child;
    child.outputPath = env.root() + "/stdout.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, child.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv{const_cast<char*>(QM_PROGRAM)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&child.pid, QM_PROGRAM, &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

int exitCode(const Child& child)
{
    int status = 0;
    if (::waitpid(child.pid, &status, 0) != child.pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string contents(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

// The running instance's DDE endpoint appears once start-up has reached the
// point where a termination request is honoured.
bool waitForEndpoint(const std::string& runtimeFolder, pid_t pid)
{
    const std::string endpoint = "endpoint-" + std::to_string(pid) + ".sock";
    for (int attempt = 0; attempt < 6000; ++attempt) {
        for (const std::string& name : filesIn(runtimeFolder))
            if (name == endpoint)
                return true;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST(ProgramRun, VersionSwitchPrintsTheBannerAndStartsNothing)
{
    for (const char* spelling : {"/VERSION", "/version", "/VeRsIoN"}) {
        PrivateEnvironment env;
        const Child child = start(env, {spelling});
        ASSERT_GT(child.pid, 0);
        EXPECT_EQ(exitCode(child), 0) << spelling;
        const std::string output = contents(child.outputPath);
        EXPECT_NE(output.find("(Build "), std::string::npos) << output;
        EXPECT_EQ(output.front(), '\n');
        EXPECT_TRUE(filesIn(env.root() + "/runtime/quillmarch").empty()) << spelling;
        EXPECT_TRUE(filesIn(env.applicationFolder()).empty()) << spelling;
    }
}

TEST(ProgramRun, StartsAndQuitsOnTerminationWritingThePreferences)
{
    PrivateEnvironment env;
    const Child child = start(env, {"/NOCHECK"});
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(waitForEndpoint(env.root() + "/runtime/quillmarch", child.pid));
    ASSERT_EQ(::kill(child.pid, SIGTERM), 0);
    EXPECT_EQ(exitCode(child), 0);
    const std::string preferences = contents(env.applicationFolder() + "/userPreferences.xml");
    EXPECT_NE(preferences.find("<?xml"), std::string::npos) << preferences;
    // Nothing of the run is left behind in the runtime folder.
    for (const std::string& name : filesIn(env.root() + "/runtime/quillmarch"))
        EXPECT_EQ(name.find("endpoint-"), std::string::npos) << name;
}

TEST(ProgramRun, SecondStartHandsItsFileToTheRunningInstance)
{
    PrivateEnvironment env;
    const Child first = start(env, {});
    ASSERT_GT(first.pid, 0);
    ASSERT_TRUE(waitForEndpoint(env.root() + "/runtime/quillmarch", first.pid));

    Child second = start(env, {"picture.png", "other.png"});
    ASSERT_GT(second.pid, 0);
    EXPECT_EQ(exitCode(second), 0);
    // The second start ended without an application of its own: the first
    // is still running and quits normally.
    int status = 0;
    EXPECT_EQ(::waitpid(first.pid, &status, WNOHANG), 0);
    ASSERT_EQ(::kill(first.pid, SIGTERM), 0);
    EXPECT_EQ(exitCode(first), 0);
}

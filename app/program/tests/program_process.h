#pragma once
// The real program as a child process of a test, in the test's private
// environment: started with its standard output in a file, waited for, and
// its files read back.
#include "app/testing/private_environment.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace program_process {

struct Child {
    pid_t pid = -1;
    std::string outputPath;
    // Empty unless the standard error was asked for.
    std::string errorPath;
};

// A preference file of the elements, read at the next start. The tool pane
// and the brush pane, shown by default, stay hidden unless the elements say
// otherwise: they lie over the canvas, the tool pane's undo buttons follow
// the undo list across which tests compare pictures, and the window manager
// leaves them alone as it does menus.
inline void writePreferences(const PrivateEnvironment& env, const std::string& elements)
{
    std::system(("mkdir -p '" + env.applicationFolder() + "'").c_str());
    std::string hiddenPanes;
    for (const char* key : {"Tool Palette Visible", "Brush Palette Visible"})
        if (elements.find(std::string("\"") + key + "\"") == std::string::npos)
            hiddenPanes += std::string("<bool name=\"") + key + "\" value=\"false\" default=\"true\"/>\n";
    std::ofstream(env.applicationFolder() + "/userPreferences.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userPreferences>\n"
        << hiddenPanes << elements << "</userPreferences>\n";
}

// On the headless back end unless `onDisplay`, which keeps DISPLAY and lets
// the program choose its back end. With `captureErrors` the standard error
// goes to a file too.
inline Child start(const PrivateEnvironment& env, const std::vector<std::string>& arguments, bool onDisplay = false,
                   bool captureErrors = false)
{
    if (onDisplay) {
        ::unsetenv("QM_W32_BACKEND");
    } else {
        ::setenv("QM_W32_BACKEND", "headless", 1);
        ::unsetenv("DISPLAY");
    }
    Child child;
    child.outputPath = env.root() + "/stdout.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, child.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (captureErrors) {
        child.errorPath = env.root() + "/stderr.txt";
        posix_spawn_file_actions_addopen(&actions, 2, child.errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    std::vector<char*> argv{const_cast<char*>(QM_PROGRAM)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&child.pid, QM_PROGRAM, &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// The exit code, or -1 when the child did not exit normally.
inline int exitCode(const Child& child)
{
    int status = 0;
    if (::waitpid(child.pid, &status, 0) != child.pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The exit code once the child has ended within about a minute; else the
// child is killed and -1 answered, so a program that stays open fails the
// test instead of hanging it.
inline int exitCodeWithin(const Child& child)
{
    for (int attempt = 0; attempt < 6000; ++attempt) {
        int status = 0;
        if (::waitpid(child.pid, &status, WNOHANG) == child.pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    return -1;
}

// The signal that ended the child, or 0 when it exited.
inline int endingSignal(const Child& child)
{
    int status = 0;
    if (::waitpid(child.pid, &status, 0) != child.pid || !WIFSIGNALED(status))
        return 0;
    return WTERMSIG(status);
}

// Whether every thread of the process sleeps, waiting for something to
// happen: none runs, is ready to run or waits on the disk. A process whose
// input was handed over (a socket written) is woken at that moment, so a
// process asleep after its input was sent has dealt with it, short of a
// timer it set itself. A process that is gone sleeps too.
inline bool asleep(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir)
        return true;
    bool sleeping = true;
    while (dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/stat");
        const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The state follows the command's name, which may itself hold ")".
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos || close + 2 >= line.size())
            continue;
        const char state = line[close + 2];
        if (state == 'R' || state == 'D' || state == 'W') {
            sleeping = false;
            break;
        }
    }
    ::closedir(dir);
    return sleeping;
}

inline std::string contents(const std::string& path);

// The program plays the recording on a 640 x 480 canvas and saves the image;
// its exit code, and its output in `output`.
inline int playRecordingToImage(const PrivateEnvironment& env, const std::string& recording, const std::string& image,
                                std::string* output)
{
    const Child child =
        start(env, {"/TESTRECORDING=" + recording, "/TESTSAVEIMAGE=" + image, "/CANVASX=640", "/CANVASY=480"});
    if (child.pid <= 0)
        return -1;
    const int code = exitCode(child);
    if (output)
        *output = contents(child.outputPath);
    return code;
}

inline std::string contents(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> filesIn(const std::string& folder)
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
inline bool waitForEndpoint(const std::string& runtimeFolder, pid_t pid)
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

inline int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The steps the program logs on channel "Paint" with "/CONSOLE", in order.
inline const std::vector<std::string>& loggedSteps()
{
    static const std::vector<std::string> steps = {"start-up: crash reporting",
                                                   "start-up: common controls",
                                                   "start-up: pointer functions",
                                                   "start-up: imaging",
                                                   "start-up: preferences",
                                                   "start-up: language",
                                                   "start-up: video driver",
                                                   "start-up: paint core",
                                                   "start-up: DDE server",
                                                   "start-up: main window",
                                                   "running",
                                                   "shutdown: DDE server",
                                                   "shutdown: paint core",
                                                   "shutdown: application",
                                                   "shutdown: imaging",
                                                   "shutdown: pointer functions",
                                                   "shutdown: console log"};
    return steps;
}

// Empty when every step is logged once, in order; else what is wrong.
inline std::string checkLoggedSteps(const std::string& output)
{
    std::size_t at = 0;
    for (const std::string& step : loggedSteps()) {
        const std::size_t found = output.find("Paint - " + step + "\n", at);
        if (found == std::string::npos)
            return step + " missing or out of order in:\n" + output;
        at = found;
    }
    if (countOf(output, "Paint - ") != int(loggedSteps().size()))
        return "other lines on channel Paint in:\n" + output;
    return std::string();
}

}  // namespace program_process

/*
 * Supplies the tests with scratch folders, captured log lines, file access and the output of other
 * programs. Captured lines go into one global list, because the log sink is a plain function
 * without an object. Only one LogCapture should therefore be alive at a time: a new one clears the
 * list, and the end of either stops the capture. Linking this code in also gives the test process
 * its own configuration folder.
 */
#include "penfiles_test_support.h"

#include "penfiles/epos_log.h"

#include <ftw.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

extern char** environ;

namespace penfiles_test {

namespace {

// Guards g_lines, since log calls may reach the sink from several threads.
std::mutex g_linesLock;
std::vector<std::string> g_lines;

void collect(const std::string& line)
{
    std::lock_guard<std::mutex> lock(g_linesLock);
    g_lines.push_back(line);
}

std::string temporaryRoot()
{
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR is treated like an unset one.
    return tmp && *tmp ? tmp : "/tmp";
}

// Every test process logs into a configuration folder of its own.
class PrivateConfigHome : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_dir = std::make_unique<ScratchDir>();
        ::setenv("XDG_CONFIG_HOME", m_dir->path().c_str(), 1);
    }
    // Removes the folder once the tests have run.
    void TearDown() override { m_dir.reset(); }

private:
    std::unique_ptr<ScratchDir> m_dir;
};

// The comma expression yields a bool, so the registration runs while globals are initialized,
// before RUN_ALL_TESTS. GoogleTest owns the environment and deletes it.
[[maybe_unused]] const bool g_registered = (::testing::AddGlobalTestEnvironment(new PrivateConfigHome), true);

}  // namespace

ScratchDir::ScratchDir()
{
    // mkdtemp overwrites the six X characters in place, so m_path then holds the real name.
    m_path = temporaryRoot() + "/penfiles-XXXXXX";
    if (!::mkdtemp(&m_path[0]))
        ADD_FAILURE() << "mkdtemp failed";
}

// FTW_DEPTH visits contents before their folder, so each folder is empty when removed. FTW_PHYS
// keeps links from being followed, so a link goes but its target stays.
ScratchDir::~ScratchDir()
{
    ::nftw(
        m_path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

LogCapture::LogCapture()
{
    std::lock_guard<std::mutex> lock(g_linesLock);
    g_lines.clear();
    Epos::setLogDebugSink(collect);
}

LogCapture::~LogCapture() { Epos::setLogDebugSink(nullptr); }

std::vector<std::string> LogCapture::lines() const
{
    std::lock_guard<std::mutex> lock(g_linesLock);
    return g_lines;
}

std::vector<std::string> LogCapture::messages() const
{
    std::vector<std::string> out;
    for (const std::string& line : lines()) {
        // The first "] " ends the time and the second the thread number. "[time] [7] WARNING loud
        // one", followed by a tab and the caller, gives "WARNING loud one".
        size_t start = line.find("] ", line.find("] ") + 2) + 2;
        out.push_back(line.substr(start, line.find('\t') - start));
    }
    return out;
}

bool LogCapture::contains(const std::string& levelAndMessage, const std::string& caller) const
{
    // The bracket before and the tab after mean that the level and the whole message must match,
    // not just a part.
    for (const std::string& line : lines())
        if (line.find("] " + levelAndMessage + "\t" + caller + "()\n") != std::string::npos)
            return true;
    return false;
}

std::string readFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces earlier content. The temporary stream closes at the end of the statement, so the bytes
// can be read back at once.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string runProgram(const std::vector<std::string>& argv, int* status)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return std::string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // The argument array must end in a null pointer.
    args.push_back(nullptr);
    pid_t pid;
    // A name without a slash is searched for in PATH.
    int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    // The parent's write end is closed by now; otherwise read would never report the end. Reading
    // comes before waitpid, because a child that fills the pipe would wait forever.
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int code = -1;
    if (spawned == 0)
        ::waitpid(pid, &code, 0);
    // A program that did not start or was ended by a signal gives -1.
    if (status)
        *status = spawned == 0 && WIFEXITED(code) ? WEXITSTATUS(code) : -1;
    return out;
}

}  // namespace penfiles_test

#include "penfiles/epos_log.h"

#include "foundation/files/write_all.h"
#include "penfiles/epos_critical_section.h"
#include "penfiles/epos_datetime.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <atomic>
#include <cstdlib>

namespace Epos {

namespace {

const char* const kLevelNames[] = {"SEVERE", "WARNING", "INFO", "FINE", "FINER", "FINEST"};
const off_t kRestartSize = 10485760;

std::atomic<int> g_threshold{WARNING};
std::atomic<LogDebugSink> g_debugSink{nullptr};

struct FileState {
    CriticalSection lock;
    bool restart = false;
};

FileState& fileState()
{
    static FileState state;
    return state;
}

std::string applicationFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && *config)
        base = config;
    else if (const char* home = std::getenv("HOME"))
        base = std::string(home) + "/.config";
    else
        return std::string();
    return base + "/Quillmarch/6.0";
}

// Makes every missing folder of the path (private to the user).
void makeFolders(const std::string& path)
{
    for (size_t at = 1; at <= path.size(); ++at)
        if (at == path.size() || path[at] == '/')
            ::mkdir(path.substr(0, at).c_str(), 0700);
}

void appendToFile(const std::string& line)
{
    std::string folder = applicationFolder();
    if (folder.empty())
        return;
    FileState& state = fileState();
    CriticalSection::Scope scope(state.lock);
    makeFolders(folder);
    int flags = O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC;
    if (state.restart)
        flags |= O_TRUNC;
    int fd = ::open((folder + "/epos.log").c_str(), flags, 0600);
    if (fd < 0)
        return;
    state.restart = false;
    kyOS::writeAll(fd, line.data(), line.size());
    struct stat info;
    if (::fstat(fd, &info) == 0 && info.st_size >= kRestartSize)
        state.restart = true;
    ::close(fd);
}

}  // namespace

void Log(const char* className, const char* methodName, const char* message, int level)
{
    if (level > g_threshold.load(std::memory_order_relaxed))
        return;
    std::string line = DateTime().format("[%Y.%m.%d %H:%M:%S]");
    line += " [" + std::to_string(static_cast<long>(::syscall(SYS_gettid))) + "] ";
    line += logLevelName(level);
    line += ' ';
    line += message ? message : "";
    line += '\t';
    line += className ? className : "";
    line += "::";
    line += methodName ? methodName : "";
    line += "()\n";

    if (LogDebugSink sink = g_debugSink.load())
        sink(line);
    else
        kyOS::writeAll(STDERR_FILENO, line.data(), line.size());
    appendToFile(line);
}

int logThreshold() { return g_threshold.load(std::memory_order_relaxed); }

void setLogThreshold(int level) { g_threshold.store(level, std::memory_order_relaxed); }

std::string logLevelName(int level)
{
    if (level < SEVERE || level > FINEST)
        return std::string();
    return kLevelNames[level];
}

int logLevelFromName(const std::string& name)
{
    for (int level = SEVERE; level <= FINEST; ++level)
        if (name == kLevelNames[level])
            return level;
    return INFO;
}

std::string logFilePath()
{
    std::string folder = applicationFolder();
    return folder.empty() ? std::string() : folder + "/epos.log";
}

void setLogDebugSink(LogDebugSink sink) { g_debugSink.store(sink); }

}  // namespace Epos

/*
 * Keeps the running totals in memory and turns them into five "name=value" lines, which read takes
 * back in the same order. startSession sets the reference point, and updateUpTime then adds only
 * what has passed since the previous update, so it may run several times in a session. The normal
 * and the crash write share format but not their files: write makes its temporary on the spot,
 * while writeAfterCrash relies on an earlier prepareCrashWrite and does nothing without it.
 */
#include "app/crash/session_statistics.h"

#include "app/crash/signal_safe_text.h"

#include <fcntl.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

#include <cinttypes>
#include <cstring>
#include <limits>

namespace kyDRX {
namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;  // 100 ns units

// Gives -1 when the clock cannot be read. Two seconds and 500 ns become 20000005 ticks.
std::int64_t ticksOf(clockid_t clock)
{
    timespec now{};
    if (::clock_gettime(clock, &now) != 0)
        return -1;
    return static_cast<std::int64_t>(now.tv_sec) * kTicksPerSecond + now.tv_nsec / 100;
}

// "<folder>/.<name>.XXXXXX" for mkstemp.
std::string temporaryPattern(const std::string& path)
{
    // "/a/DRXConfigure" gives "/a/.DRXConfigure.XXXXXX", and a bare "DRXConfigure" gives
    // "./.DRXConfigure.XXXXXX". Staying in the target's folder keeps the later rename within one
    // file system.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "/." + name + ".XXXXXX";
}

}  // namespace

SessionStatistics& SessionStatistics::instance()
{
    // Never deleted, so it outlives the destructors of static objects at exit.
    static SessionStatistics* statistics = new SessionStatistics;
    return *statistics;
}

bool SessionStatistics::read(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return false;
    int crashes = 0, starts = 0, closes = 0;
    long long up = 0, calendar = 0;
    // Each value is stored only once its own line has parsed, so a file cut after the second line
    // still delivers both counts.
    if (std::fscanf(file, "CrashCount=%d\n", &crashes) == 1) {
        crashCount = crashes;
        if (std::fscanf(file, "SessionStartCount=%d\n", &starts) == 1) {
            sessionStartCount = starts;
            if (std::fscanf(file, "CleanCloseCount=%d\n", &closes) == 1) {
                cleanCloseCount = closes;
                if (std::fscanf(file, "UpTime=%lld\n", &up) == 1) {
                    upTime = up;
                    if (std::fscanf(file, "CalUpTime=%lld\n", &calendar) == 1)
                        calendarUpTime = calendar;
                }
            }
        }
    }
    std::fclose(file);
    return true;
}

std::size_t SessionStatistics::format(char* buffer, std::size_t capacity) const
{
    SignalSafeText text(buffer, capacity);
    text.text("CrashCount=").decimal(crashCount).text("\n");
    text.text("SessionStartCount=").decimal(sessionStartCount).text("\n");
    text.text("CleanCloseCount=").decimal(cleanCloseCount).text("\n");
    text.text("UpTime=").decimal(upTime).text("\n");
    text.text("CalUpTime=").decimal(calendarUpTime).text("\n");
    return text.length();
}

bool SessionStatistics::write()
{
    if (m_path.empty())
        return false;
    std::string pattern = temporaryPattern(m_path);
    const int fd = ::mkstemp(&pattern[0]);
    if (fd < 0)
        return false;
    // Ample: names, line ends and the longest possible numbers come to 140 characters.
    char text[512];
    const std::size_t length = format(text, sizeof text);
    // The data is flushed before the rename, so the final name does not come to stand for contents
    // that never reached the disk.
    const bool written = writeAll(fd, text, length) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::rename(pattern.c_str(), m_path.c_str()) == 0)
        return true;
    ::unlink(pattern.c_str());
    return false;
}

bool SessionStatistics::prepareCrashWrite()
{
    discardCrashWrite();
    if (m_path.empty())
        return false;
    const std::size_t slash = m_path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : m_path.substr(0, slash);
    return m_crashWrite.open(folder, slash == std::string::npos ? m_path : m_path.substr(slash + 1));
}

void SessionStatistics::writeAfterCrash()
{
    if (m_crashWrite.fd() < 0)
        return;
    char text[512];
    // The text is made now, not when the file was prepared, so it carries the counts as they stand
    // at the crash.
    const std::size_t length = format(text, sizeof text);
    if (writeAll(m_crashWrite.fd(), text, length))
        m_crashWrite.publish();
    else
        m_crashWrite.discard();
}

void SessionStatistics::discardCrashWrite() { m_crashWrite.discard(); }

void SessionStatistics::startSession()
{
    m_sessionStartWall = ticksOf(CLOCK_REALTIME);
    // The processor clock runs from the start of the process, so the first update also adds the
    // time used before this call.
    m_countedProcessor = 0;
    m_countedWall = 0;
}

void SessionStatistics::countOne(std::int32_t& count)
{
    if (count < std::numeric_limits<std::int32_t>::max())
        ++count;
}

namespace {

// Times read from the file may lie anywhere up to the largest value: a sum
// beyond it stays there.
void addTicks(std::int64_t& total, std::int64_t more)
{
    // The builtin stores the wrapped sum even when it overflows, so total is replaced afterwards.
    // The sign of more tells which end was passed: ten added to the maximum less five stays at the
    // maximum.
    if (__builtin_add_overflow(total, more, &total))
        total = more > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

void SessionStatistics::updateUpTime()
{
    const std::int64_t processor = ticksOf(CLOCK_PROCESS_CPUTIME_ID);
    const std::int64_t now = ticksOf(CLOCK_REALTIME);
    if (processor < 0 || now < 0)
        return;
    // A wall clock set back before the session's start counts as zero elapsed time. The difference
    // added below may then be negative and takes back what earlier updates added. Normally updates
    // at 10 s and 25 s add 10 s and 15 s.
    const std::int64_t elapsed = now > m_sessionStartWall ? now - m_sessionStartWall : 0;
    addTicks(upTime, processor - m_countedProcessor);
    addTicks(calendarUpTime, elapsed - m_countedWall);
    m_countedProcessor = processor;
    m_countedWall = elapsed;
    currentSessionLength = elapsed / kTicksPerSecond;
}

}  // namespace kyDRX

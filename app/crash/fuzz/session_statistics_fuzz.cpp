// Fuzz target: a mutated session statistics file ("DRXConfigure") is read,
// counted on as a session does (a start, its up-time, a clean close and a
// crash), written and read back: what was written must read as it was.
#include "app/crash/session_statistics.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const std::string& scratchFile()
{
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/statistics-fuzz-XXXXXX";
        const int fd = ::mkstemp(&pattern[0]);
        if (fd < 0)
            std::abort();
        ::close(fd);
        return pattern;
    }();
    static const bool removed = std::atexit([] { std::remove(path.c_str()); }) == 0;
    (void)removed;
    return path;
}

bool same(const kyDRX::SessionStatistics& a, const kyDRX::SessionStatistics& b)
{
    return a.crashCount == b.crashCount && a.sessionStartCount == b.sessionStartCount &&
           a.cleanCloseCount == b.cleanCloseCount && a.upTime == b.upTime && a.calendarUpTime == b.calendarUpTime;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = scratchFile();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    if (size > 0)  // an empty input may come without a buffer
        std::fwrite(data, 1, size, file);
    std::fclose(file);

    kyDRX::SessionStatistics statistics;
    statistics.read(path);
    // What the crash client does with the values in one session.
    kyDRX::SessionStatistics::countOne(statistics.sessionStartCount);
    statistics.startSession();
    statistics.updateUpTime();
    kyDRX::SessionStatistics::countOne(statistics.cleanCloseCount);
    statistics.updateUpTime();
    kyDRX::SessionStatistics::countOne(statistics.crashCount);

    statistics.setPath(path);
    if (!statistics.write())
        return 0;
    kyDRX::SessionStatistics again;
    if (!again.read(path) || !same(statistics, again)) {
        std::fprintf(stderr, "statistics fuzz: the written file reads back otherwise\n");
        std::abort();
    }
    return 0;
}

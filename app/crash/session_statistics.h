#pragma once
// kyDRX::SessionStatistics: how often the program started, closed cleanly
// and crashed, and how long it ran, over all sessions, kept in
// "DRXConfigure" in the report folder. The file is replaced whole through a
// temporary file; after a crash the replacement was made ready at start-up,
// so the signal handler only writes it and gives it its name.
#include "app/crash/reserved_file.h"

#include <cstdint>
#include <string>

namespace kyDRX {

class SessionStatistics {
public:
    static SessionStatistics& instance();

    std::int32_t crashCount = 0;
    std::int32_t sessionStartCount = 0;
    std::int32_t cleanCloseCount = 0;
    std::int64_t currentSessionLength = 0;  // seconds
    std::int64_t upTime = 0;                // processor time, 100 ns units
    std::int64_t calendarUpTime = 0;        // wall-clock time, 100 ns units

    // Reads the five values in order; a missing or malformed one stays as
    // it was and ends the reading. False when the file does not open.
    bool read(const std::string& path);
    // Normal write: a new temporary file in the same folder renamed over
    // the file. False when the path is empty or anything failed.
    bool write();
    // Opens the temporary file the crash path will fill; true when ready.
    bool prepareCrashWrite();
    // Signal-safe: fills the prepared file and renames it over the file.
    void writeAfterCrash();
    // Drops the prepared file (a clean close).
    void discardCrashWrite();

    // One more of a count read from the file, which may already hold the
    // largest value: the count then stays there. Signal-safe.
    static void countOne(std::int32_t& count);

    // Adds this session's processor and wall-clock time since the session
    // began (or the last update) and sets its length; signal-safe.
    void updateUpTime();
    // The moment the session began, for updateUpTime.
    void startSession();

    void setPath(const std::string& path) { m_path = path; }
    const std::string& path() const { return m_path; }

    // The file's text; signal-safe.
    std::size_t format(char* buffer, std::size_t capacity) const;

private:
    std::string m_path;
    ReservedFile m_crashWrite;
    std::int64_t m_sessionStartWall = 0;  // 100 ns units
    std::int64_t m_countedProcessor = 0;  // processor time already added
    std::int64_t m_countedWall = 0;       // wall time already added
};

}  // namespace kyDRX

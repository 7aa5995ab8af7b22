#pragma once
// The crash-report client. At initialisation it counts the session, takes
// the module table, prepares the report's files and installs handlers for
// SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT on an alternate stack. A
// fault then fills the prepared files with async-signal-safe calls only
// (statistics, dump, stack log, each renamed into place); after that it
// starts the reporter, when sending is allowed, and calls the
// application's callback, and the process ends with the original signal.
// A fault during that work ends the process at once with the original
// signal. A clean close counts the close and removes the handlers.
#include "app/crash/drx_info.h"
#include "app/crash/module_table.h"
#include "app/crash/reserved_file.h"

#include <signal.h>

#include <string>
#include <vector>

namespace kyDRX {

using CrashCallback = void (*)();

class DRXClient {
public:
    virtual ~DRXClient() = default;
    virtual void initialize(IDRXInfo* info, CrashCallback callback);
    virtual void shutdown();
    virtual void sendReport();
};

class DRXClientOSWin : public DRXClient {
public:
    // Made on first use and never deleted.
    static DRXClientOSWin& instance();

    void initialize(IDRXInfo* info, CrashCallback callback) override;
    void shutdown() override;
    // Starts the reporter with the report's files, waits for it and removes
    // the files; they stay when it cannot be started.
    void sendReport() override;

    // The reporter's arguments after its name.
    std::vector<std::string> reporterArguments();
    void recordCleanClose();
    bool isInitialized() const { return m_info != nullptr; }

    static constexpr const char* kReporterName = "faultpost";
    static constexpr const char* kReportServer = "https://drx.varnholt.example/report";

private:
    static void onSignal(int signal, siginfo_t* info, void* context);
    [[noreturn]] static void endWithSignal(int signal);
    void reportCrash(int signal, siginfo_t* info, void* context);
    void installHandlers();
    void removeHandlers();
    void discardFiles();

    IDRXInfo* m_info = nullptr;
    CrashCallback m_callback = nullptr;
    std::string m_reportFolder;
    bool m_doNotSend = true;
    char m_logHeader[256] = {};
    ModuleTable m_modules;

    ReservedFile m_dump;
    ReservedFile m_log;

    struct sigaction m_previous[5] = {};
    bool m_handlersInstalled = false;
};

}  // namespace kyDRX

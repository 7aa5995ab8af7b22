#include "app/crash/drx_client.h"

#include "app/crash/crash_files.h"
#include "app/crash/session_statistics.h"
#include "app/crash/signal_safe_text.h"

#include <execinfo.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace kyDRX {
namespace {

constexpr int kHandledSignals[5] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kAlternateStackBytes = 256 * 1024;

volatile sig_atomic_t s_handling = 0;
volatile sig_atomic_t s_originalSignal = 0;

void say(const char* text) { writeAll(STDOUT_FILENO, text, std::strlen(text)); }

void say(const std::string& text) { say(text.c_str()); }

std::string quoted(const std::string& name, const std::string& value) { return name + "=\"" + value + "\""; }

bool isFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

void DRXClient::initialize(IDRXInfo*, CrashCallback) {}
void DRXClient::shutdown() {}
void DRXClient::sendReport() {}

DRXClientOSWin& DRXClientOSWin::instance()
{
    // Never deleted: a handler may still run while static objects go away.
    static DRXClientOSWin* client = new DRXClientOSWin;
    return *client;
}

void DRXClientOSWin::initialize(IDRXInfo* info, CrashCallback callback)
{
    if (!info || m_info)
        return;
    m_info = info;
    m_callback = callback;
    m_reportFolder = info->reportFolder();
    m_doNotSend = info->doNotSend();
    std::snprintf(m_logHeader, sizeof m_logHeader, "%s", info->stackLogHeader().c_str());

    SessionStatistics& statistics = SessionStatistics::instance();
    if (!m_reportFolder.empty()) {
        statistics.setPath(m_reportFolder + "/DRXConfigure");
        statistics.read(statistics.path());
    }
    // The first backtrace loads the unwinder; the crash path must not.
    void* frames[2];
    ::backtrace(frames, 2);
    m_modules.capture();

    SessionStatistics::countOne(statistics.sessionStartCount);
    statistics.startSession();
    statistics.prepareCrashWrite();
    m_dump.open(m_reportFolder, "DRXDmp.dmp");
    m_log.open(m_reportFolder, "DRXLog.log");
    installHandlers();
}

void DRXClientOSWin::discardFiles()
{
    m_dump.discard();
    m_log.discard();
    SessionStatistics::instance().discardCrashWrite();
}

void DRXClientOSWin::installHandlers()
{
    static char* alternateStack = static_cast<char*>(std::malloc(kAlternateStackBytes));
    if (alternateStack) {
        stack_t stack{};
        stack.ss_sp = alternateStack;
        stack.ss_size = kAlternateStackBytes;
        ::sigaltstack(&stack, nullptr);
    }
    struct sigaction action {};
    action.sa_sigaction = &DRXClientOSWin::onSignal;
    // SA_NODEFER lets a fault inside the handler reach it again, which then
    // ends the process with the first signal.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 5; ++i)
        ::sigaction(kHandledSignals[i], &action, &m_previous[i]);
    m_handlersInstalled = true;
}

void DRXClientOSWin::removeHandlers()
{
    if (!m_handlersInstalled)
        return;
    for (int i = 0; i < 5; ++i)
        ::sigaction(kHandledSignals[i], &m_previous[i], nullptr);
    m_handlersInstalled = false;
}

void DRXClientOSWin::shutdown()
{
    if (!m_info)
        return;
    recordCleanClose();
}

void DRXClientOSWin::recordCleanClose()
{
    SessionStatistics& statistics = SessionStatistics::instance();
    statistics.updateUpTime();
    SessionStatistics::countOne(statistics.cleanCloseCount);
    discardFiles();
    statistics.write();
    removeHandlers();
}

void DRXClientOSWin::onSignal(int signal, siginfo_t* info, void* context)
{
    if (s_handling)
        endWithSignal(s_originalSignal);
    s_handling = 1;
    s_originalSignal = signal;
    instance().reportCrash(signal, info, context);
    endWithSignal(signal);
}

void DRXClientOSWin::endWithSignal(int signal)
{
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

void DRXClientOSWin::reportCrash(int signal, siginfo_t* info, void* context)
{
    const auto* machine = static_cast<const ucontext_t*>(context);
    say("Application crashed\r\n");
    SessionStatistics& statistics = SessionStatistics::instance();
    statistics.updateUpTime();
    SessionStatistics::countOne(statistics.crashCount);
    statistics.writeAfterCrash();

    if (m_dump.fd() >= 0) {
        writeDump(m_dump.fd(), signal, info, machine);
        m_dump.publish();
    }
    say("stack size 255\r\n");
    if (m_log.fd() >= 0) {
        writeStackLog(m_log.fd(), m_logHeader, machine, m_modules);
        m_log.publish();
    }

    // The report's files are in place; what follows may allocate.
    if (!m_doNotSend)
        sendReport();
    if (m_callback)
        m_callback();
}

std::vector<std::string> DRXClientOSWin::reporterArguments()
{
    const SessionStatistics& statistics = SessionStatistics::instance();
    const int locale = m_info->localeId();
    const std::string product =
        "<ProductInformation " + quoted("name", m_info->productName()) + " " +
        quoted("build_version", m_info->buildVersion()) + " " + quoted("registry_version", m_info->registryVersion()) +
        " " + quoted("registry_localeID", std::to_string(locale)) + " " +
        quoted("uptime", std::to_string(statistics.upTime)) + " " +
        quoted("session_start_count", std::to_string(statistics.sessionStartCount)) + " " +
        quoted("session_clean_close_count", std::to_string(statistics.cleanCloseCount)) + " " +
        quoted("current_session_length", std::to_string(statistics.currentSessionLength)) + "  />";
    return {"/APPXML",
            product,
            "/APPLOCALEID",
            std::to_string(locale),
            "/DMP",
            m_reportFolder + "/DRXDmp.dmp",
            "/UPITOKEN",
            m_info->upiConfigPath(),
            "/APPICON",
            m_info->iconModulePath(),
            "/APPICONID",
            std::to_string(m_info->iconId()),
            "/SAMPLEDESCALTPATH",
            m_info->resourcePath() + "exampleDesc.htm",
            "/CADSETTINGSPATH",
            m_info->settingsRegistryKey(),
            "/SERVER",
            kReportServer,
            "/CALUPTIME",
            std::to_string(statistics.calendarUpTime),
            "/COUNT",
            std::to_string(statistics.crashCount)};
}

void DRXClientOSWin::sendReport()
{
    if (!m_info)
        return;
    say("Send report\r\n");
    std::vector<std::string> arguments = reporterArguments();
    const std::string installed = m_info->programFolder() + kReporterName;
    const bool besideProgram = ::access(installed.c_str(), X_OK) == 0;
    const std::string program = besideProgram ? installed : std::string(kReporterName);
    std::string commandLine = program;
    for (const std::string& argument : arguments)
        commandLine += " " + argument;
    say(commandLine + "\r\n");

    // The reporter runs in its language's resource folder, or in the report
    // folder when that is not installed.
    const std::string resources = m_info->resourcePath();
    const std::string workingFolder = isFolder(resources) ? resources : m_reportFolder;
    say("Res Path : \r\n" + workingFolder + "\r\n");
    say("Create Process\r\n");

    std::vector<char*> argv;
    std::string name = kReporterName;
    argv.push_back(name.data());
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t child = 0;
    const int failed = besideProgram ? ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ)
                                     : ::posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        say("Create Process failed : " + std::to_string(failed) + "\r\n");
        return;
    }
    say("Waiting for process ended\r\n");
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    say("Process ended\r\n");
    ::unlink((m_reportFolder + "/DRXLog.log").c_str());
    ::unlink((m_reportFolder + "/DRXDmp.dmp").c_str());
}

}  // namespace kyDRX

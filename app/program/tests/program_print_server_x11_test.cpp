// File > Print through a print server, on a private Xvfb driven with
// xdotool: the test starts its own CUPS scheduler (a private configuration
// folder, a Unix socket of its own) with two queues whose backend copies
// each job's document to a file; the print dialog offers the default queue
// first, and the page that queue receives holds the canvas fitted to the
// page. A stopped queue gives the error box. Skipped, with the reason, where
// the scheduler cannot start; skipped without Xvfb and xdotool.
#include "app/program/tests/program_process.h"
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <fstream>
#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/shell_services_program_x11.h"

using namespace x11_session;

namespace {

bool executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

// A CUPS tool's path: the administration tools live outside a user's PATH.
std::string cupsTool(const char* name)
{
    for (const char* folder : {"/usr/sbin/", "/usr/bin/", "/sbin/"})
        if (executable(folder + std::string(name)))
            return folder + std::string(name);
    return name;
}

class ProgramPrintServerX11 : public ShellServicesProgramX11 {
protected:
    void SetUp() override
    {
        const std::string reason = startPrintServer();
        if (!reason.empty())
            GTEST_SKIP() << "no private print server: " << reason;
        ShellServicesProgramX11::SetUp();
    }
    void TearDown() override
    {
        ShellServicesProgramX11::TearDown();
        if (m_server > 0) {
            ::kill(m_server, SIGTERM);
            ::waitpid(m_server, nullptr, 0);
        }
    }

    std::string folder() const { return m_env.root() + "/cups"; }
    std::string queueOutput(const std::string& queue) const { return folder() + "/" + queue + ".pdf"; }

    // The scheduler with its queues, or why it could not be had.
    std::string startPrintServer()
    {
        const std::string cupsd = cupsTool("cupsd"), lpadmin = cupsTool("lpadmin");
        if (!executable(cupsd) || !executable(lpadmin) || !executable(cupsTool("lpstat")))
            return "cupsd, lpadmin and lpstat (Debian package cups) are needed";
        const std::string root = folder();
        for (const std::string& sub :
             {std::string(), std::string("/spool"), std::string("/cache"), std::string("/state"), std::string("/tmp"),
              std::string("/ppd"), std::string("/log"), std::string("/bin"), std::string("/bin/backend")})
            ::mkdir((root + sub).c_str(), 0755);
        // The system's helpers and filters, and a backend of our own that
        // copies the job's document to the file its device address names.
        for (const char* part : {"daemon", "filter", "notifier", "cgi-bin", "driver", "monitor"})
            ::symlink((std::string("/usr/lib/cups/") + part).c_str(), (root + "/bin/" + part).c_str());
        const std::string backend = root + "/bin/backend/qmcopy";
        std::ofstream(backend) << "#!/bin/sh\n[ $# -eq 0 ] && exit 0\nexec cp \"$6\" \"${DEVICE_URI#qmcopy:}\"\n";
        ::chmod(backend.c_str(), 0700);
        const std::string socket = root + "/cups.sock";
        std::ofstream(root + "/cupsd.conf") << "Listen " << socket
                                            << "\nLogLevel warn\nDefaultAuthType None\nBrowsing No\nWebInterface No\n"
                                               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                               "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                                               "  </Limit>\n</Policy>\n";
        std::ofstream(root + "/cups-files.conf")
            << "ServerRoot " << root << "\nRequestRoot " << root << "/spool\nCacheDir " << root << "/cache\nStateDir "
            << root << "/state\nTempDir " << root << "/tmp\nServerBin " << root
            << "/bin\nDataDir /usr/share/cups\nAccessLog " << root << "/log/access_log\nErrorLog " << root
            << "/log/error_log\nPageLog " << root << "/log/page_log\nSandboxing Relaxed\n";
        ::setenv("CUPS_SERVER", socket.c_str(), 1);

        const std::string files = root + "/cups-files.conf", conf = root + "/cupsd.conf";
        std::vector<char*> argv{const_cast<char*>(cupsd.c_str()),
                                const_cast<char*>("-f"),
                                const_cast<char*>("-c"),
                                const_cast<char*>(conf.c_str()),
                                const_cast<char*>("-s"),
                                const_cast<char*>(files.c_str()),
                                nullptr};
        const std::string log = root + "/log/cupsd.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int spawned = posix_spawn(&m_server, cupsd.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            m_server = -1;
            return "cupsd could not be started";
        }
        const bool running = eventually([&] {
            int status = 0;
            if (::waitpid(m_server, &status, WNOHANG) == m_server) {
                m_server = -1;
                return true;
            }
            return commandOutput(cupsTool("lpstat") + " -r 2>&1") == "scheduler is running\n";
        });
        if (m_server <= 0 || !running)
            return "cupsd did not come up: " + commandOutput("cat '" + log + "' '" + root + "/log/error_log' 2>&1");
        for (const char* queue : {"qm-other", "qm-default"})
            if (runCommand({lpadmin, "-p", queue, "-E", "-v", "qmcopy:" + queueOutput(queue), "-m", "raw"}) != 0)
                return std::string("lpadmin could not add the queue ") + queue;
        if (runCommand({lpadmin, "-d", "qm-default"}) != 0)
            return "lpadmin could not make qm-default the default";
        return std::string();
    }

    // Ctrl+P and OK: the printer offered first, one copy.
    void printToFirstPrinter()
    {
        ASSERT_EQ(xdotool({"key", "ctrl+p"}), 0);
        ASSERT_TRUE(eventually([&] { return shown("Print"); })) << output();
        ASSERT_EQ(xdotool({"key", "Return"}), 0);
        ASSERT_TRUE(eventually([&] { return !shown("Print"); })) << output();
    }

    pid_t m_server = -1;
};

TEST_F(ProgramPrintServerX11, TheDefaultQueueIsOfferedFirstAndItsPageHoldsTheCanvas)
{
    if (!onPath("pdftoppm") || !onPath("pdfinfo"))
        GTEST_SKIP() << "pdftoppm and pdfinfo (poppler-utils) are needed";
    const std::string canvas = paintTwoStrokesAndSave();
    ASSERT_FALSE(HasFatalFailure());

    printToFirstPrinter();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(eventually([&] { return readablePdf(queueOutput("qm-default")); })) << output();
    EXPECT_FALSE(readablePdf(queueOutput("qm-other")));
    EXPECT_EQ(saveQuestion(), 0u) << "a message box after printing";
    // No Page Setup yet: no margins beyond the printer's own edge.
    const std::string check = commandOutput("/usr/bin/python3 " QM_PRINT_PAGE_CHECK " '" + queueOutput("qm-default") +
                                            "' '" + canvas + "' 0 0 0 0 2>&1");
    EXPECT_EQ(check, "ok\n");
}

TEST_F(ProgramPrintServerX11, AStoppedQueueGivesTheErrorBox)
{
    ASSERT_EQ(runCommand({cupsTool("cupsdisable"), "qm-default"}), 0);
    paintStroke(middleY());
    ASSERT_FALSE(HasFatalFailure());
    printToFirstPrinter();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(eventually([&] { return saveQuestion() != 0; })) << output();
    ASSERT_EQ(xdotool({"key", "Return"}), 0);
    ASSERT_TRUE(eventually([&] { return saveQuestion() == 0; })) << output();
    EXPECT_FALSE(readablePdf(queueOutput("qm-default")));
}

}  // namespace

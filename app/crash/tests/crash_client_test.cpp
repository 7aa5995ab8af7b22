/*
 * Tests the crash client from outside, by running a separate program that ends in a chosen way and
 * looking at what it leaves behind. Each test starts the child through runChild, then checks its
 * wait status, its output, the statistics file and the names in the report folder. The child
 * inherits this process's environment, so the variables a test sets before runChild steer the
 * client. A shell script found through PATH stands in for the reporter and records how it was
 * called.
 */
#include "app/testing/private_environment.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct ChildResult {
    int status = 0;
    std::string output;
};

// Runs the crash child in the given mode, its output collected.
ChildResult runChild(const char* mode)
{
    ChildResult result;
    int out[2];
    // Close-on-exec keeps both original pipe ends out of the child; the copy made onto descriptor
    // 1 does not carry the flag and stays open there.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const char* argv[] = {QM_CRASH_CHILD, mode, nullptr};
    pid_t child = 0;
    // Passing environ is what carries setenv and unsetenv calls of the tests into the child.
    const int spawned = ::posix_spawn(&child, QM_CRASH_CHILD, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char buffer[4096];
    ssize_t got;
    // End of file comes only when no write end is open any more, which is why the parent closes
    // its own first. Reading before waiting also matters: a child blocked on a full pipe would
    // never exit.
    while ((got = ::read(out[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<std::size_t>(got));
    ::close(out[0]);
    if (spawned == 0)
        ::waitpid(child, &result.status, 0);
    return result;
}

// A file that cannot be opened reads as an empty string, so a test sees it as missing content.
std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Hidden names are kept and only "." and ".." dropped, so a leftover temporary such as
// ".DRXLog.log.XXXXXX" would show up. A folder that does not open gives an empty list.
std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.' || (std::string(entry->d_name) != "." && std::string(entry->d_name) != ".."))
                names.push_back(entry->d_name);
        ::closedir(dir);
    }
    // readdir promises no order, while the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Splits each line at its first equals sign: "CrashCount=1" becomes the key "CrashCount" with the
// value 1. Lines without one are skipped, and a value that is not a number makes stoll throw,
// which fails the test.
std::map<std::string, long long> statistics(const std::string& folder)
{
    std::map<std::string, long long> values;
    std::istringstream lines(readFile(folder + "/DRXConfigure"));
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = std::stoll(line.substr(equals + 1));
    }
    return values;
}

// Gives each test the client's report folder and a starting point in which neither of the two
// steering variables is set, so a test that needs one has to set it before it starts the child.
class CrashClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::unsetenv("QMP_TURN_OFF_DRX");
        ::unsetenv("QM_W32_VERSION");
        folder = home.applicationFolder();
    }

    // A reporter on PATH that records its arguments (NUL-separated), its
    // working folder and whether the report's files were there.
    std::string installFakeReporter()
    {
        const std::string bin = home.root() + "/bin";
        ::mkdir(bin.c_str(), 0700);
        // The common stem of the three files the script writes: ".args", ".cwd" and ".files". A
        // test recognises a reporter that never ran by the absence of ".args".
        const std::string record = home.root() + "/reporter";
        std::ofstream script(bin + "/faultpost");
        // The arguments end in NUL because they contain spaces and quotes themselves. The folder
        // is listed while the reporter runs, the only moment to see the report's files before the
        // client removes them.
        script << "#!/bin/sh\n"
               << "printf '%s\\0' \"$@\" > '" << record << ".args'\n"
               << "pwd > '" << record << ".cwd'\n"
               << "ls '" << folder << "' > '" << record << ".files'\n";
        // Closing flushes the script, so it is complete before a child can run it.
        script.close();
        ::chmod((bin + "/faultpost").c_str(), 0700);
        ::setenv("PATH", (bin + ":" + std::getenv("PATH")).c_str(), 1);
        return record;
    }

    PrivateEnvironment home;
    std::string folder;
};

TEST_F(CrashClient, FirstCleanRunCountsOneStartAndOneClose)
{
    const ChildResult run = runChild("clean");
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    auto values = statistics(folder);
    EXPECT_EQ(values["CrashCount"], 0);
    EXPECT_EQ(values["SessionStartCount"], 1);
    EXPECT_EQ(values["CleanCloseCount"], 1);
    // Looking up a missing key with [] would add it and give 0, so the presence of the two times
    // is checked with count.
    EXPECT_EQ(values.count("UpTime"), 1u);
    EXPECT_EQ(values.count("CalUpTime"), 1u);
    // The exact list also proves that a clean close leaves neither dump, log nor hidden temporary.
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"DRXConfigure"});
}

// The files kept ready for a crash have no name until one comes: a killed
// program leaves nothing but the statistics behind.
TEST_F(CrashClient, AKilledRunLeavesNoFilesOfTheCrashReport)
{
    // A wait status of 0 means a normal exit with code 0. This first run makes sure a statistics
    // file exists, whatever the killed run gets to write.
    ASSERT_EQ(runChild("clean").status, 0);
    const ChildResult run = runChild("killed");
    ASSERT_TRUE(WIFSIGNALED(run.status));
    EXPECT_EQ(WTERMSIG(run.status), SIGKILL);
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"DRXConfigure"});
}

// The two children share nothing but the file, so growing values show that the second read what
// the first wrote and added to it.
TEST_F(CrashClient, SessionsAddUp)
{
    ASSERT_EQ(runChild("clean").status, 0);
    auto first = statistics(folder);
    ASSERT_EQ(runChild("clean").status, 0);
    auto second = statistics(folder);
    EXPECT_EQ(second["SessionStartCount"], 2);
    EXPECT_EQ(second["CleanCloseCount"], 2);
    // The times are in units of 100 ns, so even a very short run moves them and the comparison can
    // be strict.
    EXPECT_GT(second["UpTime"], first["UpTime"]);
    EXPECT_GT(second["CalUpTime"], first["CalUpTime"]);
}

TEST_F(CrashClient, CrashCountsOnlyTheCrashAndLeavesItsFiles)
{
    ASSERT_EQ(runChild("clean").status, 0);
    const ChildResult run = runChild("segv");
    ASSERT_TRUE(WIFSIGNALED(run.status));
    EXPECT_EQ(WTERMSIG(run.status), SIGSEGV);
    EXPECT_NE(run.output.find("Application crashed\r\n"), std::string::npos);
    EXPECT_NE(run.output.find("callback ran"), std::string::npos);
    auto values = statistics(folder);
    // The clean run gave one start and one close. The crashing run adds a start and a crash but no
    // close, which leaves 1, 2 and 1.
    EXPECT_EQ(values["CrashCount"], 1);
    EXPECT_EQ(values["SessionStartCount"], 2);
    EXPECT_EQ(values["CleanCloseCount"], 1);
    // Sending is off on this system version, so the files stay.
    EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"DRXConfigure", "DRXDmp.dmp", "DRXLog.log"}));
    EXPECT_EQ(readFile(folder + "/DRXDmp.dmp").substr(0, 8), "QMDRXDMP");
}

TEST_F(CrashClient, LoggedFramesResolveToFunctionsOfTheProgram)
{
    ASSERT_TRUE(WIFSIGNALED(runChild("segv").status));
    const std::string log = readFile(folder + "/DRXLog.log");
    // A frame line holds two hexadecimal numbers and a module path. getline removes only the line
    // feed, so the carriage return has to be part of the pattern for the whole line to match.
    const std::regex frame(" Unknown \t\t([0-9A-F]{8,}):([0-9A-F]{8,})!(.*)\r");
    std::istringstream lines(log);
    std::string line, functions;
    int frames = 0;
    while (std::getline(lines, line)) {
        std::smatch match;
        if (!std::regex_match(line, match, frame))
            continue;
        ++frames;
        EXPECT_LE(line.size(), 255u);
        // Frames in other modules, such as the C library, count as frames but are not resolved.
        if (match[3] != std::string(QM_CRASH_CHILD))
            continue;
        // The second number is the address within the module's file, which is what addr2line
        // expects. With -f it prints the function before the source position, so reading a single
        // line is enough.
        const std::string command = "addr2line -f -e '" + match[3].str() + "' 0x" + match[2].str();
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char name[512];
            if (std::fgets(name, sizeof name, pipe))
                functions += name;
            ::pclose(pipe);
        }
    }
    EXPECT_GT(frames, 2);
    // The names come back mangled, so they are searched for as parts of the text instead of being
    // compared whole.
    EXPECT_NE(functions.find("crashHere"), std::string::npos) << functions;
    EXPECT_NE(functions.find("main"), std::string::npos) << functions;
}

TEST_F(CrashClient, ReporterGetsTheReportAndItsFilesGoAfterwards)
{
    ::setenv("QM_W32_VERSION", "6.1", 1);
    // The script must be on PATH before the child starts, as the child gets its copy of the
    // environment at that point.
    const std::string record = installFakeReporter();
    const ChildResult run = runChild("abort");
    ASSERT_TRUE(WIFSIGNALED(run.status));
    EXPECT_EQ(WTERMSIG(run.status), SIGABRT);
    EXPECT_NE(run.output.find("Process ended\r\n"), std::string::npos) << run.output;

    const std::string files = readFile(record + ".files");
    EXPECT_NE(files.find("DRXDmp.dmp"), std::string::npos);
    EXPECT_NE(files.find("DRXLog.log"), std::string::npos);
    // The script saw both files and now they are gone, so the client removed them after the
    // reporter had run.
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"DRXConfigure"});
    EXPECT_EQ(readFile(record + ".cwd"), folder + "\n");

    // Read after the child has ended, so the times passed to the reporter can be compared with
    // those the crash left in the file.
    auto values = statistics(folder);
    std::vector<std::string> arguments;
    std::istringstream stream(readFile(record + ".args"));
    // Each argument is followed by its own NUL, so splitting there gives no empty entry at the
    // end.
    for (std::string argument; std::getline(stream, argument, '\0');)
        arguments.push_back(argument);
    const std::string program = QM_CRASH_CHILD;
    // Keeps the slash: "/x/bin/child" gives "/x/bin/", to which the expected paths are appended
    // directly.
    const std::string programFolder = program.substr(0, program.rfind('/') + 1);
    // Eleven pairs of a switch and its value. The assertion stops the test here on a shorter list,
    // before the indexing below.
    ASSERT_EQ(arguments.size(), 22u);
    // The session length in whole seconds depends on the machine's speed, so any number is
    // accepted there. The other values are fixed or come from the statistics file; this first run
    // has one start and no clean close.
    const std::regex product(
        "<ProductInformation name=\"Quillmarch Brisk\" build_version=\"201403160851-431150\" "
        "registry_version=\"6.2.5\" registry_localeID=\"0\" uptime=\"" +
        std::to_string(values["UpTime"]) +
        "\" session_start_count=\"1\" session_clean_close_count=\"0\" current_session_length=\"[0-9]+\"  />");
    EXPECT_EQ(arguments[0], "/APPXML");
    EXPECT_TRUE(std::regex_match(arguments[1], product)) << arguments[1];
    const std::vector<std::string> rest(arguments.begin() + 2, arguments.end());
    const std::vector<std::string> expected = {"/APPLOCALEID",
                                               "0",
                                               "/DMP",
                                               folder + "/DRXDmp.dmp",
                                               "/UPITOKEN",
                                               programFolder + "UPI/upiconfig.xml",
                                               "/APPICON",
                                               program,
                                               "/APPICONID",
                                               "201",
                                               "/SAMPLEDESCALTPATH",
                                               programFolder + "DRX/en_US/exampleDesc.htm",
                                               "/CADSETTINGSPATH",
                                               "SOFTWARE\\Varnholt\\QuillmarchPlenum\\2011\\DRX\\Settings",
                                               "/SERVER",
                                               "https://drx.varnholt.example/report",
                                               "/CALUPTIME",
                                               std::to_string(values["CalUpTime"]),
                                               "/COUNT",
                                               "1"};
    EXPECT_EQ(rest, expected);
}

// The system version is set as in the test where the reporter does run, so only the switch can
// account for its absence here. The script is installed all the same, since a wrongly started
// reporter would otherwise leave no trace. With nothing sent, the dump and the log stay in the
// folder.
TEST_F(CrashClient, TurnedOffReportingStartsNoReporter)
{
    ::setenv("QM_W32_VERSION", "6.1", 1);
    ::setenv("QMP_TURN_OFF_DRX", "1", 1);
    const std::string record = installFakeReporter();
    const ChildResult run = runChild("segv");
    ASSERT_TRUE(WIFSIGNALED(run.status));
    EXPECT_FALSE(exists(record + ".args"));
    EXPECT_TRUE(exists(folder + "/DRXDmp.dmp"));
    EXPECT_TRUE(exists(folder + "/DRXLog.log"));
}

TEST_F(CrashClient, SecondFaultEndsTheProcessWithTheFirstSignal)
{
#if defined(__SANITIZE_THREAD__)
    // Under ThreadSanitizer a fault inside a signal handler never reaches the
    // handler again, whatever its flags say: the kernel ends the process.
    GTEST_SKIP() << "a fault inside a signal handler never reaches it under ThreadSanitizer";
#endif
    // The child aborts, and the callback run for that crash then stores through a null pointer.
    // The process must still end with SIGABRT, not with the SIGSEGV of the second fault.
    const ChildResult run = runChild("fault-in-callback");
    ASSERT_TRUE(WIFSIGNALED(run.status));
    EXPECT_EQ(WTERMSIG(run.status), SIGABRT);
    EXPECT_NE(run.output.find("callback ran"), std::string::npos);
    // Found in the file although the callback never returned, so the statistics were written
    // before it ran, and the second fault was not counted as another crash.
    EXPECT_EQ(statistics(folder)["CrashCount"], 1);
}

}  // namespace

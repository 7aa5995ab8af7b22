/*
 * Tests the shell-launch calls mostly without starting a program. The LoggedRunner fixture swaps
 * in a runner that records each argument vector and answers from a table, so ShellExecuteW and
 * FindExecutableW are judged by the commands they ask for and the codes they return. The runner is
 * a process-wide hook, so the fixture puts it back after each test. The last test does without the
 * fixture and runs real child processes through launcher::runProgram.
 */
#include "platform/os/launcher.h"

#include "private_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

using namespace w32;
using Argv = std::vector<std::string>;

// ShellExecuteW and FindExecutableW return a status dressed up as an HINSTANCE: a number above 32
// means success, a lower one is an error code.
int code(HINSTANCE result) { return int(reinterpret_cast<std::intptr_t>(result)); }

// Logs every argument vector and answers from a table of outputs.
class LoggedRunner : public ::testing::Test {
protected:
    void SetUp() override
    {
        launcher::replaceRunner([this](const Argv& argv, std::string* output) {
            log.push_back(argv);
            if (!starts)
                return false;
            // Only a caller that wants output consults the table. A command with no entry counts
            // as failed, so a test must add an answer for each query it expects to succeed.
            if (output) {
                auto answer = answers.find(argv);
                if (answer == answers.end())
                    return false;
                *output = answer->second;
            }
            return true;
        });
    }
    void TearDown() override { launcher::replaceRunner(nullptr); }

    std::vector<Argv> log;
    std::map<Argv, std::string> answers;
    bool starts = true;
};

TEST_F(LoggedRunner, OpenHandsTheFileOrAddressToXdgOpen)
{
    EXPECT_GT(code(ShellExecuteW(nullptr, u"open", u"Help/index.html", nullptr, u"/opt/q", 1)), 32);
    EXPECT_GT(code(ShellExecuteW(nullptr, nullptr, u"https://example.org/a b", nullptr, u"/opt/q", 1)), 32);
    // The space and the semicolon must arrive inside one argument, so a file name can't turn into
    // further words or commands.
    EXPECT_GT(code(ShellExecuteW(nullptr, u"open", u"/abs/é; rm x", nullptr, u"/opt/q", 1)), 32);
    EXPECT_EQ(log, (std::vector<Argv>{{"xdg-open", "/opt/q/Help/index.html"},
                                      {"xdg-open", "https://example.org/a b"},
                                      {"xdg-open", "/abs/é; rm x"}}));
}

TEST_F(LoggedRunner, OpenFailures)
{
    EXPECT_EQ(code(ShellExecuteW(nullptr, u"print", u"/a.png", nullptr, nullptr, 1)), SE_ERR_NOASSOC);
    EXPECT_EQ(code(ShellExecuteW(nullptr, u"open", u"", nullptr, nullptr, 1)), SE_ERR_FNF);
    // An unsupported verb and an empty file name are both turned down before any command is run.
    EXPECT_TRUE(log.empty());
    starts = false;
    EXPECT_EQ(code(ShellExecuteW(nullptr, u"open", u"/a.png", nullptr, nullptr, 1)), SE_ERR_FNF);
}

TEST_F(LoggedRunner, FindExecutableAsksXdgMimeForTheTypeAndItsDefault)
{
    PrivateFolder folder;
    std::string file = folder.path() + "/picture.png";
    std::ofstream(file) << "x";
    std::u16string folder16(folder.path().begin(), folder.path().end());

    answers[{"xdg-mime", "query", "filetype", file}] = "image/png\n";
    // The '?' lets the check below tell a buffer cleared by the failed lookup from one left
    // untouched.
    WCHAR result[MAX_PATH] = {u'?'};
    EXPECT_EQ(code(FindExecutableW(u"picture.png", folder16.c_str(), result)), SE_ERR_NOASSOC);
    EXPECT_EQ(result[0], 0);

    answers[{"xdg-mime", "query", "default", "image/png"}] = "quillmarch.desktop\n";
    EXPECT_GT(code(FindExecutableW(u"picture.png", folder16.c_str(), result)), 32);
    EXPECT_EQ(std::u16string(result), u"quillmarch.desktop");

    // A query that succeeds but prints only a newline also means that no program is set.
    answers[{"xdg-mime", "query", "default", "image/png"}] = "\n";
    EXPECT_EQ(code(FindExecutableW(u"picture.png", folder16.c_str(), result)), SE_ERR_NOASSOC);
    EXPECT_EQ(code(FindExecutableW(u"missing.png", folder16.c_str(), result)), SE_ERR_FNF);
}

TEST(RunProgram, CollectsOutputAndReportsFailure)
{
    std::string output;
    // printf reuses its format for each argument, so two arguments give two fields. That $HOME;x
    // comes back unexpanded shows that no shell handles the arguments.
    EXPECT_TRUE(launcher::runProgram({"printf", "%s|", "a b", "$HOME;x"}, &output));
    EXPECT_EQ(output, "a b|$HOME;x|");
    EXPECT_FALSE(launcher::runProgram({"sh", "-c", "exit 3"}, &output));
    EXPECT_FALSE(launcher::runProgram({"no-such-program-here"}, &output));
    EXPECT_FALSE(launcher::runProgram({"no-such-program-here"}, nullptr));
    EXPECT_FALSE(launcher::runProgram({}, &output));
    EXPECT_TRUE(launcher::runProgram({"true"}, nullptr));
}

}  // namespace

// The real program started as a child process in a private environment on
// the headless back end.
#include "app/program/tests/program_process.h"
#include "canvas/document/canvas_actions.h"
#include "foundation/files/tests/file_test_support.h"
#include "services/actions/action_manager.h"
#include "services/recording/action_recording_io.h"
#include "tools/actions/flood_fill_action.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

using namespace program_process;

namespace {

// The session statistics of the crash-report client.
std::map<std::string, long long> statistics(const PrivateEnvironment& env)
{
    std::map<std::string, long long> values;
    std::istringstream lines(contents(env.applicationFolder() + "/DRXConfigure"));
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = std::stoll(line.substr(equals + 1));
    }
    return values;
}

// Starts the program, waits until it runs and asks it to end.
int runUntilTerminated(const PrivateEnvironment& env, const std::vector<std::string>& arguments,
                       std::string* output = nullptr)
{
    const Child child = start(env, arguments);
    if (child.pid <= 0 || !waitForEndpoint(env.root() + "/runtime/quillmarch", child.pid))
        return -1;
    ::kill(child.pid, SIGTERM);
    const int code = exitCode(child);
    if (output)
        *output = contents(child.outputPath);
    return code;
}

}  // namespace

TEST(ProgramRun, VersionSwitchPrintsTheBannerAndStartsNothing)
{
    for (const char* spelling : {"/VERSION", "/version", "/VeRsIoN"}) {
        PrivateEnvironment env;
        const Child child = start(env, {spelling});
        ASSERT_GT(child.pid, 0);
        EXPECT_EQ(exitCode(child), 0) << spelling;
        const std::string output = contents(child.outputPath);
        EXPECT_NE(output.find("(Build "), std::string::npos) << output;
        EXPECT_EQ(output.front(), '\n');
        EXPECT_TRUE(filesIn(env.root() + "/runtime/quillmarch").empty()) << spelling;
        EXPECT_TRUE(filesIn(env.applicationFolder()).empty()) << spelling;
    }
}

TEST(ProgramRun, StartsAndQuitsOnTerminationWritingThePreferences)
{
    PrivateEnvironment env;
    const Child child = start(env, {"/NOCHECK"});
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(waitForEndpoint(env.root() + "/runtime/quillmarch", child.pid));
    ASSERT_EQ(::kill(child.pid, SIGTERM), 0);
    EXPECT_EQ(exitCode(child), 0);
    const std::string preferences = contents(env.applicationFolder() + "/userPreferences.xml");
    EXPECT_NE(preferences.find("<?xml"), std::string::npos) << preferences;
    // Nothing of the run is left behind in the runtime folder.
    for (const std::string& name : filesIn(env.root() + "/runtime/quillmarch"))
        EXPECT_EQ(name.find("endpoint-"), std::string::npos) << name;
}

TEST(ProgramRun, SecondStartHandsItsFileToTheRunningInstance)
{
    PrivateEnvironment env;
    const Child first = start(env, {});
    ASSERT_GT(first.pid, 0);
    ASSERT_TRUE(waitForEndpoint(env.root() + "/runtime/quillmarch", first.pid));

    // A picture the first opens without a question; the second file is not
    // handed over.
    const std::string picture = env.root() + "/picture.png";
    ASSERT_EQ(
        std::system(("/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB', (8, 8)).save('" + picture + "')\"")
                        .c_str()),
        0);
    Child second = start(
        env, {std::filesystem::relative(picture, std::filesystem::current_path()).string(), "other.png"}, false, true);
    ASSERT_GT(second.pid, 0);
    EXPECT_EQ(exitCode(second), 0);
    // It says on the console that the running copy took it over.
    EXPECT_NE(contents(second.errorPath).find("the copy already running for this user took the start over"),
              std::string::npos)
        << contents(second.errorPath);
    // The second start ended without an application of its own: the first
    // is still running and quits normally.
    int status = 0;
    EXPECT_EQ(::waitpid(first.pid, &status, WNOHANG), 0);
    ASSERT_EQ(::kill(first.pid, SIGTERM), 0);
    EXPECT_EQ(exitCode(first), 0);
}

TEST(ProgramRun, CrashReportingCountsCleanRunsAndCrashes)
{
    PrivateEnvironment env;
    ASSERT_EQ(runUntilTerminated(env, {"/NOCHECK"}), 0);
    auto clean = statistics(env);
    EXPECT_EQ(clean["SessionStartCount"], 1);
    EXPECT_EQ(clean["CleanCloseCount"], 1);
    EXPECT_EQ(clean["CrashCount"], 0);

    const Child crashing = start(env, {"/NOCHECK"});
    ASSERT_GT(crashing.pid, 0);
    ASSERT_TRUE(waitForEndpoint(env.root() + "/runtime/quillmarch", crashing.pid));
    // The fault comes to the main thread, as a fault of its own would: a
    // signal sent to the whole process may land on any thread, and under
    // ThreadSanitizer one that lands on a helper thread ends the process
    // without reaching the handler.
    ASSERT_EQ(::syscall(SYS_tgkill, crashing.pid, crashing.pid, SIGSEGV), 0);
    EXPECT_EQ(endingSignal(crashing), SIGSEGV);
    auto crashed = statistics(env);
    EXPECT_EQ(crashed["SessionStartCount"], 2);
    EXPECT_EQ(crashed["CleanCloseCount"], 1);
    EXPECT_EQ(crashed["CrashCount"], 1);
}

TEST(ProgramRun, ConsoleLogShowsStartUpAndShutdownInOrder)
{
    PrivateEnvironment env;
    std::string output;
    ASSERT_EQ(runUntilTerminated(env, {"/NOCHECK", "/CONSOLE"}, &output), 0);
    EXPECT_EQ(checkLoggedSteps(output), "");
}

TEST(ProgramRun, WithoutTheConsoleSwitchNothingIsLogged)
{
    PrivateEnvironment env;
    std::string output;
    ASSERT_EQ(runUntilTerminated(env, {"/NOCHECK"}, &output), 0);
    EXPECT_EQ(output.find("Paint - "), std::string::npos) << output;
}

TEST(ProgramRun, TestRecordingPlaysSavesTheImageAndEnds)
{
    PrivateEnvironment env;
    kyActionManager& actions = kyActionManager::instance();
    actions.beginLoadedRecording();
    actions.endLoadedRecording();
    const std::string recording = env.root() + "/session.xml";
    ASSERT_TRUE(kyActionRecordingIO::instance().saveRecording(recording.c_str()));
    actions.clearRecording();

    const std::string image = env.root() + "/played.png";
    const Child child =
        start(env, {"/TESTRECORDING=" + recording, "/TESTSAVEIMAGE=" + image, "/CANVASX=64", "/CANVASY=48", "/Loop=2"});
    ASSERT_GT(child.pid, 0);
    EXPECT_EQ(exitCode(child), 0);
    EXPECT_EQ(countOf(contents(child.outputPath), "ElipseTime="), 1);
    const std::string png = contents(image);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Width and height from the header.
    auto be32 = [&png](std::size_t at) {
        return (unsigned(std::uint8_t(png[at])) << 24) | (unsigned(std::uint8_t(png[at + 1])) << 16) |
               (unsigned(std::uint8_t(png[at + 2])) << 8) | unsigned(std::uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 64u);
    EXPECT_EQ(be32(20), 48u);
}

// A recording that fills the canvas, adds empty rows above it, turns it a
// quarter to the right and mirrors it writes a TIFF whose size and pixels
// outside readers agree on: tifffile reads its pages, PIL its picture.
TEST(ProgramRun, ARecordingThatPaintsTurnsAndFlipsIsSavedAsATiff)
{
    PrivateEnvironment env;
    kyActionManager& actions = kyActionManager::instance();
    actions.beginLoadedRecording();
    kyAction* steps[] = {
        new ZnFloodFillAction(10, 10, 0.5f, kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f), false),
        // 24 new rows at the top: the low edge stays.
        new ZnCanvasSizeAction(64, 72, 0, -1),
        new ZnRotateAction(true),
        new ZnFlipAction(false, false),
    };
    float time = 0.0f;
    for (kyAction* step : steps) {
        step->time = time;
        time += 0.05f;
        actions.appendToRecording(step);
    }
    actions.endLoadedRecording();
    const std::string recording = env.root() + "/painted.xml";
    ASSERT_TRUE(kyActionRecordingIO::instance().saveRecording(recording.c_str()));
    actions.clearRecording();

    const std::string image = env.root() + "/out.tif";
    const Child child =
        start(env, {"/TESTRECORDING=" + recording, "/TESTSAVEIMAGE=" + image, "/CANVASX=64", "/CANVASY=48"});
    ASSERT_GT(child.pid, 0);
    EXPECT_EQ(exitCode(child), 0) << contents(child.errorPath);
    const std::string script = env.root() + "/read.py";
    std::ofstream(script) << R"(
import sys, tifffile
from PIL import Image
with tifffile.TiffFile(sys.argv[1]) as tif:
    print(tif.pages[0].shape)
im = Image.open(sys.argv[1]).convert('RGBA')
# Turned right, the empty rows went to the right; mirrored, to the left.
print(im.size, im.getpixel((5, 30)), im.getpixel((23, 30)), im.getpixel((24, 30)), im.getpixel((70, 30)))
)";
    const std::string read = commandOutput("/usr/bin/python3 " + script + " " + image);
    EXPECT_EQ(read,
              "(64, 72, 4)\n(72, 64) (255, 255, 255, 255) (255, 255, 255, 255) (255, 0, 0, 255) (255, 0, 0, 255)\n")
        << read;
}

// A recording that cannot be read ends the program with a failure and says
// on standard error which file and why, whether or not an image was to be
// saved; the program shuts down in order all the same.
TEST(ProgramRun, ATestRecordingThatCannotBeReadIsReportedAndFails)
{
    PrivateEnvironment env;
    const std::string broken = env.root() + "/broken.xml";
    {
        std::ofstream out(broken);
        out << "<recording><actions>";
    }
    struct Case {
        std::string path, reason;
    };
    const Case cases[] = {
        {env.root() + "/missing.xml", "No such file or directory"},
        {broken, "not a well-formed action recording"},
    };
    for (const Case& c : cases) {
        for (const bool saving : {false, true}) {
            std::vector<std::string> arguments = {"/TESTRECORDING=" + c.path, "/CONSOLE"};
            if (saving)
                arguments.push_back("/TESTSAVEIMAGE=" + env.root() + "/played.png");
            const Child child = start(env, arguments, false, true);
            ASSERT_GT(child.pid, 0);
            const int code = exitCodeWithin(child);
            const std::string errors = contents(child.errorPath);
            EXPECT_EQ(code, 2) << c.path << (saving ? " saving" : "") << "\n" << errors;
            EXPECT_NE(
                errors.find("QuillmarchBrisk: cannot play the test recording \"" + c.path + "\": " + c.reason + "\n"),
                std::string::npos)
                << errors;
            const std::string output = contents(child.outputPath);
            EXPECT_EQ(output.find("ElipseTime="), std::string::npos) << output;
            EXPECT_EQ(output.find("Paint - running"), std::string::npos) << output;
            EXPECT_NE(output.find("Paint - shutdown: console log"), std::string::npos) << output;
            EXPECT_TRUE(contents(env.root() + "/played.png").empty());
        }
    }
}

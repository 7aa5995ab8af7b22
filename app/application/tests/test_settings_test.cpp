/*
 * Plays real recordings through the action manager with an action that counts its performances and
 * a canvas that notes what it was asked to do. The fixture writes a recording of two ticks to a
 * private folder and clears it from memory, so each test has to load it back through the settings.
 * Tests then vary the options and check the ticks, the canvas calls, the printed text and the
 * answer that tells whether the program stays open.
 */
#include "app/application/test_settings.h"

#include "app/startup/startup_options.h"
#include "app/testing/private_environment.h"
#include "foundation/core/program_clock.h"
#include "services/actions/action_manager.h"
#include "services/actions/action_registry.h"
#include "services/recording/action_recording_io.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Global because the ticks that play are made by the registry from the loaded file, so a test has
// no object of its own to ask.
int g_ticks = 0;
bool g_tickFails = false;

// The tests' own recorded action: it counts its performances.
class TickAction : public kyAction {
public:
    bool perform() override
    {
        ++g_ticks;
        return !g_tickFails;
    }
    kyString::CString typeName() const override { return kyString::CString("Tick"); }
};

// The registry calls this for each "Tick" in a loaded recording. A tick has no parameters, so both
// arguments are ignored.
kyAction* makeTick(const kyDictionary*, const kyAction::EventList&) { return new TickAction; }

// Notes each call and reports every save as successful, so a missing save in a test means that it
// was never asked for.
class FakeCanvas : public ZnPlaybackCanvas {
public:
    void setCanvasSize(int width, int height) override { sizes.push_back({width, height}); }
    bool saveDocumentAs(const kyString::IString& path) override
    {
        saved.push_back(path.asUTF8());
        return true;
    }
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::string> saved;
};

class TestPlayback : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be registered before a recording is loaded, since the file names its actions by
        // type.
        kyActionRegistry::instance().registerAction(kyString::CString("Tick"), makeTick);
        // A recording of two ticks, saved and then forgotten.
        kyActionManager& manager = kyActionManager::instance();
        manager.beginLoadedRecording();
        manager.appendRecording({new TickAction, new TickAction});
        manager.endLoadedRecording();
        recording = home.root() + "/ticks.xml";
        ASSERT_TRUE(kyActionRecordingIO::instance().saveRecording(recording.c_str()));
        // Without this the manager would still hold the two ticks, and a load that did nothing
        // could pass unnoticed.
        manager.clearRecording();
        settings.recordingPath = kyString::IString(recording.c_str(), kyString::UTF8Encoding);
    }

    // Plays; answers the result and what was printed.
    bool play(std::string& printed)
    {
        ::testing::internal::CaptureStdout();
        const bool stays = settings.playRecording(canvas);
        printed = ::testing::internal::GetCapturedStdout();
        return stays;
    }

    // The search resumes one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    static int countOf(const std::string& text, const std::string& part)
    {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    PrivateEnvironment home;
    // Holds time still during the test, which is why the elapsed time can be compared as exactly
    // 0.000000.
    kyOS::ScopedManualClock clock;
    std::string recording;
    ZnTestSettings settings;
    FakeCanvas canvas;
};

// Three loops of two ticks make 6 performances, while the canvas is sized once, before the loop.
// With no path to save to, the answer is true.
TEST_F(TestPlayback, LoopsPlayAtTheChosenSpeedAndTheProgramStaysOpen)
{
    settings.loopCount = 3;
    settings.playbackSpeed = 2.0f;
    std::string printed;
    EXPECT_TRUE(play(printed));
    EXPECT_EQ(g_ticks, 6);
    EXPECT_FLOAT_EQ(kyActionManager::instance().playbackSpeed(), 2.0f);
    EXPECT_EQ(canvas.sizes, (std::vector<std::pair<int, int>>{{1680, 1050}}));
    EXPECT_TRUE(canvas.saved.empty());
    EXPECT_EQ(printed, "\nElipseTime=0.000000\n");
}

// One loop of two ticks, then one save. The false answer comes from the path being set, not from a
// failure.
TEST_F(TestPlayback, SaveImagePathSavesOnceAndEndsTheProgram)
{
    settings.saveImagePath = u"/out/result.png";
    std::string printed;
    EXPECT_FALSE(play(printed));
    EXPECT_EQ(g_ticks, 2);
    EXPECT_EQ(canvas.saved, std::vector<std::string>{"/out/result.png"});
    EXPECT_EQ(countOf(printed, "ElipseTime="), 1);
}

// The tick reports failure, so the play fails and no image is saved. The time is still printed,
// and the answer is false because a path is set.
TEST_F(TestPlayback, FailedActionsKeepTheImageUnsaved)
{
    settings.saveImagePath = u"/out/result.png";
    g_tickFails = true;
    std::string printed;
    EXPECT_FALSE(play(printed));
    EXPECT_TRUE(canvas.saved.empty());
    EXPECT_EQ(countOf(printed, "ElipseTime="), 1);
}

// The loop body never runs, so no play has succeeded and the path goes unused, yet the time line
// is still printed.
TEST_F(TestPlayback, NoLoopsPlayNothingAndSaveNothing)
{
    settings.loopCount = 0;
    settings.saveImagePath = u"/out/result.png";
    std::string printed;
    EXPECT_FALSE(play(printed));
    EXPECT_EQ(g_ticks, 0);
    EXPECT_TRUE(canvas.saved.empty());
    EXPECT_EQ(printed, "\nElipseTime=0.000000\n");
}

// A recording that cannot be read is no silent success: standard error
// names the file and the reason, and the program ends whether or not an
// image was to be saved.
TEST_F(TestPlayback, ARecordingThatCannotBeReadIsReportedAndEndsTheProgram)
{
    auto write = [this](const char* name, const char* text) {
        const std::string path = home.root() + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "w");
        std::fputs(text, file);
        std::fclose(file);
        return path;
    };
    // Named .xml so that its extension would pass; only the directory test can refuse it.
    const std::string folder = home.root() + "/folder.xml";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    struct Case {
        std::string path, reason;
    };
    // The cases go steadily deeper: the first two fail on the file system, the third on the
    // extension and the last three while loading. For broken XML the reason is the fixed text or
    // the reader's own message, for an archive a fixed text.
    const Case cases[] = {
        {home.root() + "/missing/recording.xml", "No such file or directory"},
        {folder, "Is a directory"},
        {write("notes.txt", "<recording/>"), "not an action recording (.xml or .zip)"},
        {write("cut.xml", "<recording><actions>"), "not a well-formed action recording"},
        {write("other.xml", "<other/>"), "expected recording element"},
        {write("cut.zip", "PK not really"), "not a readable recording archive"},
    };
    for (const Case& c : cases) {
        // On success an empty save path would answer true. Here both paths must answer false,
        // since a failed load returns before the path matters.
        for (const char* save : {"", "/out/result.png"}) {
            settings.recordingPath = kyString::IString(c.path.c_str(), kyString::UTF8Encoding);
            settings.saveImagePath = kyString::IString(save, kyString::UTF8Encoding);
            std::string printed;
            ::testing::internal::CaptureStderr();
            EXPECT_FALSE(play(printed)) << c.path;
            const std::string errors = ::testing::internal::GetCapturedStderr();
            EXPECT_TRUE(settings.recordingUnreadable()) << c.path;
            EXPECT_EQ(errors, "QuillmarchBrisk: cannot play the test recording \"" + c.path + "\": " + c.reason + "\n");
            // The time line belongs to a finished run, so nothing may reach standard output.
            EXPECT_TRUE(printed.empty()) << printed;
        }
    }
    // Checked after all twelve runs: no failed load may play an action, size the canvas or save.
    EXPECT_EQ(g_ticks, 0);
    EXPECT_TRUE(canvas.sizes.empty());
    EXPECT_TRUE(canvas.saved.empty());

    // A readable recording clears the report.
    settings.recordingPath = kyString::IString(recording.c_str(), kyString::UTF8Encoding);
    settings.saveImagePath = kyString::IString();
    std::string printed;
    EXPECT_TRUE(play(printed));
    EXPECT_FALSE(settings.recordingUnreadable());
}

// Traces each kind of value: "2.9" loops is cut to 2, a speed of "0.5" becomes 0, and "abc" is no
// number, so the canvas width keeps its default of 1680. The application height was not given and
// stays at 1050.
TEST(TestSettings, StartupOptionsFillOnlyWhatWasGiven)
{
    ZnTestSettings settings;
    EXPECT_FALSE(settings.hasRecording());
    std::vector<kyString::IString> arguments = {u"/TESTRECORDING=/r.zip", u"/Loop=2.9",    u"/Speed=0.5",
                                                u"/CANVASX=abc",          u"/CANVASY=900", u"/AppWidth=800"};
    settings.takeStartupOptions(parseStartupArguments(arguments));
    EXPECT_TRUE(settings.hasRecording());
    EXPECT_EQ(settings.loopCount, 2);
    EXPECT_FLOAT_EQ(settings.playbackSpeed, 0.0f);
    EXPECT_EQ(settings.canvasWidth, 1680);
    EXPECT_EQ(settings.canvasHeight, 900);
    EXPECT_EQ(settings.applicationWidth, 800);
    EXPECT_EQ(settings.applicationHeight, 1050);
}

}  // namespace

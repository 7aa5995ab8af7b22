/*
 * Pins down how the argument list becomes ZnStartupOptions: which texts count as switches, how
 * their values are read, which of two conflicting switches wins, and what ends up in the file
 * list. Each test builds its own list through parse() and shares no state with the others, apart
 * from one that needs a real file on disk.
 */
#include "app/startup/startup_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

ZnStartupOptions parse(std::vector<const char16_t*> arguments)
{
    std::vector<kyString::IString> list;
    for (const char16_t* argument : arguments)
        list.emplace_back(argument);
    return parseStartupArguments(list);
}

std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

TEST(StartupOptions, SwitchesMatchInAnyCase)
{
    for (const char16_t* version : {u"/VERSION", u"/version", u"/VeRsIoN"})
        EXPECT_TRUE(parse({version}).printVersion) << utf8(version);
    EXPECT_TRUE(parse({u"/canvasx=640"}).canvasWidth.has_value());
    EXPECT_EQ(*parse({u"/APPWIDTH=800", u"/appheight=600"}).applicationHeight, 600);
}

TEST(StartupOptions, NumericValuesReadAsTheirSwitchSays)
{
    struct Case {
        const char16_t* argument;
        std::optional<int> speed;
        std::optional<double> loops;
        std::optional<int> canvasWidth;
    };
    // An empty optional means the option stays unset. Speed is read as a whole number, so "0.5"
    // gives 0, while Loop keeps its fraction, so "2.9" gives 2.9. "12px" gives 12 from its leading
    // digits, and "abc" gives nothing.
    const Case cases[] = {
        {u"/Speed=2", 2, {}, {}},      {u"/Speed=0.5", 0, {}, {}},       {u"/Speed=fast", {}, {}, {}},
        {u"/Loop=2.9", {}, 2.9, {}},   {u"/Loop=3", {}, 3.0, {}},        {u"/Loop=x", {}, {}, {}},
        {u"/CANVASX=abc", {}, {}, {}}, {u"/CANVASX=1024", {}, {}, 1024}, {u"/CANVASXfoo", {}, {}, {}},
        {u"/CANVASX", {}, {}, {}},     {u"/CANVASX=12px", {}, {}, 12},
    };
    for (const Case& c : cases) {
        const ZnStartupOptions options = parse({c.argument});
        EXPECT_EQ(options.playbackSpeed, c.speed) << utf8(c.argument);
        EXPECT_EQ(options.loopCount, c.loops) << utf8(c.argument);
        EXPECT_EQ(options.canvasWidth, c.canvasWidth) << utf8(c.argument);
        // A switch with an unreadable value is dropped; it must not fall through to the file list.
        EXPECT_TRUE(options.files.empty()) << utf8(c.argument);
    }
}

TEST(StartupOptions, ValueThatDoesNotParseKeepsTheEarlierOne)
{
    EXPECT_EQ(*parse({u"/CANVASY=700", u"/CANVASY=tall"}).canvasHeight, 700);
}

TEST(StartupOptions, LaterSwitchOverridesTheEarlierOne)
{
    EXPECT_FALSE(parse({u"/CONSOLE", u"/NOCONSOLE"}).console);
    EXPECT_TRUE(parse({u"/NOCONSOLE", u"/CONSOLE"}).console);
    EXPECT_FALSE(parse({u"/NOCHECK", u"/CHECK"}).noInstanceCheck);
}

TEST(StartupOptions, PlainSwitchMustMatchWhole)
{
    // Neither a longer name such as "/CONSOLE2" nor an unknown switch sets an option or counts as
    // a file.
    const ZnStartupOptions options = parse({u"/NOCHECKX", u"/CONSOLE2", u"/unknown"});
    EXPECT_FALSE(options.noInstanceCheck);
    EXPECT_FALSE(options.console);
    EXPECT_TRUE(options.files.empty());
}

TEST(StartupOptions, AnythingWithoutASlashIsAFileAndOnlyTheFirstCounts)
{
    const ZnStartupOptions options = parse({u"-x", u"second.png", u"/CONSOLE"});
    ASSERT_EQ(options.files.size(), 2u);
    // A leading dash does not make a switch, so "-x" is the first file and "second.png" the
    // second.
    EXPECT_EQ(utf8(options.firstFile()), "-x");
    EXPECT_TRUE(options.console);
    EXPECT_EQ(utf8(parse({u"C:\\pics\\cat.png"}).firstFile()), "C:/pics/cat.png");
    EXPECT_TRUE(parse({}).firstFile().isEmpty());
}

TEST(StartupOptions, AnAbsolutePathToAFileIsAFileNotAnUnknownSwitch)
{
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/qm_startup_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/picture.png";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    const std::u16string wide(path.begin(), path.end());
    const std::u16string missing = wide + u".gone";
    // Both paths begin with a slash. The one that exists is taken as a file and the missing one is
    // dropped like an unknown switch, which leaves one file.
    const ZnStartupOptions options = parse({wide.c_str(), missing.c_str(), u"/CONSOLE"});
    ASSERT_EQ(options.files.size(), 1u);
    EXPECT_EQ(utf8(options.firstFile()), path);
    EXPECT_TRUE(options.console);
    std::remove(path.c_str());
    rmdir(folder);
}

TEST(StartupOptions, TestRecordingTurnsTheInstanceCheckOff)
{
    // The recording switch follows "/CHECK" and still leaves the instance check off.
    const ZnStartupOptions options = parse({u"/CHECK", u"/TESTRECORDING=/tmp/r.xml", u"/TESTSAVEIMAGE=/tmp/o.png"});
    EXPECT_TRUE(options.noInstanceCheck);
    EXPECT_EQ(utf8(options.testRecording), "/tmp/r.xml");
    EXPECT_EQ(utf8(options.testSaveImage), "/tmp/o.png");
}

}  // namespace

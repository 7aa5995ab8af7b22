/*
 * Drives the trace log against temporary files and compares the text that arrives with what is
 * expected. TempFile supplies a unique path and removes the file again; a test opens a channel on
 * that path, logs, closes the channel and only then reads the contents back. The IndentScope test
 * works on the process-wide log, because the scope acts on that log alone.
 */
#include "foundation/log/trace_log.h"
#include "foundation/files/temp_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

using kyOS::Log;
using kyOS::LogChannel;
using kyString::IString;

namespace {

class TempFile {
public:
    // mkstemp creates the file and replaces the six X characters in place, so m_path is taken from
    // pattern only afterwards. The descriptor is closed at once because the log opens the file by
    // name.
    TempFile()
    {
        std::string pattern = std::string(kyOS::tempDirectory().path().asUTF8()) + "/logXXXXXX";
        const int fd = mkstemp(pattern.data());
        close(fd);
        m_path = pattern;
    }
    ~TempFile() { unlink(m_path.c_str()); }
    IString name() const { return IString(m_path.c_str(), kyString::UTF8Encoding); }
    std::string contents() const
    {
        std::ifstream in(m_path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string m_path;
};

}  // namespace

TEST(TraceLog, IndentAppliesToTheLinesOfTheFormat)
{
    TempFile file;
    Log log;
    ASSERT_TRUE(log.channel(0).open(file.name(), false));
    log.setIndent(4);
    // Both lines of this format get four spaces, but b has no line end, so the next format carries
    // on behind it without indentation.
    log.printfAlways("a\nb");
    EXPECT_FALSE(log.channel(0).atLineStart());
    log.printfAlways("%s\n", "c\nd");  // a line end inside an argument is not indented
    log.printfAlways("e\n");
    log.setIndent(0);
    log.printfAlways("f %d%S\n", 7, u"g");
    EXPECT_TRUE(log.channel(0).atLineStart());
    log.channel(0).close();
    EXPECT_EQ(file.contents(), "    a\n    bc\nd\n    e\nf 7g\n");
}

TEST(TraceLog, LevelsAndChannels)
{
    TempFile zero;
    TempFile one;
    Log log;
    log.printfAlways("dropped\n");  // nothing is open
    ASSERT_TRUE(log.channel(0).open(zero.name(), false));
    ASSERT_TRUE(log.channel(1).open(one.name(), false));
    log.setLevel(2);
    EXPECT_EQ(log.channel(2).level(), 0);  // closed channels keep theirs
    // Channel 1 now admits levels up to 1, so both-2 reaches channel 0 alone.
    log.channel(1).setLevel(1);
    log.printf(2, "zero-2\n");
    log.printf(3, "zero-3\n");
    log.printfBoth(2, "both-2\n");
    log.printfBoth("both\n");
    log.channel(0).close();
    log.channel(1).close();
    EXPECT_EQ(zero.contents(), "zero-2\nboth-2\nboth\n");
    EXPECT_EQ(one.contents(), "both\n");

    // Appending keeps what is there.
    ASSERT_TRUE(log.channel(1).open(one.name(), true));
    log.channel(1).printf("more\n");
    log.channel(1).close();
    EXPECT_EQ(one.contents(), "both\nmore\n");
    EXPECT_FALSE(log.channel(3).open(IString(u"/nonexistent-folder/x.log"), false));
}

TEST(TraceLog, IndentRules)
{
    // Declared before the log, so the log is destroyed first and closes its channel before the
    // file is unlinked.
    TempFile file;
    Log log;
    EXPECT_EQ(log.setIndent(8), 0);
    EXPECT_EQ(log.indent(), 0);  // a closed channel keeps its indent
    ASSERT_TRUE(log.channel(0).open(file.name(), false));
    log.setIndent(-8);
    EXPECT_EQ(log.indent(), 0);
    log.indentMore();
    log.indentMore();
    EXPECT_EQ(log.indentLess(), 8);
    EXPECT_EQ(log.indent(), 4);
}

TEST(TraceLog, IndentScopeFollowsTheProcessLogLevel)
{
    TempFile file;
    Log& log = Log::instance();
    ASSERT_TRUE(log.channel(0).open(file.name(), false));
    // Has to follow open, since closed channels are skipped.
    log.setLevel(1);
    {
        Log::IndentScope deep(2);
        EXPECT_EQ(log.indent(), 0);
        Log::IndentScope shallow(1);
        EXPECT_EQ(log.indent(), 4);
    }
    EXPECT_EQ(log.indent(), 0);
    // The process-wide log outlives this test, so its destructor cannot be relied on to close the
    // channel here.
    log.channel(0).close();
}

TEST(TraceLog, DurationsAndSmallTexts)
{
    Log log;
    EXPECT_STREQ(log.formatDuration(12.5), "");
    ASSERT_TRUE(log.channel(0).open(IString(u"-"), false));
    EXPECT_STREQ(log.formatDuration(12.5), "12.500 seconds");
    EXPECT_STREQ(log.formatDuration(61), "01:01 minutes");
    EXPECT_STREQ(log.formatDuration(3600), "60:00 minutes");
    log.channel(0).close();
    EXPECT_STREQ(kyOS::boolText(true), "true");
    EXPECT_STREQ(kyOS::boolText(false), "false");
    EXPECT_STREQ(kyOS::pluralSuffix(1), "");
    EXPECT_STREQ(kyOS::pluralSuffix(0), "s");
}

TEST(TraceLog, TimestampLine)
{
    TempFile file;
    Log log;
    ASSERT_TRUE(log.channel(0).open(file.name(), false));
    log.writeTimestamp();
    log.channel(0).close();
    const std::string text = file.contents();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(text.rfind("Timestamp: ", 0), 0u);
    EXPECT_EQ(text.back(), '\n');
}

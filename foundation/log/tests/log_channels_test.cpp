/*
 * Checks which messages the switchboard lets through and what the writers make of them. The
 * fixture's RecordingWriter collects delivered messages as text to compare, while the last two
 * tests use the console writer and capture standard output. Channels cannot be removed from the
 * registry, so entries outlive a test; counts are therefore compared with a value taken
 * beforehand.
 */
#include "foundation/log/log_channels.h"

#include "foundation/log/log_writer.h"
#include "foundation/strings/istring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records each message as "<channel>|<formatted text>", narrow or wide.
class RecordingWriter : public kyLogWriter {
public:
    void write(const char* channel, const char* format, va_list args) override
    {
        // IString formats the narrow and the wide form alike, so both methods can record UTF-8
        // text.
        kyString::IString text;
        text.formatV(format, args);
        lines += std::string(channel) + "|" + text.asUTF8() + "\n";
    }
    void writeWide(const char* channel, const char16_t* format, va_list args) override
    {
        kyString::IString text;
        text.formatV(format, args);
        lines += std::string("wide ") + channel + "|" + text.asUTF8() + "\n";
    }
    std::string lines;
};

// The switchboard is process-wide: every test leaves it off and without a
// writer, and names channels of its own.
class LogChannels : public testing::Test {
protected:
    // Runs before the fixture and its writer are destroyed, so the switchboard does not keep a
    // pointer to that dead member.
    void TearDown() override
    {
        kyLog::disableLogging();
        kyLog::setConsoleWriter(nullptr);
    }
    // Each test gets a fresh fixture, so the record starts empty.
    RecordingWriter writer;
};

}  // namespace

TEST_F(LogChannels, ChannelsStartUnknownAndDisabled)
{
    EXPECT_FALSE(kyLog::isLoggingEnabled());
    EXPECT_EQ(kyLog::consoleWriter(), nullptr);
    EXPECT_FALSE(kyLog::isChannelEnabled("never named"));
    EXPECT_FALSE(kyLog::isChannelEnabled(nullptr));

    const int before = kyLog::channelCount();
    // Disabling a new name registers it: the count grows by one although the channel stays off.
    kyLog::disableChannel("only disabled");
    EXPECT_EQ(kyLog::channelCount(), before + 1);
    EXPECT_FALSE(kyLog::isChannelEnabled("only disabled"));

    // Null names are ignored by both calls, so the count does not move again.
    kyLog::enableChannel(nullptr);
    kyLog::disableChannel(nullptr);
    EXPECT_EQ(kyLog::channelCount(), before + 1);
}

TEST_F(LogChannels, ChannelsAreFoundByTheirText)
{
    // Separate buffers with equal text name the same channel; a prefix is
    // another channel.
    char first[] = "Paint";
    char second[] = "Paint";
    char prefix[] = "Pain";
    const int before = kyLog::channelCount();
    kyLog::enableChannel(first);
    EXPECT_TRUE(kyLog::isChannelEnabled(second));
    EXPECT_FALSE(kyLog::isChannelEnabled(prefix));
    kyLog::disableChannel(second);
    EXPECT_FALSE(kyLog::isChannelEnabled(first));
    kyLog::enableChannel(prefix);
    EXPECT_TRUE(kyLog::isChannelEnabled("Pain"));
    EXPECT_FALSE(kyLog::isChannelEnabled("Paint"));
    // Three calls named only two different texts, hence two new entries.
    EXPECT_EQ(kyLog::channelCount(), before + 2);
}

TEST_F(LogChannels, MessagesPassOnlyWhenLoggingWriterAndChannelAgree)
{
    kyLog::enableChannel("on");
    kyLog::disableChannel("off");
    struct Case {
        bool logging;
        bool writerInstalled;
        const char* channel;
        bool delivered;
    };
    // The first case meets all the conditions. The next two each take away the switch or the
    // writer, and the last three keep both but use a channel that is disabled, unknown or null.
    const Case cases[] = {
        {true, true, "on", true},   {false, true, "on", false},     {true, false, "on", false},
        {true, true, "off", false}, {true, true, "unknown", false}, {true, true, nullptr, false},
    };
    for (const Case& c : cases) {
        writer.lines.clear();
        // Switch and writer are set anew for each case, so none depends on the state the previous
        // one left.
        c.logging ? kyLog::enableLogging() : kyLog::disableLogging();
        kyLog::setConsoleWriter(c.writerInstalled ? &writer : nullptr);
        kyLog::printf(c.channel, "x=%d", 5);
        kyLog::wprintf(c.channel, u"y=%S", u"6");
        // One narrow and one wide message are sent, so a case yields both lines or none.
        EXPECT_EQ(writer.lines, c.delivered ? "on|x=5\nwide on|y=6\n" : "")
            << c.logging << c.writerInstalled << (c.channel ? c.channel : "null");
    }
}

TEST_F(LogChannels, ConsoleWriterPrintsOneLinePerMessage)
{
    kyConsoleLogWriter console;
    kyLog::setConsoleWriter(&console);
    kyLog::enableLogging();
    kyLog::enableChannel("Paint");
    testing::internal::CaptureStdout();
    kyLog::printf("Paint", "x=%d", 5);
    // The case of the letter picks the argument type even in a wide format: %S takes the UTF-16
    // text, %s the narrow one.
    kyLog::wprintf("Paint", u"%S and %s", u"wide", "narrow");
    // The unusable format leaves the message empty, but the channel name and separator are still
    // printed.
    kyLog::printf("Paint", "%n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Paint - x=5\nPaint - wide and narrow\nPaint - \n");
}

TEST_F(LogChannels, PaintWithLoggingOffWritesNothing)
{
    kyConsoleLogWriter console;
    kyLog::setConsoleWriter(&console);
    // Writer and channel are both in place, so only the main switch, which is never turned on
    // here, holds the message back.
    kyLog::enableChannel("Paint");
    testing::internal::CaptureStdout();
    kyLog::printf("Paint", "x=%d", 5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

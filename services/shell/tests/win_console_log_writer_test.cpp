/*
 * Checks what the console log writer puts on the standard streams: a notice when it is made, then
 * one line for each message of an enabled channel. The streams are pointed at temporary files at
 * descriptor level, so each capture must begin before the writer is made and be finished before
 * its text is compared.
 */
#include "services/shell/win_console_log_writer.h"

#include "foundation/log/log_channels.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Sends one standard stream to a file for the life of the object.
class StreamCapture {
public:
    StreamCapture(FILE* stream, int fd) : m_stream(stream), m_fd(fd)
    {
        const char* dir = std::getenv("TMPDIR");
        m_path = std::string(dir ? dir : "/tmp") + "/capture-XXXXXX";
        const int file = ::mkstemp(&m_path[0]);
        // Text still buffered belongs to the old destination; without the flush it would end up in
        // the captured file.
        std::fflush(m_stream);
        m_saved = ::dup(m_fd);
        ::dup2(file, m_fd);
        ::close(file);
    }
    // Call it once: it closes the saved descriptor, and no destructor restores the stream in its
    // place. The flush comes first so that buffered text still reaches the file.
    std::string finish()
    {
        std::fflush(m_stream);
        ::dup2(m_saved, m_fd);
        ::close(m_saved);
        std::ifstream in(m_path);
        std::stringstream text;
        text << in.rdbuf();
        ::unlink(m_path.c_str());
        return text.str();
    }

private:
    FILE* m_stream;
    int m_fd;
    int m_saved;
    std::string m_path;
};

}  // namespace

TEST(WinConsoleLogWriter, AllocatingTheConsoleSaysSoOnBothStreams)
{
    StreamCapture out(stdout, 1);
    StreamCapture err(stderr, 2);
    kyWinConsoleLogWriter writer;
    std::fputs("after", stdout);  // unbuffered: in the file without a flush
    const std::string errText = err.finish();
    const std::string outText = out.finish();
    EXPECT_EQ(outText, "Stdout console Allocated\nafter");
    EXPECT_EQ(errText, "Stderr console Allocated\n");
}

TEST(WinConsoleLogWriter, ChannelMessagesBecomeLinesWithTheChannelName)
{
    StreamCapture out(stdout, 1);
    auto* writer = new kyWinConsoleLogWriter;
    // The log does not take over the writer: the test deletes it, after detaching it so that the
    // log keeps no dangling pointer.
    kyLog::setConsoleWriter(writer);
    kyLog::enableLogging();
    kyLog::enableChannel("Paint");
    kyLog::printf("Paint", "x=%d", 5);
    // Here %S takes a UTF-16 argument.
    kyLog::wprintf("Paint", u"file %S", u"brush.png");
    // This channel was not enabled, so the message must not show in the output below.
    kyLog::printf("Other", "dropped");
    kyLog::disableLogging();
    kyLog::setConsoleWriter(nullptr);
    delete writer;
    EXPECT_EQ(out.finish(), "Stdout console Allocated\nPaint - x=5\nPaint - file brush.png\n");
}

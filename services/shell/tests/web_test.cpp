/*
 * Checks reading a web page over HTTP and handing an address to the desktop's browser. The pages
 * come from a small server on the loopback interface, so no outside network is needed. Reading
 * whole bodies and reading at an offset are tested apart, since the latter works on a connection
 * that the test opens and closes itself.
 */
#include "services/shell/web.h"

#include "platform/os/launcher.h"
#include "platform/os/tests/loopback_http_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

kyString::IString wide(const std::string& text) { return kyString::IString(text.c_str(), kyString::UTF8Encoding); }

// Goes by the length, so zero bytes inside the text are kept for the comparison.
std::string bytesOf(const kyString::CString& text) { return std::string(text.c_str(), text.length()); }

TEST(Web, ReadAllKeepsEveryByteOfALongBody)
{
    std::string body(5000, 'b');
    // A zero in every hundredth place would cut the body short if it were handled as a C string.
    for (size_t i = 0; i < body.size(); i += 100)
        body[i] = '\0';
    LoopbackHttpServer server(body);
    std::unique_ptr<kyWeb> web(kyWeb::create(wide(server.url("/news"))));
    kyString::CString text("stale");
    ASSERT_TRUE(web->readAll(text));
    EXPECT_EQ(bytesOf(text), body);
    EXPECT_EQ(web->contentLength(), 5000);
    EXPECT_NE(server.lastRequest().find("User-Agent: Orbel-kyWinWeb\r\n"), std::string::npos);
}

TEST(Web, EmptyBodyOrNoServerReadsNothing)
{
    LoopbackHttpServer server("");
    std::unique_ptr<kyWeb> web(kyWeb::create(wide(server.url())));
    kyString::CString text("stale");
    // An empty body counts as a failure, but the stale text is cleared all the same.
    EXPECT_FALSE(web->readAll(text));
    EXPECT_EQ(text.length(), 0u);

    std::unique_ptr<kyWeb> nowhere(kyWeb::create(wide("http://127.0.0.1:1/")));
    EXPECT_FALSE(nowhere->readAll(text));
    char buffer[4];
    EXPECT_EQ(nowhere->readAt(0, buffer, 4), -1);
}

TEST(Web, ReadAtReadsFromAnOffsetOfTheOpenBody)
{
    LoopbackHttpServer server("0123456789");
    kyWinWeb web(u"unused");
    char buffer[8];
    // Nothing is open yet, which gives -1, as it does again after close().
    EXPECT_EQ(web.readAt(0, buffer, 4), -1);
    ASSERT_TRUE(web.open(wide(server.url())));
    EXPECT_EQ(web.contentLength(), 10);
    // Eight bytes are asked for, but from offset 6 of 10 just four are left. Offset 10 is the end
    // and gives 0; 11 lies beyond it and gives -1.
    EXPECT_EQ(web.readAt(6, buffer, 8), 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(web.readAt(10, buffer, 8), 0);
    EXPECT_EQ(web.readAt(11, buffer, 8), -1);
    web.close();
    EXPECT_EQ(web.readAt(0, buffer, 4), -1);
}

TEST(Web, OpenInBrowserHandsTheAddressToTheDesktop)
{
    std::vector<std::vector<std::string>> log;
    w32::launcher::replaceRunner([&](const std::vector<std::string>& argv, std::string*) {
        log.push_back(argv);
        // The runner reports a failure and openInBrowser() still returns true: its result does not
        // depend on the program started.
        return false;
    });
    std::unique_ptr<kyWeb> web(kyWeb::create(u"https://example.org/help?a=1&b=2"));
    EXPECT_TRUE(web->openInBrowser());
    w32::launcher::replaceRunner(nullptr);
    // The address travels as one argument, so its & needs no quoting.
    EXPECT_EQ(log, (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.org/help?a=1&b=2"}}));
}

}  // namespace

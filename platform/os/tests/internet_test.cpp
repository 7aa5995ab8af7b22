/*
 * Checks the WinINet-style calls against a small HTTP server on the loopback address. The
 * fixture's open makes a session and asks for one address; the tests then read the body, move in
 * it, or check why opening failed. Size cap and library name are set through functions of the
 * internet namespace rather than through a handle.
 */
#include "platform/os/internet.h"

#include "loopback_http_server.h"
#include "platform/os/os_text.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace w32;

// Every seventh byte is null and the rest are letters: byte 0 is null, byte 1 is 'b', byte 7 is
// null again. Code that took the body for a C string would lose the rest.
std::string bodyWithNulBytes(size_t size)
{
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i)
        body[i] = char(i % 7 == 0 ? 0 : 'a' + i % 26);
    return body;
}

class Internet : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The cap is not tied to a session, so the value a test lowered is put back to 64 MiB
        // here.
        internet::setSizeCap(std::size_t(64) << 20);
        if (session)
            InternetCloseHandle(session);
    }
    HINTERNET open(const std::string& url)
    {
        // Overwrites the member, so a test that opens twice must close the first session itself;
        // TearDown closes just the last.
        session = InternetOpenW(u"Orbel-kyWinWeb", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        return InternetOpenUrlW(session, ostext::utf16(url).c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0);
    }
    HINTERNET session = nullptr;
};

TEST_F(Internet, BodyWithNulBytesArrivesWholeWithTheAgent)
{
    std::string body = bodyWithNulBytes(5000);
    LoopbackHttpServer server(body);
    HINTERNET file = open(server.url("/update.txt"));
    ASSERT_NE(file, nullptr);
    EXPECT_NE(server.lastRequest().find("GET /update.txt "), std::string::npos);
    EXPECT_NE(server.lastRequest().find("User-Agent: Orbel-kyWinWeb\r\n"), std::string::npos);

    std::string received;
    char buffer[1024];
    DWORD read = 0;
    // The end of the body is a successful read of 0 bytes, so both conditions are needed.
    while (InternetReadFile(file, buffer, sizeof buffer, &read) && read > 0)
        received.append(buffer, read);
    EXPECT_EQ(received, body);
    EXPECT_TRUE(InternetCloseHandle(file));
}

TEST_F(Internet, FilePointerMovesOverTheBody)
{
    LoopbackHttpServer server("0123456789");
    HINTERNET file = open(server.url());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(InternetSetFilePointer(file, 0, nullptr, FILE_END, 0), 10u);
    EXPECT_EQ(InternetSetFilePointer(file, 4, nullptr, FILE_BEGIN, 0), 4u);
    EXPECT_EQ(InternetSetFilePointer(file, -1, nullptr, FILE_CURRENT, 0), 3u);
    char buffer[4];
    DWORD read = 0;
    ASSERT_TRUE(InternetReadFile(file, buffer, 4, &read));
    EXPECT_EQ(std::string(buffer, read), "3456");
    // The body has 10 bytes, so 10 is the last valid position and 11 is refused, as are a negative
    // one and an unknown move method.
    EXPECT_EQ(InternetSetFilePointer(file, 11, nullptr, FILE_BEGIN, 0), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(InternetSetFilePointer(file, -1, nullptr, FILE_BEGIN, 0), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(InternetSetFilePointer(file, 0, nullptr, 7, 0), INVALID_SET_FILE_POINTER);
    // A failed move leaves the position alone.
    ASSERT_TRUE(InternetReadFile(file, buffer, 4, &read));
    // The read of 4 bytes from position 3 ended at 7, so three bytes are left.
    EXPECT_EQ(std::string(buffer, read), "789");
    ASSERT_TRUE(InternetReadFile(file, buffer, 4, &read));
    EXPECT_EQ(read, 0u);
    InternetCloseHandle(file);
}

TEST_F(Internet, BodiesOverTheCapAreRefused)
{
    LoopbackHttpServer server(std::string(5000, 'x'));
    internet::setSizeCap(4999);
    EXPECT_EQ(open(server.url()), nullptr);
    InternetCloseHandle(session);
    // The cap is inclusive: a body of 5000 bytes fails at 4999 and opens at 5000.
    internet::setSizeCap(5000);
    HINTERNET file = open(server.url());
    EXPECT_NE(file, nullptr);
    InternetCloseHandle(file);
}

TEST_F(Internet, OnlyWebAddressesThatAnswerOpen)
{
    EXPECT_EQ(open("file:///etc/passwd"), nullptr);
    InternetCloseHandle(session);
    int port = 0;
    {
        // The server lives only in this block, which leaves a port where nothing listens any more.
        LoopbackHttpServer closed("");
        port = std::stoi(closed.url().substr(17));
    }
    EXPECT_EQ(open("http://127.0.0.1:" + std::to_string(port) + "/"), nullptr);
}

TEST_F(Internet, TimeOutsAreSetOnTheSessionOnly)
{
    session = InternetOpenW(u"agent", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    DWORD milliseconds = 5000;
    EXPECT_TRUE(InternetSetOptionW(session, INTERNET_OPTION_CONNECT_TIMEOUT, &milliseconds, sizeof milliseconds));
    EXPECT_TRUE(InternetSetOptionW(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &milliseconds, sizeof milliseconds));
    EXPECT_FALSE(InternetSetOptionW(session, 99, &milliseconds, sizeof milliseconds));
    EXPECT_FALSE(InternetSetOptionW(nullptr, INTERNET_OPTION_CONNECT_TIMEOUT, &milliseconds, sizeof milliseconds));
    EXPECT_FALSE(InternetCloseHandle(nullptr));
}

// Without a usable libcurl (no such file, or a library without its
// functions) an address fails to open with a Win32 error, and asks nothing
// of the server; the second try fails the same way.
class InternetWithoutLibcurl : public Internet, public ::testing::WithParamInterface<const char*> {};

TEST_P(InternetWithoutLibcurl, OpeningAnAddressFailsWithModuleNotFound)
{
    internet::setLibraryNameForTesting(GetParam());
    LoopbackHttpServer server("never sent");
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Cleared on each round, so the second try must set the error itself.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(open(server.url()), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
        EXPECT_TRUE(InternetCloseHandle(session));
        // Keeps TearDown from closing the same session again.
        session = nullptr;
    }
    EXPECT_EQ(server.lastRequest(), "");
}

// The first library cannot be loaded; the second, the C math library, loads but has none of the
// curl functions.
INSTANTIATE_TEST_SUITE_P(Libraries, InternetWithoutLibcurl, ::testing::Values("libqm-absent.so.4", "libm.so.6"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names allow no dots or dashes, so the library names cannot
                             // serve as they are.
                             return info.index == 0 ? "Absent" : "WithoutItsFunctions";
                         });

}  // namespace

// Fuzz target: downloads whose answers are hostile. A server on 127.0.0.1,
// started by the target, answers the n-th connection of an input with the
// n-th part of it (parts split at byte 0x1E, the last part repeating), raw:
// status lines, redirects, chunked, truncated and oversized bodies and
// lengths that do not match are all as the input says. Every address the
// download is sent to, redirects included, goes through that server as the
// proxy, so no input reaches another host.
#include "platform/os/internet.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "internet body fuzz: %s\n", what);
    std::abort();
}

class AnsweringServer {
public:
    AnsweringServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 16) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            fail("no loopback listener");
        m_port = ntohs(address.sin_port);
        std::thread([this] { serve(); }).detach();
    }

    int port() const { return m_port; }

    void answerWith(std::vector<std::string> parts)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_parts = std::move(parts);
        m_served = 0;
    }

private:
    // Lives for the process: the thread never ends.
    void serve()
    {
        for (;;) {
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            // A client that sends no request is not waited for long.
            timeval limit{2, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::read(connection, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                request.append(buffer, std::size_t(got));
            }
            std::string answer;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_parts.empty())
                    answer = m_parts[std::min(m_served++, m_parts.size() - 1)];
            }
            for (std::size_t sent = 0; sent < answer.size();) {
                const ssize_t put = ::send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (put <= 0)
                    break;
                sent += std::size_t(put);
            }
            ::shutdown(connection, SHUT_WR);
            ::close(connection);
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::mutex m_mutex;
    std::vector<std::string> m_parts;
    std::size_t m_served = 0;
};

AnsweringServer& server()
{
    static AnsweringServer* shared = [] {
        auto* made = new AnsweringServer;
        const std::string proxy = "http://127.0.0.1:" + std::to_string(made->port());
        ::unsetenv("no_proxy");
        ::unsetenv("NO_PROXY");
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::setenv(name, proxy.c_str(), 1);
        return made;
    }();
    return *shared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    AnsweringServer& answering = server();
    // The first byte picks the size cap, 64 bytes to 8 KiB, so bodies both
    // under and over it are common.
    const std::size_t cap = std::size_t(64) << (data[0] % 8);
    w32::internet::setSizeCap(cap);
    std::vector<std::string> parts(1);
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0x1E)
            parts.emplace_back();
        else
            parts.back().push_back(char(data[i]));
    }
    answering.answerWith(parts);

    w32::HINTERNET session = w32::InternetOpenW(u"fuzz", w32::INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!session)
        fail("no session");
    w32::DWORD limit = 5000;
    if (!w32::InternetSetOptionW(session, w32::INTERNET_OPTION_CONNECT_TIMEOUT, &limit, sizeof limit) ||
        !w32::InternetSetOptionW(session, w32::INTERNET_OPTION_RECEIVE_TIMEOUT, &limit, sizeof limit))
        fail("time-outs refused");
    const std::u16string url = u"http://127.0.0.1:" + [&] {
        std::u16string digits;
        for (char c : std::to_string(answering.port()))
            digits.push_back(char16_t(c));
        return digits;
    }() + u"/download";
    if (w32::HINTERNET file = w32::InternetOpenUrlW(session, url.c_str(), nullptr, 0, w32::INTERNET_FLAG_RELOAD, 0)) {
        // Read in pieces whose size the input picks, then check the
        // positions against what was read.
        const w32::DWORD piece = 1 + data[size - 1] % 97;
        std::vector<char> buffer(piece);
        std::size_t total = 0;
        for (;;) {
            w32::DWORD read = 0;
            if (!w32::InternetReadFile(file, buffer.data(), piece, &read))
                fail("a read of an open download failed");
            if (read == 0)
                break;
            total += read;
            if (total > cap)
                fail("a body over the cap was kept");
        }
        if (w32::InternetSetFilePointer(file, 0, nullptr, w32::FILE_END, 0) != total)
            fail("the end is not where the reads ended");
        if (w32::InternetSetFilePointer(file, 1, nullptr, w32::FILE_CURRENT, 0) != w32::INVALID_SET_FILE_POINTER)
            fail("a position past the end was accepted");
        if (w32::InternetSetFilePointer(file, 0, nullptr, w32::FILE_BEGIN, 0) != 0)
            fail("the start cannot be reached again");
        if (!w32::InternetCloseHandle(file))
            fail("an open download could not be closed");
    }
    if (!w32::InternetCloseHandle(session))
        fail("the session could not be closed");
    return 0;
}

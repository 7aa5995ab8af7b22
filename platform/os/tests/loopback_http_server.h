/*
 * The constructor opens a listening socket on a free port and starts a thread that accepts
 * connections one at a time, reads each request up to the end of its headers, stores it and sends
 * the fixed answer. The test's thread builds addresses with url() and reads the stored request
 * through a mutex. Destruction closes the listener to end the loop, then joins the thread.
 */
#pragma once
// A one-shot HTTP server on 127.0.0.1 for tests: it answers each
// connection with the same body and keeps the last request it read, so a
// test never needs the network.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <thread>

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(std::string body, std::string status = "200 OK")
        : m_body(std::move(body)), m_status(std::move(status))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays 0, so the system picks a free one and tests running side by side don't
        // collide. getsockname then reads back which port it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(m_listener, 4) == 0 &&
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~LoopbackHttpServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        // Shutting the listener down makes the waiting accept4 fail, which ends serve(). The join
        // must come before the members go, because the thread still uses them.
        m_thread.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    std::string lastRequest()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_request;
    }

private:
    void serve()
    {
        for (;;) {
            int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                return;
            std::string request;
            char buffer[1024];
            // Reading stops at the blank line after the headers. Part of a request body is kept
            // only if it came in with the same read.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t got = ::read(connection, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                request.append(buffer, size_t(got));
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_request = request;
            }
            std::string answer = "HTTP/1.1 " + m_status + "\r\nContent-Length: " + std::to_string(m_body.size()) +
                                 "\r\nConnection: close\r\n\r\n" + m_body;
            for (size_t sent = 0; sent < answer.size();) {
                // send may take only part of the answer, hence the loop. MSG_NOSIGNAL turns a
                // client that has already hung up into an error here; otherwise SIGPIPE would end
                // the test program.
                ssize_t put = ::send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (put <= 0)
                    break;
                sent += size_t(put);
            }
            ::close(connection);
        }
    }

    std::string m_body;
    std::string m_status;
    int m_listener = -1;
    int m_port = 0;
    // Guards m_request, the one member that changes while the thread is serving.
    std::mutex m_mutex;
    std::string m_request;
    std::thread m_thread;
};

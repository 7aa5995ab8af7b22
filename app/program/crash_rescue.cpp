/*
 * Carries a rescue request from a faulting thread to the main thread and the answer back. The
 * request travels as a byte on one pipe, which the watcher thread turns into a flag and a quit
 * message; the main loop takes the flag, does its work and answers with a byte on the second pipe.
 * The main thread's id also serves as the sign that all this is ready.
 */
#include "app/program/crash_rescue.h"

#include "platform/w32/input/message_queue.h"
#include "platform/w32/w32.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace {

// Zero until the start has fully succeeded; requests are refused until then.
std::atomic<long> s_mainThreadId{0};
w32::DWORD s_mainThread = 0;
std::atomic<bool> s_requested{false};
// [0] read, [1] write.
int s_request[2] = {-1, -1};
int s_done[2] = {-1, -1};

long currentThreadId() { return long(::syscall(SYS_gettid)); }

void* watch(void*)
{
    for (;;) {
        char byte = 0;
        const ssize_t got = ::read(s_request[0], &byte, 1);
        if (got == 1) {
            // The flag is set before the quit is posted, so the loop that receives the quit finds
            // it.
            s_requested.store(true);
            w32::PostThreadMessageW(s_mainThread, w32::WM_QUIT, 0, 0);
        }
        else if (got == 0 || errno != EINTR)
            return nullptr;
    }
}

bool exists(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0;
}

}  // namespace

void startCrashRescue()
{
    if (s_mainThreadId.load() != 0)
        return;
    if (::pipe2(s_request, O_CLOEXEC) != 0)
        return;
    if (::pipe2(s_done, O_CLOEXEC) != 0) {
        ::close(s_request[0]);
        ::close(s_request[1]);
        s_request[0] = s_request[1] = -1;
        return;
    }
    s_mainThread = w32::GetCurrentThreadId();
    pthread_t watcher;
    if (pthread_create(&watcher, nullptr, watch, nullptr) != 0)
        return;
    pthread_detach(watcher);
    // Stored last: if a pipe or the thread could not be made, the id stays zero and no faulting
    // thread waits for an answer that cannot come.
    s_mainThreadId.store(currentThreadId());
}

bool requestCrashRescue(int waitMilliseconds)
{
    const long main = s_mainThreadId.load();
    // The main thread cannot wait for itself to answer.
    if (main == 0 || currentThreadId() == main)
        return false;
    const char byte = 1;
    if (::write(s_request[1], &byte, 1) != 1)
        return false;
    pollfd answer{s_done[0], POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&answer, 1, waitMilliseconds);
        if (ready > 0) {
            char done = 0;
            return ::read(s_done[0], &done, 1) == 1;
        }
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Reads and clears in one step, so an ordinary quit later is not mistaken for a rescue.
bool takeCrashRescueRequest() { return s_requested.exchange(false); }

void crashRescueDone()
{
    const char byte = 1;
    if (s_done[1] >= 0 && ::write(s_done[1], &byte, 1) != 1)
        return;
}

kyString::IString recoveredPath(const kyString::IString& documentPath)
{
    const std::string path = documentPath.asUTF8();
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot counts only after the last slash and not as the name's first character. "/a/b.psd" has
    // its slash at 2 and dot at 4, giving "/a/b (recovered).psd"; "/a/.b" has its dot at 3, which
    // is not above 2 + 1, so it has no extension.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string stem = hasExtension ? path.substr(0, dot) : path;
    const std::string extension = hasExtension ? path.substr(dot) : std::string();
    std::string candidate = stem + " (recovered)" + extension;
    for (int number = 2; exists(candidate); ++number)
        candidate = stem + " (recovered " + std::to_string(number) + ")" + extension;
    return kyString::IString(candidate.c_str(), kyString::UTF8Encoding);
}

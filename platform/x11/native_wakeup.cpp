/*
 * Runs a thread that sleeps in poll() on the X connection and on a pipe to itself, and answers
 * activity on either with a posted WM_NULL. watch() sets m_pending before it posts and pumped()
 * clears it; in between the thread waits on m_changed, or input still unread on the connection
 * would make it spin.
 */
#include "platform/x11/native_wakeup.h"

#include "platform/w32/core/messages.h"
#include "platform/w32/input/message_queue.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace w32::x11 {

NativeWakeup::NativeWakeup(int connection) : m_connection(connection)
{
    if (pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        m_pipe[0] = m_pipe[1] = -1;
    m_watcher = std::thread([this] { watch(); });
}

NativeWakeup::~NativeWakeup()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    // The watcher may be waiting on the condition or in poll(), so both are woken.
    m_changed.notify_all();
    eventsQueued();  // ends the watcher's poll
    m_watcher.join();
    for (int fd : m_pipe)
        if (fd >= 0)
            close(fd);
}

void NativeWakeup::pumped(DWORD threadId)
{
    // Stored before m_pending is cleared, so the watcher released below posts to this thread.
    m_thread = threadId;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending = false;
    }
    m_changed.notify_all();
}

void NativeWakeup::eventsQueued()
{
    const char byte = 1;
    // A full pipe may refuse the byte: those already in it wake the poll.
    if (m_pipe[1] >= 0)
        (void)!write(m_pipe[1], &byte, 1);
}

void NativeWakeup::watch()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopping || !m_pending; });
            if (m_stopping)
                return;
        }
        pollfd p[2]{{m_connection, POLLIN, 0}, {m_pipe[0], POLLIN, 0}};
        if (poll(p, 2, -1) <= 0)
            continue;
        char drain[64];
        while (m_pipe[0] >= 0 && read(m_pipe[0], drain, sizeof drain) > 0) {
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping)
                return;
            m_pending = true;
        }
        if (const DWORD thread = m_thread)
            PostThreadMessageW(thread, WM_NULL, 0, 0);
    }
}

}  // namespace w32::x11

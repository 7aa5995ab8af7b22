/*
 * Exercises messages that cross threads: posts, sends, a quit, and what a sender gets when the
 * receiving thread has ended. A window belongs to the thread that created it and its procedure
 * runs there, so most tests have a worker create the window and the main thread address it.
 * Workers usually publish a window or thread id through an atomic, and the other side spins until
 * it is set. Windows of the "Answering" class reply to WM_APP with the id of the thread running
 * their procedure, which shows where a send was handled.
 */
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace w32;

namespace {

LRESULT answerWithThreadId(HWND hwnd, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_APP)
        return static_cast<LRESULT>(GetCurrentThreadId());
    return DefWindowProcW(hwnd, m, w, l);
}

void registerAnswering()
{
    // Several tests register this class in one process. The result is ignored because a repeat
    // that fails on the existing name leaves the first registration usable.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &answerWithThreadId;
    wc.lpszClassName = u"Answering";
    RegisterClassExW(&wc);
}

HWND createAnswering()
{
    // The calling thread becomes the window's owner, so this has to be called on the thread that
    // is meant to answer.
    return CreateWindowExW(0, u"Answering", nullptr, 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

TEST(Threads, PostsFromFourThreadsAllArriveInEachSendersOrder)
{
    w32test::Spy spy;
    const HWND w = spy.create(0, 0, 0, 10, 10);
    constexpr int senders = 4;
    constexpr int perSender = 2000;
    std::vector<std::thread> threads;
    for (int s = 0; s < senders; ++s)
        threads.emplace_back([w, s] {
            // Each sender has its own message number and counts up in wParam: sender 2's eighth
            // post is WM_APP + 2 with wParam 7. A refused post is repeated with the same number,
            // so the sequence has no gaps.
            for (int i = 0; i < perSender; ++i)
                while (!PostMessageW(w, WM_APP + static_cast<UINT>(s), static_cast<WPARAM>(i), 0)) {
                }
        });
    int next[senders] = {};
    int received = 0;
    MSG msg;
    // The count ends the loop at 8000 messages; one more GetMessageW would block on an empty
    // queue.
    while (received < senders * perSender && GetMessageW(&msg, nullptr, 0, 0)) {
        const int s = static_cast<int>(msg.message - WM_APP);
        ASSERT_GE(s, 0);
        ASSERT_LT(s, senders);
        // Order is checked per sender only, because posts from different threads may interleave in
        // any way.
        ASSERT_EQ(msg.wParam, static_cast<WPARAM>(next[s]));
        ++next[s];
        ++received;
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(received, senders * perSender);
}

TEST(Threads, SendAcrossThreadsRunsInTheReceiverWhileItPumps)
{
    registerAnswering();
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> stop{false};
    DWORD receiverId = 0;
    std::thread receiver([&] {
        // Written before the atomic window is stored. The main thread loads that atomic before it
        // reads this plain variable, so the read is ordered without a join.
        receiverId = GetCurrentThreadId();
        window = createAnswering();
        MSG msg;
        while (!stop.load()) {
            WaitMessage();
            // Sent messages run inside the peek itself and are not returned by it; only posted
            // ones reach DispatchMessageW.
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
        }
    });
    while (!window.load())
        std::this_thread::yield();
    const LRESULT answer = SendMessageW(window.load(), WM_APP, 0, 0);
    EXPECT_EQ(answer, static_cast<LRESULT>(receiverId));
    EXPECT_NE(answer, static_cast<LRESULT>(GetCurrentThreadId()));
    // The flag must be set before the wake-up is posted. The other way round, the receiver could
    // wake, still see false and go back to sleep in WaitMessage.
    stop = true;
    PostThreadMessageW(receiverId, WM_NULL, 0, 0);
    receiver.join();
}

TEST(Threads, TwoThreadsSendingToEachOtherAtOnceBothComplete)
{
    registerAnswering();
    LRESULT answers[2] = {0, 0};
    DWORD ids[2] = {0, 0};
    std::atomic<int> ready{0};
    std::atomic<HWND> windows[2] = {nullptr, nullptr};
    std::atomic<int> sendsDone{0};
    auto body = [&](int self) {
        ids[self] = GetCurrentThreadId();
        windows[self] = createAnswering();
        ++ready;
        // Neither side may send before both windows exist, or it could read a null handle from the
        // other's slot.
        while (ready.load() < 2)
            std::this_thread::yield();
        // Both threads can be inside this call at once, so each has to serve the incoming send
        // while waiting for its own answer; otherwise both would hang.
        answers[self] = SendMessageW(windows[1 - self].load(), WM_APP, 0, 0);
        ++sendsDone;
        // Keep serving until the other side has its answer too.
        MSG msg;
        // Peeking runs any send still pending. A thread that left as soon as it had its own answer
        // could end before answering the other.
        while (sendsDone.load() < 2)
            PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
        DestroyWindow(windows[self].load());
    };
    std::thread a(body, 0);
    std::thread b(body, 1);
    a.join();
    b.join();
    EXPECT_EQ(answers[0], static_cast<LRESULT>(ids[1]));
    EXPECT_EQ(answers[1], static_cast<LRESULT>(ids[0]));
}

TEST(Threads, SendToAThreadThatHasEndedReturnsZero)
{
    registerAnswering();
    HWND orphan = nullptr;
    std::thread owner([&] { orphan = createAnswering(); });
    owner.join();
    EXPECT_EQ(SendMessageW(orphan, WM_APP, 0, 0), 0);
    EXPECT_FALSE(PostMessageW(orphan, WM_APP, 0, 0));
    EXPECT_FALSE(IsWindow(orphan));  // the thread took its windows along
}

TEST(Threads, SendToAThreadThatEndsWhileWaitedForReturnsZero)
{
    registerAnswering();
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> sending{false};
    std::thread owner([&] {
        window = createAnswering();
        while (!sending.load())
            std::this_thread::yield();
        std::this_thread::yield();  // ends without ever pumping
    });
    while (!window.load())
        std::this_thread::yield();
    sending = true;
    // The owner may end before this send starts or while it waits. Both orders must give 0, and
    // the call must not hang on a thread that never pumps.
    EXPECT_EQ(SendMessageW(window.load(), WM_APP, 0, 0), 0);
    owner.join();
}

TEST(Threads, PostThreadMessageReachesTheThreadsQueue)
{
    std::atomic<DWORD> id{0};
    std::atomic<UINT> got{0};
    std::thread worker([&] {
        id = GetCurrentThreadId();
        MSG msg;
        GetMessageW(&msg, nullptr, 0, 0);
        got = msg.message;
    });
    while (!id.load())
        std::this_thread::yield();
    // The id is published before the worker first asks for a message, so early posts may be
    // refused until its queue exists.
    while (!PostThreadMessageW(id.load(), WM_APP + 9, 0, 0))
        std::this_thread::yield();
    worker.join();
    EXPECT_EQ(got.load(), WM_APP + 9);
    // The worker has been joined, so its id no longer names a running thread.
    EXPECT_FALSE(PostThreadMessageW(id.load(), WM_APP, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

TEST(Threads, AQuitPostedFromAnotherThreadEndsALoopThatTakesOnlyOneWindowsMessages)
{
    registerAnswering();
    std::atomic<DWORD> id{0};
    // The start values differ from every expected result; -2 also differs from the -1 that
    // GetMessageW returns on error.
    std::atomic<int> answer{-2};
    std::atomic<int> code{-1};
    std::thread worker([&] {
        const HWND window = createAnswering();
        id = GetCurrentThreadId();
        MSG msg;
        // The filter names one window, while a quit belongs to the thread. It must pass the filter
        // anyway, return 0 and carry its exit code 5 in wParam.
        answer = GetMessageW(&msg, window, 0, 0);
        code = static_cast<int>(msg.wParam);
        DestroyWindow(window);
    });
    while (!id.load())
        std::this_thread::yield();
    while (!PostThreadMessageW(id.load(), WM_QUIT, 5, 0))
        std::this_thread::yield();
    worker.join();
    EXPECT_EQ(answer.load(), 0);
    EXPECT_EQ(code.load(), 5);
}

/*
 * Runs a DDE server and its clients inside one process and checks connections, transactions, name
 * ownership, timeouts and stalled socket peers. The fixture's server thread registers a name and
 * pumps messages; its callback copies what it was given into g_seen under g_mutex and signals
 * g_changed, and the test thread then reads those records. The same mutex and condition variable
 * let a test stop the server from pumping and set it going again. The runtime folder must be set
 * before the server starts, because the endpoint's socket lies in it.
 */
#include "platform/os/dde.h"

#include "foundation/core/program_clock.h"
#include "platform/os/frames.h"
#include "platform/os/runtime_folder.h"
#include "platform/os/unix_socket_path.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/input/message_queue.h"
#include "private_folder.h"

#include <gtest/gtest.h>

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace w32;

// What the server's callback saw, with the thread it ran on.
struct Seen {
    UINT type;
    std::string topic;
    std::string item;
    std::string data;
    bool onOwnerThread;
};

// Guards g_seen, g_answer and the hold flags while the server thread runs.
std::mutex g_mutex;
std::condition_variable g_changed;
std::vector<Seen> g_seen;
// Set, like g_serverThread, on the server thread before it registers its name, so both are ready
// when the first connection reaches the callback.
DWORD g_serverInstance = 0;
DWORD g_serverThread = 0;
// The callback's result for everything but a connect. With DDE_FBUSY the client's execute gives 0
// and the error DMLERR_NOTPROCESSED.
DWORD g_answer = DDE_FACK;
// g_holdAfterConnect arms the hold, the connect callback turns it into g_holding, and g_release
// ends it. g_holding stays true afterwards, so the waits test both flags.
bool g_holdAfterConnect = false;
bool g_holding = false;
bool g_release = false;

// Narrows each UTF-16 unit to one char, which keeps ASCII names intact and no others.
std::string text(DWORD instance, HSZ handle)
{
    char16_t buffer[256] = {};
    const DWORD length = DdeQueryStringW(instance, handle, buffer, 256, CP_WINUNICODE);
    return std::string(buffer, buffer + length);
}

// On a connect the first string is the topic and the second the service name, so Seen::item then
// holds the service.
HDDEDATA serverCallback(UINT type, UINT, HCONV, HSZ one, HSZ two, HDDEDATA data, ULONG_PTR, ULONG_PTR)
{
    Seen seen{type, one ? text(g_serverInstance, one) : "", two ? text(g_serverInstance, two) : "", "",
              GetCurrentThreadId() == g_serverThread};
    if (data) {
        DWORD size = 0;
        const BYTE* bytes = DdeAccessData(data, &size);
        seen.data.assign(reinterpret_cast<const char*>(bytes), size);
        DdeUnaccessData(data);
    }
    std::unique_lock<std::mutex> lock(g_mutex);
    // A holding server answers nothing more, even a transaction that reached
    // it in the same delivery as the connection.
    if (type != XTYP_CONNECT)
        g_changed.wait(lock, [] { return !g_holding || g_release; });
    // Recorded only after the wait above, so a transaction that reaches a held server is not
    // counted by waitForCallbacks until the release.
    g_seen.push_back(seen);
    g_changed.notify_all();
    if (type == XTYP_CONNECT) {
        // The callback only sets the flag and returns, so the connection is still accepted; the
        // thread then blocks in its message loop.
        if (g_holdAfterConnect) {
            // Stops serving: the thread no longer retrieves messages.
            g_holding = true;
            g_changed.notify_all();
        }
        // A connect is answered with a truth value carried in the handle. Topics other than
        // exactly "System" are refused.
        return reinterpret_cast<HDDEDATA>(std::uintptr_t(seen.topic == "System"));
    }
    return reinterpret_cast<HDDEDATA>(std::uintptr_t(g_answer));
}

HDDEDATA silentCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

// A server on a thread of its own that retrieves messages until told to
// quit; the name it registers is "Quillmarch".
class DdeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("QM_RUNTIME_DIR", folder.path().c_str(), 1);
        // These globals outlive a test, so what the previous one left must be cleared before a
        // server starts.
        std::lock_guard<std::mutex> lock(g_mutex);
        g_seen.clear();
        g_answer = DDE_FACK;
        g_holdAfterConnect = g_holding = g_release = false;
    }
    void TearDown() override
    {
        // Also needed when an assertion ends the test early: destroying a std::thread that is
        // still joinable terminates the program.
        stopServer();
        ::unsetenv("QM_RUNTIME_DIR");
    }

    // Returns only once the name is registered, so a client can connect straight away.
    void startServer()
    {
        std::promise<void> ready;
        server = std::thread([this, &ready] {
            g_serverThread = GetCurrentThreadId();
            DWORD instance = 0;
            // The flag refuses connections from this very instance; each Client has an instance of
            // its own and gets through.
            EXPECT_EQ(DdeInitializeW(&instance, serverCallback, CBF_FAIL_SELFCONNECTIONS, 0), DMLERR_NO_ERROR);
            g_serverInstance = instance;
            // Read by stopServer on the test thread; the promise, fulfilled after this write,
            // makes it visible there.
            serverThreadId = GetCurrentThreadId();
            HSZ name = DdeCreateStringHandleW(instance, u"Quillmarch", CP_WINUNICODE);
            EXPECT_NE(DdeNameService(instance, name, nullptr, DNS_REGISTER), nullptr);
            DdeFreeStringHandle(instance, name);
            ready.set_value();
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
                DispatchMessageW(&msg);
                // While a test holds the server, the thread waits here and retrieves no messages,
                // so transactions stay unanswered.
                std::unique_lock<std::mutex> lock(g_mutex);
                g_changed.wait(lock, [] { return !g_holding || g_release; });
            }
            DdeUninitialize(instance);
        });
        ready.get_future().wait();
    }
    void stopServer()
    {
        // Lets a test stop the server itself, with TearDown calling this again to no effect.
        if (!server.joinable())
            return;
        {
            // The release must come along with the quit message: a held loop would never get back
            // to GetMessageW to see WM_QUIT, and join would hang.
            std::lock_guard<std::mutex> lock(g_mutex);
            g_release = true;
            g_changed.notify_all();
        }
        PostThreadMessageW(serverThreadId, WM_QUIT, 0, 0);
        server.join();
    }
    // Has no time limit, so a count higher than the callbacks that really come hangs the test.
    static void waitForCallbacks(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(g_mutex);
        g_changed.wait(lock, [count] { return g_seen.size() >= count; });
    }

    PrivateFolder folder;
    std::thread server;
    DWORD serverThreadId = 0;
};

struct Client {
    Client() { EXPECT_EQ(DdeInitializeW(&instance, silentCallback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR); }
    ~Client() { DdeUninitialize(instance); }
    HCONV connect(const char16_t* service, const char16_t* topic)
    {
        HSZ s = DdeCreateStringHandleW(instance, service, CP_WINUNICODE);
        HSZ t = DdeCreateStringHandleW(instance, topic, CP_WINUNICODE);
        HCONV conversation = DdeConnect(instance, s, t, nullptr);
        DdeFreeStringHandle(instance, s);
        DdeFreeStringHandle(instance, t);
        return conversation;
    }
    // Gives the acknowledgement flags, or 0 when the transaction failed.
    DWORD execute(HCONV conversation, const std::u16string& command, DWORD timeout = 1000)
    {
        // The size includes the terminating null: "[busy]" has 6 units and goes out as 2 * 6 + 2 =
        // 14 bytes.
        HDDEDATA data = DdeCreateDataHandle(instance, reinterpret_cast<const BYTE*>(command.c_str()),
                                            DWORD(2 * command.size() + 2), 0, nullptr, 0, 0);
        DWORD flags = 0;
        // A length of 0xFFFFFFFF tells DdeClientTransaction that the first argument is a data
        // handle and not a plain buffer.
        const HDDEDATA result = DdeClientTransaction(reinterpret_cast<const BYTE*>(data), 0xFFFFFFFF, conversation,
                                                     nullptr, 0, XTYP_EXECUTE, timeout, &flags);
        return DWORD(reinterpret_cast<std::uintptr_t>(result));
    }
    // Must be zero before DdeInitializeW, which takes any other value as an existing instance to
    // initialize again.
    DWORD instance = 0;
};

// The bytes the server should see for a command, terminating null included, to match what
// Client::execute sends.
std::string bytesOf(const std::u16string& text)
{
    return std::string(reinterpret_cast<const char*>(text.c_str()), 2 * text.size() + 2);
}

TEST_F(DdeTest, ExecuteAndPokeReachTheOwnerThreadAsBytes)
{
    startServer();
    Client client;
    HCONV conversation = client.connect(u"QUILLMARCH", u"System");
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ(client.execute(conversation, u"[open(\"a.qm\")]"), DDE_FACK);

    // The null in the middle shows that the given length, not the end of a text, decides how much
    // is poked.
    const std::string poked("x\0y", 3);
    HSZ item = DdeCreateStringHandleW(client.instance, u"Files", CP_WINUNICODE);
    DWORD flags = 0;
    EXPECT_NE(DdeClientTransaction(reinterpret_cast<const BYTE*>(poked.data()), 3, conversation, item, 1, XTYP_POKE,
                                   1000, &flags),
              nullptr);
    EXPECT_EQ(flags, DDE_FACK);
    DdeFreeStringHandle(client.instance, item);
    EXPECT_TRUE(DdeDisconnect(conversation));
    // The first call ended the conversation, so its handle is no longer valid.
    EXPECT_FALSE(DdeDisconnect(conversation));
    // Connect, execute, poke and disconnect make four. The disconnect runs on the server thread,
    // so its record must be waited for before the count is checked.
    waitForCallbacks(4);

    std::lock_guard<std::mutex> lock(g_mutex);
    ASSERT_EQ(g_seen.size(), 4u);
    EXPECT_EQ(g_seen[0].type, XTYP_CONNECT);
    EXPECT_EQ(g_seen[0].topic, "System");
    EXPECT_EQ(g_seen[0].item, "QUILLMARCH");  // the name the client asked for
    EXPECT_EQ(g_seen[1].type, XTYP_EXECUTE);
    EXPECT_EQ(g_seen[1].data, bytesOf(u"[open(\"a.qm\")]"));
    EXPECT_EQ(g_seen[2].type, XTYP_POKE);
    EXPECT_EQ(g_seen[2].item, "Files");
    EXPECT_EQ(g_seen[2].data, poked);
    EXPECT_EQ(g_seen[3].type, XTYP_DISCONNECT);
    for (const Seen& seen : g_seen)
        EXPECT_TRUE(seen.onOwnerThread);
}

TEST_F(DdeTest, RefusedConnectionsAndAnswersWithoutAcknowledgement)
{
    startServer();
    Client client;
    // Here the server's callback says no to the topic; in the next call no server owns the name at
    // all. Both give a null conversation.
    EXPECT_EQ(client.connect(u"Quillmarch", u"Other"), nullptr);
    EXPECT_EQ(client.connect(u"Nobody", u"System"), nullptr);
    EXPECT_EQ(DdeGetLastError(client.instance), DMLERR_NO_CONV_ESTABLISHED);
    HCONV conversation = client.connect(u"Quillmarch", u"System");
    ASSERT_NE(conversation, nullptr);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_answer = DDE_FBUSY;
    }
    EXPECT_EQ(client.execute(conversation, u"[busy]"), 0u);
    EXPECT_EQ(DdeGetLastError(client.instance), DMLERR_NOTPROCESSED);
    // Over the cap: refused before anything is sent.
    const std::u16string huge(40000, u'x');
    // 40000 units come to 80002 bytes with the terminating null.
    EXPECT_EQ(client.execute(conversation, huge), 0u);
    DdeDisconnect(conversation);
}

TEST_F(DdeTest, ANameHasOneOwnerUntilItIsUnregistered)
{
    startServer();
    DWORD other = 0;
    ASSERT_EQ(DdeInitializeW(&other, silentCallback, 0, 0), DMLERR_NO_ERROR);
    HSZ name = DdeCreateStringHandleW(other, u"quillmarch", CP_WINUNICODE);
    // Differs from the server's name only in case, so it counts as the same name and is taken.
    EXPECT_EQ(DdeNameService(other, name, nullptr, DNS_REGISTER), nullptr);
    stopServer();
    // Stopping the server uninitialized its instance, which gave the name up.
    EXPECT_NE(DdeNameService(other, name, nullptr, DNS_REGISTER), nullptr);
    // A null name unregisters every name of the instance.
    EXPECT_NE(DdeNameService(other, nullptr, nullptr, DNS_UNREGISTER), nullptr);
    DdeFreeStringHandle(other, name);

    DWORD clientOnly = 0;
    ASSERT_EQ(DdeInitializeW(&clientOnly, silentCallback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
    HSZ mine = DdeCreateStringHandleW(clientOnly, u"Mine", CP_WINUNICODE);
    EXPECT_EQ(DdeNameService(clientOnly, mine, nullptr, DNS_REGISTER), nullptr);
    DdeFreeStringHandle(clientOnly, mine);
    EXPECT_TRUE(DdeUninitialize(clientOnly));
    EXPECT_FALSE(DdeUninitialize(clientOnly));
    EXPECT_TRUE(DdeUninitialize(other));
}

TEST_F(DdeTest, AServerThatStopsPumpingTimesTheClientOutOnTheProgramClock)
{
    // Set before the server thread exists, so no lock is needed.
    g_holdAfterConnect = true;
    startServer();
    Client client;
    HCONV conversation = client.connect(u"Quillmarch", u"System");
    ASSERT_NE(conversation, nullptr);
    {
        // Installed only after connecting, so just the execute below is timed by the manual clock.
        kyOS::ScopedManualClock clock;
        std::atomic<DWORD> result{1};
        std::atomic<bool> done{false};
        const kyOS::ClockNanoseconds start = kyOS::clockNow();
        // The execute blocks until the clock moves, so it needs a thread of its own while this one
        // advances the time.
        std::thread sender([&] {
            result = client.execute(conversation, u"[late]");
            done = true;
        });
        // Advancing before the sender sleeps on the clock would set its deadline later than
        // planned. Checking done keeps the loop from spinning forever if the execute returns
        // early.
        while (!done && clock.clock().sleeperCount() == 0)
            std::this_thread::yield();
        clock.advanceMilliseconds(999);
        // The advance may wake the sender, so wait until it sleeps again before judging that 999
        // of its 1000 milliseconds did not end it.
        while (!done && clock.clock().sleeperCount() == 0)
            std::this_thread::yield();
        EXPECT_FALSE(done);
        clock.advanceMilliseconds(1);
        sender.join();
        EXPECT_EQ(result, 0u);
        EXPECT_EQ(kyOS::clockNow() - start, 1000 * kyOS::nanosecondsPerMillisecond);
        EXPECT_EQ(DdeGetLastError(client.instance), DMLERR_EXECACKTIMEOUT);
    }
    // Once the server serves again, its late answer is not taken for the next.
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_answer = DDE_FBUSY;
        g_release = true;
        g_changed.notify_all();
    }
    // The connect and the late execute make two. The callback records and reads g_answer under one
    // lock, so the late one has taken DDE_FBUSY before the answer changes below; mistaking it for
    // the next reply would give 0.
    waitForCallbacks(2);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_answer = DDE_FACK;
    }
    EXPECT_EQ(client.execute(conversation, u"[next]"), DDE_FACK);
}

// A raw peer of this process's endpoint, as another program of the user
// could be; -1 when it cannot connect.
int connectRawPeer()
{
    // Server and test share a process, so our own process id names the server's socket.
    const std::string path = runtime::runtimeFolder() + "/endpoint-" + std::to_string(::getpid()) + ".sock";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && !w32::unixsocket::connectTo(fd, path)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A whole connect frame for the service "Quillmarch", topic "System".
std::string connectFrame(std::uint32_t sequence)
{
    // The payload is 1 byte of kind, three 4-byte numbers, then each text as a 4-byte count and
    // its units: 1 + 12 + (4 + 20) + (4 + 12) = 53 bytes. With the 4-byte size in front the frame
    // is 57.
    std::string payload(1, 'C');
    // Lowest byte first, whatever the machine's own order.
    auto u32 = [&payload](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            payload.push_back(char(value >> (8 * i) & 0xFF));
    };
    auto text = [&](const std::u16string& value) {
        // The count is in UTF-16 units, not bytes.
        u32(std::uint32_t(value.size()));
        for (char16_t unit : value) {
            payload.push_back(char(unit & 0xFF));
            payload.push_back(char(unit >> 8));
        }
    };
    u32(sequence);
    u32(0);
    u32(0);
    text(u"Quillmarch");
    text(u"System");
    std::string frame;
    const std::uint32_t size = std::uint32_t(payload.size());
    for (int i = 0; i < 4; ++i)
        frame.push_back(char(size >> (8 * i) & 0xFF));
    return frame + payload;
}

// One send must take everything; a short write counts as failure. MSG_NOSIGNAL turns a closed peer
// into false instead of a SIGPIPE that would end the test program.
bool sendAll(int fd, const std::string& bytes)
{
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

// A peer that stops inside a frame holds up nobody: another conversation is
// served meanwhile, the stalled peer may still finish its frame, and one
// that stays stalled past the frame deadline on the program clock is closed.
// A socket address holds 107 bytes of path; a build or CI folder can put the
// runtime folder deeper than that.
TEST_F(DdeTest, ARuntimeFolderDeeperThanASocketAddressHoldsStillServes)
{
    const std::string deep = folder.path() + "/" + std::string(120, 'd');
    // The mode matters: runtimeFolder refuses a folder that is not exactly 0700. The last
    // component alone is 120 bytes, so the path is too long wherever the private folder lies.
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
    ::setenv("QM_RUNTIME_DIR", deep.c_str(), 1);
    startServer();
    Client client;
    HCONV conversation = client.connect(u"Quillmarch", u"System");
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ(client.execute(conversation, u"[deep]"), DDE_FACK);
    const int raw = connectRawPeer();
    EXPECT_GE(raw, 0);
    if (raw >= 0)
        ::close(raw);
    DdeDisconnect(conversation);
}

TEST_F(DdeTest, APeerThatStallsInsideAFrameHoldsUpNobody)
{
    const std::int64_t kHour = 3600 * 1000;
    frames::setFrameDeadlineMs(kHour);  // no real wait ever reaches it
    startServer();
    const int stalled = connectRawPeer();
    ASSERT_GE(stalled, 0);
    const std::string frame = connectFrame(7);
    // Two bytes stop the peer even inside the 4-byte size.
    ASSERT_TRUE(sendAll(stalled, frame.substr(0, 2)));

    Client client;
    HCONV conversation = client.connect(u"Quillmarch", u"System");
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ(client.execute(conversation, u"[meanwhile]"), DDE_FACK);
    DdeDisconnect(conversation);

    ASSERT_TRUE(sendAll(stalled, frame.substr(2)));
    std::string reply;
    ASSERT_EQ(frames::readFrame(stalled, reply), frames::ReadResult::Frame);
    // The reply is 'c', the sequence 7 from the request and the number 1, 1 + 4 + 4 = 9 bytes. The
    // explicit length keeps the nulls.
    EXPECT_EQ(reply, std::string("c\x07\0\0\0\x01\0\0\0", 9));

    // The endpoint thread may still read the clock after this test ends, so
    // the clock outlives it.
    static kyOS::ManualClock* clock = new kyOS::ManualClock;
    // Replaced before the second partial frame is sent, so that frame's deadline is counted on the
    // manual clock.
    kyOS::replaceProgramClock(clock);
    ASSERT_TRUE(sendAll(stalled, connectFrame(8).substr(0, 3)));
    int unread = 1;
    // SIOCOUTQ tells how much the other end has not read yet. Advancing earlier could let the
    // deadline start after the jump and never be reached.
    while (::ioctl(stalled, SIOCOUTQ, &unread) == 0 && unread > 0)
        std::this_thread::yield();  // until the endpoint has taken the bytes
    clock->advanceMilliseconds(kHour - 1);
    char byte;
    // With nothing to read, an open connection gives -1 here, while a closed one would give 0.
    EXPECT_EQ(::recv(stalled, &byte, 1, MSG_DONTWAIT), -1) << "closed before its deadline";
    clock->advanceMilliseconds(1);
    pollfd watched = {stalled, POLLIN, 0};
    ASSERT_EQ(::poll(&watched, 1, 60000), 1);  // a safety net only: the close comes at once
    // 0 is an orderly end and -1 a reset; either shows that the endpoint closed the connection.
    EXPECT_LE(::recv(stalled, &byte, 1, 0), 0);
    ::close(stalled);
    kyOS::replaceProgramClock(nullptr);
}

TEST(DdeStrings, HandlesCompareWithoutCaseAndKeepTheirText)
{
    DWORD instance = 0;
    ASSERT_EQ(DdeInitializeW(&instance, silentCallback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
    HSZ a = DdeCreateStringHandleW(instance, u"System", CP_WINUNICODE);
    HSZ b = DdeCreateStringHandleW(instance, u"SYSTEM", CP_WINUNICODE);
    HSZ c = DdeCreateStringHandleW(instance, u"Topic", CP_WINUNICODE);
    EXPECT_EQ(DdeCmpStringHandles(a, b), 0);
    EXPECT_EQ(DdeCmpStringHandles(a, c), -1);
    EXPECT_EQ(DdeCmpStringHandles(c, a), 1);
    // A code page other than CP_WINUNICODE is refused.
    EXPECT_EQ(DdeCreateStringHandleW(instance, u"x", 1252), nullptr);
    char16_t buffer[4];
    EXPECT_EQ(DdeQueryStringW(instance, a, nullptr, 0, CP_WINUNICODE), 6u);
    // Four units hold three characters and the terminating null, and the result counts only the
    // characters.
    EXPECT_EQ(DdeQueryStringW(instance, a, buffer, 4, CP_WINUNICODE), 3u);
    EXPECT_EQ(std::u16string(buffer), u"Sys");
    // Equal texts share one counted entry: two creations allow two frees, and the third one, on b
    // again, fails.
    EXPECT_TRUE(DdeFreeStringHandle(instance, a));
    EXPECT_EQ(DdeCmpStringHandles(b, c), -1);  // b still holds the text
    EXPECT_TRUE(DdeFreeStringHandle(instance, b));
    EXPECT_FALSE(DdeFreeStringHandle(instance, b));
    DdeFreeStringHandle(instance, c);

    const BYTE bytes[] = {1, 2, 3};
    // The 3 bytes are placed at offset 1, so the whole object is 4 bytes long and reading from
    // offset 1 gives 3.
    HDDEDATA data = DdeCreateDataHandle(instance, bytes, 3, 1, nullptr, 0, 0);
    BYTE out[8] = {};
    EXPECT_EQ(DdeGetData(data, nullptr, 0, 0), 4u);
    EXPECT_EQ(DdeGetData(data, out, 8, 1), 3u);
    EXPECT_EQ(out[2], 3);
    EXPECT_TRUE(DdeFreeDataHandle(data));
    EXPECT_FALSE(DdeFreeDataHandle(data));
    DdeUninitialize(instance);
}

}  // namespace

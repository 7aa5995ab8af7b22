/*
 * Drives a DDE client in this process against a server in a spawned one, and checks which names,
 * topics and commands the pair accepts. The peer reports one line per event, so reading a line is
 * also how a test waits: it blocks until the peer has got that far. The fixture puts a fresh
 * runtime folder into the environment before a test spawns its peers, which inherit it. The last
 * test spawns nothing and looks at a server object that was not initialized and at the copying of
 * a memory block.
 */
#include "services/shell/dde_client.h"
#include "services/shell/dde_server.h"

#include "foundation/core/program_clock.h"
#include "platform/w32/core/process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ftw.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace {

// The other process, its standard output read line by line and its standard
// input held open until it should go.
class Peer {
public:
    Peer(const char* mode, const char* service)
    {
        int out[2], in[2];
        // Close-on-exec keeps the raw pipe ends out of the child. If the child held a write end of
        // its own standard input, closing ours would not end its read.
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The copies that dup2 makes lack the close-on-exec flag, so descriptors 0 and 1 are what
        // survives of the pipes in the child.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        const char* argv[] = {QM_DDE_PEER, mode, service, nullptr};
        // posix_spawn returns an error number instead of setting errno; a pid of -1 makes the
        // destructor and exitCode() skip the process.
        if (::posix_spawn(&m_pid, QM_DDE_PEER, &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(in[0]);
        // The child's ends are closed here by now, so fgets meets the end of the file once the
        // peer exits instead of blocking.
        m_output = ::fdopen(out[0], "r");
        m_input = in[1];
    }
    // Closing the input first lets a holding peer leave its read; the signal then ends one that
    // still waits for messages, and waitpid collects it. After exitCode() the pid is -1, so no
    // signal goes to a process already collected.
    ~Peer()
    {
        releaseInput();
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_output)
            std::fclose(m_output);
    }
    // The next line it reported; empty when it ended.
    std::string line()
    {
        char buffer[512];
        if (!m_output || !std::fgets(buffer, sizeof buffer, m_output))
            return std::string();
        std::string text(buffer);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    void releaseInput()
    {
        if (m_input >= 0)
            ::close(m_input);
        // Makes a second call harmless: the destructor calls this again after a test has done so.
        m_input = -1;
    }
    // Waits for the peer to end by itself, so a test has to make it quit first. Gives -1 for a
    // peer that did not start, was ended by a signal or was already collected.
    int exitCode()
    {
        int status = 0;
        if (m_pid <= 0 || ::waitpid(m_pid, &status, 0) != m_pid)
            return -1;
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    FILE* m_output = nullptr;
    int m_input = -1;
};

// Claims the same service name as the peers, so that it collides with one that is running, and
// accepts just the System topic; a comparison result of 0 means equal.
class SystemTopicServer : public kyBaseDDEServer {
public:
    bool onInitialize() override { return registerService(u"Quillmarch"); }
    bool onConnect(w32::HSZ topic, w32::HSZ, void*, bool) override
    {
        return compareStringHandle(topic, u"System") == 0;
    }
};

class TwoProcesses : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dde.XXXXXX";
        // mkdtemp writes the unique name over the six X characters in place, which is why the
        // folder is copied from the string afterwards.
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
        folder = pattern;
        ::setenv("QM_RUNTIME_DIR", folder.c_str(), 1);
    }
    // The depth-first walk removes the contents before the folder, and links are removed rather
    // than followed. The peers are locals of the test body, so they are gone by now.
    void TearDown() override
    {
        ::nftw(
            folder.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    std::string folder;
};

TEST_F(TwoProcesses, ACommandReachesTheServersPumpingThreadAndIsAcknowledged)
{
    Peer peer("serve", "Quillmarch");
    ASSERT_EQ(peer.line(), "ready");
    kyDDEClient client;
    EXPECT_FALSE(client.execute(u"[open(\"early.qm\")]"));
    EXPECT_FALSE(client.connect(u"Quillmarch", u"Other"));
    EXPECT_EQ(peer.line(), "refuse");
    // The lower-case name still finds the server: service names match without regard to case.
    ASSERT_TRUE(client.connect(u"quillmarch", u"System"));
    EXPECT_EQ(peer.line(), "connect");
    EXPECT_FALSE(client.connect(u"Quillmarch", u"System"));  // already connected
    EXPECT_TRUE(client.execute(u"[open(\"a b.qm\")]"));
    // "owner" says that the callback ran on the thread that created the server, the one that
    // retrieves its messages.
    EXPECT_EQ(peer.line(), "execute [open(\"a b.qm\")] owner");
    EXPECT_TRUE(client.disconnect());
    EXPECT_EQ(peer.line(), "disconnect");
    EXPECT_FALSE(client.execute(u"[after]"));

    ASSERT_TRUE(client.connect(u"Quillmarch", u"System"));
    // The next report is the new connection, so the command sent after the disconnect did not
    // reach the peer.
    EXPECT_EQ(peer.line(), "connect");
    EXPECT_TRUE(client.execute(u"[quit]"));
    EXPECT_EQ(peer.line(), "execute [quit] owner");
    client.close();
    EXPECT_EQ(peer.exitCode(), 0);
}

TEST_F(TwoProcesses, OneServerPerNameAndOneOwnerPerProcess)
{
    Peer peer("serve", "Quillmarch");
    ASSERT_EQ(peer.line(), "ready");
    SystemTopicServer here;
    EXPECT_FALSE(here.initialize());
    EXPECT_EQ(kyBaseDDEServer::processServer(), nullptr);
    // Losing the name to the peer leaves nothing behind: no process server and no instance.
    EXPECT_EQ(here.instanceId(), 0u);

    Peer second("serve", "Quillmarch");
    EXPECT_EQ(second.line(), "refused");
    EXPECT_EQ(second.exitCode(), 3);

    // With the name free, this process owns it; a second object does not.
    kyDDEClient client;
    ASSERT_TRUE(client.connect(u"Quillmarch", u"System"));
    EXPECT_TRUE(client.execute(u"[quit]"));
    client.close();
    // Waiting for the peer's end makes sure that the name is free before this process claims it.
    EXPECT_EQ(peer.exitCode(), 0);
    EXPECT_TRUE(here.initialize());
    EXPECT_EQ(kyBaseDDEServer::processServer(), &here);
    SystemTopicServer other;
    EXPECT_FALSE(other.initialize());
    // Initializing the owner again succeeds, and a single uninitialize still ends it: the second
    // one returns 0.
    EXPECT_TRUE(here.initialize());
    EXPECT_NE(here.uninitialize(), 0);
    EXPECT_EQ(here.uninitialize(), 0);
    EXPECT_EQ(kyBaseDDEServer::processServer(), nullptr);
}

TEST_F(TwoProcesses, AServerThatDoesNotPumpTimesTheClientOut)
{
    Peer peer("hold", "Quillmarch");
    ASSERT_EQ(peer.line(), "ready");
    kyDDEClient client;
    ASSERT_TRUE(client.connect(u"Quillmarch", u"System"));
    EXPECT_EQ(peer.line(), "connect");
    {
        kyOS::ScopedManualClock clock;
        // Starts as true so that the false checked below must come from execute().
        std::atomic<bool> done{false}, acknowledged{true};
        std::thread sender([&] {
            acknowledged = client.execute(u"[open(\"late.qm\")]");
            done = true;
        });
        // The clock may move only once the sender sleeps on it; a wait begun after the advance
        // would not end. The done flag covers an execute() that returns without sleeping.
        while (!done && clock.clock().sleeperCount() == 0)
            std::this_thread::yield();
        clock.advanceMilliseconds(1000);
        sender.join();
        EXPECT_FALSE(acknowledged);
        EXPECT_EQ(kyOS::clockNow(), 1000 * kyOS::nanosecondsPerMillisecond);
    }
    // The client gave up, but its command stayed queued: the peer runs it as soon as it retrieves
    // messages again.
    peer.releaseInput();
    EXPECT_EQ(peer.line(), "released");
    EXPECT_EQ(peer.line(), "execute [open(\"late.qm\")] owner");
}

TEST(DdeServer, CallbacksWithoutAServerAnswerNothingAndBlocksCopy)
{
    SystemTopicServer server;
    EXPECT_EQ(server.uninitialize(), 0);
    EXPECT_EQ(server.createStringHandle(u"x"), nullptr);

    w32::HGLOBAL block = w32::GlobalAlloc(w32::GMEM_MOVEABLE, 5);
    // The zero byte in the middle shows that the copy goes by the block's size of 5 and not by a
    // string's length.
    std::memcpy(w32::GlobalLock(block), "a\0bcd", 5);
    w32::GlobalUnlock(block);
    w32::HGLOBAL copy = kyBaseDDEServer::copyGlobalMemory(block);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(w32::GlobalSize(copy), 5u);
    EXPECT_EQ(std::memcmp(w32::GlobalLock(copy), "a\0bcd", 5), 0);
    w32::GlobalUnlock(copy);
    w32::GlobalFree(copy);
    w32::GlobalFree(block);
}

}  // namespace

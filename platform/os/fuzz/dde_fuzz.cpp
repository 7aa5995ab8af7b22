// Fuzz target: what a peer of the single-instance channel sends. The first
// byte chooses the reader: below 128 the frame reader alone reads the rest
// from a socket pair until the stream ends or fails; from 128 on the rest
// goes raw to the endpoint socket of a DDE server running in this process,
// whose owner thread serves what the endpoint queues. The peer reads the
// answers until the endpoint closes the connection, which it must do once
// the peer stops sending.
#include "platform/os/dde.h"
#include "platform/os/frames.h"
#include "platform/os/unix_socket_path.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/input/message_queue.h"

#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>

namespace {

using namespace w32;

// Time allowed for the endpoint to close a connection after its peer stopped
// sending; a longer wait is a hang.
constexpr int kCloseTimeoutMs = 20000;

DWORD g_server = 0;

// Reads what a callback receives, so that the sanitizers see every byte.
void touch(HSZ handle)
{
    if (!handle)
        return;
    char16_t text[300];
    DdeQueryStringW(g_server, handle, text, 300, CP_WINUNICODE);
}

HDDEDATA serverCallback(UINT type, UINT, HCONV, HSZ one, HSZ two, HDDEDATA data, ULONG_PTR, ULONG_PTR)
{
    touch(one);
    touch(two);
    if (data) {
        DWORD size = 0;
        const BYTE* bytes = DdeAccessData(data, &size);
        volatile unsigned sum = 0;
        for (DWORD i = 0; bytes && i < size; ++i)
            sum = sum + bytes[i];
        DdeUnaccessData(data);
    }
    if (type == XTYP_CONNECT) {
        char16_t topic[16] = {};
        DdeQueryStringW(g_server, one, topic, 16, CP_WINUNICODE);
        return reinterpret_cast<HDDEDATA>(std::uintptr_t(std::u16string(topic) != u"Refused"));
    }
    return reinterpret_cast<HDDEDATA>(std::uintptr_t(DDE_FACK));
}

// The private runtime folder; emptied and removed when the process ends.
char g_folder[4096];

void removePrivateFolder()
{
    const std::string folder = g_folder;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.')
                ::unlink((folder + "/" + entry->d_name).c_str());
        ::closedir(dir);
    }
    ::rmdir(folder.c_str());
}

std::string makePrivateFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dde-fuzz-XXXXXX";
    if (pattern.size() >= sizeof g_folder || !::mkdtemp(&pattern[0]))
        std::abort();
    std::memcpy(g_folder, pattern.c_str(), pattern.size() + 1);
    return pattern;
}

// The server thread registers "Quillmarch" and retrieves messages for as
// long as the process runs; answers the endpoint socket's path.
std::string startServer()
{
    ::setenv("QM_RUNTIME_DIR", makePrivateFolder().c_str(), 1);
    std::promise<DWORD> ready;
    static std::thread server([&ready] {
        DWORD instance = 0;
        if (DdeInitializeW(&instance, serverCallback, 0, 0) != DMLERR_NO_ERROR)
            std::abort();
        g_server = instance;
        HSZ name = DdeCreateStringHandleW(instance, u"Quillmarch", CP_WINUNICODE);
        if (!DdeNameService(instance, name, nullptr, DNS_REGISTER))
            std::abort();
        DdeFreeStringHandle(instance, name);
        ready.set_value(GetCurrentThreadId());
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        DdeUninitialize(instance);
    });
    static const DWORD serverThread = ready.get_future().get();
    // The server ends before the objects it uses are destroyed.
    // The server thread serves until the process ends. Stopping it then
    // would race static destruction, which tears down objects it still
    // uses, so the process ends here without destroying anything once the
    // private folder is gone.
    (void)serverThread;
    std::atexit([] {
        removePrivateFolder();
        std::fflush(nullptr);
        std::_Exit(0);
    });
    // The runtime folder holds the service's lock file and one socket: ours.
    const std::string folder = std::getenv("QM_RUNTIME_DIR");
    std::string socketPath;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            const std::string path = folder + "/" + entry->d_name;
            struct stat info;
            if (::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
                socketPath = path;
        }
        ::closedir(dir);
    }
    if (socketPath.empty())
        std::abort();
    return socketPath;
}

// Sends the bytes on another thread, then ends the sending side.
std::thread sendAll(int fd, const std::uint8_t* data, std::size_t size)
{
    return std::thread([fd, data, size] {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t sent = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
            if (sent <= 0)
                break;
            done += std::size_t(sent);
        }
        ::shutdown(fd, SHUT_WR);
    });
}

void readFrames(const std::uint8_t* data, std::size_t size)
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return;
    std::thread sender = sendAll(pair[0], data, size);
    std::string payload;
    while (frames::readFrame(pair[1], payload) == frames::ReadResult::Frame) {
        if (payload.size() > frames::kMaxFrameBytes)
            std::abort();
    }
    // The reader may stop early; the sender then sees a closed peer.
    ::shutdown(pair[1], SHUT_RDWR);
    sender.join();
    ::close(pair[0]);
    ::close(pair[1]);
}

void talkToEndpoint(const std::string& socketPath, const std::uint8_t* data, std::size_t size)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || !w32::unixsocket::connectTo(fd, socketPath))
        std::abort();
    std::thread sender = sendAll(fd, data, size);
    char answer[4096];
    for (;;) {
        pollfd watched = {fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, kCloseTimeoutMs);
        if (ready == 0) {
            std::fprintf(stderr, "dde fuzz: the endpoint kept a finished connection open\n");
            std::abort();
        }
        if (ready < 0)
            continue;
        if (::recv(fd, answer, sizeof answer, 0) <= 0)
            break;
    }
    ::shutdown(fd, SHUT_RDWR);
    sender.join();
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] < 128) {
        readFrames(data + 1, size - 1);
        return 0;
    }
    static const std::string socketPath = startServer();
    talkToEndpoint(socketPath, data + 1, size - 1);
    return 0;
}

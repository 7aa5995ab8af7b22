// DDE execute round trips between two processes beside a plain echo of the
// same frames over a Unix socket between the same two processes: the echo
// is the transport's floor, the ratio what the DDE layer (the owner
// thread's message queue, string and data handles) adds to it. Clock: wall
// time, since round trips wait on the other process.
#include "platform/os/dde.h"
#include "platform/os/frames.h"
#include "platform/w32/input/message_queue.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <ftw.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>

namespace {

const std::u16string kCommand = u"[open(\"/home/user/Pictures/sketch.qm\")]";
std::string g_echoPath;

w32::HDDEDATA acknowledge(w32::UINT type, w32::UINT, w32::HCONV, w32::HSZ, w32::HSZ, w32::HDDEDATA, w32::ULONG_PTR,
                          w32::ULONG_PTR)
{
    const std::uintptr_t answer = type == w32::XTYP_CONNECT ? 1 : type == w32::XTYP_EXECUTE ? w32::DDE_FACK : 0;
    return reinterpret_cast<w32::HDDEDATA>(answer);
}

// The other process: a DDE server on its main thread and an echo server on
// a second one. Says "ready" on the pipe once both listen.
[[noreturn]] void runPeer(int ready)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, g_echoPath.c_str(), sizeof address.sun_path - 1);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 4) != 0)
        ::_exit(1);
    std::thread([listener] {
        for (;;) {
            const int fd = ::accept(listener, nullptr, nullptr);
            std::string frame;
            while (fd >= 0 && w32::frames::readFrame(fd, frame) == w32::frames::ReadResult::Frame)
                w32::frames::writeFrame(fd, frame);
            ::close(fd);
        }
    }).detach();

    w32::DWORD instance = 0;
    w32::DdeInitializeW(&instance, acknowledge, 0, 0);
    w32::HSZ name = w32::DdeCreateStringHandleW(instance, u"QuillmarchBench", w32::CP_WINUNICODE);
    if (!w32::DdeNameService(instance, name, nullptr, w32::DNS_REGISTER))
        ::_exit(1);
    if (::write(ready, "r", 1) != 1)
        ::_exit(1);
    w32::MSG msg;
    while (w32::GetMessageW(&msg, nullptr, 0, 0) > 0)
        w32::DispatchMessageW(&msg);
    ::_exit(0);
}

void RoundTrip_ours(benchmark::State& state)
{
    w32::DWORD instance = 0;
    w32::DdeInitializeW(&instance, acknowledge, w32::APPCMD_CLIENTONLY, 0);
    w32::HSZ service = w32::DdeCreateStringHandleW(instance, u"QuillmarchBench", w32::CP_WINUNICODE);
    w32::HSZ topic = w32::DdeCreateStringHandleW(instance, u"System", w32::CP_WINUNICODE);
    w32::HCONV conversation = w32::DdeConnect(instance, service, topic, nullptr);
    if (!conversation) {
        state.SkipWithError("no conversation");
        return;
    }
    const auto* bytes = reinterpret_cast<const w32::BYTE*>(kCommand.c_str());
    const w32::DWORD size = w32::DWORD(2 * kCommand.size() + 2);
    for (auto _ : state) {
        w32::DWORD flags = 0;
        w32::DdeClientTransaction(bytes, size, conversation, nullptr, 0, w32::XTYP_EXECUTE, 5000, &flags);
        if (flags != w32::DDE_FACK) {
            state.SkipWithError("not acknowledged");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    w32::DdeDisconnect(conversation);
    w32::DdeUninitialize(instance);
}

void RoundTrip_reference(benchmark::State& state)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, g_echoPath.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        state.SkipWithError("no echo server");
        return;
    }
    // The same bytes the DDE layer sends: kind, sequence and the command.
    const std::string frame = std::string("E\1\0\0\0", 5) +
                              std::string(reinterpret_cast<const char*>(kCommand.c_str()), 2 * kCommand.size() + 2);
    std::string answer;
    for (auto _ : state) {
        w32::frames::writeFrame(fd, frame);
        w32::frames::readFrame(fd, answer);
    }
    state.SetItemsProcessed(state.iterations());
    ::close(fd);
}

BENCHMARK(RoundTrip_ours)->Name("RoundTrip/ours")->UseRealTime();
BENCHMARK(RoundTrip_reference)->Name("RoundTrip/reference")->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    char folder[] = "/tmp/qmddebench.XXXXXX";
    if (!::mkdtemp(folder))
        return 1;
    ::setenv("QM_RUNTIME_DIR", folder, 1);
    g_echoPath = std::string(folder) + "/echo.sock";
    int ready[2];
    if (::pipe(ready) != 0)
        return 1;
    const pid_t peer = ::fork();
    if (peer == 0)
        runPeer(ready[1]);
    char byte = 0;
    if (::read(ready[0], &byte, 1) != 1)
        return 1;

    benchmark::Initialize(&argc, argv);
    qmbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    ::kill(peer, SIGTERM);
    ::waitpid(peer, nullptr, 0);
    ::nftw(
        folder, [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }, 8,
        FTW_DEPTH | FTW_PHYS);
    return reporter.CheckStatus();
}

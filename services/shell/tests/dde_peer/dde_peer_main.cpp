// The other process of the DDE tests: a server that registers a service and
// serves until told to quit ("serve"), or stops retrieving messages once a
// client connected, until its standard input closes ("hold"). It reports
// on standard output, one line per event.
#include "platform/w32/input/message_queue.h"
#include "services/shell/dde_server.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class PeerServer : public kyBaseDDEServer {
public:
    PeerServer(const char* service, bool hold) : m_service(service, kyString::UTF8Encoding), m_hold(hold) {}

    bool onInitialize() override { return registerService(m_service); }
    bool onConnect(w32::HSZ topic, w32::HSZ, void*, bool) override
    {
        const bool accepted = compareStringHandle(topic, u"System") == 0;
        report(accepted ? "connect" : "refuse");
        m_holding = accepted && m_hold;
        return accepted;
    }
    w32::DWORD onExecute(w32::HCONV, w32::HSZ, w32::HDDEDATA data) override
    {
        // A transaction delivered with the connection waits like the rest.
        holdIfAsked();
        w32::DWORD size = 0;
        const w32::BYTE* bytes = w32::DdeAccessData(data, &size);
        const kyString::IString command(reinterpret_cast<const char16_t*>(bytes), size / 2 ? size / 2 - 1 : 0);
        w32::DdeUnaccessData(data);
        const bool onOwner = w32::GetCurrentThreadId() == m_owner;
        report(std::string("execute ") + command.asUTF8() + (onOwner ? " owner" : " other"));
        if (command == kyString::IString(u"[quit]"))
            w32::PostQuitMessage(0);
        return w32::DDE_FACK;
    }
    void onDisconnect(w32::HCONV, bool) override { report("disconnect"); }

    static void report(const std::string& line)
    {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    // Once a client connected in "hold" mode: stop retrieving messages
    // until standard input closes.
    void holdIfAsked()
    {
        if (!m_holding)
            return;
        m_holding = false;
        char byte;
        while (::read(0, &byte, 1) > 0) {
        }
        report("released");
    }

    w32::DWORD m_owner = w32::GetCurrentThreadId();

private:
    kyString::IString m_service;
    bool m_hold;
    bool m_holding = false;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    PeerServer server(argv[2], std::strcmp(argv[1], "hold") == 0);
    if (!server.initialize()) {
        PeerServer::report("refused");
        return 3;
    }
    PeerServer::report("ready");
    w32::MSG msg;
    while (w32::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        w32::DispatchMessageW(&msg);
        server.holdIfAsked();
    }
    return 0;
}

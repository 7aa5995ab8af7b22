#pragma once
// kyDDEClient: one conversation that sends execute commands to a running
// server, as a second start of the program hands over its request.
#include "foundation/strings/istring.h"
#include "platform/os/dde.h"

class kyDDEClient {
public:
    kyDDEClient() = default;
    ~kyDDEClient() { close(); }
    kyDDEClient(const kyDDEClient&) = delete;
    kyDDEClient& operator=(const kyDDEClient&) = delete;

    bool initialize();
    // False when already connected or when the server refuses.
    bool connect(const char16_t* service, const char16_t* topic);
    // True only when the server acknowledged the command within 1000 ms.
    bool execute(const kyString::IString& command);
    // True when no conversation remains.
    bool disconnect();
    void close();

private:
    w32::DWORD m_instance = 0;
    w32::HCONV m_conversation = nullptr;
};

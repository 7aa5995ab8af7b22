#include "services/shell/dde_server.h"

#include "platform/w32/core/process.h"

#include <cstdint>
#include <cstring>

kyBaseDDEServer* kyBaseDDEServer::s_processServer = nullptr;

kyBaseDDEServer::~kyBaseDDEServer() { uninitialize(); }

w32::DWORD kyBaseDDEServer::initializeFlags()
{
    return w32::CBF_FAIL_SELFCONNECTIONS | w32::CBF_FAIL_ADVISES | w32::CBF_FAIL_REQUESTS |
           w32::CBF_SKIP_CONNECT_CONFIRMS | w32::CBF_SKIP_REGISTRATIONS | w32::CBF_SKIP_UNREGISTRATIONS;
}

bool kyBaseDDEServer::isBusy() { return false; }

bool kyBaseDDEServer::onInitialize() { return true; }

void kyBaseDDEServer::onUninitialize() {}

bool kyBaseDDEServer::onConnect(w32::HSZ, w32::HSZ, void*, bool) { return false; }

void kyBaseDDEServer::onDisconnect(w32::HCONV, bool) {}

w32::DWORD kyBaseDDEServer::onExecute(w32::HCONV, w32::HSZ, w32::HDDEDATA) { return 0; }

w32::DWORD kyBaseDDEServer::onPoke(w32::UINT, w32::HCONV, w32::HSZ, w32::HSZ, w32::HDDEDATA) { return 0; }

bool kyBaseDDEServer::initialize()
{
    if (s_processServer)
        return s_processServer == this;
    if (w32::DdeInitializeW(&m_instance, ddeCallback, initializeFlags(), 0) != w32::DMLERR_NO_ERROR) {
        m_instance = 0;
        return false;
    }
    if (onInitialize()) {
        s_processServer = this;
        return true;
    }
    uninitialize();
    return false;
}

w32::BOOL kyBaseDDEServer::uninitialize()
{
    if (m_instance == 0)
        return 0;
    if (m_serviceRegistered) {
        w32::DdeNameService(m_instance, nullptr, nullptr, w32::DNS_UNREGISTER);
        m_serviceRegistered = false;
    }
    onUninitialize();
    const w32::BOOL result = w32::DdeUninitialize(m_instance);
    if (s_processServer == this)
        s_processServer = nullptr;
    m_instance = 0;
    return result;
}

bool kyBaseDDEServer::registerService(const kyString::IString& name)
{
    w32::HSZ handle = createStringHandle(name);
    const bool registered = handle && w32::DdeNameService(m_instance, handle, nullptr, w32::DNS_REGISTER);
    freeStringHandle(handle);
    if (registered)
        m_serviceRegistered = true;
    return registered;
}

w32::HSZ kyBaseDDEServer::createStringHandle(const kyString::IString& text)
{
    return w32::DdeCreateStringHandleW(m_instance, text.c_str(), w32::CP_WINUNICODE);
}

void kyBaseDDEServer::freeStringHandle(w32::HSZ handle) { w32::DdeFreeStringHandle(m_instance, handle); }

int kyBaseDDEServer::compareStringHandle(w32::HSZ handle, const kyString::IString& text)
{
    w32::HSZ other = createStringHandle(text);
    const int result = w32::DdeCmpStringHandles(handle, other);
    freeStringHandle(other);
    return result;
}

w32::HGLOBAL kyBaseDDEServer::copyGlobalMemory(w32::HGLOBAL memory)
{
    const w32::SIZE_T size = w32::GlobalSize(memory);
    w32::HGLOBAL copy = w32::GlobalAlloc(w32::GMEM_MOVEABLE, size);
    if (!copy)
        return nullptr;
    void* from = w32::GlobalLock(memory);
    void* to = w32::GlobalLock(copy);
    if (from && to && size)
        std::memcpy(to, from, size);
    w32::GlobalUnlock(copy);
    w32::GlobalUnlock(memory);
    return copy;
}

w32::HDDEDATA kyBaseDDEServer::ddeCallback(w32::UINT type, w32::UINT format, w32::HCONV conversation, w32::HSZ one,
                                           w32::HSZ two, w32::HDDEDATA data, w32::ULONG_PTR value1,
                                           w32::ULONG_PTR value2)
{
    kyBaseDDEServer* server = s_processServer;
    if (!server)
        return nullptr;
    auto answer = [](std::uintptr_t value) { return reinterpret_cast<w32::HDDEDATA>(value); };
    switch (type) {
    case w32::XTYP_CONNECT:
        return answer(server->onConnect(one, two, reinterpret_cast<void*>(value1), value2 != 0) ? 1 : 0);
    case w32::XTYP_EXECUTE:
        return answer(server->onExecute(conversation, one, data));
    case w32::XTYP_POKE:
        return answer(server->onPoke(format, conversation, one, two, data));
    case w32::XTYP_DISCONNECT:
        server->onDisconnect(conversation, value2 != 0);
        return nullptr;
    default:
        return nullptr;
    }
}

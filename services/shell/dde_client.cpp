#include "services/shell/dde_client.h"

#include <cstdint>

namespace {

constexpr w32::DWORD kExecuteTimeoutMs = 1000;

w32::HDDEDATA answerNothing(w32::UINT, w32::UINT, w32::HCONV, w32::HSZ, w32::HSZ, w32::HDDEDATA, w32::ULONG_PTR,
                            w32::ULONG_PTR)
{
    return nullptr;
}

}  // namespace

bool kyDDEClient::initialize()
{
    if (m_instance == 0 &&
        w32::DdeInitializeW(&m_instance, answerNothing, w32::APPCMD_CLIENTONLY | w32::CBF_SKIP_ALLNOTIFICATIONS, 0) !=
            w32::DMLERR_NO_ERROR)
        m_instance = 0;
    return m_instance != 0;
}

bool kyDDEClient::connect(const char16_t* service, const char16_t* topic)
{
    if (m_conversation || !initialize())
        return false;
    w32::HSZ serviceHandle = service ? w32::DdeCreateStringHandleW(m_instance, service, w32::CP_WINUNICODE) : nullptr;
    w32::HSZ topicHandle = topic ? w32::DdeCreateStringHandleW(m_instance, topic, w32::CP_WINUNICODE) : nullptr;
    if ((service && !serviceHandle) || (topic && !topicHandle)) {
        if (serviceHandle)
            w32::DdeFreeStringHandle(m_instance, serviceHandle);
        if (topicHandle)
            w32::DdeFreeStringHandle(m_instance, topicHandle);
        return false;
    }
    m_conversation = w32::DdeConnect(m_instance, serviceHandle, topicHandle, nullptr);
    if (serviceHandle)
        w32::DdeFreeStringHandle(m_instance, serviceHandle);
    if (topicHandle)
        w32::DdeFreeStringHandle(m_instance, topicHandle);
    return m_conversation != nullptr;
}

bool kyDDEClient::execute(const kyString::IString& command)
{
    if (!m_conversation)
        return false;
    const w32::DWORD size = 2 * command.length() + 2;
    w32::HDDEDATA data = w32::DdeCreateDataHandle(m_instance, reinterpret_cast<const w32::BYTE*>(command.c_str()), size,
                                                  0, nullptr, 0, 0);
    if (!data)
        return false;
    const w32::HDDEDATA result =
        w32::DdeClientTransaction(reinterpret_cast<const w32::BYTE*>(data), 0xFFFFFFFF, m_conversation, nullptr, 0,
                                  w32::XTYP_EXECUTE, kExecuteTimeoutMs, nullptr);
    return reinterpret_cast<std::uintptr_t>(result) == w32::DDE_FACK;
}

bool kyDDEClient::disconnect()
{
    if (m_conversation && w32::DdeDisconnect(m_conversation))
        m_conversation = nullptr;
    return m_conversation == nullptr;
}

void kyDDEClient::close()
{
    disconnect();
    if (m_instance) {
        w32::DdeUninitialize(m_instance);
        m_instance = 0;
    }
}

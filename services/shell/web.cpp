#include "services/shell/web.h"

#include "platform/os/launcher.h"

#include <vector>

namespace {

constexpr int SW_SHOWNORMAL = 1;
constexpr w32::DWORD freshDownloadFlags = w32::INTERNET_FLAG_RELOAD | w32::INTERNET_FLAG_NO_CACHE_WRITE |
                                          w32::INTERNET_FLAG_PRAGMA_NOCACHE | w32::INTERNET_FLAG_NEED_FILE;

void setTimeout(w32::HINTERNET session, w32::DWORD option, w32::DWORD milliseconds)
{
    if (session && milliseconds)
        w32::InternetSetOptionW(session, option, &milliseconds, sizeof milliseconds);
}

}  // namespace

kyWeb* kyWeb::create(const kyString::IString& url) { return new kyWinWeb(url); }

kyWinWeb::~kyWinWeb() { close(); }

bool kyWinWeb::openInBrowser()
{
    w32::ShellExecuteW(nullptr, u"open", m_url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return true;
}

bool kyWinWeb::open(const kyString::IString& url)
{
    close();
    m_session = w32::InternetOpenW(u"Orbel-kyWinWeb", w32::INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    setTimeout(m_session, w32::INTERNET_OPTION_CONNECT_TIMEOUT, m_connectTimeoutMs);
    setTimeout(m_session, w32::INTERNET_OPTION_RECEIVE_TIMEOUT, m_transferTimeoutMs);
    if (m_session)
        m_file = w32::InternetOpenUrlW(m_session, url.c_str(), nullptr, 0, freshDownloadFlags, 0);
    if (!m_file) {
        close();
        return false;
    }
    m_url = url;
    m_contentLength = int(w32::InternetSetFilePointer(m_file, 0, nullptr, w32::FILE_END, 0));
    w32::InternetSetFilePointer(m_file, 0, nullptr, w32::FILE_BEGIN, 0);
    return true;
}

bool kyWinWeb::readAll(kyString::CString& text)
{
    text = kyString::CString();
    if (!open(m_url))
        return false;
    // Each chunk is appended whole: a body may hold NUL bytes.
    std::vector<char> buffer(1024);
    bool appended = false;
    for (;;) {
        w32::DWORD read = 0;
        if (!w32::InternetReadFile(m_file, buffer.data(), w32::DWORD(buffer.size()), &read) || read == 0)
            break;
        text.append(kyString::CString(buffer.data(), read));
        appended = true;
    }
    return appended;
}

int kyWinWeb::readAt(int offset, void* buffer, int count)
{
    if (!m_file || offset < 0 || count < 0)
        return -1;
    if (w32::InternetSetFilePointer(m_file, offset, nullptr, w32::FILE_BEGIN, 0) != w32::DWORD(offset))
        return -1;
    w32::DWORD read = 0;
    if (!w32::InternetReadFile(m_file, buffer, w32::DWORD(count), &read))
        return -1;
    return int(read);
}

void kyWinWeb::close()
{
    if (m_file)
        w32::InternetCloseHandle(m_file);
    if (m_session)
        w32::InternetCloseHandle(m_session);
    m_file = nullptr;
    m_session = nullptr;
}

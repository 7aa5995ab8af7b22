#include "platform/os/internet.h"

#include "platform/os/os_text.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

namespace w32 {

namespace {

enum class Kind : unsigned { Session = 0x53657373u, Download = 0x446F776Eu, Closed = 0 };

struct Handle {
    explicit Handle(Kind k) : kind(k) {}
    Kind kind;
};

struct Session : Handle {
    Session() : Handle(Kind::Session) {}
    std::string agent;
    long connectTimeoutMs = 30000;
    long transferTimeoutMs = 120000;
};

struct Download : Handle {
    Download() : Handle(Kind::Download) {}
    std::string body;
    std::size_t position = 0;
};

std::atomic<std::size_t> sizeCap{std::size_t(64) << 20};

template <class T>
T* as(HINTERNET handle, Kind kind)
{
    auto* h = static_cast<Handle*>(handle);
    return h && h->kind == kind ? static_cast<T*>(h) : nullptr;
}

struct Receiver {
    std::string* body;
    std::size_t cap;
};

// A body over the cap stops the transfer: returning less than was given
// makes libcurl fail it.
size_t receive(char* data, size_t size, size_t count, void* context)
{
    auto* receiver = static_cast<Receiver*>(context);
    size_t bytes = size * count;
    if (receiver->body->size() + bytes > receiver->cap)
        return 0;
    receiver->body->append(data, bytes);
    return bytes;
}

bool fetch(const Session& session, const std::string& url, std::string* body)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl)
        return false;
    Receiver receiver{body, sizeCap.load()};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, session.agent.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, session.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, session.transferTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(receiver.cap));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver);
    CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return result == CURLE_OK;
}

}  // namespace

HINTERNET InternetOpenW(const WCHAR* agent, DWORD, const WCHAR*, const WCHAR*, DWORD)
{
    auto* session = new Session;
    session->agent = ostext::utf8(agent);
    return session;
}

HINTERNET InternetOpenUrlW(HINTERNET handle, const WCHAR* url, const WCHAR*, DWORD, DWORD, DWORD_PTR)
{
    Session* session = as<Session>(handle, Kind::Session);
    if (!session || !url)
        return nullptr;
    auto* download = new Download;
    if (!fetch(*session, ostext::utf8(url), &download->body)) {
        delete download;
        return nullptr;
    }
    return download;
}

BOOL InternetSetOptionW(HINTERNET handle, DWORD option, void* buffer, DWORD length)
{
    Session* session = as<Session>(handle, Kind::Session);
    if (!session || !buffer || length < sizeof(DWORD))
        return FALSE;
    DWORD milliseconds = 0;
    std::memcpy(&milliseconds, buffer, sizeof milliseconds);
    if (option == INTERNET_OPTION_CONNECT_TIMEOUT)
        session->connectTimeoutMs = long(milliseconds);
    else if (option == INTERNET_OPTION_RECEIVE_TIMEOUT)
        session->transferTimeoutMs = long(milliseconds);
    else
        return FALSE;
    return TRUE;
}

BOOL InternetReadFile(HINTERNET handle, void* buffer, DWORD toRead, DWORD* read)
{
    Download* download = as<Download>(handle, Kind::Download);
    if (!download || !read || (toRead && !buffer))
        return FALSE;
    std::size_t bytes = std::min<std::size_t>(toRead, download->body.size() - download->position);
    if (bytes)
        std::memcpy(buffer, download->body.data() + download->position, bytes);
    download->position += bytes;
    *read = DWORD(bytes);
    return TRUE;
}

DWORD InternetSetFilePointer(HINTERNET handle, LONG distance, LONG* distanceHigh, DWORD moveMethod, DWORD_PTR)
{
    Download* download = as<Download>(handle, Kind::Download);
    if (!download)
        return INVALID_SET_FILE_POINTER;
    std::int64_t offset = distanceHigh ? (std::int64_t(*distanceHigh) << 32) | std::uint32_t(distance) : distance;
    std::int64_t base = moveMethod == FILE_BEGIN     ? 0
                        : moveMethod == FILE_CURRENT ? std::int64_t(download->position)
                        : moveMethod == FILE_END     ? std::int64_t(download->body.size())
                                                     : -1;
    std::int64_t target = base + offset;
    if (base < 0 || target < 0 || target > std::int64_t(download->body.size()) || target >= INVALID_SET_FILE_POINTER)
        return INVALID_SET_FILE_POINTER;
    download->position = std::size_t(target);
    if (distanceHigh)
        *distanceHigh = 0;
    return DWORD(target);
}

BOOL InternetCloseHandle(HINTERNET handle)
{
    if (Session* session = as<Session>(handle, Kind::Session)) {
        session->kind = Kind::Closed;
        delete session;
        return TRUE;
    }
    if (Download* download = as<Download>(handle, Kind::Download)) {
        download->kind = Kind::Closed;
        delete download;
        return TRUE;
    }
    return FALSE;
}

namespace internet {

void setSizeCap(std::size_t bytes) { sizeCap = bytes; }

}  // namespace internet
}  // namespace w32

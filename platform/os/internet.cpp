/*
 * Opens web addresses into memory and lets the caller read and seek in the result through opaque
 * handles. A caller opens a session, may change its time-outs, then opens an address; fetch runs
 * the whole transfer inside that call, so later reads and seeks touch no network. A download keeps
 * no link to its session, so the two can be closed in either order. The size cap and the loaded
 * library are shared by the whole process.
 */
#include "platform/os/internet.h"

#include "platform/os/os_text.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/library_symbol.h"
#include "platform/w32/core/process.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

namespace w32 {

namespace {

// The tag tells as() what an untyped handle points to. Closed matches neither kind the functions
// below ask for.
enum class Kind : unsigned { Session = 0x53657373u, Download = 0x446F776Eu, Closed = 0 };

// as() casts the void pointer straight to Handle, so Handle must stay the first base, at the
// address of the whole object. It has no virtual destructor: delete through the derived type, as
// InternetCloseHandle does.
struct Handle {
    explicit Handle(Kind k) : kind(k) {}
    Kind kind;
};

struct Session : Handle {
    Session() : Handle(Kind::Session) {}
    std::string agent;
    long connectTimeoutMs = 30000;
    // Covers the whole request, connecting included, so a connect time-out longer than this has no
    // effect.
    long transferTimeoutMs = 120000;
};

struct Download : Handle {
    Download() : Handle(Kind::Download) {}
    std::string body;
    // Never greater than body.size(). InternetReadFile subtracts the two unsigned values without a
    // check and relies on this.
    std::size_t position = 0;
};

// Atomic, so it can be changed while another thread downloads; fetch reads it once, and a running
// transfer keeps the cap it began with.
std::atomic<std::size_t> sizeCap{std::size_t(64) << 20};

// libcurl is opened on the first download, not when the program starts: it
// pulls in the TLS, Kerberos and LDAP libraries, whose start-up code and
// symbol tables would otherwise slow every launch.
struct Curl {
    // decltype needs only the declarations in curl's header, so these members create no link-time
    // dependency on the library.
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
};

const char* curlLibraryName = "libcurl.so.4";

Curl openCurl()
{
    Curl curl;
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a transfer;
    // RTLD_LOCAL keeps the library's symbols out of later look-ups by others.
    void* library = dlopen(curlLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library || !w32::resolveLibraryFunction(library, "curl_global_init", &curl.globalInit) ||
        !w32::resolveLibraryFunction(library, "curl_easy_init", &curl.easyInit) ||
        !w32::resolveLibraryFunction(library, "curl_easy_setopt", &curl.easySetopt) ||
        !w32::resolveLibraryFunction(library, "curl_easy_perform", &curl.easyPerform) ||
        !w32::resolveLibraryFunction(library, "curl_easy_cleanup", &curl.easyCleanup)) {
        // Said once: every later download fails the same way.
        const char* why = dlerror();
        // Printed before dlclose, since another dl call may overwrite the message.
        std::fprintf(stderr, "Downloads are unavailable: %s\n", why ? why : curlLibraryName);
        if (library)
            dlclose(library);
        // An empty table, not the partly filled one: curlLibrary judges by easyInit alone, which
        // may have been found before a later symbol was missing.
        return Curl{};
    }
    if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::fprintf(stderr, "Downloads are unavailable: libcurl did not start\n");
        return Curl{};
    }
    return curl;  // kept open for the rest of the process
}

// The loaded library, or null when it cannot be used.
const Curl* curlLibrary()
{
    // The static is initialised once, with other threads waiting for it, so the global start-up
    // cannot run twice. A failure is kept as well and not tried again.
    static const Curl curl = openCurl();
    return curl.easyInit ? &curl : nullptr;
}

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
    // With a cap of 64 and 60 bytes held, 4 more are accepted, but 10 more would make 70, so 0 is
    // returned and nothing of that piece is kept.
    auto* receiver = static_cast<Receiver*>(context);
    size_t bytes = size * count;
    if (receiver->body->size() + bytes > receiver->cap)
        return 0;
    receiver->body->append(data, bytes);
    return bytes;
}

// Blocks until the transfer ends. On false, body may hold the part that did arrive, so the caller
// must discard it.
bool fetch(const Curl& lib, const Session& session, const std::string& url, std::string* body)
{
    CURL* curl = lib.easyInit();
    if (!curl)
        return false;
    // One reading of the cap serves two checks: libcurl refuses a declared length above it early,
    // and receive stops a body whose length was not declared.
    Receiver receiver{body, sizeCap.load()};
    // Every option must hold: a library that refused one (the protocol
    // limits, the size cap) would fetch without it.
    CURLcode result = CURLE_OK;
    // curl_easy_setopt is variadic and converts nothing, so each value must already have the type
    // its option expects: 10L and not 10, curl_off_t for the size.
    auto set = [&](CURLoption option, auto value) {
        if (result == CURLE_OK)
            result = lib.easySetopt(curl, option, value);
    };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 10L);
    set(CURLOPT_USERAGENT, session.agent.c_str());
    set(CURLOPT_CONNECTTIMEOUT_MS, session.connectTimeoutMs);
    set(CURLOPT_TIMEOUT_MS, session.transferTimeoutMs);
    set(CURLOPT_MAXFILESIZE_LARGE, curl_off_t(receiver.cap));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_WRITEFUNCTION, receive);
    set(CURLOPT_WRITEDATA, &receiver);
    if (result == CURLE_OK)
        result = lib.easyPerform(curl);
    lib.easyCleanup(curl);
    return result == CURLE_OK;
}

}  // namespace

// Keeps only the agent. The proxy arguments are ignored, which leaves libcurl to its proxy
// environment variables.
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
    const Curl* curl = curlLibrary();
    if (!curl) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Made before the transfer because receive appends straight into its body.
    auto* download = new Download;
    if (!fetch(*curl, *session, ostext::utf8(url), &download->body)) {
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
    // Copied bytewise, so the caller's buffer needs no alignment. The new value counts for later
    // opens only.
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
    // With 10 bytes in the body and position 8, a request for 5 yields 2. The next one yields 0
    // and still returns TRUE, which is how the end is reported.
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
    // With a high half, the low half must be taken as unsigned: -1 and 0xFFFFFFFC join to -4. Sign
    // extension of the low half would overwrite the high one. Without a high half, distance itself
    // is signed.
    std::int64_t offset = distanceHigh ? (std::int64_t(*distanceHigh) << 32) | std::uint32_t(distance) : distance;
    std::int64_t base = moveMethod == FILE_BEGIN     ? 0
                        : moveMethod == FILE_CURRENT ? std::int64_t(download->position)
                        : moveMethod == FILE_END     ? std::int64_t(download->body.size())
                                                     : -1;
    std::int64_t target = base + offset;
    // The position just past the last byte is allowed. A refused move leaves the old position in
    // place, and 0xFFFFFFFF is excluded because the result could not be told from failure.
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

// Stores the pointer, not a copy, so the string must live until the library is opened.
void setLibraryNameForTesting(const char* soname) { curlLibraryName = soname; }

}  // namespace internet
}  // namespace w32

#pragma once
// WinINet's URL downloads over libcurl. InternetOpenUrlW fetches the whole
// body into memory (http and https only, redirects followed), so reads and
// InternetSetFilePointer work on that copy. Every download has connect and
// transfer time-outs and a size cap: a body larger than the cap fails the
// open instead of filling memory. libcurl is loaded on the first download;
// when it cannot be, every open of an address fails with ERROR_MOD_NOT_FOUND
// and the reason is written once to standard error.
#include "platform/w32/core/types.h"

#include <cstddef>
#include <cstdint>

namespace w32 {

using HINTERNET = void*;
using DWORD_PTR = std::uintptr_t;

constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000u;
constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000u;
constexpr DWORD INTERNET_FLAG_PRAGMA_NOCACHE = 0x00000100u;
constexpr DWORD INTERNET_FLAG_NEED_FILE = 0x00000010u;
// Time-outs in milliseconds, on the handle from InternetOpenW.
constexpr DWORD INTERNET_OPTION_CONNECT_TIMEOUT = 2;
constexpr DWORD INTERNET_OPTION_RECEIVE_TIMEOUT = 6;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;

HINTERNET InternetOpenW(const WCHAR* agent, DWORD accessType, const WCHAR* proxy, const WCHAR* proxyBypass,
                        DWORD flags);
// Null when the address cannot be fetched, took too long or its body is
// over the cap. An answer with an error status still gives its body.
HINTERNET InternetOpenUrlW(HINTERNET session, const WCHAR* url, const WCHAR* headers, DWORD headersLength, DWORD flags,
                           DWORD_PTR context);
BOOL InternetSetOptionW(HINTERNET session, DWORD option, void* buffer, DWORD length);
BOOL InternetReadFile(HINTERNET file, void* buffer, DWORD toRead, DWORD* read);
// The new position, or INVALID_SET_FILE_POINTER outside the body.
DWORD InternetSetFilePointer(HINTERNET file, LONG distance, LONG* distanceHigh, DWORD moveMethod, DWORD_PTR context);
BOOL InternetCloseHandle(HINTERNET handle);

namespace internet {

// The largest body a download may have; 64 MiB unless changed.
void setSizeCap(std::size_t bytes);
// Tests only, before the first download: the library file to load instead
// of libcurl's.
void setLibraryNameForTesting(const char* soname);

}  // namespace internet
}  // namespace w32

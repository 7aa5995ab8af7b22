/*
 * Answers process-level calls from the program's own state: a version taken from defaults or the
 * environment, a fixed library table, /proc/self/exe and a handle table of memory blocks.
 * GetVersionExW and VerifyVersionInfoW both read emulatedVersion, so they agree with each other.
 * Module handles are computed from a table index, not stored, and moduleIndex undoes what
 * moduleHandle built. Global memory goes through one mutex and one table: GlobalAlloc adds a
 * block, the lock calls count its users and GlobalFree deletes it. Failures are mostly reported as
 * a null, zero or FALSE result together with the last error code.
 */
#include "platform/w32/core/process.h"

#include "platform/w32/core/class_names.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/handles.h"
#include "platform/w32/core/resource_loader.h"
#include "platform/w32/core/user_state.h"

#include "foundation/strings/text_conversion.h"

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <string>

namespace w32 {

using namespace detail;

namespace {

struct EmulatedVersion {
    DWORD major = 6;
    DWORD minor = 3;
    DWORD build = 9600;
};

// The environment is read again on every call. "10.0.19045" replaces all three numbers, "10.0"
// gives build 0 rather than 9600, and "10" alone parses one number and leaves 6.3.9600 in place.
EmulatedVersion emulatedVersion()
{
    EmulatedVersion v;
    if (const char* text = std::getenv("QM_W32_VERSION")) {
        unsigned major = 0;
        unsigned minor = 0;
        unsigned build = 0;
        const int n = std::sscanf(text, "%u.%u.%u", &major, &minor, &build);
        if (n >= 2) {
            v.major = major;
            v.minor = minor;
            v.build = n == 3 ? build : 0;
        }
    }
    return v;
}

// The libraries that can be loaded by name. What they export:
// window/loaded_libraries.cpp.
struct Library {
    const char16_t* name;
};
// Riched20.dll's rich edit classes are registered with the standard controls.
const Library libraries[] = {
    {u"User32.dll"},
    {u"Dwmapi.dll"},
    {u"Riched20.dll"},
};

// Module handles: 0 is the program, 1.. the table's libraries.
HMODULE moduleHandle(std::size_t index)
{
    // The low byte carries the type tag and the index sits above it, raised by one so that the
    // program's index 0 still gives a nonzero field. The first library has index 1 and so stores 2
    // in that field.
    return toHandle<HMODULE>(static_cast<HandleValue>(HandleType::Module) | ((index + 1) << 8));
}

long libraryIndex(LPCWSTR name)
{
    if (!name)
        return -1;
    std::u16string wanted(name);
    // A name with no dot gets the extension, so "user32" finds "User32.dll". The whole name is
    // compared, so one that includes a folder matches nothing in the table.
    if (wanted.find(u'.') == std::u16string::npos)
        wanted += u".dll";
    for (std::size_t i = 0; i < sizeof libraries / sizeof libraries[0]; ++i)
        if (sameNameIgnoringCase(wanted, libraries[i].name))
            return static_cast<long>(i);
    return -1;
}

// Its bytes come zeroed from calloc whether asked or not: a large block is
// then the system's fresh pages, zero without being written over first.
struct GlobalBlock {
    struct Free {
        void operator()(unsigned char* p) const { std::free(p); }
    };
    // Null for a block of zero bytes; GlobalLock then hands out another address.
    std::unique_ptr<unsigned char[], Free> bytes;
    SIZE_T size = 0;
    UINT flags = 0;
    int locks = 0;
};

std::mutex& globalMutex()
{
    // Never destroyed, so code that runs during static destruction at exit can still lock it.
    static std::mutex* m = new std::mutex;
    return *m;
}

HandleTable& globalBlocks()
{
    static HandleTable* table = new HandleTable(HandleType::GlobalMemory);
    return *table;
}

// The caller must hold globalMutex for as long as it uses the result, because GlobalFree on
// another thread may delete the block.
GlobalBlock* findBlock(HGLOBAL memory) { return static_cast<GlobalBlock*>(globalBlocks().find(fromHandle(memory))); }

}  // namespace

namespace detail {

long moduleIndex(HMODULE module)
{
    const HandleValue v = fromHandle(module);
    if ((v & 0xFF) != static_cast<HandleValue>(HandleType::Module))
        return -1;
    const HandleValue index = (v >> 8) - 1;
    // A field of 0 wraps to a huge value when one is subtracted and is refused by this bound. The
    // bound is inclusive because 0 is the program and the libraries run from 1 to the table's
    // length.
    return index <= sizeof libraries / sizeof libraries[0] ? static_cast<long>(index) : -1;
}

// Needs an index of at least 1: moduleIndex's 0 and -1 would both read before the table.
const char16_t* libraryName(long index) { return libraries[index - 1].name; }

}  // namespace detail

DWORD GetLastError() { return lastErrorCode(); }
void SetLastError(DWORD code) { setLastErrorCode(code); }
DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

BOOL GetVersionExW(OSVERSIONINFOW* info)
{
    // The caller fills in the size first, and that size is the only sign of which record it
    // passed. The cast to the longer record below relies on this check.
    if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) &&
                  info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
        setLastErrorCode(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    const EmulatedVersion v = emulatedVersion();
    info->dwMajorVersion = v.major;
    info->dwMinorVersion = v.minor;
    info->dwBuildNumber = v.build;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    info->szCSDVersion[0] = 0;
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW)) {
        auto* extended = static_cast<OSVERSIONINFOEXW*>(info);
        extended->wServicePackMajor = 0;
        extended->wServicePackMinor = 0;
        extended->wSuiteMask = 0;
        extended->wProductType = 1;  // a workstation
        extended->wReserved = 0;
    }
    return TRUE;
}

namespace {

// Three bits of condition for each type bit, at three times the bit's position.
unsigned typeBitIndex(DWORD type)
{
    unsigned index = 0;
    while (type > 1) {
        type >>= 1;
        ++index;
    }
    return index;
}

// VER_MAJORVERSION is 2, at index 1, so its condition lies in bits 3 to 5; VER_BUILDNUMBER is 4,
// at index 2, and uses bits 6 to 8.
BYTE conditionOf(ULONGLONG mask, DWORD type) { return static_cast<BYTE>((mask >> (3 * typeBitIndex(type))) & 7); }

bool compare(long long actual, long long wanted, BYTE condition)
{
    switch (condition) {
    case VER_EQUAL:
        return actual == wanted;
    case VER_GREATER:
        return actual > wanted;
    case VER_GREATER_EQUAL:
        return actual >= wanted;
    case VER_LESS:
        return actual < wanted;
    case VER_LESS_EQUAL:
        return actual <= wanted;
    // A type whose condition was never set reads as 0 and lands here, so the check fails rather
    // than passes.
    default:
        return false;
    }
}

}  // namespace

ULONGLONG VerSetConditionMask(ULONGLONG conditionMask, DWORD typeMask, BYTE condition)
{
    for (DWORD bit = 1; bit <= VER_SERVICEPACKMAJOR; bit <<= 1)
        if (typeMask & bit) {
            const unsigned shift = 3 * typeBitIndex(bit);
            // The old three bits are cleared first, so setting a type again replaces its condition
            // instead of mixing the two. From mask 0, VER_MAJORVERSION with VER_GREATER_EQUAL
            // gives 3 << 3, which is 24.
            conditionMask = (conditionMask & ~(ULONGLONG{7} << shift)) | (ULONGLONG{condition & 7u} << shift);
        }
    return conditionMask;
}

BOOL VerifyVersionInfoW(OSVERSIONINFOEXW* info, DWORD typeMask, ULONGLONG conditionMask)
{
    if (!info || typeMask == 0) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const EmulatedVersion v = emulatedVersion();
    // Major, minor and service pack compare as one number when asked
    // together, under the major version's condition.
    const DWORD versionBits = VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR | VER_SERVICEPACKMINOR;
    bool ok = true;
    if (typeMask & versionBits) {
        // The most significant part asked for supplies the condition for the whole combined
        // number; conditions set for the lesser parts are not consulted.
        const DWORD first = (typeMask & VER_MAJORVERSION)       ? VER_MAJORVERSION
                            : (typeMask & VER_MINORVERSION)     ? VER_MINORVERSION
                            : (typeMask & VER_SERVICEPACKMAJOR) ? VER_SERVICEPACKMAJOR
                                                                : VER_SERVICEPACKMINOR;
        // A part that was not asked for counts as 0 on both sides and cannot affect the result.
        // With major and minor together, 10.0 satisfies "at least 6.3", although its minor number
        // 0 is below 3. The emulated service pack is 0, so it adds nothing to the actual side.
        auto part = [&](DWORD bit, long long value) { return (typeMask & bit) ? value : 0; };
        const long long actual = part(VER_MAJORVERSION, v.major) << 48 | part(VER_MINORVERSION, v.minor) << 32;
        const long long wanted = part(VER_MAJORVERSION, info->dwMajorVersion) << 48 |
                                 part(VER_MINORVERSION, info->dwMinorVersion) << 32 |
                                 part(VER_SERVICEPACKMAJOR, info->wServicePackMajor) << 16 |
                                 part(VER_SERVICEPACKMINOR, info->wServicePackMinor);
        ok = compare(actual, wanted, conditionOf(conditionMask, first));
    }
    if (ok && (typeMask & VER_BUILDNUMBER))
        ok = compare(v.build, info->dwBuildNumber, conditionOf(conditionMask, VER_BUILDNUMBER));
    if (ok && (typeMask & VER_PLATFORMID))
        ok = compare(VER_PLATFORM_WIN32_NT, info->dwPlatformId, conditionOf(conditionMask, VER_PLATFORMID));
    if (!ok)
        setLastErrorCode(ERROR_OLD_WIN_VERSION);
    return ok ? TRUE : FALSE;
}

HMODULE LoadLibraryW(LPCWSTR name)
{
    const long index = libraryIndex(name);
    if (index < 0) {
        setLastErrorCode(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // The table index is from 0 while module handles count libraries from 1. Loading keeps no
    // count: the same name gives the same handle each time.
    return moduleHandle(static_cast<std::size_t>(index) + 1);
}

HMODULE GetModuleHandleW(LPCWSTR name)
{
    if (!name)
        return moduleHandle(0);
    const long index = libraryIndex(name);
    if (index < 0) {
        setLastErrorCode(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return moduleHandle(static_cast<std::size_t>(index) + 1);
}

BOOL FreeLibrary(HMODULE module)
{
    // Packs opened as data files are tried first, since moduleIndex does not know their handles.
    // For a table library nothing is released and the answer is TRUE; the program's own handle
    // gives FALSE.
    if (releaseResourcePack(module))
        return TRUE;
    return moduleIndex(module) > 0 ? TRUE : FALSE;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size)
{
    const long index = module ? moduleIndex(module) : 0;
    if (index < 0 || !buffer) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::u16string path;
    if (index == 0) {
        char link[4096];
        const ssize_t n = ::readlink("/proc/self/exe", link, sizeof link - 1);
        // readlink adds no terminator, so the length is passed along explicitly; a failed call
        // counts as length 0.
        const int length = n > 0 ? static_cast<int>(n) : 0;
        // The call without a buffer measures the text, and the next one converts it into the
        // string of that size.
        path.resize(kyString::utf8ToWide(link, length, nullptr, 0, false, nullptr));
        kyString::utf8ToWide(link, length, &path[0], static_cast<unsigned>(path.size() + 1), false, nullptr);
    } else {
        path = libraries[index - 1].name;
    }
    // Must come before the truncation branch, where size - 1 would wrap around for 0.
    if (size == 0) {
        setLastErrorCode(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Equality is already too long, because the terminator needs a place. A path of 10 units with
    // size 10 is cut to 9 and returns 10; with size 11 it fits, also returns 10, and the last
    // error is ERROR_SUCCESS.
    if (path.size() >= size) {
        // Truncated and terminated; the full size says it did not fit.
        std::copy_n(path.begin(), size - 1, buffer);
        buffer[size - 1] = 0;
        setLastErrorCode(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::copy(path.begin(), path.end(), buffer);
    buffer[path.size()] = 0;
    setLastErrorCode(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    auto* block = new (std::nothrow) GlobalBlock;
    if (block && bytes > 0) {
        block->bytes.reset(static_cast<unsigned char*>(std::calloc(bytes, 1)));
        block->size = block->bytes ? bytes : 0;
    }
    // A request for zero bytes is not a failure: it yields a valid handle to a block with no
    // storage.
    if (!block || (bytes > 0 && !block->bytes)) {
        delete block;
        setLastErrorCode(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    block->flags = flags;
    std::lock_guard<std::mutex> lock(globalMutex());
    return toHandle<HGLOBAL>(globalBlocks().add(block));
}

void* GlobalLock(HGLOBAL memory)
{
    std::lock_guard<std::mutex> lock(globalMutex());
    GlobalBlock* block = findBlock(memory);
    if (!block) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ++block->locks;
    // An empty block has no bytes to point at, so its own address serves as a non-null result;
    // nothing may be written through it.
    return block->size == 0 ? static_cast<void*>(block) : block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL memory)
{
    std::lock_guard<std::mutex> lock(globalMutex());
    GlobalBlock* block = findBlock(memory);
    if (!block || block->locks == 0)
        return FALSE;
    --block->locks;
    // TRUE means the block is still locked. After two GlobalLock calls the first unlock returns
    // TRUE and the second FALSE, which is also the answer for an unknown handle.
    return block->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL memory)
{
    std::lock_guard<std::mutex> lock(globalMutex());
    GlobalBlock* block = findBlock(memory);
    return block ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL memory)
{
    std::lock_guard<std::mutex> lock(globalMutex());
    GlobalBlock* block = findBlock(memory);
    if (!block) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return memory;
    }
    // The handle leaves the table before the block is deleted, both under the mutex, so no other
    // call can find a deleted block. Pointers from GlobalLock end here whatever the lock count.
    globalBlocks().remove(fromHandle(memory));
    delete block;
    return nullptr;
}

}  // namespace w32

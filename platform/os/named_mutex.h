#pragma once
// Mutexes shared between processes by name, over flock on a lock file in the
// runtime folder. The system drops the lock of a process that dies, so a
// dead holder never blocks the others. Waits time out on the program clock.
// As on Windows the owning thread may wait again (a count) and must release
// as often.
#include "platform/w32/core/types.h"

namespace w32 {

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

// A null name gives a mutex private to the handle. Null when the runtime
// folder is refused or the lock file cannot be opened.
HANDLE CreateMutexW(void* security, BOOL initialOwner, const WCHAR* name);
DWORD WaitForSingleObject(HANDLE mutex, DWORD milliseconds);
// False unless the calling thread owns the mutex.
BOOL ReleaseMutex(HANDLE mutex);
// Closing drops the lock whoever holds it.
BOOL CloseHandle(HANDLE mutex);

}  // namespace w32

/*
 * Exercises the process-level calls of the Win32 layer: version queries, library lookup, the
 * module path and global memory. Each test calls the API directly and, where a refusal is
 * expected, reads GetLastError right after it, since a later call may overwrite the value. The
 * version test steers its answers through an environment variable that belongs to the whole
 * process, so it removes the variable before ending.
 */
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace w32;

TEST(Process, VersionIsEmulatedAndVerifiedAsOneNumber)
{
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwMajorVersion, 6u);
    EXPECT_EQ(info.dwMinorVersion, 3u);
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);

    struct Case {
        const char* version;
        DWORD major;
        DWORD minor;
        bool atLeast;
    };
    // Major and minor must be compared as one number. "10.0" meets 6.3 because 10 exceeds 6,
    // although its minor 0 is below 3; a field-by-field test would refuse it. "6.1" against 6.2
    // ties on the major and fails on the minor.
    const Case cases[] = {{"6.3", 6, 2, true}, {"6.1", 6, 2, false}, {"10.0", 6, 3, true}, {"6.2", 6, 2, true}};
    for (const Case& c : cases) {
        ::setenv("QM_W32_VERSION", c.version, 1);
        OSVERSIONINFOEXW wanted{};
        wanted.dwOSVersionInfoSize = sizeof wanted;
        wanted.dwMajorVersion = c.major;
        wanted.dwMinorVersion = c.minor;
        ULONGLONG mask = 0;
        mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
        mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
        EXPECT_EQ(VerifyVersionInfoW(&wanted, VER_MAJORVERSION | VER_MINORVERSION, mask) != FALSE, c.atLeast)
            << c.version;
        // The error code is looked at only after a refusal, as a successful call need not set it.
        if (!c.atLeast) {
            EXPECT_EQ(GetLastError(), ERROR_OLD_WIN_VERSION);
        }
    }
    ::unsetenv("QM_W32_VERSION");
}

TEST(Process, LibrariesComeFromTheTable)
{
    // The lookup has to ignore case, and further down "Dwmapi" has to be found without an
    // extension.
    const HMODULE user32 = LoadLibraryW(u"user32.DLL");
    ASSERT_NE(user32, nullptr);
    // The table must hand out the very function that a direct call reaches, so both routes run the
    // same code.
    EXPECT_EQ(GetProcAddress(user32, "GetPointerPenInfo"), reinterpret_cast<FARPROC>(&GetPointerPenInfo));
    EXPECT_EQ(GetProcAddress(user32, "NoSuchFunction"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(LoadLibraryW(u"wintab32.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

    const HMODULE dwm = LoadLibraryW(u"Dwmapi");
    using DwmGet = HRESULT (*)(HWND, DWORD, void*, DWORD);
    auto get = reinterpret_cast<DwmGet>(GetProcAddress(dwm, "DwmGetWindowAttribute"));
    ASSERT_NE(get, nullptr);
    w32test::Spy spy;
    const HWND w = spy.create(WS_OVERLAPPEDWINDOW, 10, 20, 300, 200);
    RECT bounds{};
    EXPECT_EQ(get(w, DWMWA_EXTENDED_FRAME_BOUNDS, &bounds, sizeof bounds), S_OK);
    EXPECT_EQ(bounds.left, 10);
    // The bounds hold edges, not sizes: top 20 plus height 200 gives 220.
    EXPECT_EQ(bounds.bottom, 220);
    EXPECT_EQ(get(w, 1, &bounds, sizeof bounds), E_INVALIDARG);
}

TEST(Process, ModuleFileNameIsTruncatedAndTerminated)
{
    char16_t full[4096];
    const DWORD length = GetModuleFileNameW(nullptr, full, 4096);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(full[0], u'/');
    char16_t small[4];
    // Four units hold three characters and the terminator, yet the call returns the buffer size 4.
    // A result equal to the size is how a caller recognises truncation.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 4), 4u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(small[3], 0);
    EXPECT_EQ(std::u16string(small), std::u16string(full, 3));
}

TEST(Process, GlobalMemoryLocksAndFrees)
{
    const HGLOBAL h = GlobalAlloc(GHND, 16);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 16u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(bytes, nullptr);
    // GHND includes zero filling, so the last of the 16 bytes is 0 before anything is written.
    EXPECT_EQ(bytes[15], 0);
    bytes[0] = 9;
    EXPECT_FALSE(GlobalUnlock(h));  // no lock left
    // The 9 written under the first lock has to survive the unlock. This second lock is still held
    // when the block is freed, and the free succeeds all the same.
    EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(h))[0], 9);
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalLock(h), nullptr);
    // GlobalFree returns null on success and the handle itself on failure, so getting h back means
    // the second free was refused.
    EXPECT_EQ(GlobalFree(h), h);
}

TEST(Process, GlobalMemoryBeyondWhatCanBeHadIsRefusedAndALargeBlockIsZero)
{
    const HGLOBAL large = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(64) << 20);
    ASSERT_NE(large, nullptr);
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(large));
    ASSERT_NE(bytes, nullptr);
    // Samples the first byte, one a mebibyte in and the very last, at 67108863, rather than
    // walking all 64 MiB.
    for (SIZE_T at : {SIZE_T(0), SIZE_T(1) << 20, (SIZE_T(64) << 20) - 1})
        EXPECT_EQ(bytes[at], 0) << at;
    GlobalUnlock(large);
    EXPECT_EQ(GlobalFree(large), nullptr);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer stops the process on requests this large";
#else
    // Cleared first so that the code read below can only come from the failing allocation.
    SetLastError(0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, SIZE_MAX / 4), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
#endif
}

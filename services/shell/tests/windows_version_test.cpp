#include "services/shell/windows_version.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The answers are kept for the life of the process, and every test runs in a
// process of its own, so each test sets the emulated version before asking.

TEST(WindowsVersion, Windows81AnswersEveryCheck)
{
    ::setenv("QM_W32_VERSION", "6.3", 1);
    EXPECT_TRUE(isWindowsXPOrLater());
    EXPECT_TRUE(isWindowsVistaOrLater());
    EXPECT_TRUE(isWindows7OrLater());
    EXPECT_TRUE(isWindows8OrLater());
    EXPECT_TRUE(isWindows81OrLater());
    // The window layer reports no tablet digitizer.
    EXPECT_FALSE(isTabletPC());
}

TEST(WindowsVersion, Windows8IsNotWindows81)
{
    ::setenv("QM_W32_VERSION", "6.2", 1);
    EXPECT_TRUE(isWindows8OrLater());
    EXPECT_FALSE(isWindows81OrLater());
}

TEST(WindowsVersion, AnswersAreKeptButTheGeneralCheckIsNot)
{
    ::setenv("QM_W32_VERSION", "6.1", 1);
    EXPECT_TRUE(isWindows7OrLater());
    EXPECT_FALSE(isWindows8OrLater());
    ::setenv("QM_W32_VERSION", "10.0", 1);
    EXPECT_FALSE(isWindows8OrLater());
    EXPECT_TRUE(isWindows81OrLater());  // first asked now
    EXPECT_TRUE(isWindowsVersionAtLeast(6, 2));
    EXPECT_TRUE(isWindowsVersionAtLeast(9, 5));
    EXPECT_FALSE(isWindowsVersionAtLeast(10, 1));
}

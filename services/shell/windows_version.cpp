/*
 * Answers whether the running system has at least a given version. The named tests from XP to 8 go
 * through one comparison of major and minor numbers, while 8.1 lets the version verifier decide.
 * Function-local statics make each named test do its query once.
 */
#include "services/shell/windows_version.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/core/process.h"
#include "platform/w32/window/screen.h"

bool isWindowsVersionAtLeast(unsigned major, unsigned minor)
{
    w32::OSVERSIONINFOW info{};
    // The call needs the structure's size filled in beforehand.
    info.dwOSVersionInfoSize = sizeof info;
    if (!w32::GetVersionExW(&info))
        return false;
    // The minor number counts only when the major ones are equal: 10.0 passes a test for 6.1
    // although 0 is less than 1.
    return info.dwMajorVersion > major || (info.dwMajorVersion == major && info.dwMinorVersion >= minor);
}

bool isWindowsXPOrLater()
{
    static const bool answer = isWindowsVersionAtLeast(5, 1);
    return answer;
}

bool isTabletPC()
{
    // The metric is not asked for below version 5.1.
    static const bool answer = isWindowsXPOrLater() && w32::GetSystemMetrics(w32::SM_TABLETPC) != 0;
    return answer;
}

bool isWindowsVistaOrLater()
{
    static const bool answer = isWindowsVersionAtLeast(6, 0);
    return answer;
}

bool isWindows7OrLater()
{
    static const bool answer = isWindowsVersionAtLeast(6, 1);
    return answer;
}

bool isWindows8OrLater()
{
    static const bool answer = isWindowsVersionAtLeast(6, 2);
    return answer;
}

namespace {

bool verifyWindows81()
{
    w32::OSVERSIONINFOEXW wanted{};
    wanted.dwOSVersionInfoSize = sizeof wanted;
    wanted.dwMajorVersion = 6;
    wanted.dwMinorVersion = 3;
    wanted.wServicePackMajor = 0;
    w32::ULONGLONG mask = 0;
    // Each compared field needs its own condition in the mask and its flag in the call below.
    mask = w32::VerSetConditionMask(mask, w32::VER_MAJORVERSION, w32::VER_GREATER_EQUAL);
    mask = w32::VerSetConditionMask(mask, w32::VER_MINORVERSION, w32::VER_GREATER_EQUAL);
    mask = w32::VerSetConditionMask(mask, w32::VER_SERVICEPACKMAJOR, w32::VER_GREATER_EQUAL);
    return w32::VerifyVersionInfoW(&wanted, w32::VER_MAJORVERSION | w32::VER_MINORVERSION | w32::VER_SERVICEPACKMAJOR,
                                   mask) != w32::FALSE;
}

}  // namespace

bool isWindows81OrLater()
{
    static const bool answer = verifyWindows81();
    return answer;
}

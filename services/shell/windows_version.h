#pragma once
// Tests of the running Windows version (the window layer's emulated one) and
// of Tablet PC support. Every answer except isWindowsVersionAtLeast is worked
// out on its first call and kept for the life of the process.

// True when the version is major.minor or later.
bool isWindowsVersionAtLeast(unsigned major, unsigned minor);
bool isWindowsXPOrLater();
// Windows XP or later on a system that reports a tablet digitizer.
bool isTabletPC();
bool isWindowsVistaOrLater();
bool isWindows7OrLater();
bool isWindows8OrLater();
// Asked through the version verifier rather than the version record.
bool isWindows81OrLater();

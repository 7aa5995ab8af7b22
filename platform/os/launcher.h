#pragma once
// The shell's "open" and its look-up of the program for a file, over the
// desktop's xdg-open and xdg-mime. Programs are started by posix_spawn with
// an argument vector, never through a shell, so a file name is never parsed
// as a command. Tests put a runner of their own in place and see the
// argument vectors instead of starting anything.
#include "platform/w32/core/types.h"

#include <functional>
#include <string>
#include <vector>

namespace w32 {

constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_NOASSOC = 31;
constexpr UINT MAX_PATH = 260;

// "open" (or a null operation) hands file to the desktop. Above 32 on
// success, else SE_ERR_NOASSOC for another operation and SE_ERR_FNF when the
// opener could not be started.
HINSTANCE ShellExecuteW(HWND window, const WCHAR* operation, const WCHAR* file, const WCHAR* parameters,
                        const WCHAR* directory, int show);
// The desktop entry of the default program for file's type into result
// (MAX_PATH units). Above 32 on success, SE_ERR_FNF for a missing file,
// SE_ERR_NOASSOC when no program is set.
HINSTANCE FindExecutableW(const WCHAR* file, const WCHAR* directory, WCHAR* result);

namespace launcher {

// Runs argv. With output null the program is started and left to run;
// otherwise it is waited for and its standard output collected. False when
// it could not be started or, waited for, did not exit with 0.
using Runner = std::function<bool(const std::vector<std::string>& argv, std::string* output)>;

bool runProgram(const std::vector<std::string>& argv, std::string* output);
// Puts runner in place (an empty one restores runProgram) and returns the
// previous one.
Runner replaceRunner(Runner runner);

}  // namespace launcher
}  // namespace w32

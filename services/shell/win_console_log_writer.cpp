#include "services/shell/win_console_log_writer.h"

#include <cstdio>

kyWinConsoleLogWriter::kyWinConsoleLogWriter() { allocateConsole(); }

// There is no console of our own to give back.
kyWinConsoleLogWriter::~kyWinConsoleLogWriter() = default;

void kyWinConsoleLogWriter::allocateConsole()
{
    std::fflush(stdout);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::fflush(stderr);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    std::fputs("Stdout console Allocated\n", stdout);
    std::fputs("Stderr console Allocated\n", stderr);
}

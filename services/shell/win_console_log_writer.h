#pragma once
// The log writer of the console switch. On this system the program's
// standard streams already are its console: "allocating" it makes stdout and
// stderr unbuffered, so log lines and trace output show at once, and says so
// on both streams.

#include "foundation/log/log_writer.h"

class kyWinConsoleLogWriter : public kyConsoleLogWriter {
public:
    kyWinConsoleLogWriter();
    ~kyWinConsoleLogWriter() override;

private:
    void allocateConsole();
};

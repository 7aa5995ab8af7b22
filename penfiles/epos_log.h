#pragma once
// The pen-document log: one line per message, to the debug output and to
// "epos.log" in the application folder. Callable from any thread.
#include <string>

namespace Epos {

enum LogLevel { SEVERE = 0, WARNING = 1, INFO = 2, FINE = 3, FINER = 4, FINEST = 5 };

// Writes "[time] [thread] LEVEL message<TAB>Class::method()" when the level
// is at most the threshold. Failures of the log itself are silent.
void Log(const char* className, const char* methodName, const char* message, int level);

int logThreshold();
void setLogThreshold(int level);

// Empty outside 0..5.
std::string logLevelName(int level);
// INFO for a name outside the table.
int logLevelFromName(const std::string& name);

// The file the log writes: "<application folder>/epos.log".
std::string logFilePath();

// The log's stand-in for the debugger output; receives every written line,
// line break included. The default writes it to the standard error.
using LogDebugSink = void (*)(const std::string& line);
void setLogDebugSink(LogDebugSink sink);

}  // namespace Epos

#pragma once
// The payload library's one log function: messages go to standard error.

namespace payload {

// The level at and above which a message is an error.
constexpr int kLogError = 1048576;
// Answered by every operation that logged an error.
constexpr int kErrorLogged = 1006;
// Longest message kept, terminator included; longer ones are cut.
constexpr int kLogMessageCapacity = 1024;

// Formats the message and writes it to standard error; answers kErrorLogged
// for an error level, else 0.
int payloadLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace payload

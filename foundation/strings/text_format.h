#pragma once
// The program's own printf-style formatter, for narrow and UTF-16 texts.
//
// In every format text of the program, narrow or wide, %s and %c take narrow
// arguments (const char*, char) and %S and %C take UTF-16 ones
// (const char16_t*, char16_t); the length letters h (narrow) and l or w
// (UTF-16) override the letter case. Narrow arguments in UTF-16 output and
// UTF-16 arguments in narrow output are converted through the current
// locale. Numbers are formatted as the C library's printf does; "%n" is
// refused. The Windows length letters I, I32 and I64 are accepted.
#include <cstdarg>
#include <string>

namespace kyString {

// Formats into dst, writing at most count units and a terminator only when
// there is room for it. Returns the length of the output, or -1 when the
// output does not fit in count units or the format is invalid.
int boundedFormat(char* dst, unsigned count, const char* fmt, va_list args);
int boundedFormat(char16_t* dst, unsigned count, const char16_t* fmt, va_list args);

// As boundedFormat, but also -1 when the output needs count - 1 units or
// more, so a successful result always leaves room for the terminator.
int vsnprintfChecked(char* dst, unsigned count, const char* fmt, va_list args);
int vsnwprintfChecked(char16_t* dst, unsigned count, const char16_t* fmt, va_list args);

// Formats with growing buffers: the first holds `first` units, each retry
// twice the last (at least 1024 more, at most one unit short of `limit`),
// until the output fits. Returns false (leaving out unchanged) on an
// invalid format, on empty output, and when the output does not fit under
// the limit.
bool formatGrowing(std::string& out, unsigned first, unsigned limit, const char* fmt, va_list args);
bool formatGrowing(std::u16string& out, unsigned first, unsigned limit, const char16_t* fmt, va_list args);

// Attempts (buffer sizes tried) by the last formatGrowing call on this
// thread: a diagnostic for tests and benchmarks of the growth rule.
unsigned lastFormatAttempts();

}  // namespace kyString

#pragma once
// The two roads of the narrow formatter. Every format is defined by the
// directive-by-directive one; a format whose directives the C library reads
// alike, with a short output, takes one vsnprintf call instead. Tests hold
// the two to each other.
#include <cstdarg>
#include <cstddef>
#include <string>

namespace kyString {

// Appends the output to out; false on an invalid format.
bool formatByDirectives(std::string& out, const char* fmt, va_list args);

// Writes the output and a terminator to buffer and returns its length, or
// -1 (buffer unspecified) when a directive needs this formatter's own rules
// or the output needs size units or more.
int formatShortByCLibrary(char* buffer, std::size_t size, const char* fmt, va_list args);

}  // namespace kyString

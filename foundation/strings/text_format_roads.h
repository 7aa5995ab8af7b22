#pragma once
// The two roads of the narrow formatter. Every format is defined by the
// directive-by-directive one; a short output of the common directives is
// written straight into a stack buffer instead, with no allocation and the
// C library called only for floating-point numbers, pointers and grouped
// integers. Tests hold the two to each other.
#include <cstdarg>
#include <cstddef>
#include <string>

namespace kyString {

// Appends the output to out; false on an invalid format.
bool formatByDirectives(std::string& out, const char* fmt, va_list args);

// Writes the output and a terminator to buffer and returns its length, or
// -1 (buffer unspecified) when a directive is not one of the common ones or
// the output needs size units or more: the directive road answers those.
int formatShort(char* buffer, std::size_t size, const char* fmt, va_list args);

}  // namespace kyString

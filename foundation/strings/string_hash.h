#pragma once
// String hashes of the program: byte, text and word hashes mixed through four
// fixed 256-entry tables. The values are stable across runs and builds, so
// they may be stored.
#include <cstdint>

namespace kyString {

class CString;
class IString;

// Bytes in blocks of 15; an empty input hashes to 0.
std::uint32_t hashBytes(const void* data, int len);
std::uint32_t hashBytes(const void* first, const void* last);
// UTF-16 units taken as 2 x count bytes, each unit low byte first.
std::uint32_t hashUnits(const char16_t* units, int count);
// A NUL-terminated text in groups of four bytes.
std::uint32_t hashCString(const char* text);
// 32-bit words in blocks of 16, each mixed with its index.
std::uint32_t hashWords(const unsigned* words, int count);

std::uint32_t hash(const CString& s);
std::uint32_t hash(const IString& s);

}  // namespace kyString

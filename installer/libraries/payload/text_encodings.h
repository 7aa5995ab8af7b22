#pragma once
// The six text encodings of the payload library and the conversion between
// any two of them, one code point at a time.
#include <cstddef>
#include <cstdint>

namespace payload {

enum Encoding : int {
    kAscii7 = 0,  // 7-bit text; other bytes and code points become '?'
    kUtf8 = 1,
    kUtf16 = 2,  // little-endian with a byte-order mark written first and skipped on reading
    kUtf16BE = 3,
    kUtf16LE = 4,
    kUtf32 = 5,  // platform (little-endian) order
};

constexpr std::uint32_t kErrorUnpairedSurrogate = 0x80000001u;
constexpr std::uint32_t kErrorOverflow = 0x80000002u;
constexpr std::uint32_t kErrorNoWidthBuffer = 0x80000003u;

bool isEncoding(int encoding);
// Size of one unit and of the terminator of an encoding (0 for an unknown one).
std::size_t terminatorBytes(int encoding);
// Bytes of a terminated text in an encoding, terminator excluded.
std::size_t terminatedLength(const void* text, int encoding);

// Converts count bytes of text (stopping early at a zero code point) and writes
// the result with its terminator into out, which has room bytes. With out ==
// nullptr nothing is written and *produced reports the size needed. Answers
// false on an unknown encoding, on an unencodable character, on a truncated
// source or when out is too small; the reason is the last conversion error.
bool convertText(const void* text, std::size_t count, int from, int to, void* out, std::size_t room,
                 std::size_t* produced);

// The last conversion error of the process: code, message, source and line.
std::uint32_t lastConversionErrorCode();
const char* lastConversionErrorMessage();
const char* lastConversionErrorFile();
int lastConversionErrorLine();

}  // namespace payload

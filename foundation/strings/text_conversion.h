#pragma once
// Conversions between narrow text (current locale or UTF-8) and UTF-16.
//
// Each function returns, with a null dst, the number of units the output
// needs (without terminator); with a dst, the number written, or 0 when
// dstSize is too small or the conversion failed. `exact`, when given,
// receives true exactly when nothing was lost.
#include <cstddef>

namespace kyString {

constexpr unsigned WholeText = 0xFFFFFFFFu;

// Narrow text in the current locale to UTF-16. srcLen may be WholeText.
// Bytes that are not valid in the locale become '?'.
unsigned localeToWide(const char* src, unsigned srcLen, char16_t* dst, unsigned dstSize, bool* exact);

// UTF-16 to the current locale. As soon as one character has no
// representation, the whole text is converted one byte per unit and every
// unit that is not a single byte becomes '?'.
unsigned wideToLocale(const char16_t* src, unsigned srcLen, char* dst, unsigned dstSize, bool* exact);

// UTF-8 to UTF-16; srcLen -1 means NUL-terminated. A leading byte order mark
// is skipped unless keepBOM. Invalid sequences become U+FFFD.
unsigned utf8ToWide(const char* src, int srcLen, char16_t* dst, unsigned dstSize, bool keepBOM, bool* exact);

// UTF-16 to UTF-8; srcLen -1 means NUL-terminated. Writes no byte order mark
// and no terminator. A lone surrogate becomes U+FFFD and makes it inexact.
unsigned wideToUTF8(const char16_t* src, int srcLen, char* dst, unsigned dstSize, bool* exact);

// The bytes wideToUTF8 gives for src[0, n), written to out in one pass; out
// has room for 3 * n bytes. Returns the bytes written.
size_t writeWideAsUTF8(const char16_t* src, size_t n, char* out);

// 3 when data begins with the UTF-8 byte order mark EF BB BF, else 0.
int utf8BOMLength(const char* data, int len);

// Units of a NUL-terminated UTF-16 text (0 for null).
unsigned wideLength(const char16_t* text);

}  // namespace kyString

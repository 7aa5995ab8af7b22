#pragma once
// The payload library's own string: UTF-8 text with its terminator in a
// guarded block, converted from and to the six encodings on the way in and out.
// Strings are made and freed explicitly; every operation accepts an empty
// string (no data, or an empty text).
#include <cstddef>

namespace payload {

struct PayloadString {
    char* data = nullptr;      // guarded block, or nullptr
    std::size_t capacity = 0;  // bytes of the block
};

PayloadString* pstrNew();
// Converts count bytes of text from encoding into a new string; nullptr when
// the conversion fails. A count of kTerminated reads up to the terminator.
constexpr std::size_t kTerminated = static_cast<std::size_t>(-1);
PayloadString* pstrNewFrom(const void* text, std::size_t count, int encoding);
PayloadString* pstrNewAscii(const char* text);
PayloadString* pstrNewUtf8(const char* text);
PayloadString* pstrCopy(const PayloadString* s);
void pstrFree(PayloadString* s);
void pstrClear(PayloadString* s);

// Replaces the text; false (text unchanged) when the conversion fails.
bool pstrSet(PayloadString* s, const void* text, std::size_t count, int encoding);
bool pstrSetAscii(PayloadString* s, const char* text);
bool pstrSetUtf8(PayloadString* s, const char* text);

// The text, never nullptr.
const char* pstrText(const PayloadString* s);
std::size_t pstrLength(const PayloadString* s);
bool pstrIsEmpty(const PayloadString* s);
// Grows the block to n + 1 bytes when it holds fewer than n, keeping the text.
char* pstrReserve(PayloadString* s, std::size_t n);
char pstrCharAt(const PayloadString* s, std::size_t i);
// Byte-wise; a string without data sorts before any other.
int pstrCompare(const PayloadString* a, const PayloadString* b);
void pstrAssign(PayloadString* to, const PayloadString* from);
void pstrAppend(PayloadString* to, const PayloadString* from);
void pstrAppendText(PayloadString* to, const char* utf8);

// Writes the text in encoding with its terminator into buffer when it fits and
// answers true; otherwise answers false and sets *size to the size needed.
bool pstrToBuffer(const PayloadString* s, void* buffer, std::size_t* size, int encoding);
// A new guarded block with the text in encoding 0-4 and its terminator, its
// size in *bytes; nullptr on failure. Released with guardedRelease.
void* pstrConvertedCopy(const PayloadString* s, int encoding, std::size_t* bytes);

// The splitting family. Each answers a new string (or nullptr) and changes s.
// Text after the last character of set; s is cut before the run of set
// characters there. Without one: a copy of the whole text, s unchanged (a
// one-character text gives nullptr).
PayloadString* pstrSplitAtLast(PayloadString* s, const char* set);
// Text after the last separator; s is cut at it. Without one: the whole text, s emptied.
PayloadString* pstrTailAfterLast(PayloadString* s, const char* separator);
// Text before the first character of set; it and the run of set characters
// after it leave s. Without one: the whole text, s emptied.
PayloadString* pstrTakeFirstToken(PayloadString* s, const char* set);
// Text before the first separator; it and the separator leave s. Without one:
// the whole text, s emptied.
PayloadString* pstrSplitAtFirst(PayloadString* s, const char* separator);
// Appends part with exactly one separator between (none when either side
// already has it; an empty part changes nothing).
void pstrJoin(PayloadString* s, const PayloadString* part, const char* separator);
// The mirror of pstrJoin: part, one separator, then s.
void pstrPrepend(PayloadString* s, const PayloadString* part, const char* separator);

}  // namespace payload

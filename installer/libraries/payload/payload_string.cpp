#include "installer/libraries/payload/payload_string.h"

#include <cstring>
#include <new>
#include <string>

#include "installer/libraries/payload/guarded_memory.h"
#include "installer/libraries/payload/text_encodings.h"

namespace payload {
namespace {

void* allocateRecord()
{
    void* memory = guardedAllocate(sizeof(PayloadString));
    return memory ? new (memory) PayloadString() : nullptr;
}

// Replaces the text by count bytes of UTF-8 (no terminator needed in bytes).
void setBytes(PayloadString* s, const char* bytes, std::size_t count)
{
    if (s->capacity < count + 1) {
        char* grown = static_cast<char*>(guardedAllocate(count + 1));
        if (!grown)
            return;
        guardedRelease(s->data);
        s->data = grown;
        s->capacity = count + 1;
    }
    std::memmove(s->data, bytes, count);
    s->data[count] = '\0';
}

PayloadString* newFromBytes(const char* bytes, std::size_t count)
{
    PayloadString* s = pstrNew();
    if (s && count > 0)
        setBytes(s, bytes, count);
    return s;
}

std::string textOf(const PayloadString* s) { return std::string(pstrText(s), pstrLength(s)); }

void setText(PayloadString* s, const std::string& text)
{
    if (text.empty()) {
        if (s->data)
            s->data[0] = '\0';
        return;
    }
    setBytes(s, text.data(), text.size());
}

}  // namespace

PayloadString* pstrNew() { return static_cast<PayloadString*>(allocateRecord()); }

PayloadString* pstrNewFrom(const void* text, std::size_t count, int encoding)
{
    PayloadString* s = pstrNew();
    if (s && !pstrSet(s, text, count, encoding)) {
        pstrFree(s);
        return nullptr;
    }
    return s;
}

PayloadString* pstrNewAscii(const char* text) { return pstrNewFrom(text, kTerminated, kAscii7); }
PayloadString* pstrNewUtf8(const char* text) { return pstrNewFrom(text, kTerminated, kUtf8); }

PayloadString* pstrCopy(const PayloadString* s) { return newFromBytes(pstrText(s), pstrLength(s)); }

void pstrFree(PayloadString* s)
{
    if (!s)
        return;
    guardedRelease(s->data);
    guardedRelease(s);
}

void pstrClear(PayloadString* s)
{
    if (!s)
        return;
    guardedRelease(s->data);
    s->data = nullptr;
    s->capacity = 0;
}

bool pstrSet(PayloadString* s, const void* text, std::size_t count, int encoding)
{
    if (!s || !isEncoding(encoding))
        return false;
    if (count == kTerminated)
        count = terminatedLength(text, encoding);
    std::size_t needed = 0;
    if (!convertText(text, count, encoding, kUtf8, nullptr, 0, &needed))
        return false;
    if (s->capacity < needed) {
        char* grown = static_cast<char*>(guardedAllocate(needed));
        if (!grown)
            return false;
        guardedRelease(s->data);
        s->data = grown;
        s->capacity = needed;
    }
    std::size_t produced = 0;
    return convertText(text, count, encoding, kUtf8, s->data, s->capacity, &produced);
}

bool pstrSetAscii(PayloadString* s, const char* text) { return pstrSet(s, text, kTerminated, kAscii7); }
bool pstrSetUtf8(PayloadString* s, const char* text) { return pstrSet(s, text, kTerminated, kUtf8); }

const char* pstrText(const PayloadString* s) { return s && s->data ? s->data : ""; }
std::size_t pstrLength(const PayloadString* s) { return std::strlen(pstrText(s)); }
bool pstrIsEmpty(const PayloadString* s) { return pstrText(s)[0] == '\0'; }

char* pstrReserve(PayloadString* s, std::size_t n)
{
    if (s->capacity < n) {
        char* grown = static_cast<char*>(guardedAllocate(n + 1));
        if (!grown)
            return s->data;
        std::memcpy(grown, pstrText(s), pstrLength(s));
        guardedRelease(s->data);
        s->data = grown;
        s->capacity = n + 1;
    }
    return s->data;
}

char pstrCharAt(const PayloadString* s, std::size_t i) { return i < pstrLength(s) ? pstrText(s)[i] : '\0'; }

int pstrCompare(const PayloadString* a, const PayloadString* b)
{
    const bool aAbsent = !a || !a->data;
    const bool bAbsent = !b || !b->data;
    if (aAbsent || bAbsent)
        return aAbsent == bAbsent ? 0 : (aAbsent ? -1 : 1);
    return std::strcmp(a->data, b->data);
}

void pstrAssign(PayloadString* to, const PayloadString* from)
{
    if (to == from)
        return;
    if (!from || !from->data) {
        pstrClear(to);
        return;
    }
    setBytes(to, from->data, pstrLength(from));
}

void pstrAppend(PayloadString* to, const PayloadString* from) { pstrAppendText(to, pstrText(from)); }

void pstrAppendText(PayloadString* to, const char* utf8) { setText(to, textOf(to) + utf8); }

bool pstrToBuffer(const PayloadString* s, void* buffer, std::size_t* size, int encoding)
{
    const std::string text = textOf(s);
    std::size_t needed = 0;
    if (!convertText(text.data(), text.size(), kUtf8, encoding, nullptr, 0, &needed))
        return false;
    if (!buffer || *size < needed) {
        *size = needed;
        return false;
    }
    return convertText(text.data(), text.size(), kUtf8, encoding, buffer, *size, size);
}

void* pstrConvertedCopy(const PayloadString* s, int encoding, std::size_t* bytes)
{
    *bytes = 0;
    if (encoding < kAscii7 || encoding > kUtf16LE)
        return nullptr;
    const std::string text = textOf(s);
    std::size_t needed = 0;
    if (!convertText(text.data(), text.size(), kUtf8, encoding, nullptr, 0, &needed))
        return nullptr;
    void* block = guardedAllocate(needed);
    if (!block)
        return nullptr;
    if (!convertText(text.data(), text.size(), kUtf8, encoding, block, needed, bytes)) {
        guardedRelease(block);
        return nullptr;
    }
    return block;
}

PayloadString* pstrSplitAtLast(PayloadString* s, const char* set)
{
    const std::string text = textOf(s);
    const std::size_t at = text.find_last_of(set);
    if (at == std::string::npos)
        return text.size() == 1 ? nullptr : newFromBytes(text.data(), text.size());
    const std::size_t runStart = text.find_last_not_of(set, at);
    PayloadString* tail = newFromBytes(text.data() + at + 1, text.size() - at - 1);
    setText(s, text.substr(0, runStart == std::string::npos ? 0 : runStart + 1));
    return tail;
}

PayloadString* pstrTailAfterLast(PayloadString* s, const char* separator)
{
    const std::string text = textOf(s);
    const std::size_t at = text.rfind(separator);
    if (at == std::string::npos || !*separator) {
        setText(s, std::string());
        return newFromBytes(text.data(), text.size());
    }
    const std::size_t after = at + std::strlen(separator);
    PayloadString* tail = newFromBytes(text.data() + after, text.size() - after);
    setText(s, text.substr(0, at));
    return tail;
}

PayloadString* pstrTakeFirstToken(PayloadString* s, const char* set)
{
    const std::string text = textOf(s);
    const std::size_t at = text.find_first_of(set);
    if (at == std::string::npos) {
        setText(s, std::string());
        return newFromBytes(text.data(), text.size());
    }
    const std::size_t rest = text.find_first_not_of(set, at);
    PayloadString* head = newFromBytes(text.data(), at);
    setText(s, rest == std::string::npos ? std::string() : text.substr(rest));
    return head;
}

PayloadString* pstrSplitAtFirst(PayloadString* s, const char* separator)
{
    const std::string text = textOf(s);
    const std::size_t at = *separator ? text.find(separator) : std::string::npos;
    if (at == std::string::npos) {
        setText(s, std::string());
        return newFromBytes(text.data(), text.size());
    }
    PayloadString* head = newFromBytes(text.data(), at);
    setText(s, text.substr(at + std::strlen(separator)));
    return head;
}

namespace {
bool startsWith(const std::string& text, const std::string& prefix)
{
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}
bool endsWith(const std::string& text, const std::string& suffix)
{
    return !suffix.empty() && text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
std::string joined(const std::string& head, std::string tail, const std::string& separator)
{
    if (head.empty())
        return tail;
    if (tail.empty())
        return head;
    const bool headHas = endsWith(head, separator);
    const bool tailHas = startsWith(tail, separator);
    if (headHas && tailHas)
        return head + tail.substr(separator.size());
    return headHas || tailHas ? head + tail : head + separator + tail;
}
}  // namespace

void pstrJoin(PayloadString* s, const PayloadString* part, const char* separator)
{
    if (pstrIsEmpty(part))
        return;
    setText(s, joined(textOf(s), textOf(part), separator));
}

void pstrPrepend(PayloadString* s, const PayloadString* part, const char* separator)
{
    if (pstrIsEmpty(part))
        return;
    setText(s, joined(textOf(part), textOf(s), separator));
}

}  // namespace payload

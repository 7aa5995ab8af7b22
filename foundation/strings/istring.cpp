#include "foundation/strings/istring.h"

#include "foundation/strings/case_blind_compare.h"
#include "foundation/strings/char_class.h"
#include "foundation/strings/cstring.h"
#include "foundation/strings/string_algorithms.h"
#include "foundation/strings/text_conversion.h"
#include "foundation/strings/text_format.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <utility>

namespace kyString {
namespace {

Encoding normalised(Encoding enc) { return enc == UTF8Encoding ? UTF8Encoding : LocaleEncoding; }

std::u16string fromText(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// The program's containers move their elements as bytes (realloc, memmove).
// A std::u16string keeping a short text in its own object would point into
// the old place after such a move, so every string's text is given storage
// of its own from the start, with room for at least count units; a string
// with allocated storage never goes back to the short form, as growing,
// assigning and moving into it keep the storage it has or take larger.
void keepAllocated(std::u16string& text, size_t count)
{
    const size_t shortCapacity = std::u16string().capacity();
    text.reserve(count > shortCapacity ? count : shortCapacity + 1);
}

char16_t mappedUnit(char16_t u, std::wint_t (*map)(std::wint_t))
{
    if (u >= 0xD800 && u <= 0xDFFF)
        return u;
    std::wint_t r = map(static_cast<std::wint_t>(u));
    return r <= 0xFFFF ? static_cast<char16_t>(r) : u;
}

std::u16string lowered(const std::u16string& s)
{
    std::u16string out(s);
    for (char16_t& u : out)
        u = lowerUnit(u);
    return out;
}

// The C library's collation works on wchar_t (UTF-32 here), so surrogate
// pairs are joined first; the comparison ends at the first NUL.
std::wstring toWideChars(const std::u16string& s)
{
    std::wstring out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back(static_cast<wchar_t>(cp));
    }
    return out;
}

int collateTexts(const std::u16string& a, const std::u16string& b)
{
    int r = std::wcscoll(toWideChars(a).c_str(), toWideChars(b).c_str());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace

IString::IString() { keepAllocated(m_text, 0); }

IString::IString(const char16_t* text)
{
    const size_t length = text ? std::char_traits<char16_t>::length(text) : 0;
    keepAllocated(m_text, length);
    m_text.assign(text ? text : u"", length);
}

IString::IString(const char16_t* text, unsigned count)
{
    keepAllocated(m_text, text ? count : 0);
    if (text)
        m_text.assign(text, count);
}

IString::IString(char16_t ch)
{
    keepAllocated(m_text, 1);
    m_text.assign(1, ch);
}

IString::IString(unsigned count, char16_t ch)
{
    keepAllocated(m_text, count);
    m_text.assign(count, ch);
}

IString::IString(const IString& other) : String(other)
{
    const size_t length = std::char_traits<char16_t>::length(other.m_text.c_str());
    keepAllocated(m_text, length);
    m_text.assign(other.m_text.c_str(), length);
}

IString::IString(const char* text, Encoding enc, bool* exact)
{
    keepAllocated(m_text, 0);
    setNarrow(text, enc, exact);
}

IString::IString(const CString& text, Encoding enc, bool* exact)
{
    keepAllocated(m_text, 0);
    setNarrow(text.asChar(), enc, exact);
}

IString::IString(char ch, Encoding enc, bool* exact)
{
    keepAllocated(m_text, 0);
    const char text[2] = {ch, '\0'};
    setNarrow(text, enc, exact);
}

IString::IString(unsigned count, char ch, Encoding enc, bool* exact)
{
    keepAllocated(m_text, 0);
    setNarrow(std::string(count, ch).c_str(), enc, exact);
}

IString::~IString() = default;

IString& IString::operator=(const IString& other)
{
    if (this != &other)
        edit() = other.m_text;
    return *this;
}

IString& IString::operator=(const char16_t* text) { return assign(text); }

unsigned IString::length() const { return static_cast<unsigned>(m_text.size()); }
unsigned IString::capacity() const { return static_cast<unsigned>(m_text.capacity()); }
unsigned IString::reserve(unsigned n)
{
    m_text.reserve(n);
    return capacity();
}

std::u16string& IString::edit()
{
    if (m_narrow) {
        m_narrow->dirty = true;
        m_narrow->exactness = 0;
    }
    return m_text;
}

void IString::setNarrow(const char* text, Encoding enc, bool* exact)
{
    if (exact)
        *exact = false;
    unsigned srcLen = text ? static_cast<unsigned>(std::strlen(text)) : 0;
    if (srcLen == 0) {
        erase(0, npos);
        if (exact)
            *exact = true;
        return;
    }
    bool utf8 = normalised(enc) == UTF8Encoding;
    unsigned count = utf8 ? utf8ToWide(text, static_cast<int>(srcLen), nullptr, 0, false, nullptr)
                          : localeToWide(text, srcLen, nullptr, 0, nullptr);
    if (count == 0)
        return;
    std::unique_ptr<char16_t[]> buffer(new char16_t[count + 1]);
    unsigned written = utf8 ? utf8ToWide(text, static_cast<int>(srcLen), buffer.get(), count + 1, false, exact)
                            : localeToWide(text, srcLen, buffer.get(), count + 1, exact);
    if (written != 0)
        edit().assign(buffer.get(), written);
}

void IString::updateNarrowCache(Encoding enc, bool* exact) const
{
    if (!m_narrow)
        m_narrow.reset(new NarrowCopy);
    NarrowCopy& r = *m_narrow;
    if (exact && r.exactness == 0)
        r.dirty = true;  // exactness unknown: it has to be computed
    if (!r.dirty && r.encoding == enc) {
        if (exact)
            *exact = r.exactness == 1;
        return;
    }
    if (exact)
        *exact = false;
    r.exactness = 0;
    r.encoding = enc;
    r.dirty = false;
    if (m_text.empty()) {
        r.text.clear();
        r.exactness = 1;
        if (exact)
            *exact = true;
        return;
    }
    const char16_t* src = m_text.c_str();
    unsigned len = static_cast<unsigned>(m_text.size());
    bool utf8 = enc == UTF8Encoding;
    unsigned count = utf8 ? wideToUTF8(src, static_cast<int>(len), nullptr, 0, nullptr)
                          : wideToLocale(src, len, nullptr, 0, nullptr);
    if (count == 0) {
        r.text.clear();
        r.exactness = 2;
        return;
    }
    std::unique_ptr<char[]> buffer(new char[count + 1]);
    bool converted = false;
    unsigned written =
        utf8 ? wideToUTF8(src, static_cast<int>(len), buffer.get(), count + 1, exact ? &converted : nullptr)
             : wideToLocale(src, len, buffer.get(), count + 1, exact ? &converted : nullptr);
    if (exact) {
        *exact = converted;
        r.exactness = converted ? 1 : 2;
    }
    r.text.assign(buffer.get(), written);
}

const char* IString::asChar(Encoding enc, bool* exact) const
{
    updateNarrowCache(normalised(enc), exact);
    return m_narrow->text.c_str();
}

unsigned IString::charByteSize(Encoding enc) const
{
    updateNarrowCache(normalised(enc), nullptr);
    return static_cast<unsigned>(m_narrow->text.size() + 1);
}

char* IString::newCharCopy(Encoding enc, bool* exact) const
{
    updateNarrowCache(normalised(enc), exact);
    const std::string& narrow = m_narrow->text;
    char* copy = static_cast<char*>(std::malloc(narrow.size() + 1));
    if (copy)
        std::memcpy(copy, narrow.c_str(), narrow.size() + 1);
    return copy;
}

char16_t* IString::newWCharCopy() const
{
    size_t bytes = (m_text.size() + 1) * sizeof(char16_t);
    char16_t* copy = static_cast<char16_t*>(std::malloc(bytes));
    if (copy)
        std::memcpy(copy, m_text.c_str(), bytes);
    return copy;
}

CString& IString::toCString(CString& out) const
{
    out = CString(asChar(LocaleEncoding, nullptr));
    return out;
}

bool IString::isAscii() const
{
    for (char16_t u : m_text)
        if (u >= 128)
            return false;
    return true;
}

IString& IString::append(const String& other)
{
    edit().append(static_cast<const IString&>(other).m_text);
    return *this;
}
IString& IString::append(const char16_t* text) { return append(IString(text)); }
IString& IString::append(char16_t ch)
{
    edit().push_back(ch);
    return *this;
}

IString& IString::assign(const IString& other) { return *this = other; }
IString& IString::assign(const char16_t* text)
{
    edit() = fromText(text);
    return *this;
}
IString& IString::assign(const char16_t* text, unsigned count)
{
    edit().assign(text, count);
    return *this;
}
IString& IString::assign(char16_t ch)
{
    edit().assign(1, ch);
    return *this;
}
IString& IString::assign(const char* text, Encoding enc, bool* exact) { return *this = IString(text, enc, exact); }
IString& IString::assign(const CString& text, Encoding enc, bool* exact) { return *this = IString(text, enc, exact); }

IString& IString::insert(unsigned pos, const IString& text)
{
    edit().insert(pos, text.m_text);
    return *this;
}
IString& IString::insert(unsigned pos, const char16_t* text) { return insert(pos, IString(text)); }
IString& IString::insert(unsigned pos, char16_t ch)
{
    edit().insert(pos, 1, ch);
    return *this;
}

IString& IString::replace(unsigned pos, unsigned count, const IString& text)
{
    edit().replace(pos, textops::toPos(count), text.m_text);
    return *this;
}
IString& IString::replace(unsigned pos, unsigned count, const char16_t* text)
{
    return replace(pos, count, IString(text));
}
IString& IString::replace(unsigned pos, unsigned count, char16_t ch)
{
    edit().replace(pos, textops::toPos(count), 1, ch);
    return *this;
}

IString& IString::replaceAll(const IString& from, const IString& to)
{
    unsigned fromLen = from.length();
    unsigned toLen = to.length();
    unsigned pos = find(from, 0);
    while (pos != npos) {
        replace(pos, fromLen, to);
        pos += toLen;
        if (pos >= length())
            break;
        pos = find(from, pos);
    }
    return *this;
}

void IString::erase(unsigned pos, unsigned count)
{
    if (m_text.empty())
        return;
    edit().erase(pos, textops::toPos(count));
}

IString& IString::remove(unsigned pos, unsigned count)
{
    erase(pos, count);
    return *this;
}

void IString::swap(IString& other)
{
    if (this == &other)
        return;
    edit().swap(other.edit());
}

IString& IString::stripLeading(char16_t ch)
{
    textops::stripLeading(edit(), ch);
    return *this;
}
IString& IString::stripTrailing(char16_t ch)
{
    textops::stripTrailing(edit(), ch);
    return *this;
}
IString& IString::stripLeadingSpace()
{
    textops::stripLeadingSpace(edit());
    return *this;
}
IString& IString::stripTrailingSpace()
{
    textops::stripTrailingSpace(edit());
    return *this;
}
IString& IString::toLower()
{
    for (char16_t& u : edit())
        u = lowerUnit(u);
    return *this;
}
IString& IString::toUpper()
{
    for (char16_t& u : edit())
        u = mappedUnit(u, std::towupper);
    return *this;
}

unsigned IString::find(const IString& needle, unsigned pos) const { return textops::find(m_text, needle.m_text, pos); }
unsigned IString::find(const char16_t* needle, unsigned pos) const { return find(IString(needle), pos); }
unsigned IString::find(char16_t ch, unsigned pos) const { return find(IString(ch), pos); }
unsigned IString::rfind(const IString& needle, unsigned pos) const
{
    return textops::rfind(m_text, needle.m_text, pos);
}
unsigned IString::rfind(const char16_t* needle, unsigned pos) const { return rfind(IString(needle), pos); }
unsigned IString::rfind(char16_t ch, unsigned pos) const { return rfind(IString(ch), pos); }
unsigned IString::findFirstOf(const IString& set, unsigned pos) const
{
    return textops::findFirstOf(m_text, set.m_text, pos);
}
unsigned IString::findFirstOf(const char16_t* set, unsigned pos) const { return findFirstOf(IString(set), pos); }
unsigned IString::findLastOf(const IString& set, unsigned pos) const
{
    return textops::findLastOf(m_text, set.m_text, pos);
}
unsigned IString::findLastOf(const char16_t* set, unsigned pos) const { return findLastOf(IString(set), pos); }
unsigned IString::findIf(bool (*pred)(int), unsigned pos) const { return textops::findIf(m_text, pred, pos); }
unsigned IString::rfindIf(bool (*pred)(int), unsigned pos) const { return textops::rfindIf(m_text, pred, pos); }

int IString::compare(const IString& other) const { return textops::compare(m_text, other.m_text); }
int IString::collate(const IString& other) const { return collateTexts(m_text, other.m_text); }
int IString::compareNoCase(const IString& other) const
{
    const std::u16string& a = m_text;
    const std::u16string& b = other.m_text;
    return compareTextsNoCase(a.data(), a.size(), b.data(), b.size());
}
int IString::collateNoCase(const IString& other) const { return collateTexts(lowered(m_text), lowered(other.m_text)); }

IString IString::substring(unsigned pos, unsigned count) const
{
    return IString(m_text.substr(pos, textops::toPos(count)).c_str());
}

void IString::substringInto(IString& target, unsigned pos, unsigned count) const
{
    target.assign(m_text.substr(pos, textops::toPos(count)).c_str());
}

unsigned IString::formatSizedV(unsigned first, const char16_t* fmt, va_list args)
{
    std::u16string out;
    if (!formatGrowing(out, first, maxSize(), fmt, args))
        return npos;
    // Moved, not swapped: a swap would hand a short result over in the
    // short form.
    edit() = std::move(out);
    return length();
}

unsigned IString::formatSizedNarrowV(unsigned first, const char* fmt, va_list args)
{
    if (!fmt)
        return npos;
    IString wideFormat(fmt, LocaleEncoding);
    return formatSizedV(first, wideFormat.asWChar(), args);
}

unsigned IString::formatV(const char16_t* fmt, va_list args) { return formatSizedV(256, fmt, args); }
unsigned IString::formatV(const char* fmt, va_list args) { return formatSizedNarrowV(256, fmt, args); }

unsigned IString::format(const char16_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    unsigned r = formatSizedV(256, fmt, args);
    va_end(args);
    return r;
}

unsigned IString::formatSized(unsigned first, const char16_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    unsigned r = formatSizedV(first, fmt, args);
    va_end(args);
    return r;
}

unsigned IString::format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    unsigned r = formatSizedNarrowV(256, fmt, args);
    va_end(args);
    return r;
}

unsigned IString::formatSized(unsigned first, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    unsigned r = formatSizedNarrowV(first, fmt, args);
    va_end(args);
    return r;
}

char16_t* newWCharArray(const IString& s)
{
    char16_t* copy = new char16_t[s.length() + 1];
    std::memcpy(copy, s.asWChar(), (s.length() + 1) * sizeof(char16_t));
    return copy;
}

IString& operator+=(IString& a, const IString& b) { return a.append(b); }

IString operator+(const IString& a, const IString& b)
{
    IString r;
    r = a;  // assignment keeps embedded NULs, unlike the copy constructor
    r.append(b);
    return r;
}

}  // namespace kyString

#include "foundation/strings/cstring.h"

#include "foundation/strings/char_class.h"
#include "foundation/strings/string_algorithms.h"
#include "foundation/strings/text_format.h"

#include <cstdlib>
#include <cstring>

namespace kyString {
namespace {

std::string fromText(const char* text) { return text ? std::string(text) : std::string(); }

std::string lowered(const std::string& s)
{
    std::string out(s);
    for (char& c : out)
        c = toLowerChar(c);
    return out;
}

int collateTexts(const std::string& a, const std::string& b)
{
    int r = std::strcoll(a.c_str(), b.c_str());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace

void deleteString(String* s) { delete s; }

CString::CString() : m_text(new std::string) {}
CString::CString(const char* text) : m_text(new std::string(fromText(text))) {}
CString::CString(const char* text, unsigned count) : m_text(text ? new std::string(text, count) : new std::string) {}
CString::CString(char ch) : m_text(new std::string(1, ch)) {}
CString::CString(unsigned count, char ch) : m_text(new std::string(count, ch)) {}
CString::CString(const CString& other) : String(other), m_text(new std::string(*other.m_text)) {}
CString::~CString() { delete m_text; }

CString& CString::operator=(const CString& other)
{
    if (this != &other)
        *m_text = *other.m_text;
    return *this;
}

CString& CString::operator=(const char* text) { return assign(text); }

unsigned CString::length() const { return static_cast<unsigned>(m_text->size()); }
unsigned CString::capacity() const { return static_cast<unsigned>(m_text->capacity()); }
unsigned CString::reserve(unsigned n)
{
    m_text->reserve(n);
    return capacity();
}

char* CString::newCharCopy() const
{
    char* copy = static_cast<char*>(std::malloc(m_text->size() + 1));
    if (copy)
        std::memcpy(copy, m_text->c_str(), m_text->size() + 1);
    return copy;
}

bool CString::isAscii() const
{
    for (char c : *m_text)
        if (!isAsciiChar(c))
            return false;
    return true;
}

CString& CString::append(const String& other)
{
    m_text->append(*static_cast<const CString&>(other).m_text);
    return *this;
}
CString& CString::append(const char* text) { return append(CString(text)); }
CString& CString::append(char ch)
{
    m_text->push_back(ch);
    return *this;
}

CString& CString::assign(const CString& other) { return *this = other; }
CString& CString::assign(const char* text)
{
    *m_text = fromText(text);
    return *this;
}
CString& CString::assign(char ch)
{
    m_text->assign(1, ch);
    return *this;
}

CString& CString::insert(unsigned pos, const CString& text)
{
    m_text->insert(pos, *text.m_text);
    return *this;
}
CString& CString::insert(unsigned pos, const char* text) { return insert(pos, CString(text)); }
CString& CString::insert(unsigned pos, char ch) { return insert(pos, CString(ch)); }

CString& CString::replace(unsigned pos, unsigned count, const CString& text)
{
    m_text->replace(pos, textops::toPos(count), *text.m_text);
    return *this;
}
CString& CString::replace(unsigned pos, unsigned count, const char* text) { return replace(pos, count, CString(text)); }
CString& CString::replace(unsigned pos, unsigned count, char ch) { return replace(pos, count, CString(ch)); }

void CString::erase(unsigned pos, unsigned count)
{
    if (m_text->empty())
        return;
    m_text->erase(pos, textops::toPos(count));
}

CString& CString::remove(unsigned pos, unsigned count)
{
    erase(pos, count);
    return *this;
}

void CString::swap(CString& other) { std::swap(m_text, other.m_text); }

CString& CString::stripLeading(char ch)
{
    textops::stripLeading(*m_text, ch);
    return *this;
}
CString& CString::stripTrailing(char ch)
{
    textops::stripTrailing(*m_text, ch);
    return *this;
}
CString& CString::stripLeadingSpace()
{
    textops::stripLeadingSpace(*m_text);
    return *this;
}
CString& CString::stripTrailingSpace()
{
    textops::stripTrailingSpace(*m_text);
    return *this;
}
CString& CString::toLower()
{
    for (char& c : *m_text)
        c = toLowerChar(c);
    return *this;
}
CString& CString::toUpper()
{
    for (char& c : *m_text)
        c = toUpperChar(c);
    return *this;
}

unsigned CString::find(const CString& needle, unsigned pos) const
{
    return textops::find(*m_text, *needle.m_text, pos);
}
unsigned CString::find(const char* needle, unsigned pos) const { return find(CString(needle), pos); }
unsigned CString::find(char ch, unsigned pos) const { return find(CString(ch), pos); }
unsigned CString::rfind(const CString& needle, unsigned pos) const
{
    return textops::rfind(*m_text, *needle.m_text, pos);
}
unsigned CString::rfind(const char* needle, unsigned pos) const { return rfind(CString(needle), pos); }
unsigned CString::rfind(char ch, unsigned pos) const { return rfind(CString(ch), pos); }
unsigned CString::findIf(bool (*pred)(int), unsigned pos) const { return textops::findIf(*m_text, pred, pos); }
unsigned CString::rfindIf(bool (*pred)(int), unsigned pos) const { return textops::rfindIf(*m_text, pred, pos); }

int CString::compare(const CString& other) const { return textops::compare(*m_text, *other.m_text); }
int CString::compare(const char* other) const { return compare(CString(other)); }
int CString::collate(const CString& other) const { return collateTexts(*m_text, *other.m_text); }
int CString::compareNoCase(const CString& other) const
{
    return textops::compare(lowered(*m_text), lowered(*other.m_text));
}
int CString::collateNoCase(const CString& other) const
{
    return collateTexts(lowered(*m_text), lowered(*other.m_text));
}

CString CString::substring(unsigned pos, unsigned count) const
{
    std::string piece = m_text->substr(pos, textops::toPos(count));
    return CString(piece.data(), static_cast<unsigned>(piece.size()));
}

unsigned CString::formatSizedV(unsigned first, const char* fmt, va_list args)
{
    if (!formatGrowing(*m_text, first, maxSize(), fmt, args))
        return npos;
    return length();
}

unsigned CString::formatV(const char* fmt, va_list args) { return formatSizedV(256, fmt, args); }

unsigned CString::format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    unsigned r = formatSizedV(256, fmt, args);
    va_end(args);
    return r;
}

unsigned CString::formatSized(unsigned first, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    unsigned r = formatSizedV(first, fmt, args);
    va_end(args);
    return r;
}

CString* newCString(const char* text) { return new CString(text); }

CString& operator+=(CString& a, const CString& b) { return a.append(b); }

CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    r.append(b);
    return r;
}

}  // namespace kyString

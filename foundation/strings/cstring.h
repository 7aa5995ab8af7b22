#pragma once
// kyString::CString: the program's narrow (byte) string, used where texts
// meet narrow interfaces: format strings, file-format fields, log channels.
#include "foundation/strings/string_base.h"

#include <cstdarg>
#include <string>
#include <type_traits>

namespace kyString {

class CString : public String {
public:
    static constexpr unsigned npos = 0xFFFFFFFFu;

    CString();
    CString(const char* text);  // null gives an empty string
    CString(const char* text, unsigned count);
    explicit CString(char ch);
    CString(unsigned count, char ch);
    CString(const CString& other);  // the whole text, embedded NULs included
    ~CString() override;

    CString& operator=(const CString& other);
    CString& operator=(const char* text);

    unsigned length() const override;
    unsigned capacity() const override;
    unsigned reserve(unsigned n) override;
    unsigned maxSize() const override { return 0xFFFFFFFEu; }

    // Access.
    const char* asChar() const { return m_text->c_str(); }
    const char* c_str() const { return m_text->c_str(); }
    unsigned byteSize() const { return length() + 1; }
    // A malloc'ed copy with its terminator; the caller frees it with free().
    char* newCharCopy() const;
    char* at(unsigned index) { return &(*m_text)[index]; }
    char& operator[](unsigned index) { return (*m_text)[index]; }
    char charAt(unsigned index) const { return (*m_text)[index]; }
    char operator[](unsigned index) const { return (*m_text)[index]; }
    bool isAscii() const;

    // Modification. The argument of append(const String&) must be a CString.
    virtual CString& append(const String& other);
    CString& append(const char* text);
    CString& append(char ch);
    CString& assign(const CString& other);
    CString& assign(const char* text);
    CString& assign(char ch);
    CString& insert(unsigned pos, const CString& text);
    CString& insert(unsigned pos, const char* text);
    CString& insert(unsigned pos, char ch);
    CString& prepend(const CString& text) { return insert(0, text); }
    CString& prepend(const char* text) { return insert(0, text); }
    CString& prepend(char ch) { return insert(0, ch); }
    CString& replace(unsigned pos, unsigned count, const CString& text);
    CString& replace(unsigned pos, unsigned count, const char* text);
    CString& replace(unsigned pos, unsigned count, char ch);
    void erase(unsigned pos, unsigned count = npos);
    CString& remove(unsigned pos, unsigned count = npos);
    void swap(CString& other);
    CString& stripLeading(char ch);
    CString& stripTrailing(char ch);
    CString& stripLeadingSpace();
    CString& stripTrailingSpace();
    CString& toLower();
    CString& toUpper();

    // Searches: an index, or npos.
    unsigned find(const CString& needle, unsigned pos = 0) const;
    unsigned find(const char* needle, unsigned pos = 0) const;
    unsigned find(char ch, unsigned pos = 0) const;
    unsigned rfind(const CString& needle, unsigned pos = npos) const;
    unsigned rfind(const char* needle, unsigned pos = npos) const;
    unsigned rfind(char ch, unsigned pos = npos) const;
    unsigned findIf(bool (*pred)(int), unsigned pos = 0) const;
    unsigned rfindIf(bool (*pred)(int), unsigned pos = npos) const;

    // Comparison.
    int compare(const CString& other) const;
    int compare(const char* other) const;
    int collate(const CString& other) const;
    int compareNoCase(const CString& other) const;
    int collateNoCase(const CString& other) const;

    CString substring(unsigned pos, unsigned count = npos) const;

    // printf-style formatting with the program's %s/%S rule; replaces the
    // text and returns the new length, or npos (text unchanged) on failure.
    unsigned format(const char* fmt, ...);
    unsigned formatV(const char* fmt, va_list args);
    unsigned formatSized(unsigned first, const char* fmt, ...);
    unsigned formatSizedV(unsigned first, const char* fmt, va_list args);
    template <typename F, typename... Args, typename = std::enable_if_t<std::is_same<F, CString>::value>>
    unsigned format(const F& fmt, Args... args)
    {
        return format(fmt.asChar(), args...);
    }
    template <typename F, typename... Args, typename = std::enable_if_t<std::is_same<F, CString>::value>>
    unsigned formatSized(unsigned first, const F& fmt, Args... args)
    {
        return formatSized(first, fmt.asChar(), args...);
    }

    // The wrapped text, for code that needs the standard string.
    const std::string& text() const { return *m_text; }

private:
    std::string* m_text;
};

// A heap CString (null text gives an empty one); delete with deleteString.
CString* newCString(const char* text);

CString& operator+=(CString& a, const CString& b);
CString operator+(const CString& a, const CString& b);
inline bool operator==(const CString& a, const CString& b) { return a.compare(b) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.compare(b) != 0; }
inline bool operator<(const CString& a, const CString& b) { return a.compare(b) < 0; }
inline bool operator>(const CString& a, const CString& b) { return a.compare(b) > 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.compare(b) <= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.compare(b) >= 0; }
inline void swap(CString& a, CString& b) { a.swap(b); }

}  // namespace kyString

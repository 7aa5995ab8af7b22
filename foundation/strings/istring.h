#pragma once
// kyString::IString: the program's main string, UTF-16 text that every
// subsystem passes around. It converts from narrow text (current locale or
// UTF-8) and keeps the narrow copy it last handed out, so repeated requests
// in the same encoding cost nothing.
#include "foundation/strings/string_base.h"

#include <cstdarg>
#include <memory>
#include <string>
#include <type_traits>

namespace kyString {

class CString;

class IString : public String {
public:
    static constexpr unsigned npos = 0xFFFFFFFFu;

    IString();
    IString(const char16_t* text);  // null gives an empty string
    IString(const char16_t* text, unsigned count);
    explicit IString(char16_t ch);
    IString(unsigned count, char16_t ch);
    // A copy ends at the other string's first NUL unit.
    IString(const IString& other);
    // Narrow text: null gives an empty string and *exact = true.
    IString(const char* text, Encoding enc = LocaleEncoding, bool* exact = nullptr);
    IString(const CString& text, Encoding enc = LocaleEncoding, bool* exact = nullptr);
    IString(char ch, Encoding enc, bool* exact = nullptr);
    IString(unsigned count, char ch, Encoding enc, bool* exact = nullptr);
    ~IString() override;

    // Copies the whole text, embedded NULs included.
    IString& operator=(const IString& other);
    IString& operator=(const char16_t* text);

    unsigned length() const override;
    unsigned capacity() const override;
    unsigned reserve(unsigned n) override;
    unsigned maxSize() const override { return 0x7FFFFFFEu; }

    // Access.
    const char16_t* asWChar() const { return m_text.c_str(); }
    const char16_t* c_str() const { return m_text.c_str(); }
    unsigned byteSize() const { return (length() + 1) * 2; }
    // Writable, unchecked; writing through it does not refresh the narrow copy.
    char16_t* at(unsigned index) { return &m_text[index]; }
    char16_t& operator[](unsigned index) { return m_text[index]; }
    char16_t charAt(unsigned index) const { return m_text[index]; }
    char16_t operator[](unsigned index) const { return m_text[index]; }
    // The narrow copy in enc, valid until the string changes, another
    // encoding is asked for, or the string dies.
    const char* asChar(Encoding enc = LocaleEncoding, bool* exact = nullptr) const;
    const char* asUTF8(bool* exact = nullptr) const { return asChar(UTF8Encoding, exact); }
    unsigned charByteSize(Encoding enc = LocaleEncoding) const;
    unsigned utf8ByteSize() const { return charByteSize(UTF8Encoding); }
    // malloc'ed copies with their terminators; the caller frees them with free().
    char* newCharCopy(Encoding enc = LocaleEncoding, bool* exact = nullptr) const;
    char16_t* newWCharCopy() const;
    CString& toCString(CString& out) const;
    bool isAscii() const;

    // Replaces the text with converted narrow text. Text that cannot be
    // converted at all leaves the previous text in place.
    void setNarrow(const char* text, Encoding enc, bool* exact);

    // Modification. The argument of append(const String&) must be an IString.
    virtual IString& append(const String& other);
    IString& append(const char16_t* text);
    IString& append(char16_t ch);
    IString& assign(const IString& other);
    IString& assign(const char16_t* text);
    // Exactly count units, embedded NULs included; the text's storage is reused.
    IString& assign(const char16_t* text, unsigned count);
    IString& assign(char16_t ch);
    IString& assign(const char* text, Encoding enc, bool* exact = nullptr);
    IString& assign(const CString& text, Encoding enc, bool* exact = nullptr);
    IString& insert(unsigned pos, const IString& text);
    IString& insert(unsigned pos, const char16_t* text);
    IString& insert(unsigned pos, char16_t ch);
    IString& prepend(const IString& text) { return insert(0, text); }
    IString& prepend(const char16_t* text) { return insert(0, text); }
    IString& prepend(char16_t ch) { return insert(0, ch); }
    IString& replace(unsigned pos, unsigned count, const IString& text);
    IString& replace(unsigned pos, unsigned count, const char16_t* text);
    IString& replace(unsigned pos, unsigned count, char16_t ch);
    // Text inserted by a replacement is not searched again.
    IString& replaceAll(const IString& from, const IString& to);
    void erase(unsigned pos, unsigned count = npos);
    IString& remove(unsigned pos, unsigned count = npos);
    void swap(IString& other);
    IString& stripLeading(char16_t ch);
    IString& stripTrailing(char16_t ch);
    IString& stripLeadingSpace();
    IString& stripTrailingSpace();
    IString& toLower();
    IString& toUpper();

    // Searches: an index, or npos.
    unsigned find(const IString& needle, unsigned pos = 0) const;
    unsigned find(const char16_t* needle, unsigned pos = 0) const;
    unsigned find(char16_t ch, unsigned pos = 0) const;
    unsigned rfind(const IString& needle, unsigned pos = npos) const;
    unsigned rfind(const char16_t* needle, unsigned pos = npos) const;
    unsigned rfind(char16_t ch, unsigned pos = npos) const;
    unsigned findFirstOf(const IString& set, unsigned pos = 0) const;
    unsigned findFirstOf(const char16_t* set, unsigned pos = 0) const;
    unsigned findLastOf(const IString& set, unsigned pos = npos) const;
    unsigned findLastOf(const char16_t* set, unsigned pos = npos) const;
    unsigned findIf(bool (*pred)(int), unsigned pos = 0) const;
    unsigned rfindIf(bool (*pred)(int), unsigned pos = npos) const;

    // Comparison.
    int compare(const IString& other) const;
    int collate(const IString& other) const;
    int compareNoCase(const IString& other) const;
    int collateNoCase(const IString& other) const;

    // The piece ends at its first NUL unit.
    IString substring(unsigned pos, unsigned count = npos) const;
    void substringInto(IString& target, unsigned pos, unsigned count = npos) const;

    // printf-style formatting with the program's %s/%S rule; replaces the
    // text and returns the new length, or npos (text unchanged) on failure.
    // A narrow format text is converted from the current locale first.
    unsigned format(const char16_t* fmt, ...);
    unsigned formatV(const char16_t* fmt, va_list args);
    unsigned formatSized(unsigned first, const char16_t* fmt, ...);
    unsigned formatSizedV(unsigned first, const char16_t* fmt, va_list args);
    unsigned format(const char* fmt, ...);
    unsigned formatV(const char* fmt, va_list args);
    unsigned formatSized(unsigned first, const char* fmt, ...);
    template <typename F, typename... Args, typename = std::enable_if_t<std::is_same<F, IString>::value>>
    unsigned format(const F& fmt, Args... args)
    {
        return format(fmt.asWChar(), args...);
    }
    template <typename F, typename... Args, typename = std::enable_if_t<std::is_same<F, IString>::value>>
    unsigned formatSized(unsigned first, const F& fmt, Args... args)
    {
        return formatSized(first, fmt.asWChar(), args...);
    }

    // The wrapped text, for code that needs the standard string.
    const std::u16string& text() const { return m_text; }

private:
    // Every change of the text goes through here, so the narrow copy is
    // never taken for current after a change.
    std::u16string& edit();
    void updateNarrowCache(Encoding enc, bool* exact) const;
    unsigned formatSizedNarrowV(unsigned first, const char* fmt, va_list args);

    // The narrow copy last handed out and what is known of it. Most strings
    // are never asked for one, so its record is made by the first request
    // and the text lives in the string itself, always in allocated storage:
    // the program's containers move strings as bytes.
    struct NarrowCopy {
        bool dirty = true;  // text does not match the string
        Encoding encoding = LocaleEncoding;
        std::string text;
        int exactness = 0;  // 0 unknown, 1 exact, 2 lossy
    };

    std::u16string m_text;
    mutable std::unique_ptr<NarrowCopy> m_narrow;
};

// A new[] array holding the text and its terminator; delete it with delete[].
char16_t* newWCharArray(const IString& s);

IString& operator+=(IString& a, const IString& b);
IString operator+(const IString& a, const IString& b);
inline bool operator==(const IString& a, const IString& b) { return a.compare(b) == 0; }
inline bool operator!=(const IString& a, const IString& b) { return a.compare(b) != 0; }
inline bool operator<(const IString& a, const IString& b) { return a.compare(b) < 0; }
inline bool operator>(const IString& a, const IString& b) { return a.compare(b) > 0; }
inline bool operator<=(const IString& a, const IString& b) { return a.compare(b) <= 0; }
inline bool operator>=(const IString& a, const IString& b) { return a.compare(b) >= 0; }
inline void swap(IString& a, IString& b) { a.swap(b); }

}  // namespace kyString

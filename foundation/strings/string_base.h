#pragma once
// The abstract base of the program's two string classes, and the narrow
// encodings an IString can convert from and to.

namespace kyString {

// Narrow encodings: 0 is the current locale's multibyte encoding, 1 is
// UTF-8. Every other value is treated as 0.
typedef int Encoding;
constexpr Encoding LocaleEncoding = 0;
constexpr Encoding UTF8Encoding = 1;

class String {
public:
    // "Not found" for searches, and "to the end" for counts.
    static constexpr unsigned npos = 0xFFFFFFFFu;

    virtual ~String() = 0;

    virtual bool isEmpty() const { return length() == 0; }
    virtual bool empty() const { return isEmpty(); }
    // Code units: bytes for CString, UTF-16 units for IString.
    virtual unsigned length() const = 0;
    virtual unsigned firstIndex() const { return 0; }
    virtual unsigned lastIndex() const { return length() == 0 ? 0 : length() - 1; }
    virtual unsigned capacity() const = 0;
    virtual unsigned reserve(unsigned n) = 0;
    virtual unsigned maxSize() const = 0;

protected:
    String() = default;
    String(const String&) = default;
    String& operator=(const String&) = default;
};

inline String::~String() {}

// Deletes any string through its virtual destructor; null is accepted.
void deleteString(String* s);

}  // namespace kyString

#pragma once
// kyUtil::Error: the result of foundation operations. A code (0 = success)
// whose meaning belongs to the operation that produced it, and an optional
// message. "No message" and "an empty message" are different values.
#include <cstdarg>

namespace kyString {
class IString;
}

namespace kyUtil {

class Error {
public:
    Error();
    explicit Error(int code);
    Error(const Error& other);
    // Always creates a message, even from an empty text.
    Error(int code, const kyString::IString& message);
    // printf-style messages with the program's %s/%S rule. A null or empty
    // format leaves the message absent; any other format creates one.
    Error(int code, const char* format, ...);
    Error(int code, const char16_t* format, ...);
    virtual ~Error();

    // The va_list forms of the formatting constructors.
    static Error formatV(int code, const char* format, va_list args);
    static Error formatV(int code, const char16_t* format, va_list args);

    Error& operator=(const Error& other);
    void swap(Error& other);

    bool operator==(const Error& other) const;
    bool operator!=(const Error& other) const { return !(*this == other); }

    int code() const { return m_code; }
    void setCode(int code) { m_code = code; }
    // Null when there is no message.
    const kyString::IString* message() const { return m_message; }
    // The message in the locale's narrow encoding; "" when there is none.
    const char* messageAsChar() const;

    void setMessageV(const char* format, va_list args);
    void setMessageV(const char16_t* format, va_list args);

private:
    int m_code;
    kyString::IString* m_message;
};

}  // namespace kyUtil

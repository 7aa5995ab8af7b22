#include "foundation/core/error.h"

#include "foundation/strings/istring.h"

#include <utility>

namespace kyUtil {

using kyString::IString;

namespace {

// A non-empty format always creates a message, even one that formats to
// nothing; a null or empty format leaves none.
template <typename CharT>
void replaceMessage(IString*& message, const CharT* format, va_list args)
{
    delete message;
    message = nullptr;
    if (format && *format) {
        message = new IString;
        message->formatV(format, args);
    }
}

}  // namespace

Error::Error() : m_code(0), m_message(nullptr) {}

Error::Error(int code) : m_code(code), m_message(nullptr) {}

Error::Error(const Error& other) : m_code(other.m_code), m_message(nullptr)
{
    // Assignment, not IString's copy constructor, which stops at a NUL unit.
    if (other.m_message) {
        m_message = new IString;
        *m_message = *other.m_message;
    }
}

Error::Error(int code, const IString& message) : m_code(code), m_message(new IString) { *m_message = message; }

Error::Error(int code, const char* format, ...) : m_code(code), m_message(nullptr)
{
    va_list args;
    va_start(args, format);
    setMessageV(format, args);
    va_end(args);
}

Error::Error(int code, const char16_t* format, ...) : m_code(code), m_message(nullptr)
{
    va_list args;
    va_start(args, format);
    setMessageV(format, args);
    va_end(args);
}

Error::~Error() { delete m_message; }

Error Error::formatV(int code, const char* format, va_list args)
{
    Error e(code);
    e.setMessageV(format, args);
    return e;
}

Error Error::formatV(int code, const char16_t* format, va_list args)
{
    Error e(code);
    e.setMessageV(format, args);
    return e;
}

Error& Error::operator=(const Error& other)
{
    Error copy(other);
    swap(copy);
    return *this;
}

void Error::swap(Error& other)
{
    if (this == &other)
        return;
    std::swap(m_code, other.m_code);
    std::swap(m_message, other.m_message);
}

bool Error::operator==(const Error& other) const
{
    if (m_code != other.m_code)
        return false;
    if (!m_message || !other.m_message)
        return !m_message && !other.m_message;
    return *m_message == *other.m_message;
}

const char* Error::messageAsChar() const { return m_message ? m_message->asChar(kyString::LocaleEncoding) : ""; }

void Error::setMessageV(const char* format, va_list args) { replaceMessage(m_message, format, args); }

void Error::setMessageV(const char16_t* format, va_list args) { replaceMessage(m_message, format, args); }

}  // namespace kyUtil

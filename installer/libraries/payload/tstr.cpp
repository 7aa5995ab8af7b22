#include "installer/libraries/payload/tstr.h"

#include <QByteArray>
#include <cstring>

#include "installer/libraries/payload/guarded_memory.h"
#include "installer/libraries/payload/text_encodings.h"

using namespace payload;

TStr::TStr() : text_(pstrNew()) {}
TStr::TStr(const char* ascii7) : text_(pstrNewAscii(ascii7 ? ascii7 : ""))
{
    if (!text_)
        text_ = pstrNew();
}
TStr::TStr(const void* bytes, std::size_t count, int encoding) : text_(pstrNewFrom(bytes, count, encoding))
{
    if (!text_)
        text_ = pstrNew();
}
TStr::TStr(const TStr& other) : text_(pstrCopy(other.text_)) {}
TStr::TStr(const QString& text) : text_(pstrNew())
{
    if (!text.isNull())
        pstrSet(text_, text.utf16(), std::size_t(text.size()) * 2, kUtf16);
}

TStr::~TStr()
{
    guardedRelease(ascii_);
    pstrFree(text_);
}

void TStr::textChanged()
{
    guardedRelease(ascii_);
    ascii_ = nullptr;
}

TStr& TStr::operator=(const TStr& other)
{
    pstrAssign(text_, other.text_);
    textChanged();
    return *this;
}

TStr& TStr::operator=(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    pstrSet(text_, utf8.constData(), std::size_t(utf8.size()), kUtf8);
    textChanged();
    return *this;
}

TStr& TStr::operator=(const char* utf8)
{
    pstrSetUtf8(text_, utf8 ? utf8 : "");
    textChanged();
    return *this;
}

bool TStr::assign(const void* bytes, std::size_t count, int encoding)
{
    if (encoding < kUtf16 || encoding > kUtf32)
        return false;
    textChanged();
    return pstrSet(text_, bytes, count, encoding);
}

void TStr::setAscii(const char* ascii7)
{
    pstrSetAscii(text_, ascii7 ? ascii7 : "");
    textChanged();
}

bool TStr::operator==(const TStr& other) const { return std::strcmp(utf8(), other.utf8()) == 0; }

TStr TStr::operator+(const TStr& other) const
{
    TStr sum(*this);
    sum += other;
    return sum;
}

TStr& TStr::operator+=(const TStr& other)
{
    pstrAppend(text_, other.text_);
    textChanged();
    return *this;
}

std::size_t TStr::length() const { return pstrLength(text_); }
const char* TStr::utf8() const { return pstrText(text_); }

const char* TStr::ascii() const
{
    if (!ascii_) {
        std::size_t bytes = 0;
        ascii_ = static_cast<char*>(pstrConvertedCopy(text_, kAscii7, &bytes));
    }
    return ascii_ ? ascii_ : "";
}

QString TStr::toQString() const { return QString::fromUtf8(utf8()); }

bool TStr::toBuffer(void* buffer, std::size_t* size, int encoding) const
{
    return pstrToBuffer(text_, buffer, size, encoding);
}

void* TStr::convertedCopy(int encoding, std::size_t* bytes) const { return pstrConvertedCopy(text_, encoding, bytes); }

TStr TStr::adopt(PayloadString* s)
{
    TStr result;
    if (s) {
        pstrAssign(result.text_, s);
        pstrFree(s);
    }
    return result;
}

TStr TStr::splitAtLast(const char* set)
{
    textChanged();
    return adopt(pstrSplitAtLast(text_, set));
}
TStr TStr::tailAfterLast(const char* separator)
{
    textChanged();
    return adopt(pstrTailAfterLast(text_, separator));
}
TStr TStr::takeFirstToken(const char* set)
{
    textChanged();
    return adopt(pstrTakeFirstToken(text_, set));
}
TStr TStr::splitAtFirst(const char* separator)
{
    textChanged();
    return adopt(pstrSplitAtFirst(text_, separator));
}
void TStr::join(const TStr& part, const char* separator)
{
    pstrJoin(text_, part.text_, separator);
    textChanged();
}
void TStr::prepend(const TStr& part, const char* separator)
{
    pstrPrepend(text_, part.text_, separator);
    textChanged();
}

namespace {
// Made before main and destroyed after it, so it outlives every caller.
const TStr g_emptyString;
}  // namespace

const TStr& TStr::emptyString() { return g_emptyString; }

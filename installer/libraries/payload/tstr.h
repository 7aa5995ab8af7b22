#pragma once
// TStr: the text type through which callers hand texts to the payload
// library. It owns a payload string and converts to and from Qt strings.
#include <QString>
#include <cstddef>

#include "installer/libraries/payload/payload_string.h"

class TStr {
public:
    TStr();
    TStr(const char* ascii7);
    TStr(const void* bytes, std::size_t count, int encoding);
    TStr(const TStr& other);
    TStr(const QString& text);
    virtual ~TStr();

    TStr& operator=(const TStr& other);
    TStr& operator=(const QString& text);
    TStr& operator=(const char* utf8);
    // Replaces the text by count bytes in encoding 2, 3, 4 or 5.
    bool assign(const void* bytes, std::size_t count, int encoding);
    void setAscii(const char* ascii7);

    bool operator==(const TStr& other) const;
    bool operator!=(const TStr& other) const { return !(*this == other); }
    TStr operator+(const TStr& other) const;
    TStr& operator+=(const TStr& other);

    std::size_t length() const;
    bool isEmpty() const { return length() == 0; }
    // The UTF-8 text.
    const char* utf8() const;
    // A 7-bit copy of the text, made on request and kept until the text changes.
    const char* ascii() const;
    QString toQString() const;

    // Writes the text in encoding 0-5 into buffer; false and the needed size in
    // *size when it does not fit.
    bool toBuffer(void* buffer, std::size_t* size, int encoding) const;
    // A guarded block in encoding 0-4, released by the caller with guardedRelease.
    void* convertedCopy(int encoding, std::size_t* bytes) const;

    // The splitting family of the payload string, answering the split-off part.
    TStr splitAtLast(const char* set);
    TStr tailAfterLast(const char* separator);
    TStr takeFirstToken(const char* set);
    TStr splitAtFirst(const char* separator);
    void join(const TStr& part, const char* separator);
    void prepend(const TStr& part, const char* separator);

    const payload::PayloadString* raw() const { return text_; }
    static const TStr& emptyString();

private:
    static TStr adopt(payload::PayloadString* s);
    void textChanged();

    payload::PayloadString* text_;
    mutable char* ascii_ = nullptr;
};

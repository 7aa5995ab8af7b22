#pragma once
// kyValue: the base of the small reference-counted values that describe the
// parameters of actions and events (numbers, texts, images, arrays and
// dictionaries). A value starts with no holder; every holder retains it and
// releases it when it lets go. A value that nobody retained is deleted by
// the first release.
#include "foundation/strings/istring.h"

class kyValue {
public:
    kyValue() = default;
    virtual ~kyValue() = default;
    kyValue(const kyValue&) = delete;
    kyValue& operator=(const kyValue&) = delete;

    // A readable text of the value.
    virtual kyString::IString description() const = 0;

    void retain() { ++holders; }
    void release()
    {
        if (holders <= 1)
            delete this;
        else
            --holders;
    }

    int holders = 0;  // the holders that retained the value
};

#pragma once
// kyStringValue: one text; its description is the text.
#include "services/values/value.h"

class kyStringValue : public kyValue {
public:
    explicit kyStringValue(const kyString::IString& text) : text(text) {}
    kyString::IString description() const override { return text; }

    kyString::IString text;
};

#pragma once
// kyImageValue: one image (null allowed), holding one reference to it from
// construction until it is destroyed.
#include "services/values/value.h"

class ilImage;

class kyImageValue : public kyValue {
public:
    explicit kyImageValue(ilImage* image);
    ~kyImageValue() override;

    kyString::IString description() const override;

    ilImage* image;
};

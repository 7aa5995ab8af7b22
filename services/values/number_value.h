/*
 * Pairs a type tag with a union, so a stored number keeps its kind until a getter converts it. The
 * tag alone tells which union member is valid.
 */
#pragma once
// kyNumberValue: a boolean, double, signed or unsigned 32-bit number that
// converts to every C number type, clamping where the target is narrower.
#include "services/values/value.h"

#include <cstdint>

class kyNumberValue : public kyValue {
public:
    enum Type { Boolean = 0, Double = 1, Signed = 2, Unsigned = 3 };

    // With one overload per C type an argument selects its own kind, and explicit prevents a bare
    // number from silently becoming a value object.
    explicit kyNumberValue(bool value);
    explicit kyNumberValue(float value);
    explicit kyNumberValue(double value);
    explicit kyNumberValue(char value);
    explicit kyNumberValue(short value);
    explicit kyNumberValue(int value);
    explicit kyNumberValue(long value);
    explicit kyNumberValue(unsigned char value);
    explicit kyNumberValue(unsigned short value);
    explicit kyNumberValue(unsigned int value);
    explicit kyNumberValue(unsigned long value);

    kyString::IString description() const override;

    bool asBool() const;
    double asDouble() const;
    float asFloat() const { return float(asDouble()); }
    int asInt() const;
    // Stays within the 32-bit range even where long is wider.
    long asLong() const { return asInt(); }
    short asShort() const;
    char asChar() const;
    unsigned asUInt() const;
    unsigned long asULong() const { return asUInt(); }
    unsigned short asUShort() const;
    unsigned char asUChar() const;

    // Both members are public: code that writes another union member must change the tag with it.
    int type;
    union {
        bool boolean;
        double real;
        std::int32_t integer;
        std::uint32_t natural;
    } value;
};

#pragma once
// kyXML value texts: how attribute values of the program's XML files are
// read and written. Numbers always use the "C" convention, whatever the
// locale. Every parse function returns its default when the text does not
// hold a value.
#include "foundation/strings/istring.h"

#include <cstdint>

namespace kyXML {

using kyString::IString;

bool equalsNoCase(const IString& text, const char16_t* other);

// Makes numbers written with a decimal comma or group separators readable:
// white space goes, the last character that is not a digit, sign or
// exponent letter becomes '.', and earlier ones go ("1.234,5" -> "1234.5").
IString normalizeDecimalText(const IString& text);

// With default true, false only for "false" or "no"; with default false,
// true only for "true" or "yes"; without regard to case.
bool parseBool(const IString& text, bool defaultValue);
// Decimal, leading white space allowed, trailing text ignored.
int parseInt(const IString& text, int defaultValue);
unsigned parseUInt(const IString& text, unsigned defaultValue);
long parseLong(const IString& text, long defaultValue);
// Hexadecimal when the text contains "0x" or "0X", else decimal.
unsigned long parseULong(const IString& text, unsigned long defaultValue);
// As parseULong; values of 256 or more give the default.
unsigned char parseByte(const IString& text, unsigned char defaultValue);
float parseFloat(const IString& text, float defaultValue);
double parseDouble(const IString& text, double defaultValue);
// "YYYY-MM-DDThh:mm:ss" followed by nothing (UTC), "Z", or "+hh:mm" /
// "-hh:mm"; seconds since 1970-01-01 00:00 UTC.
int64_t parseDateTime(const IString& text, int64_t defaultValue);

IString boolToString(bool value);
IString byteToString(unsigned char value, bool hex);
IString intToString(int value);
IString uintToString(unsigned value);
IString longToString(long value);
IString ulongToString(unsigned long value, bool hex);
IString doubleToString(double value, int precision);
IString floatToString(float value, int precision);
// "YYYY-MM-DDThh:mm:ssZ"; empty when the time cannot be converted.
IString dateTimeToString(int64_t time);

}  // namespace kyXML

#pragma once
// Numbers as the user types and reads them: the decimal separator of the
// user's locale (from the environment, as an empty locale name gives it).
// Neither touches the process or thread locale, so other threads keep
// parsing in the "C" convention.

#include <string>

// The value of the leading number of the text; false (value untouched) when
// no character could be read as one.
bool parseUserNumber(const char16_t* text, double& value);
// "%.*f" with the user's decimal separator.
std::u16string formatUserNumber(double value, int decimals);

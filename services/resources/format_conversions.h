#pragma once
// Translated texts are files' texts: before one is handed to printf as a
// format, the caller checks that it asks for exactly the numbers the
// program passes and nothing else.
#include <string>

// The number of conversions of `kind` ('d', 'f', ...) in a printf pattern,
// each with optional digits and '.' between '%' and the letter; "%%" is
// text. -1 when the pattern holds any other conversion or ends in '%'.
int formatConversions(const std::string& pattern, char kind);

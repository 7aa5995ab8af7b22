#pragma once
// Shortening a line of text with "..." until it fits a width: a first cut in
// proportion to the overflow, then one character less per round.

#include "foundation/strings/istring.h"

#include <functional>

// width is the full text's measure; measure gives that of a candidate. The
// result is the text itself when it fits, else a prefix with "..." appended
// (at least "..." alone).
kyString::IString fitTextToWidth(const kyString::IString& text, double width, double available,
                                 const std::function<double(const kyString::IString&)>& measure);

#pragma once
// Natural order of two texts: runs of decimal digits compare by their value
// and sort before any other character; other characters compare without
// regard to case. So "layer 2" comes before "Layer 10".
#include "foundation/strings/istring.h"

int compareNaturally(const kyString::IString& x, const kyString::IString& y);

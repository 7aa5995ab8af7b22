#pragma once
// The colour pad's read-out texts ("Luminance: %d%%"), translated with the
// English text as the key. A translation is used only when it holds exactly
// one %d and no other conversion, so a language pack cannot steer the
// formatter.
#include "foundation/strings/istring.h"

kyString::IString formatPercentReadout(const kyString::IString& englishFormat, int percent);

#pragma once
// The user's-language text of an English key through the resource manager;
// the key itself while no resource manager exists.
#include "foundation/strings/istring.h"

kyString::IString localizedText(const kyString::IString& key);

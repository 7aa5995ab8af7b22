#pragma once
// Class and property names compare without regard to ASCII case, and an
// atom may stand for a name.

#include "platform/w32/core/types.h"

#include <string>

namespace w32::detail {

bool sameNameIgnoringCase(const std::u16string& a, const std::u16string& b);
// The text of a name, or "#<atom>" for an atom.
std::u16string nameKey(LPCWSTR name);

}  // namespace w32::detail

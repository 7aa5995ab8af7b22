#pragma once
// Window, dialog and control style names that descriptions may use in place
// of numbers.

#include <cstdint>
#include <string>

namespace w32 {

// False for a name that is neither known nor a number (decimal or 0x hex).
bool styleValue(const std::string& word, std::uint32_t& value);

}  // namespace w32

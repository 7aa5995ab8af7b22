#pragma once
// UTF-16 names of the Win32-shaped calls to and from the UTF-8 the system
// takes.
#include <string>

namespace w32 {
namespace ostext {

std::string utf8(const char16_t* text);
std::u16string utf16(const std::string& text);

}  // namespace ostext
}  // namespace w32

#pragma once
// Text at the entry points: UTF-16 in, UTF-8 inside, and the installer's
// rule for handing a text back through a caller's buffer.
#include "platform/msi/msi_api.h"

#include <string>

namespace msi {

std::string toUtf8(const char16_t* text);
std::u16string toUtf16(const std::string& text);

// A file name from the caller: UTF-8, backslashes taken as separators.
std::string fileName(const char16_t* path);

// Copies text with its terminator when the buffer holds it (size in
// characters, terminator included) and answers 0; otherwise answers
// kMoreData. Either way size becomes the text's length without terminator.
// A null buffer only asks for the length.
MSIUINT copyOut(const std::string& text, char16_t* buffer, MSIDWORD* size);

}  // namespace msi

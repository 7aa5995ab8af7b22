#pragma once
// Texts as the parser hands them over: UTF-8, NUL-terminated or counted.
#include "foundation/strings/istring.h"

namespace kyXML {

// The UTF-16 form of parser text; byteCount -1 means NUL-terminated. A
// leading U+FEFF is content here, not a byte order mark.
kyString::IString textFromParser(const unsigned char* text, int byteCount = -1);
// The same into out, whose storage is reused: the reader's events hand
// their texts over in one text each.
void assignTextFromParser(kyString::IString& out, const unsigned char* text, int byteCount = -1);

}  // namespace kyXML

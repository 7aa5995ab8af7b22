#pragma once
// Text in a font's code page, the code page named by the font's Windows
// character-set number. Each conversion opens its own iconv descriptor, so
// no process-wide locale changes: worker threads format and parse numbers
// meanwhile.
#include <string>

// The C-runtime locale name that selects the charset's code page (".1252"),
// or null for a charset without one.
const char* codePageLocale(int charset);

// UTF-16 to the charset's bytes. exact becomes false when a character has no
// representation there; the bytes are then not to be used.
std::string textToCodePage(int charset, const std::u16string& text, bool* exact);

// The charset's bytes to UTF-16; a byte that starts no valid character
// becomes U+FFFD and decoding goes on after it.
std::u16string codePageToText(int charset, const std::string& bytes);

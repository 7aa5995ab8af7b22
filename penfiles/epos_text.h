#pragma once
// Small text helpers shared by the pen-document readers and writers.
#include <string>
#include <vector>

namespace Epos {

std::string intToString(int value);
std::string concat(const std::string& first, const std::string& second);

// The C library's decimal conversion: 0 for null or for text that does not
// start with a number.
int toInt(const char* text);

// Appends the pieces of text separated by runs of any delimiter character;
// never an empty piece.
void splitTokens(const std::string& text, std::vector<std::string>& tokens,
                 const std::string& delimiters);

// The text without its document-type declaration (internal subset included).
std::string stripDoctype(const std::string& text);

} // namespace Epos

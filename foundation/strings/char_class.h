#pragma once
// Character classes in two forms: a narrow one taking a byte (the current
// locale's is... functions) and a wide one taking a UTF-16 unit (the isw...
// functions, with a table of symbols that count as letters).

namespace kyString {

bool isUpper(char c);
bool isLower(char c);
bool isDigit(char c);
bool isHexDigit(char c);
bool isSpace(char c);
bool isControl(char c);
bool isNewline(char c);
bool isTab(char c);
bool isAlnum(char c);
bool isAlpha(char c);
bool isPunct(char c);
bool isPrint(char c);
bool isGraph(char c);
bool isLetterlikeSymbol(char c);
bool isAsciiChar(char c);
// True for null, else when every byte of the NUL-terminated text is below 128.
bool isAsciiChar(const char* text);
char toUpperChar(char c);
char toLowerChar(char c);

bool isUpper(char16_t u);
bool isLower(char16_t u);
bool isDigit(char16_t u);
bool isHexDigit(char16_t u);
bool isSpace(char16_t u);
bool isControl(char16_t u);
bool isNewline(char16_t u);
bool isTab(char16_t u);
bool isAlnum(char16_t u);
bool isAlpha(char16_t u);
bool isPunct(char16_t u);
bool isPrint(char16_t u);
bool isGraph(char16_t u);
bool isLetterlikeSymbol(char16_t u);
bool isAsciiChar(char16_t u);

}  // namespace kyString

#pragma once
// The comma-separated numbers of a preference's value text (a rectangle, a
// point, a colour), read as sscanf reads them with "%d,%d,..." or
// "%f,%f,...": the result is sscanf's (fields assigned, or EOF), and fields
// past those read keep their values.
#include "foundation/strings/istring.h"

// True when the text's UTF-8, read up to its first NUL as sscanf reads
// it, is empty.
bool isEmptyNumberText(const kyString::IString& text);

// count is 2 or 4; any other count reads nothing and gives 0.
int scanIntFields(const kyString::IString& text, int* values, int count);
int scanFloatFields(const kyString::IString& text, float (&values)[4]);
// Year, month, day, hour, minute, second as "%4d-%2d-%2d:%2d:%2d:%2d".
int scanDateFields(const kyString::IString& text, int (&fields)[6]);

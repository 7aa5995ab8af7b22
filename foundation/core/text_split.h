#pragma once
// Cutting text into pieces and putting pieces together, on the program's
// narrow and wide strings.

#include "foundation/containers/container_array_of.h"
#include "foundation/strings/cstring.h"
#include "foundation/strings/istring.h"

namespace kyUtil {

using CStringArray = kyContainer::ArrayOf<kyString::CString>;
using IStringArray = kyContainer::ArrayOf<kyString::IString>;
// A character test, as the strings' findIf takes it.
using CharPredicate = bool (*)(int ch);

// 1 plus the number of "\n" and "\r" characters ("\r\n" counts twice).
int lineCount(const kyString::CString& text);
// Every "\n" or "\r" ends a line, so "\r\n" leaves an empty line between.
// A text ending with a break ends with an empty line; an empty text is one
// empty line.
CStringArray splitLines(const kyString::CString& text);

// Pieces between separators. A separator at the start of the rest gives an
// empty piece unless skipEmpty; keepSeparators adds each separator as a
// piece of its own. A trailing separator never gives an empty last piece.
CStringArray split(const kyString::CString& text, char separator, bool skipEmpty = false, bool keepSeparators = false);
CStringArray split(const kyString::CString& text, CharPredicate isSeparator, bool skipEmpty = false,
                   bool keepSeparators = false);
IStringArray split(const kyString::IString& text, char16_t separator, bool skipEmpty = false,
                   bool keepSeparators = false);
IStringArray split(const kyString::IString& text, CharPredicate isSeparator, bool skipEmpty = false,
                   bool keepSeparators = false);

// The pieces with nothing between them.
kyString::CString join(const CStringArray& pieces);
kyString::IString join(const IStringArray& pieces);

// Every backslash doubled.
kyString::IString escapeBackslashes(const kyString::IString& text);
// A backslash before every "\", "{" and "}".
kyString::IString escapeBraces(const kyString::IString& text);

// Sorted ascending, each run of equal strings reduced to its first one.
CStringArray sortedUnique(const CStringArray& strings);

}  // namespace kyUtil

#pragma once
// ".strings" translation tables: a sequence of "key" = "value"; entries with
// white space and /* */ comments between them. The key is the English text.
#include "foundation/strings/istring.h"

#include <map>

using kyStringTable = std::map<kyString::IString, kyString::IString>;

// Empties the table and fills it from the text; the number of entries, or -1
// (and an empty table) when the text is malformed or ends inside an entry.
// A repeated key keeps its last translation.
int parseStringsFile(const kyString::IString& text, kyStringTable& table);

#pragma once
// A user-visible text in the user's language: the English wording is the
// key of the resource manager's tables, and stays when none translates it.
#include "foundation/strings/istring.h"

kyString::IString shellText(const char16_t* english);

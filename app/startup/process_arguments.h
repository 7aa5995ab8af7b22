#pragma once
// The program's arguments as the shell reads them: main hands over its UTF-8
// argument vector once, and start-up reads it back as UTF-16 text, the
// program path first.
#include "foundation/strings/istring.h"

#include <vector>

void setProcessArguments(int argc, const char* const* argv);
const std::vector<kyString::IString>& processArguments();

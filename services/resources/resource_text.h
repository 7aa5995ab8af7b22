#pragma once
// The text of a DATA resource: UTF-16 after a byte-order mark (either byte
// order), else UTF-8 with an optional mark. UTF-32 is not a text we read.
#include "foundation/strings/istring.h"

#include <cstddef>

kyString::IString decodeResourceText(const unsigned char* bytes, std::size_t size);

#pragma once
// The records read from the two built-in texts of the Marlo colour library:
// the colour list (every marker colour with its number, name, RGB value and
// complementary colours) and the group list (the colour sets of the two
// categories, each a named list of colour numbers).
#include "foundation/strings/istring.h"

#include <cstdint>
#include <map>
#include <vector>

struct ZnMarloColorRecord {
    kyString::IString number;
    kyString::IString name;
    uint8_t r = 0, g = 0, b = 0;
    std::vector<kyString::IString> complementary;  // colour numbers, in document order
};

struct ZnMarloGroupRecord {
    kyString::IString name;
    kyString::IString category;  // the category set's name
    uint8_t r = 0, g = 0, b = 0;
    std::vector<kyString::IString> colors;  // colour numbers, in document order
};

// Keyed by colour number, in code-unit order.
using ZnMarloColorList = std::map<kyString::IString, ZnMarloColorRecord>;
using ZnMarloGroupList = std::vector<ZnMarloGroupRecord>;

#pragma once
// The faces installed on the system as GDI's font listing sees them, read
// once per process from fontconfig's list and each font's own tables.
// Guarded by the layer's lock, like every font.

#include "platform/w32/text/font_face.h"

#include <string>
#include <vector>

namespace w32::detail {

struct InstalledFace {
    std::u16string family;  // the font's own family name (four styles at most share one)
    std::u16string style;
    std::u16string fullName;
    LONG weight = 400;
    bool italic = false;
    bool fixedPitch = false;
    DWORD fontType = 0;  // TRUETYPE_FONTTYPE, RASTER_FONTTYPE or 0 for other outlines
    DWORD outlineFlags = 0;
    std::vector<BYTE> charsets;  // in the order of the code-page bits
    DWORD codePages[2] = {};
    DWORD unicodeRanges[4] = {};
    unsigned unitsPerEm = 0;
    unsigned designCellHeight = 0;
    unsigned designAverageWidth = 0;
    std::string file;
    int index = 0;
};

// Sorted by family, then weight, slant and full name.
const std::vector<InstalledFace>& installedFacesLocked();

// A fresh scan on up to `threads` threads, one a file at most (the list is
// the same for any number), for tests; installedFacesLocked keeps the first
// scan.
std::vector<InstalledFace> scanInstalledFacesLocked(int threads);

// Case-insensitive comparison of face names, as GDI compares them.
bool sameFaceName(const std::u16string& a, const std::u16string& b);

}  // namespace w32::detail

#pragma once
// Every icon and texture name the built-in brush tables can produce, for the
// artwork that is drawn at build time: the palette icons kept in the
// program's resources, the icons of the built-in icon folder and the
// textures of the built-in texture folder.
#include "foundation/strings/istring.h"

#include <vector>

struct ZnArtworkNames {
    // "palette_" icon names (without extension).
    std::vector<kyString::IString> paletteIcons;
    // Icon names of the built-in icon folder (without extension).
    std::vector<kyString::IString> folderIcons;
    // Texture file names (with extension).
    std::vector<kyString::IString> textures;
};

// Sorted, each name once.
ZnArtworkNames builtInArtworkNames();

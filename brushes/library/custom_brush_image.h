#pragma once
// Bringing a custom brush's image into the user's texture folder. Image
// names come from files that may have been crafted, so a name is joined
// onto a folder only when it is a single plain file name.
#include "foundation/strings/istring.h"

// Not empty, not "." or "..", and free of "/", "\" and NUL.
bool isSingleFileName(const kyString::IString& name);

// A fresh texture name: a new identifier followed by ".tif" ("DIY.tif"
// when none can be made).
kyString::IString newCustomBrushImageName();

// Copies sourceFolder/imageName, when it is a regular file, into the user
// texture folder under a fresh name and tells the brush editor about it (a
// grain texture when kind is "texture" in any case, else a stamp). Returns
// the fresh name whether or not a file was copied. The caller has checked
// that imageName is a single file name.
kyString::IString importCustomBrushImage(const kyString::IString& sourceFolder, const kyString::IString& imageName,
                                         const kyString::IString& kind);

// The first of the user and built-in texture folders holding name as a
// regular file (links are not followed); empty when neither does.
kyString::IString findCustomBrushImage(const kyString::IString& name);

// True when path names a regular file, without following a link.
bool isRegularFile(const kyString::IString& path);

#pragma once
// Interface pictures in normal and double resolution: "name@2x.ext" when the
// resources have it, else the normal picture doubled.

#include "foundation/strings/istring.h"

class ilImage;

// True when the current view's display scale is above 1.
bool isHiDpiDisplay();
// "@2x" inserted before the last "." of the name; an empty name, one without
// a ".", or one whose only "." starts it, comes back unchanged.
kyString::IString hiDpiImageName(const kyString::IString& name);
// A new double-resolution picture (no reference taken, as the resource
// manager gives pictures), or null when neither variant exists.
ilImage* loadHiDpiImage(const kyString::IString& name);

#pragma once
// Where a picture of icons registers the tool tips of its hot rectangles
// (in the picture's units).
#include "foundation/strings/istring.h"

class ZnToolTipController {
public:
    virtual ~ZnToolTipController() = default;
    virtual void addToolTip(int x, int y, int width, int height, const kyString::IString& text) = 0;
    virtual void clearToolTips() = 0;
};

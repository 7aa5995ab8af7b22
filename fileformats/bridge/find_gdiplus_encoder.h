#pragma once
// The class identifier of the first installed encoder for an image format.

#include "platform/gdiplus/types.h"

bool FindGdiPlusEncoder(const Gdiplus::GUID& format, Gdiplus::CLSID* encoder);

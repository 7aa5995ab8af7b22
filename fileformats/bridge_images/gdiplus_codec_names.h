#pragma once
// Encoder lookup by MIME type and the names of the five decoded formats.

#include "platform/gdiplus/gdiplus.h"

#include <string>

// The index of the first encoder whose MIME type equals mimeType exactly
// (case included), its class identifier copied out; -1 when none matches.
int gdiplusEncoderClsid(const char16_t* mimeType, Gdiplus::CLSID* clsid);

// "BMP", "JPEG", "PNG", "GIF" or "TIFF" by the image's raw format; empty for
// any other format or when it cannot be read.
std::string gdiplusImageFormatName(Gdiplus::Image* image);

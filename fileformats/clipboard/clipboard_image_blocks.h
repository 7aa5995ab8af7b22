#pragma once
// Pictures in clipboard memory blocks: CF_DIB (a 32-bit bottom-up DIB of the
// paint-core rows) and CF_TIFF (a TIFF file), both ways.

#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/core/process.h"

class ilImage;

constexpr unsigned kClipboardFormatTiff = 6;
constexpr unsigned kClipboardFormatDib = 8;

// A movable block holding a 40-byte header and the rows, or null.
w32::HGLOBAL ilImageToDibGlobal(ilImage* image);
w32::HGLOBAL clipboardDataFromImage(unsigned format, ilImage* image);
// Format 6 only: the image encoded as TIFF into a new movable block.
w32::HGLOBAL clipboardDataFromGdiplusImage(unsigned format, Gdiplus::Image* image);

// A new paint-core image (straight words) from a DIB block, or null. The
// header, masks, colour table and rows must all lie inside the block.
ilImage* ilImageFromDibGlobal(w32::HGLOBAL block);
ilImage* ilImageFromClipboardData(unsigned format, w32::HGLOBAL block);

#pragma once
// Device-independent bitmaps: DIB sections whose memory the caller writes
// directly, bitmaps like a context's, and moving rows between the two.
// BI_RGB at 32, 24 and 8 bits a pixel (8 with a colour table).

#include "platform/w32/gdi/gdi_types.h"

namespace w32 {

// Refuses sizes that are not positive or whose memory would not fit 31 bits.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// A 32-bit top-down bitmap, zero-filled.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// Copies scan lines (counted from the bottom) out in the layout info asks
// for; with bits null, fills in the bitmap's header. Returns the lines copied.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT startScan, UINT scanLines,
                      const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop);

}  // namespace w32

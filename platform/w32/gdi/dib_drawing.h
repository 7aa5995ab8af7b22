#pragma once
// Drawing caller memory that a DIB header describes onto a context through
// the blit routine; `from` is in top-down rows of that memory.

#include "platform/w32/gdi/blit_core.h"

namespace w32::detail {

// The rows drawn, or 0 for a bad context, header or memory.
int drawDibBits(HDC hdc, BlitRect to, BlitRect from, const void* bits, const BITMAPINFO* info, DWORD rop, bool stretch);
// The same with the user lock already held.
int drawDibBitsLocked(HDC hdc, BlitRect to, BlitRect from, const void* bits, const BITMAPINFO* info, DWORD rop,
                      bool stretch);

}  // namespace w32::detail

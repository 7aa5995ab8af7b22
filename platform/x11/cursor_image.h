#pragma once
// X cursors made from the pictures of cursor handles. The pictures are
// premultiplied 32-bit words with blue in the low byte, which is the pixel
// format of the X cursor library, so the words are handed over unchanged.

#include "platform/w32/resources/icon_file.h"

typedef struct _XDisplay Display;

namespace w32::x11 {

// A cursor showing the picture with its hot spot inside it; 0 when the
// picture is empty or the server refuses.
unsigned long createCursorFromPicture(Display* display, const IconFileImage& picture);

// The desktop's own cursor for a system cursor number (IDC_*), by its
// cursor-theme name (the X cursor font's shape when no theme has it); 0 for
// a number without one.
unsigned long createSystemCursor(Display* display, unsigned id);

// Whether two pictures show the same cursor (size, hot spot and pixels).
bool samePicture(const IconFileImage& a, const IconFileImage& b);

}  // namespace w32::x11

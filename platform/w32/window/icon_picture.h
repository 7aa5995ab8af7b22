#pragma once
// What an icon or cursor handle holds, for back ends that show cursors and
// for tests.

#include "platform/w32/core/types.h"
#include "platform/w32/resources/icon_file.h"

namespace w32::detail {

// A copy of the image (premultiplied, rows top-down); false for a handle
// that is not a live icon or cursor.
bool iconPicture(HICON icon, IconFileImage* picture);
// The system's number of a shared system cursor (IDC_*); false for any
// other handle, so a back end can show its own look for the system's ones.
bool systemCursorNumber(HCURSOR cursor, unsigned* id);
// The system's images by number: false for a number the system lacks.
bool systemCursorPicture(unsigned id, IconFileImage* picture);
bool systemIconPicture(unsigned id, IconFileImage* picture);

}  // namespace w32::detail

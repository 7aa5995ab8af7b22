#pragma once
// A toolkit cursor as a window-layer cursor handle: a standard system
// cursor, a ".cur" file or resource, or a picture (a PNG or TIFF file or
// resource, or the cursor's own image) turned into a cursor with its hot spot.

#include "platform/w32/core/types.h"
#include "ui/toolkit_impl.h"

namespace kyUI {

class Cursor;

// Keeps the imaging library started while it lives, and destroys the
// handle when it was made here rather than loaded as a shared one.
class WinCursorHandle {
public:
    WinCursorHandle();
    ~WinCursorHandle();
    WinCursorHandle(const WinCursorHandle&) = delete;
    WinCursorHandle& operator=(const WinCursorHandle&) = delete;

    // The new handle, or null when the cursor cannot be made.
    w32::HCURSOR load(Cursor* cursor);
    w32::HCURSOR handle() const { return m_handle; }

private:
    void release();
    w32::HCURSOR loadPicture(Cursor* cursor);

    w32::HCURSOR m_handle = nullptr;
    bool m_owned = false;
};

class WinCursor : public ToolkitCursorImpl {
public:
    explicit WinCursor(Cursor* cursor) : m_cursor(cursor) {}
    ~WinCursor() override;

    bool load() override;
    void activate() override;
    // Puts back the cursor that activate replaced, and forgets the handle
    // until the next load.
    void restore() override;

    w32::HCURSOR handle() const { return m_handle; }

private:
    Cursor* m_cursor;
    WinCursorHandle* m_holder = nullptr;
    w32::HCURSOR m_handle = nullptr;
    w32::HCURSOR m_previous = nullptr;
};

}  // namespace kyUI

#pragma once
// kyProcessBitmaps: pictures loaded once and shared for the rest of the
// process. They are deleted when the process ends, before the drawing layer
// that made them, so that no bitmap outlives the table that finds it (the
// leak checker reported every such picture).
#include "platform/w32/gdi/gdi_types.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

class kyWinResourceManager;

class kyProcessBitmaps {
public:
    // Each name loaded through the resources; a missing picture stays null.
    kyProcessBitmaps(kyWinResourceManager& resources, std::initializer_list<const char16_t*> names);
    ~kyProcessBitmaps();
    kyProcessBitmaps(const kyProcessBitmaps&) = delete;
    kyProcessBitmaps& operator=(const kyProcessBitmaps&) = delete;

    // Null past the last name.
    w32::HBITMAP at(std::size_t index) const { return index < m_bitmaps.size() ? m_bitmaps[index] : nullptr; }

private:
    std::vector<w32::HBITMAP> m_bitmaps;
};

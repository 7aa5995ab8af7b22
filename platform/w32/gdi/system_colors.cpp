/*
 * Maps system colour indices to fixed RGB values and keeps one shared brush for each index from 0
 * to 30. Colours and brushes both come from colourAt, so the two cannot disagree.
 */
#include "platform/w32/gdi/system_colors.h"

#include "platform/w32/core/user_state.h"
#include "platform/w32/gdi/gdi_objects.h"
#include "platform/w32/gdi/gdi_state.h"

#include <mutex>

namespace w32 {
namespace {

// An index at or above this still gets a colour from GetSysColor, but a null brush.
constexpr int kColours = 31;

COLORREF colourAt(int index)
{
    switch (index) {
    case COLOR_WINDOW:
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_BTNHIGHLIGHT:
        return RGB(255, 255, 255);
    case COLOR_HIGHLIGHT:
        return RGB(0, 120, 215);
    case COLOR_BTNFACE:
    case COLOR_MENU:
        return RGB(240, 240, 240);
    case COLOR_BTNSHADOW:
        return RGB(160, 160, 160);
    case COLOR_GRAYTEXT:
        return RGB(109, 109, 109);
    case COLOR_INFOBK:
        return RGB(255, 255, 225);
    // Also serves the text colours, such as COLOR_WINDOWTEXT and COLOR_BTNTEXT, which have no case
    // of their own.
    default:
        return RGB(0, 0, 0);
    }
}

}  // namespace

COLORREF GetSysColor(int index) { return colourAt(index); }

HBRUSH GetSysColorBrush(int index)
{
    // The system owns these brushes, as it owns stock objects: they live in
    // static storage and DeleteObject leaves them alone.
    static detail::Brush storage[kColours];
    static HBRUSH brushes[kColours] = {};
    static std::once_flag once;
    // Threads asking at the same time wait here until the whole array is filled.
    std::call_once(once, [] {
        detail::UserLock lock;
        for (int i = 0; i < kColours; ++i)
            brushes[i] = static_cast<HBRUSH>(detail::stockBrush(&storage[i], colourAt(i), false));
    });
    return index >= 0 && index < kColours ? brushes[index] : nullptr;
}

}  // namespace w32

// Window longs, properties and text.
#include "platform/w32/window/windows.h"

#include "platform/w32/core/class_names.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/gdi/backend_notices.h"
#include "platform/w32/window/extra_bytes.h"
#include "platform/w32/window/gl_surfaces.h"
#include "platform/w32/window/window_calls.h"

#include <algorithm>
#include <cstring>

namespace w32 {

using namespace detail;

namespace {

template <typename T>
bool readExtra(const Window* w, int index, T* value)
{
    return readExtraBytes(w->extra, index, value);
}

template <typename T>
bool writeExtra(Window* w, int index, T value)
{
    return writeExtraBytes(w->extra, index, value);
}

// Handles the named indexes alone and returns false for the rest, so the getters can go on to the
// extra bytes. For GWLP_HWNDPARENT the parent's handle comes first, then the owner's, then null.
// Styles pass through LONG, so one with the top bit set, such as WS_POPUP (0x80000000), reads as a
// negative number.
bool readLong(const Window* w, int index, LONG_PTR* value)
{
    switch (index) {
    case GWLP_WNDPROC:
        *value = reinterpret_cast<LONG_PTR>(w->procedure);
        return true;
    case GWLP_HINSTANCE:
        *value = reinterpret_cast<LONG_PTR>(w->instance);
        return true;
    case GWLP_HWNDPARENT:
        *value = reinterpret_cast<LONG_PTR>(w->parent ? w->parent->handle : w->owner ? w->owner->handle : nullptr);
        return true;
    case GWLP_ID:
        *value = w->id;
        return true;
    case GWL_STYLE:
        *value = static_cast<LONG>(w->style);
        return true;
    case GWL_EXSTYLE:
        *value = static_cast<LONG>(w->exStyle);
        return true;
    case GWLP_USERDATA:
        *value = w->userData;
        return true;
    default:
        return false;
    }
}

// Styles change with WM_STYLECHANGING (which may edit the new value) and
// WM_STYLECHANGED around them.
LONG_PTR changeStyle(UserLock& lock, Window* w, int index, DWORD value)
{
    const HWND hwnd = w->handle;
    STYLESTRUCT change{index == GWL_STYLE ? w->style : w->exStyle, value};
    sendLocked(lock, w, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    // The procedure may have destroyed the window while handling the message, so the record is
    // found again by its handle before it is written.
    if (!(w = findWindow(hwnd)))
        return 0;
    DWORD& field = index == GWL_STYLE ? w->style : w->exStyle;
    // Read again after the message, because the procedure may itself have changed the style
    // meanwhile. WM_STYLECHANGED and the return value both report this one, not the value first
    // put in the struct.
    const DWORD old = field;
    field = change.styleNew;
    change.styleOld = old;
    // WS_VISIBLE may have changed.
    placeGLSurfacesLocked(w);
    sendLocked(lock, w, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    return static_cast<LONG>(old);
}

// Shared by both setters. With narrow set, the extra bytes are read and written as a LONG instead
// of a LONG_PTR. Each case hands back the value it replaced; styles go through changeStyle, which
// needs the lock held here to send its messages.
LONG_PTR setLong(HWND hwnd, int index, LONG_PTR value, bool narrow)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A return of 0 may be the previous value or a failure. With the error cleared first, a caller
    // can tell them apart.
    setLastErrorCode(0);
    LONG_PTR old = 0;
    switch (index) {
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->procedure);
        w->procedure = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWLP_HWNDPARENT:
        old = reinterpret_cast<LONG_PTR>(w->owner ? w->owner->handle : nullptr);
        // A window inside another keeps its owner as it is. Otherwise the new owner is the root of
        // the window given, so naming a button makes the window around it the owner, as at
        // creation.
        if (!w->parent)
            w->owner = rootOf(findWindow(reinterpret_cast<HWND>(value)));
        return old;
    case GWLP_ID:
        old = w->id;
        w->id = value;
        return old;
    case GWLP_USERDATA:
        old = w->userData;
        w->userData = value;
        return old;
    case GWL_STYLE:
    case GWL_EXSTYLE:
        return changeStyle(lock, w, index, static_cast<DWORD>(value));
    default:
        break;
    }
    // The read guards the write: if it fails, && stops before anything is stored, and the index is
    // reported as invalid.
    const bool ok =
        narrow ? readExtra(w, index, reinterpret_cast<LONG*>(&old)) && writeExtra(w, index, static_cast<LONG>(value))
               : readExtra(w, index, &old) && writeExtra(w, index, value);
    if (!ok) {
        setLastErrorCode(ERROR_INVALID_INDEX);
        return 0;
    }
    return narrow ? static_cast<LONG>(old) : old;
}

}  // namespace

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR value = 0;
    // The named indexes are negative while extra bytes are counted from 0, so one index cannot
    // mean both.
    if (readLong(w, index, &value) || readExtra(w, index, &value))
        return value;
    setLastErrorCode(ERROR_INVALID_INDEX);
    return 0;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) { return setLong(hwnd, index, value, false); }

LONG GetWindowLongW(HWND hwnd, int index)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR value = 0;
    if (readLong(w, index, &value))
        return static_cast<LONG>(value);
    // Extra bytes are read here as a LONG, the width SetWindowLongW stores, not as a LONG_PTR cut
    // short afterwards.
    LONG narrow = 0;
    if (readExtra(w, index, &narrow))
        return narrow;
    setLastErrorCode(ERROR_INVALID_INDEX);
    return 0;
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) { return static_cast<LONG>(setLong(hwnd, index, value, true)); }

LRESULT CallWindowProcW(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Runs the procedure directly on the caller's thread, with no lock taken here and no check of
    // the window handle.
    return procedure ? procedure(hwnd, message, wParam, lParam) : 0;
}

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    // A null name is reported with the same error as a dead window.
    if (!w || !name) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const std::u16string key = nameKey(name);
    // An entry whose name differs only in case is overwritten in place, so setting Icon and then
    // ICON leaves one property, holding the second data.
    for (auto& property : w->properties)
        if (sameNameIgnoringCase(property.first, key)) {
            property.second = data;
            return TRUE;
        }
    w->properties.emplace_back(key, data);
    return TRUE;
}

namespace {

// The data of a window's property; removed when asked.
HANDLE propertyOf(HWND hwnd, LPCWSTR name, bool remove)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w || !name)
        return nullptr;
    const std::u16string key = nameKey(name);
    for (auto it = w->properties.begin(); it != w->properties.end(); ++it)
        if (sameNameIgnoringCase(it->first, key)) {
            // Copied out before the erase, which destroys the entry the iterator points to.
            HANDLE data = it->second;
            if (remove)
                w->properties.erase(it);
            return data;
        }
    // A property stored with null data gives the same result as a missing one, and no error is set
    // for either.
    return nullptr;
}

}  // namespace

HANDLE GetPropW(HWND hwnd, LPCWSTR name) { return propertyOf(hwnd, name, false); }

HANDLE RemovePropW(HWND hwnd, LPCWSTR name) { return propertyOf(hwnd, name, true); }

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The record's text is not touched here: the procedure gets WM_SETTEXT and decides what to do
    // with it, and its answer becomes the result.
    const BOOL done = sendLocked(lock, w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
    // Looked up afresh, since the procedure may have destroyed the window and left w pointing at
    // nothing usable.
    noteTopLevelChangedLocked(findWindow(hwnd));
    return done;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    // The size must be positive before it is cast: as a WPARAM, -1 would tell the procedure that
    // the buffer is enormous.
    if (!w || !buffer || size <= 0) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(
        sendLocked(lock, w, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The length is what the procedure answers, so a class that keeps its text elsewhere can still
    // report it.
    return static_cast<int>(sendLocked(lock, w, WM_GETTEXTLENGTH, 0, 0));
}

}  // namespace w32

/*
 * Registers window classes, finds them by name or atom, and reads or changes their stored records.
 * The classes are heap objects in one shared list, and each window points at its class, so the
 * pointers must stay put and a class may go only when no window uses it. Public calls take the
 * layer's lock before they touch the list. Failures set the last error code and answer 0 or FALSE.
 */
#include "platform/w32/window/classes.h"

#include "platform/w32/core/class_names.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/user_state.h"
#include "platform/w32/window/extra_bytes.h"

#include <algorithm>

namespace w32 {

namespace detail {

// The caller holds the lock. Null gives null and no error code is set, because each caller reports
// a miss its own way.
WindowClass* findClass(LPCWSTR name)
{
    if (!name)
        return nullptr;
    if (IS_INTRESOURCE(name)) {
        // An atom arrives as a small integer in the pointer, so it is compared as a number and
        // never read as a string.
        const auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
        for (WindowClass* c : state().classes)
            if (c->atom == atom)
                return c;
        return nullptr;
    }
    const std::u16string key(name);
    for (WindowClass* c : state().classes)
        if (sameNameIgnoringCase(c->name, key))
            return c;
    return nullptr;
}

}  // namespace detail

using namespace detail;

ATOM RegisterClassExW(const WNDCLASSEXW* wc)
{
    // An atom is refused as the name of a new class, since the name has to be copied as text.
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXW) || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) ||
        wc->cbClsExtra < 0 || wc->cbWndExtra < 0) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    UserLock lock;
    if (findClass(wc->lpszClassName)) {
        setLastErrorCode(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto* c = new WindowClass;
    c->name = wc->lpszClassName;
    c->atom = state().nextAtom++;
    c->info = *wc;
    // The caller's name string may go after the call, so the stored record is pointed at the
    // class's own copy.
    c->info.lpszClassName = c->name.c_str();
    c->extra.assign(static_cast<std::size_t>(wc->cbClsExtra), 0);
    state().classes.push_back(c);
    return c->atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    UserLock lock;
    WindowClass* c = findClass(className);
    if (!c) {
        setLastErrorCode(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    bool inUse = false;
    // Deleting a class that still has windows would leave their windowClass pointers dangling, so
    // every window is checked first.
    state().windows.forEach([&](void* w) { inUse = inUse || static_cast<Window*>(w)->windowClass == c; });
    if (inUse) {
        setLastErrorCode(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    auto& classes = state().classes;
    classes.erase(std::find(classes.begin(), classes.end(), c));
    delete c;
    return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* info)
{
    UserLock lock;
    WindowClass* c = findClass(className);
    if (!c || !info) {
        setLastErrorCode(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // The whole record is copied over info, so the caller's cbSize is put back afterwards. The
    // copied lpszClassName points into the class and is good only until it is unregistered.
    const UINT size = info->cbSize;
    *info = c->info;
    info->cbSize = size;
    return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int size)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w || !buffer || size <= 0) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const std::u16string& name = w->windowClass->name;
    // One unit is kept for the terminator: a six-letter name with size 4 copies three letters, and
    // 3 is returned.
    const int count = std::min<int>(static_cast<int>(name.size()), size - 1);
    std::copy(name.begin(), name.begin() + count, buffer);
    buffer[count] = 0;
    return count;
}

namespace {

// Gives the address of a pointer-sized field, so the getter and the setter share one list of
// indices. Null means the index is not one of these fields.
LONG_PTR* classField(WindowClass* c, int index)
{
    static_assert(sizeof(LONG_PTR) == sizeof(void*), "pointer-sized longs");
    switch (index) {
    case GCLP_HCURSOR:
        return reinterpret_cast<LONG_PTR*>(&c->info.hCursor);
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<LONG_PTR*>(&c->info.hbrBackground);
    case GCLP_WNDPROC:
        return reinterpret_cast<LONG_PTR*>(&c->info.lpfnWndProc);
    default:
        return nullptr;
    }
}

}  // namespace

LONG_PTR GetClassLongPtrW(HWND hwnd, int index)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    WindowClass* c = w->windowClass;
    if (index == GCL_STYLE)
        return static_cast<LONG_PTR>(c->info.style);
    if (index == GCL_CBWNDEXTRA)
        return c->info.cbWndExtra;
    if (LONG_PTR* field = classField(c, index))
        return *field;
    // Other indices are tried against the class's extra bytes. A stored 0 looks like a failure to
    // the caller, and the last error is not reset on success.
    LONG_PTR value = 0;
    if (readExtraBytes(c->extra, index, &value))
        return value;
    setLastErrorCode(ERROR_INVALID_INDEX);
    return 0;
}

LONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The record belongs to the class, so a change reaches all its windows: a new cursor, say, is
    // what the default WM_SETCURSOR handling then picks for each of them.
    WindowClass* c = w->windowClass;
    if (index == GCL_STYLE) {
        const LONG_PTR old = c->info.style;
        c->info.style = static_cast<UINT>(value);
        return old;
    }
    if (LONG_PTR* field = classField(c, index)) {
        const LONG_PTR old = *field;
        *field = value;
        return old;
    }
    LONG_PTR old = 0;
    if (readExtraBytes(c->extra, index, &old) && writeExtraBytes(c->extra, index, value))
        return old;
    setLastErrorCode(ERROR_INVALID_INDEX);
    return 0;
}

}  // namespace w32

/*
 * Answers GetProcAddress from fixed tables of function addresses. A module handle becomes an
 * index, the index a library name, and the name picks the table that is searched for the function.
 */
#include "platform/w32/window/loaded_libraries.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/core/user_state.h"
#include "platform/w32/input/pointer.h"
#include "platform/w32/window/windows.h"

#include <cstring>
#include <string>

namespace w32 {

using namespace detail;

namespace {

struct ExportedFunction {
    const char* name;
    FARPROC address;
};

// The cast drops the function's signature, so a caller must cast back to the exact type before
// calling.
template <typename F>
FARPROC exported(F function)
{
    return reinterpret_cast<FARPROC>(function);
}

const ExportedFunction user32Exports[] = {
    {"GetPointerType", exported(&GetPointerType)},
    {"GetPointerInfo", exported(&GetPointerInfo)},
    {"GetPointerPenInfo", exported(&GetPointerPenInfo)},
    {"GetPointerTouchInfo", exported(&GetPointerTouchInfo)},
    {"GetPointerFramePenInfoHistory", exported(&GetPointerFramePenInfoHistory)},
    {"SkipPointerFrameMessages", exported(&SkipPointerFrameMessages)},
};
const ExportedFunction dwmapiExports[] = {
    {"DwmGetWindowAttribute", exported(&DwmGetWindowAttribute)},
};

// By the names core/process.cpp gives the libraries.
struct Library {
    const char16_t* name;
    const ExportedFunction* exports;
    std::size_t count;
};
const Library libraries[] = {
    {u"User32.dll", user32Exports, sizeof user32Exports / sizeof user32Exports[0]},
    {u"Dwmapi.dll", dwmapiExports, sizeof dwmapiExports / sizeof dwmapiExports[0]},
};

// Names are compared exactly, case included. A library without a table gives null, which
// GetProcAddress reports as a missing function.
const Library* libraryAt(long index)
{
    const std::u16string name = libraryName(index);
    for (const Library& library : libraries)
        if (name == library.name)
            return &library;
    return nullptr;
}

}  // namespace

FARPROC GetProcAddress(HMODULE module, const char* name)
{
    const long index = moduleIndex(module);
    // A negative index means the handle is no module. Index 0 is a module with nothing to export
    // here, so it fails as a missing function, as does a null name.
    if (index <= 0 || !name) {
        setLastErrorCode(index < 0 ? ERROR_INVALID_HANDLE : ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    if (const Library* library = libraryAt(index))
        for (std::size_t i = 0; i < library->count; ++i)
            if (std::strcmp(library->exports[i].name, name) == 0)
                return library->exports[i].address;
    setLastErrorCode(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

HRESULT DwmGetWindowAttribute(HWND hwnd, DWORD attribute, void* value, DWORD size)
{
    // A buffer larger than a RECT is accepted; just its first bytes are written.
    if (attribute != DWMWA_EXTENDED_FRAME_BOUNDS || !value || size < sizeof(RECT))
        return E_INVALIDARG;
    return GetWindowRect(hwnd, static_cast<RECT*>(value)) ? S_OK : E_INVALIDARG;
}

}  // namespace w32

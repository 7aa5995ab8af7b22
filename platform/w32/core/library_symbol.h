#pragma once

#include <dlfcn.h>

namespace w32 {

// Looks a function of a library opened with dlopen up by name into
// `function`; false when the library has no such symbol.
template <class F>
bool resolveLibraryFunction(void* library, const char* name, F* function)
{
    *function = reinterpret_cast<F>(dlsym(library, name));
    return *function != nullptr;
}

}  // namespace w32

/*
 * Counts the live native objects and announces the end of each one, and dumps an object under its
 * readable dynamic type.
 */
#include "ui/toolkit_impl.h"

#include "ui/dump_context.h"

#include <cxxabi.h>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <typeinfo>

namespace kyUI {

namespace {
int liveImpls = 0;
}

ToolkitImpl::ToolkitImpl() { ++liveImpls; }

ToolkitImpl::~ToolkitImpl()
{
    // The derived parts are already destroyed here, so listeners must not call the derived
    // interface through this pointer.
    implDestroyedSignal.emit<ToolkitImpl*>(this);
    --liveImpls;
    implSignal.disconnectAll();
    implDestroyedSignal.disconnectAll();
}

void ToolkitImpl::dump(DumpContext& context, int indent)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    const std::string name = status == 0 && readable ? readable : typeid(*this).name();
    // The demangler allocates with malloc, hence free, which also accepts the null of a failed
    // call.
    std::free(readable);
    context.print(indent, "ToolkitImpl %s (ptr = 0x%08lx)\n", name.c_str(),
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(this)));
}

int ToolkitImpl::liveImplCount() { return liveImpls; }

}  // namespace kyUI

// What the input library fills in the hooks of the libraries beneath it,
// when the program starts. The library's link options keep this file in
// every program that links the library (the anchor at the end), so no
// program has the library without its hooks.
#include "platform/w32/gdi/gdi_hooks.h"
#include "platform/w32/input/caret.h"

namespace w32::detail {
namespace {

[[maybe_unused]] const bool filled = [] {
    gdiHooks().drawCaretOn = &drawCaretOn;
    return true;
}();

}  // namespace
}  // namespace w32::detail

extern "C" void qm_w32_input_lower_hooks() {}

// What the controls library fills in the hooks of the libraries beneath it,
// when the program starts. The library's link options keep this file in
// every program that links the library (the anchor at the end), so no
// program has the library without its hooks.
#include "platform/w32/controls/standard_controls.h"
#include "platform/w32/window/window_hooks.h"

namespace w32::detail {
namespace {

[[maybe_unused]] const bool filled = [] {
    windowHooks().registerStandardControls = &registerStandardControls;
    return true;
}();

}  // namespace
}  // namespace w32::detail

extern "C" void qm_w32_controls_lower_hooks() {}

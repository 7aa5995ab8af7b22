/*
 * Registers the control classes in one fixed sequence behind a once flag, so repeated or
 * simultaneous calls run it a single time and concurrent callers wait until it finishes.
 */
#include "platform/w32/controls/standard_controls.h"

#include <mutex>

namespace w32::detail {

void registerStandardControls()
{
    static std::once_flag once;
    std::call_once(once, [] {
        registerButtonClass();
        registerStaticClass();
        registerEditClass();
        registerListBoxClasses();
        registerComboBoxClass();
        registerTrackbarClass();
        registerProgressClass();
        registerTabClass();
        registerTooltipClass();
        registerRichEditClasses();
    });
}

}  // namespace w32::detail

#include "platform/w32/controls/common_controls.h"

#include "platform/w32/controls/standard_controls.h"

namespace w32 {

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* request)
{
    if (!request || request->dwSize != sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    detail::registerStandardControls();
    return TRUE;
}

}  // namespace w32

/*
 * Flips a function-local static flag together with the tool's engaged state and its highlight in
 * the tool UI.
 */
#include "tools/shapes/smooth_tool.h"

bool& ZnSmoothTool::steadyStrokeActive()
{
    static bool active = false;
    return active;
}

bool ZnSmoothTool::activate()
{
    steadyStrokeActive() = true;
    setEngaged();
    highlightInToolUI(true);
    return true;
}

bool ZnSmoothTool::deactivate()
{
    steadyStrokeActive() = false;
    clearEngaged();
    highlightInToolUI(false);
    return true;
}

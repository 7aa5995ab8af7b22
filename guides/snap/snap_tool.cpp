#include "guides/snap/snap_tool.h"

namespace {

// Function-local, so a guide switched on from another file's start-up code
// never meets an unconstructed pointer.
ZnSnapTool*& activeGuide()
{
    static ZnSnapTool* guide = nullptr;
    return guide;
}

}  // namespace

ZnSnapTool* ZnSnapTool::activeSnapTool() { return activeGuide(); }

void ZnSnapTool::makeActiveSnapTool() { activeGuide() = this; }

void ZnSnapTool::clearActiveSnapTool() { activeGuide() = nullptr; }

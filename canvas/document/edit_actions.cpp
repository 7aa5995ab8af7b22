/*
 * Passes the clear, cut and copy actions on to the installed selection port, choosing the tool
 * anew at each call.
 */
#include "canvas/document/edit_actions.h"

#include "actions/core/action_properties.h"

namespace {

constexpr int kRectangleSelectionTool = 2;
constexpr int kLassoTool = 8;

// Not owned: the port is neither created nor deleted here.
ZnSelectionEditPort* g_selection = nullptr;

}  // namespace

void setSelectionEditPort(ZnSelectionEditPort* port) { g_selection = port; }

int selectionEditTool()
{
    return g_selection && g_selection->hasSelection(kRectangleSelectionTool) ? kRectangleSelectionTool : kLassoTool;
}

bool ZnClearAction::perform()
{
    // Success is reported even without a port, when nothing was cleared.
    if (g_selection)
        g_selection->clear(selectionEditTool());
    return true;
}

bool ZnCutAction::perform()
{
    if (g_selection)
        g_selection->cut(selectionEditTool());
    return true;
}

bool ZnCopyAction::perform()
{
    if (g_selection)
        g_selection->copy(selectionEditTool(), copyShallow);
    return true;
}

// One field list serves both writing and reading, so the two cannot drift apart.
constexpr auto kCopyFields = [](auto& a, auto visit) { visit(u"copyShallow", a.copyShallow); };

kyDictionary* ZnCopyAction::properties() const { return writeFields(*this, kCopyFields); }

void ZnCopyAction::setProperties(const kyDictionary& p) { readFields(p, *this, kCopyFields); }

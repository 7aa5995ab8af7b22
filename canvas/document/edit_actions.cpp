#include "canvas/document/edit_actions.h"

#include "actions/core/action_properties.h"

namespace {

constexpr int kRectangleSelectionTool = 2;
constexpr int kLassoTool = 8;

ZnSelectionEditPort* g_selection = nullptr;

}  // namespace

void setSelectionEditPort(ZnSelectionEditPort* port) { g_selection = port; }

int selectionEditTool()
{
    return g_selection && g_selection->hasSelection(kRectangleSelectionTool) ? kRectangleSelectionTool : kLassoTool;
}

bool ZnClearAction::perform()
{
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

kyDictionary* ZnCopyAction::properties() const
{
    kyDictionary* d = newPropertyDictionary();
    writeNumber(*d, u"copyShallow", copyShallow);
    return d;
}

void ZnCopyAction::setProperties(const kyDictionary& d) { readBool(d, u"copyShallow", copyShallow); }

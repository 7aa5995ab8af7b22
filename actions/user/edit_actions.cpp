/*
 * Clear, Cut and Copy forward to the installed selection port with the tool chosen by
 * selectionEditTool, and still report success when there is no port. Flood fill instead goes
 * straight to the paint manager, on its current stack. Copy and flood fill also write their
 * settings to a property dictionary and read them back under the same keys, so a key must change
 * on both sides together.
 */
#include "actions/user/edit_actions.h"

#include "actions/core/action_properties.h"
#include "paintcore/manager/paint_manager.h"

#include <algorithm>

namespace {

constexpr int kRectangleSelectionTool = 2;
constexpr int kLassoTool = 8;
constexpr int kCurrentStack = -2;

ZnSelectionEditPort* g_selection = nullptr;

}  // namespace

void setSelectionEditPort(ZnSelectionEditPort* port) { g_selection = port; }

int selectionEditTool()
{
    // The lasso is also the answer when no port is installed or nothing is selected.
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

bool ZnFloodFillAction::perform()
{
    // The point is kept in image pixels, so that a replay fills the same
    // spot whatever the view; the paint core takes it in view pixels.
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    float viewX = float(x), viewY = float(y);
    // Converts in place: both floats hold image pixels before the call and view pixels after it.
    paint.ImageToView(&viewX, &viewY, kCurrentStack);
    // A recorded point far off the canvas stays a whole number.
    const auto whole = [](float v) { return int(std::clamp(v, -1.0e9f, 1.0e9f)); };
    // Converting a float beyond the range of int is undefined, hence the clamp: 3.0e9 goes in as
    // 1000000000. Within the range the fraction is dropped, so 12.7 becomes 12.
    paint.FloodFill(whole(viewX), whole(viewY), fillParameter, color, fillOption ? 1 : 0, -2, kCurrentStack);
    return true;
}

kyDictionary* ZnFloodFillAction::properties() const
{
    kyDictionary* d = newPropertyDictionary();
    writeNumber(*d, u"x", x);
    writeNumber(*d, u"y", y);
    writeNumber(*d, u"fillParameter", fillParameter);
    writeColour(*d, u"color", color);
    writeNumber(*d, u"fillOption", fillOption);
    return d;
}

void ZnFloodFillAction::setProperties(const kyDictionary& d)
{
    readInt(d, u"x", x);
    readInt(d, u"y", y);
    readFloat(d, u"fillParameter", fillParameter);
    readColour(d, u"color", color);
    readBool(d, u"fillOption", fillOption);
}

#include "guides/warp/warp_command.h"

#include "guides/warp/warp_engine.h"
#include "guides/warp/warp_tool.h"

#include "actions/undo/undo_document_port.h"
#include "paintcore/manager/paint_manager.h"

using paintcore::PaintManager;

bool ZnWarpCommandState::capture(WarpEngine& engine)
{
    layerPosition = PaintManager::Instance().GetCurrentLayerPosition(PaintManager::kCurrentStack);
    sourceImage = ilImageRef(engine.sourceImage());
    sourceBox = engine.getSourceBox();
    if (!engine.corners(leftTop, leftBottom, rightBottom, rightTop))
        return false;
    biasParameter = engine.getBias();
    if (!engine.biasPosition(bias))
        bias = kyLinear::Vec3f((leftBottom.x + rightTop.x) / 2, (leftBottom.y + rightTop.y) / 2, 0);
    return true;
}

void ZnWarpCommandState::applyTo(WarpEngine& engine) const
{
    PaintManager::Instance().SetCurrentLayer(layerPosition, PaintManager::kCurrentStack, 1, 0);
    engine.setSourceBox(sourceBox);
    engine.setSourceImage(sourceImage.get());
    engine.setCorners(leftTop, leftBottom, rightBottom, rightTop);
    engine.setBias(biasParameter, false);
}

ZnWarpCommand::ZnWarpCommand(kyUndo::Group* group, ZnWarpCommandState* before, ZnWarpCommandState* after)
    : kyUndo::Command(nullptr, nullptr), m_before(before), m_after(after)
{
    // Attached once the states are held: the group may run it at once.
    if (group)
        attach(group);
    markDocumentModified();
}

// A step the layer cannot take answers failure: the undo manager then
// gives up the history rather than step past a layer that is not as the
// step says.
bool ZnWarpCommand::doIt()
{
    if (ZnWarpTool* tool = ZnWarpTool::ofToolManager(); tool && !tool->redoFromCommand(*this))
        return false;
    markDocumentModified();
    return true;
}

bool ZnWarpCommand::undoIt()
{
    if (ZnWarpTool* tool = ZnWarpTool::ofToolManager(); tool && !tool->undoFromCommand(*this))
        return false;
    markDocumentModified();
    return true;
}

/*
 * Changes to the tool's two kept images and to the paint core's active selection become undo steps
 * here. Given a group, each helper builds a command on it and performs it at once; without one it
 * makes the same change directly and nothing can take it back.
 */
#include "tools/selection/selection_image_commands.h"

#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "tools/selection/select_tool.h"

// The image is the one being set when isNew is true, else the one being dropped, which the caller
// must pass so that undo can put it back. With false and image A, doIt sets null and undoIt sets
// A. The tool must outlive the command.
ZnSetSelectMaskImgCommand::ZnSetSelectMaskImgCommand(kyUndo::Group* group, bool isNew, ilImage* image, ZnSelect* tool)
    : kyUndo::Command(group, "SetSelectMaskImg"), m_isNew(isNew), m_image(image), m_tool(tool)
{}

bool ZnSetSelectMaskImgCommand::doIt()
{
    m_tool->setMaskImage(m_isNew ? m_image.get() : nullptr);
    return true;
}

bool ZnSetSelectMaskImgCommand::undoIt()
{
    m_tool->setMaskImage(m_isNew ? nullptr : m_image.get());
    return true;
}

ZnSetSelectOrigLayerImgCommand::ZnSetSelectOrigLayerImgCommand(kyUndo::Group* group, bool isNew, ilImage* image,
                                                               ZnSelect* tool)
    : kyUndo::Command(group, "SetSelectOrigImg"), m_isNew(isNew), m_image(image), m_tool(tool)
{}

bool ZnSetSelectOrigLayerImgCommand::doIt()
{
    m_tool->setOrigLayerImage(m_isNew ? m_image.get() : nullptr);
    return true;
}

bool ZnSetSelectOrigLayerImgCommand::undoIt()
{
    // Undoing a set leaves null, not an earlier image.
    m_tool->setOrigLayerImage(m_isNew ? nullptr : m_image.get());
    return true;
}

void addSetSelectMaskImgCommand(kyUndo::Group* group, bool isNew, ilImage* image, ZnSelect* tool)
{
    if (!group) {
        tool->setMaskImage(isNew ? image : nullptr);
        return;
    }
    (new ZnSetSelectMaskImgCommand(group, isNew, image, tool))->performDoIt();
}

void addSetSelectOrigLayerImgCommand(kyUndo::Group* group, bool isNew, ilImage* image, ZnSelect* tool)
{
    if (!group) {
        tool->setOrigLayerImage(isNew ? image : nullptr);
        return;
    }
    (new ZnSetSelectOrigLayerImgCommand(group, isNew, image, tool))->performDoIt();
}

namespace {

constexpr int kCurrentStack = -2;

void putSelectionInPlay(bool inPlay)
{
    paintcore::PaintManager::Instance().SetSelectionLayerActive(kCurrentStack, inPlay ? 1 : 0);
}

}  // namespace

ZnSetSelectionInPlayCommand::ZnSetSelectionInPlayCommand(kyUndo::Group* group, bool before, bool after)
    : kyUndo::Command(group, "SetSelectionInPlay"), m_before(before), m_after(after)
{}

bool ZnSetSelectionInPlayCommand::doIt()
{
    putSelectionInPlay(m_after);
    return true;
}

bool ZnSetSelectionInPlayCommand::undoIt()
{
    putSelectionInPlay(m_before);
    return true;
}

void setSelectionInPlay(kyUndo::Group* group, bool inPlay)
{
    // The state before the change is read from this stack ahead of performDoIt, so undo returns to
    // what really was: if the selection was already active, undoing a switch to active keeps it
    // active. Without a stack there is no state to record.
    paintcore::LayerStack* stack = paintcore::PaintManager::Instance().GetCurrentLayerStack();
    if (!group || !stack) {
        putSelectionInPlay(inPlay);
        return;
    }
    (new ZnSetSelectionInPlayCommand(group, stack->IsSelectionActive(), inPlay))->performDoIt();
}

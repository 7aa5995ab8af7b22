#include "tools/selection/selection_image_commands.h"

#include "tools/selection/select_tool.h"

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
    m_tool->setOrigLayerImage(m_isNew ? nullptr : m_image.get());
    return true;
}

void addSetSelectMaskImgCommand(kyUndo::Group* group, bool isNew, ilImage* image, ZnSelect* tool)
{
    if (!group) {
        tool->setMaskImage(isNew ? image : nullptr);
        return;
    }
    (new ZnSetSelectMaskImgCommand(group, isNew, image, tool))->doIt();
}

void addSetSelectOrigLayerImgCommand(kyUndo::Group* group, bool isNew, ilImage* image, ZnSelect* tool)
{
    if (!group) {
        tool->setOrigLayerImage(isNew ? image : nullptr);
        return;
    }
    (new ZnSetSelectOrigLayerImgCommand(group, isNew, image, tool))->doIt();
}

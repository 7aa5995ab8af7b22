#pragma once
// The selection tool's two kept pictures as undo steps: the copy of the
// selection mask its hit tests read, and the copy of the layer's content
// taken before pixels were lifted. Installing (isNew) a picture is undone
// by removing it, removing one by putting it back.
#include "foundation/undo/undo.h"
#include "paintcore/memory/image/il_image.h"

class ZnSelect;

class ZnSetSelectMaskImgCommand : public kyUndo::Command {
public:
    ZnSetSelectMaskImgCommand(kyUndo::Group* group, bool isNew, ilImage* image, ZnSelect* tool);
    bool doIt() override;
    bool undoIt() override;

private:
    bool m_isNew;
    ilImageRef m_image;
    ZnSelect* m_tool;
};

class ZnSetSelectOrigLayerImgCommand : public kyUndo::Command {
public:
    ZnSetSelectOrigLayerImgCommand(kyUndo::Group* group, bool isNew, ilImage* image, ZnSelect* tool);
    bool doIt() override;
    bool undoIt() override;

private:
    bool m_isNew;
    ilImageRef m_image;
    ZnSelect* m_tool;
};

// Made and done at once in the group; without a group (undo off) the
// change is made all the same.
void addSetSelectMaskImgCommand(kyUndo::Group* group, bool isNew, ilImage* image, ZnSelect* tool);
void addSetSelectOrigLayerImgCommand(kyUndo::Group* group, bool isNew, ilImage* image, ZnSelect* tool);

#pragma once
// The selection tool's two kept pictures as undo steps: the copy of the
// selection mask its hit tests read, and the copy of the layer's content
// taken before pixels were lifted. Installing (isNew) a picture is undone
// by removing it, removing one by putting it back. And whether the paint
// core's selection mask is in play, which its pixel records leave alone.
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

// Putting the current stack's selection mask in or out of play as an undo
// step. A mask in play clips painting and shows its tint over what it does
// not select; the mask's own undo records restore its pixels only, so
// without this step an undone selection would leave an old mask (one that
// selects nothing, after a select all was ended) tinting the whole canvas.
class ZnSetSelectionInPlayCommand : public kyUndo::Command {
public:
    ZnSetSelectionInPlayCommand(kyUndo::Group* group, bool before, bool after);
    bool doIt() override;
    bool undoIt() override;

private:
    bool m_before;
    bool m_after;
};

// Made and done at once in the group; without a group (undo off) the
// change is made all the same.
void setSelectionInPlay(kyUndo::Group* group, bool inPlay);

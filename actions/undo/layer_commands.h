#pragma once
// The undoable changes of one layer's attributes, and the operations that
// open a group for one of them and make the change. Commands keep layer
// positions (1 = top) of the current stack, never layer pointers; each
// change ends with the layer user interface's refresh and one change of the
// document. The operations that open a group answer the result of the
// command's first redo, false without a global undo manager.
#include "foundation/strings/istring.h"
#include "foundation/undo/undo.h"
#include "paintcore/memory/image/il_image.h"

namespace paintcore {
class LayerTextObj;
}

// Hides or shows the layer. Showing it while the current layer is fully
// transparent raises that layer's opacity to 1 (and the undo lowers it again).
class ZnHideLayerCommand : public kyUndo::Command {
public:
    ZnHideLayerCommand(kyUndo::Group* group, bool hide, int position);
    bool doIt() override;
    bool undoIt() override;

private:
    void apply(bool hide);
    bool m_hide;
    int m_position;
    bool m_opacityRaised = false;
};

class ZnLockLayerCommand : public kyUndo::Command {
public:
    ZnLockLayerCommand(kyUndo::Group* group, bool lock, int position);
    bool doIt() override { return apply(m_lock); }
    bool undoIt() override { return apply(!m_lock); }

private:
    bool apply(bool lock);
    bool m_lock;
    int m_position;
};

class ZnPreserveTransparencyCommand : public kyUndo::Command {
public:
    ZnPreserveTransparencyCommand(kyUndo::Group* group, bool on, int position);
    bool doIt() override { return apply(m_on); }
    bool undoIt() override { return apply(!m_on); }

private:
    bool apply(bool on);
    bool m_on;
    int m_position;
};

class ZnLayerTransparencyCommand : public kyUndo::Command {
public:
    ZnLayerTransparencyCommand(kyUndo::Group* group, float newOpacity, float oldOpacity, int position, bool flag);
    bool doIt() override { return apply(m_new); }
    bool undoIt() override { return apply(m_old); }

private:
    bool apply(float opacity);
    float m_new;
    float m_old;
    int m_position;
    bool m_callerFlag;
};

// The layer's name, its text-visible (0x80) and thumbnail-visible (0x20)
// flag bits and its thumbnail image, all written on every redo and undo.
struct ZnLayerLabel {
    bool textVisible = false;
    bool thumbnailVisible = false;
    kyString::IString name;
    ilImageRef image;
};

class ZnRenameLayerCommand : public kyUndo::Command {
public:
    ZnRenameLayerCommand(kyUndo::Group* group, const ZnLayerLabel& now, const ZnLayerLabel& before, int position);
    bool doIt() override { return apply(m_new); }
    bool undoIt() override { return apply(m_old); }

private:
    bool apply(const ZnLayerLabel& label);
    ZnLayerLabel m_new;
    ZnLayerLabel m_old;
    int m_position;
};

class ZnChangeLayerCommand : public kyUndo::Command {
public:
    ZnChangeLayerCommand(kyUndo::Group* group, int oldPosition, int newPosition);
    bool doIt() override { return apply(m_new); }
    bool undoIt() override { return apply(m_old); }

private:
    bool apply(int position);
    int m_old;
    int m_new;
};

// A text layer's text; both text objects are held for the command's life.
class ZnEditTextLayerCommand : public kyUndo::Command {
public:
    ZnEditTextLayerCommand(kyUndo::Group* group, paintcore::LayerTextObj* oldText, paintcore::LayerTextObj* newText);
    ~ZnEditTextLayerCommand() override;
    bool doIt() override { return apply(m_new); }
    bool undoIt() override { return apply(m_old); }

private:
    bool apply(paintcore::LayerTextObj* text);
    paintcore::LayerTextObj* m_old;
    paintcore::LayerTextObj* m_new;
};

bool performHideLayer(bool hide, int position);
bool performLockLayer(bool lock, int position);
bool performPreserveTransparency(bool on, int position);
// Nothing (false) when the two opacities are equal; in the given group, or
// a new one "LayerTransparency".
bool performLayerTransparency(float newOpacity, float oldOpacity, int position, kyUndo::Group* group, bool flag);
bool performRenameLayer(const ZnLayerLabel& now, const ZnLayerLabel& before, int position);
// In the given group, or a new one "ChangeLayerCommand".
bool performChangeLayer(int oldPosition, int newPosition, kyUndo::Group* group);
bool performEditTextLayer(paintcore::LayerTextObj* oldText, paintcore::LayerTextObj* newText);

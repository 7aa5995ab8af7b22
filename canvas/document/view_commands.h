#pragma once
// Commands that frame the other commands of a group rather than change the
// document: blocking the canvas's redraws, blocking the layer user
// interface's refresh, and the current stack's proxy mode.
#include "foundation/undo/undo.h"

// Redraws of the current view controller blocked (block) or released; a
// release with redrawOnUnblock redraws the canvas once, unless
// skipNextUnblockRedraw was set (the tool redrew by itself), which it clears.
class ZnBlockRedrawCommand : public kyUndo::Command {
public:
    ZnBlockRedrawCommand(kyUndo::Group* group, bool block, bool redrawOnUnblock, const char* name = nullptr);
    bool doIt() override { return apply(m_block); }
    bool undoIt() override { return apply(!m_block); }

    static bool skipNextUnblockRedraw;

private:
    bool apply(bool block);
    bool m_block;
    bool m_redrawOnUnblock;
};

// One counted block ("BlockUpdate") or release ("UnBlockUpdate") of the
// layer user interface's refresh; undo counts the opposite.
class ZnBlockLayerEditorUpdateCommand : public kyUndo::Command {
public:
    ZnBlockLayerEditorUpdateCommand(kyUndo::Group* group, bool block);
    bool doIt() override { return apply(m_block); }
    bool undoIt() override { return apply(!m_block); }

private:
    static bool apply(bool block);
    bool m_block;
};

// Enters ("BeginProxy") or leaves ("EndProxy", which commits) the current
// stack's proxy mode for its current layer; nothing when already there.
class ZnEnterProxyCommand : public kyUndo::Command {
public:
    ZnEnterProxyCommand(kyUndo::Group* group, bool enter);
    bool doIt() override { return apply(m_enter); }
    bool undoIt() override { return apply(!m_enter); }

private:
    static bool apply(bool enter);
    bool m_enter;
};

// Markers of a canvas colour adjustment and a flip: the paint-core records
// that follow them in the group do the work.
class ZnAdjustColorCommand : public kyUndo::Command {
public:
    explicit ZnAdjustColorCommand(kyUndo::Group* group) : Command(group, nullptr) {}
    bool doIt() override { return true; }
    bool undoIt() override { return true; }
};

class ZnFlipCommand : public kyUndo::Command {
public:
    ZnFlipCommand(kyUndo::Group* group, int direction, bool layerOnly)
        : Command(group, nullptr), direction(direction), layerOnly(layerOnly)
    {}
    bool doIt() override { return true; }
    bool undoIt() override { return true; }
    int direction;
    bool layerOnly;
};

// Each adds its command to the given group and makes its change; false
// without a group.
bool addBlockLayerEditorUpdateCommand(kyUndo::Group* group, bool block);
bool addEnterProxyCommand(kyUndo::Group* group, bool enter);

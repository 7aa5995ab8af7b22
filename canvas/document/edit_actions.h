#pragma once
// The edits of the selected pixels (clear, copy, cut), which the selection
// tools carry out.
#include "services/actions/action.h"

// What the edits need of the selection tools: whether one holds a
// selection, and its clear, copy and cut. Tool ids: 2 rectangle, 8 lasso.
// The selection tools install it; without it the edits do nothing.
class ZnSelectionEditPort {
public:
    virtual ~ZnSelectionEditPort() = default;
    virtual bool hasSelection(int toolId) = 0;
    virtual void clear(int toolId) = 0;
    // The current layer only when shallow, else the merged picture.
    virtual void copy(int toolId, bool shallow) = 0;
    virtual void cut(int toolId) = 0;
};
void setSelectionEditPort(ZnSelectionEditPort* port);

// The rectangle selection tool when it holds a selection, else the lasso.
int selectionEditTool();

class ZnClearAction : public kyAction {
public:
    bool perform() override;
    kyString::CString typeName() const override { return "Clear"; }
};

class ZnCutAction : public kyAction {
public:
    bool perform() override;
    kyString::CString typeName() const override { return "Cut"; }
};

class ZnCopyAction : public kyAction {
public:
    // The factory's copy is shallow.
    explicit ZnCopyAction(bool copyShallow = true) : copyShallow(copyShallow) {}
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "Copy"; }

    bool copyShallow;
};

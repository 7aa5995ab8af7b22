#pragma once
// The persistent actions through which the selection tools do their pen
// work. A tool records its activation, presses, moves, releases and
// deactivation, and its selection steps (commit, paste, select all, crop),
// into its action; each event is applied at once through the hooks, which
// call the tool of the manager by id, and a replay applies the same events
// to it. The action manager's drag flag spans the whole activation, so a
// replay does not stop between the tool's events.
#include "actions/core/persistent_layer_stack_action.h"

class ZnSelect;

// The selection steps stored as selection events beside the point events.
enum SelectEventType : char {
    kSelectCommit = 5,
    kSelectPaste = 7,
    kSelectAllEvent = 8,
    kSelectCropToSelection = 9,
};

class ZnSelectActionBase : public ZnPersistentLayerStackAction {
public:
    explicit ZnSelectActionBase(bool registerInProgress) : ZnPersistentLayerStackAction(registerInProgress) {}

    // Selection events 5, 7, 8 and 9 go to their hooks; every other event
    // to the point events' handling.
    void handleEvent(kyActionEvent* event) override;

    void onActivate(const ZnSimpleFloatEvent& event) override;
    void onDeactivate(const ZnSimpleFloatEvent& event) override;
    void onPenDown(const ZnSimpleFloatEvent& event) override;
    void onMove(const ZnSimpleFloatEvent& event) override;
    void onPenUp(const ZnSimpleFloatEvent& event) override;

    // The tool the hooks drive, looked up when a hook runs (null when the
    // manager or the tool does not exist).
    virtual ZnSelect* selectionTool() const = 0;
    // In the tool's "Commit" step: the floating selection committed (or the
    // plain one ended), then the selection state finished.
    virtual void applyCommit();
    // The clipboard's image pasted as a floating selection.
    virtual void applyPaste();
    virtual void applySelectAll();
    virtual void applyCropToSelection();

    void recordCommit() { recordSelectEvent(kSelectCommit); }
    void recordPaste() { recordSelectEvent(kSelectPaste); }
    void recordSelectAll() { recordSelectEvent(kSelectAllEvent); }
    void recordCropToSelection() { recordSelectEvent(kSelectCropToSelection); }

protected:
    // The selection tool of that id in the process-wide manager.
    static ZnSelect* toolWithId(int id);

private:
    void recordSelectEvent(SelectEventType type);
};

// The rectangle selection tool's action.
class ZnSelectAction : public ZnSelectActionBase {
public:
    ZnSelectAction() : ZnSelectActionBase(true) {}
    explicit ZnSelectAction(bool registerInProgress) : ZnSelectActionBase(registerInProgress) {}
    ZnSelect* selectionTool() const override;
    kyPersistentAction* createEmpty() override { return new ZnSelectAction(false); }
    kyString::CString typeName() const override { return "Select"; }
};

// The lasso tool's action.
class ZnLassoAction : public ZnSelectActionBase {
public:
    ZnLassoAction() : ZnSelectActionBase(true) {}
    explicit ZnLassoAction(bool registerInProgress) : ZnSelectActionBase(registerInProgress) {}
    ZnSelect* selectionTool() const override;
    kyPersistentAction* createEmpty() override { return new ZnLassoAction(false); }
    kyString::CString typeName() const override { return "Lasso"; }
};

// The crop tool's action.
class ZnCropAction : public ZnSelectActionBase {
public:
    ZnCropAction() : ZnSelectActionBase(true) {}
    explicit ZnCropAction(bool registerInProgress) : ZnSelectActionBase(registerInProgress) {}
    ZnSelect* selectionTool() const override;
    kyPersistentAction* createEmpty() override { return new ZnCropAction(false); }
    kyString::CString typeName() const override { return "Crop"; }
};

// The three actions join the action registry under their type names.
void registerSelectionActions();

/*
 * Holds the commands of one user action together with the settings the manager reads when it
 * undoes, redoes, trims and merges groups. The group owns its commands but is itself owned by the
 * manager's list, which it leaves by emitting destroyed from its destructor.
 */
#pragma once
// kyUndo::GroupImpl: the group the manager creates for each user action.

#include "foundation/containers/container_array_of.h"
#include "foundation/containers/container_tree_of.h"
#include "foundation/strings/cstring.h"
#include "foundation/undo/undo.h"

namespace kyUndo {

class GroupImpl : public Group {
public:
    GroupImpl(Manager* manager, int id, const char* name);
    // Announces the deletion through the manager's busy signal, lets every
    // command prepare, deletes them, then emits destroyed.
    ~GroupImpl() override;

    bool doIt(bool* flagged) override;
    bool undoIt(bool* flagged) override;
    void addCommand(Command* command) override;
    Command* commandAt(int index) override;
    int commandCount() override { return m_commands.size(); }
    int byteSize() override;
    const char* name() override { return m_name.c_str(); }
    int id() override { return m_id; }
    int nextCommandId() override { return ++m_commandCounter; }
    void setRemovable(bool removable) override { m_removable = removable; }
    bool isRemovable() override { return m_removable; }
    bool isAssociated() override { return m_associated; }
    void setAssociated(bool associated) override { m_associated = associated; }
    void declarePointer(const void* pointer) override;
    bool isPointerDeclared(const void* pointer) override;
    void pointerDestroyed(const void* pointer) override;
    void setStepCount(int count) override { m_stepCount = count; }
    int stepCount() override { return m_stepCount; }
    void removeCommands(int from, int to) override;
    int currentIndex() override { return m_current; }
    void setStepwise(bool stepwise) override { m_stepwise = stepwise; }
    bool isStepwise() override { return m_stepwise; }
    void close() override {}

    // Group*: emitted from the destructor.
    kyRTB::Signal destroyed;

private:
    void announceStepChange();

    kyContainer::ArrayOf<Command*> m_commands;  // owned, in the order added
    // Addresses to compare with, neither owned nor read through.
    kyContainer::SetOf<const void*> m_declaredPointers;
    int m_id;
    // Raised before use, so the first command gets 1 and 0 keeps meaning unattached. Numbers of
    // removed commands are not given out again.
    int m_commandCounter = 0;
    // Not owned. It must outlive the group, whose destructor emits the manager's busy signal.
    Manager* m_manager;
    kyString::CString m_name;
    int m_stepCount = -1;
    // Index of the last done command, -1 when none is done; the commands after it are undone.
    int m_current = -1;
    bool m_associated = false;
    bool m_removable = true;
    bool m_stepwise = false;
};

}  // namespace kyUndo

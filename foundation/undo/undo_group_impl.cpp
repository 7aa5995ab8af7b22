/*
 * Runs the commands of one group forwards and backwards and keeps track of how far it has got. The
 * current index is the last done command: doIt raises it, undoIt lowers it, and addCommand cuts
 * off whatever lies after it. A positive step count limits how many commands one call handles;
 * otherwise a call handles the whole group. A failing command makes the group invalid, after which
 * both calls refuse to run.
 */
#include "foundation/undo/undo_group_impl.h"

#include <algorithm>

namespace kyUndo {

Group::~Group() = default;

GroupImpl::GroupImpl(Manager* manager, int id, const char* name) : m_id(id), m_manager(manager), m_name(name)
{
    trace("  kyUndo::Group: new group (%s)\n", this->name());
}

GroupImpl::~GroupImpl()
{
    trace("  kyUndo::Group: delete group (%s) - %d bytes\n", name(), byteSize());
    m_manager->busy.emit<bool>(true);
    // Two passes, so that each command is told while all the others still exist.
    for (Command* command : m_commands)
        command->aboutToBeDeleted();
    for (Command* command : m_commands)
        delete command;
    // The group is still in the manager's list at this point, so a listener that asks for
    // byteSize() must not meet deleted commands.
    m_commands.clear();
    destroyed.emit<Group*>(this);
    m_manager->busy.emit<bool>(false);
}

// A stepwise group's progress is visible to the user, so the manager
// reports each change of its commands.
void GroupImpl::announceStepChange()
{
    // The step count decides here, not the stepwise flag; with the default of -1 the group stays
    // silent.
    if (m_stepCount > 0)
        m_manager->changed.emit<bool>(true);
}

void GroupImpl::addCommand(Command* command)
{
    if (!command)
        return;
    // attach numbers the command and calls back here, so the second entry finds a nonzero id and
    // stores it.
    if (command->id() == 0) {
        command->attach(this);
        return;
    }
    // A new command replaces the undone ones after the current one.
    removeCommands(m_current + 1, commandCount());
    close();
    m_commands.pushBack(command);
    // A new command counts as done, since the caller performs it.
    m_current = commandCount() - 1;
    announceStepChange();
}

Command* GroupImpl::commandAt(int index)
{
    const int count = commandCount();
    if (index < 0)
        index += count;
    return index >= 0 && index < count ? m_commands[index] : nullptr;
}

int GroupImpl::byteSize()
{
    int total = 0;
    for (Command* command : m_commands)
        total += command->byteSize();
    return total;
}

void GroupImpl::declarePointer(const void* pointer)
{
    if (pointer)
        m_declaredPointers.insert(pointer);
}

bool GroupImpl::isPointerDeclared(const void* pointer) { return m_declaredPointers.count(pointer) != 0; }

void GroupImpl::pointerDestroyed(const void* pointer)
{
    if (!isPointerDeclared(pointer))
        return;
    trace("!   kyUndo::Group: pointer 0x%p declared by group has been destroyed\n", pointer);
    trace("!   kyUndo::Group: marking group (%s) invalid.\n", name());
    markInvalid();
}

void GroupImpl::removeCommands(int from, int to)
{
    if (from < 0 || from >= to || to > commandCount())
        return;
    for (int i = from; i < to; ++i)
        delete m_commands[i];
    m_commands.erase(m_commands.begin() + from, m_commands.begin() + to);
    // Keeps the current index inside the list: with five commands and index 4, removing 3 and 4
    // leaves three commands and index 2.
    m_current = std::min(m_current, commandCount() - 1);
    announceStepChange();
}

bool GroupImpl::doIt(bool* flagged)
{
    trace("  + kyUndo::Group: doIt() - (%s) %d commands %d bytes.\n", name(), commandCount(), byteSize());
    if (!isValid()) {
        trace("  ! kyUndo::Group: doIt() - (%s) invalid group.\n", name());
        return false;
    }
    if (m_stepCount <= 0 && isDone())
        return true;
    const int count = commandCount();
    int start = 0;
    int end = count;
    // With three commands, step count 2 and nothing done, the first call covers 0 and 1. The next
    // starts at 2, and its end of 4 is clamped to 3.
    if (m_stepCount > 0) {
        start = m_current + 1;
        end = start + m_stepCount;
    }
    start = std::clamp(start, 0, count);
    end = std::clamp(end, 0, count);
    if (start >= end)
        return true;
    for (int i = start; i < end; ++i) {
        Command* command = m_commands[i];
        const bool ok = command->performDoIt();
        ++m_current;
        if (!ok) {
            trace("  ! kyUndo::Group: 'do' of command %d (%s) returnedfailure status\n", i, command->name());
            trace("  ! kyUndo::Group: marking group (%s) invalid.\n", name());
            markInvalid();
            return false;
        }
        // The flag is raised but not lowered, so it gathers over all commands and groups of one
        // pass.
        if (flagged && command->flag())
            *flagged = true;
    }
    if (end == count)
        markDone();
    return true;
}

bool GroupImpl::undoIt(bool* flagged)
{
    trace("  - kyUndo::Group: undoIt() - (%s) %d commands %d bytes.\n", name(), commandCount(), byteSize());
    if (!isValid()) {
        trace("  ! kyUndo::Group: undoIt() - (%s) invalid group.\n", name());
        return false;
    }
    if (m_stepCount <= 0 && isUndone())
        return true;
    // With three commands and step count 2, the current index 2 gives stop 1, so 2 and 1 are
    // undone. Index 0 then gives stop 0, and the last call undoes 0 alone.
    const int stop = m_stepCount <= 0 ? 0 : std::max(0, m_current - m_stepCount + 1);
    // Holds for an empty group, where the index is -1 and stop is 0.
    if (stop > m_current)
        return true;
    for (int i = m_current; i >= stop; --i) {
        Command* command = m_commands[i];
        const bool ok = command->performUndoIt();
        --m_current;
        if (!ok) {
            trace("  ! kyUndo::Group: 'undo' of command %d (%s) returnedfailure status\n", i, command->name());
            trace("  ! kyUndo::Group: marking group (%s) invalid.\n", name());
            markInvalid();
            return false;
        }
        if (flagged && command->flag())
            *flagged = true;
    }
    if (stop == 0)
        markUndone();
    return true;
}

}  // namespace kyUndo

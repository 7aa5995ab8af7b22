/*
 * Runs a command's doIt and undoIt behind checks of its state and traces each step. An invalid
 * command is refused, and one already in the wanted state succeeds without running again. A
 * failing doIt or undoIt marks the command invalid.
 */
#include "foundation/undo.h"

#include <cstring>

namespace kyUndo {

Command::Command(Group* group, const char* name)
{
    // The name is copied before attach, whose trace line prints it.
    if (name) {
        m_name = new char[std::strlen(name) + 1];
        std::strcpy(m_name, name);
    }
    if (group)
        attach(group);
}

Command::~Command()
{
    // A command whose m_id is zero is deleted without a trace line.
    if (m_id != 0)
        trace("    kyUndo::Command: delete (%s, 0x%p)\n", name(), static_cast<void*>(this));
    delete[] m_name;
}

int Command::byteSize() { return 1024; }
void Command::aboutToBeDeleted() {}
bool Command::flag() { return m_flag; }
void Command::setFlag(bool raised) { m_flag = raised; }

void Command::attach(Group* group)
{
    m_id = group->nextCommandId();
    group->addCommand(this);
    trace("    kyUndo::Command: new (%s, 0x%p)\n", name(), static_cast<void*>(this));
}

const char* Command::name() const { return m_name ? m_name : "noname"; }

bool Command::performDoIt()
{
    if (!isValid())
        return false;
    bool ok = true;
    if (!isDone()) {
        trace("    + kyUndo::Command: doIt (%s, 0x%p), %d bytes\n", name(), static_cast<void*>(this), byteSize());
        ok = doIt();
    }
    // The state changes even when doIt fails; the failure shows only in the return value and in
    // markInvalid. performUndoIt mirrors this.
    markDone();
    if (!ok) {
        trace("    - kyUndo::Command: 'do' of %s returned failure.  Marking invalid.\n", name());
        markInvalid();
    }
    return ok;
}

bool Command::performUndoIt()
{
    if (!isValid())
        return false;
    bool ok = true;
    if (!isUndone()) {
        trace("    - kyUndo::Command: undoIt (%s, 0x%p), %d bytes\n", name(), static_cast<void*>(this), byteSize());
        ok = undoIt();
    }
    markUndone();
    if (!ok) {
        trace("    - kyUndo::Command: undo of %s returned failure.  Marking invalid.\n", name());
        markInvalid();
    }
    return ok;
}

}  // namespace kyUndo

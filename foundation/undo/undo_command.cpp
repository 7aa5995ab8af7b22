/*
 * Implements the part of a command that does not depend on what it does: its name, its number and
 * its state. A group runs a command through performDoIt and performUndoIt, which share perform and
 * so treat invalid, repeated and failed steps alike.
 */
#include "foundation/undo/undo.h"

#include <cstring>

namespace kyUndo {

Command::Command(Group* group, const char* name)
{
    if (name) {
        m_name = new char[std::strlen(name) + 1];
        std::strcpy(m_name, name);
    }
    if (group)
        attach(group);
}

Command::~Command()
{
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
    // The number must be set before addCommand: the group sends a command whose id is still 0 back
    // to attach, which would recurse without end.
    m_id = group->nextCommandId();
    group->addCommand(this);
    trace("    kyUndo::Command: new (%s, 0x%p)\n", name(), static_cast<void*>(this));
}

const char* Command::name() const { return m_name ? m_name : "noname"; }

bool Command::perform(Step step, bool alreadyThere, Mark mark, const char* stepText, const char* failureText)
{
    if (!isValid())
        return false;
    bool ok = true;
    // A command already in the wanted state counts as a success and is not run twice.
    if (!alreadyThere) {
        trace(stepText, name(), static_cast<void*>(this), byteSize());
        ok = (this->*step)();
    }
    (this->*mark)();
    if (!ok) {
        trace(failureText, name());
        markInvalid();
    }
    return ok;
}

bool Command::performDoIt()
{
    return perform(&Command::doIt, isDone(), &State::markDone, "    + kyUndo::Command: doIt (%s, 0x%p), %d bytes\n",
                   "    - kyUndo::Command: 'do' of %s returned failure.  Marking invalid.\n");
}

bool Command::performUndoIt()
{
    return perform(&Command::undoIt, isUndone(), &State::markUndone,
                   "    - kyUndo::Command: undoIt (%s, 0x%p), %d bytes\n",
                   "    - kyUndo::Command: undo of %s returned failure.  Marking invalid.\n");
}

}  // namespace kyUndo

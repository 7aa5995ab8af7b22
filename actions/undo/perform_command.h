#pragma once
// How an operation adds one command and makes its change: in the group it
// was given, or in a new group of the global undo manager under the
// operation's name; the command's first redo makes the change, and a redo
// that fails leaves the group invalid.
#include "foundation/undo/undo.h"

// A new group of the global undo manager; null without a manager or while
// undo is off.
kyUndo::Group* newUndoGroup(const char* name);

// make(group) constructs the command in the group. Answers the first
// redo's result; false, with no command, when there is no group.
template <class Make>
bool performCommand(kyUndo::Group* group, const char* name, Make make)
{
    if (!group && name)
        group = newUndoGroup(name);
    if (!group)
        return false;
    kyUndo::Command* command = make(group);
    const bool done = command->performDoIt();
    if (!done)
        group->markInvalid();
    return done;
}

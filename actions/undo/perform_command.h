#pragma once
// How an operation adds one command and makes its change: in the group it
// was given, or in a new group of the global undo manager under the
// operation's name; the command's first redo makes the change, and a redo
// that fails leaves the group invalid.
#include "foundation/undo/undo.h"

// A new group of the global undo manager; null without a manager or while
// undo is off.
kyUndo::Group* newUndoGroup(const char* name);

// Takes back the group's commands from `first` on, newest first, as Undo
// takes them back (under the document's undo flag, so the modified marks
// they made count back), and removes them from the group. A command made
// but never done is removed untouched; one that cannot be taken back makes
// the group invalid, so that it is never undone or redone.
void takeBackUndoCommands(kyUndo::Group* group, int first);
// An operation that ends having changed nothing leaves no undo step: its
// commands are taken back as above and the group, when it is the newest
// one, goes.
void withdrawUndoGroup(kyUndo::Group* group);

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

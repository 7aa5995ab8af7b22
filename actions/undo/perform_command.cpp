/*
 * Opens undo groups for operations and takes commands back out of them; withdrawUndoGroup empties
 * a group through takeBackUndoCommands and then deletes it if it is the newest.
 */
#include "actions/undo/perform_command.h"

#include "actions/undo/paint_core_undo.h"
#include "actions/undo/undo_document_port.h"

kyUndo::Group* newUndoGroup(const char* name)
{
    auto lock = lockUndoBridge();
    kyUndo::Manager* manager = kyUndo::Manager::global();
    return manager ? manager->newGroup(name, false) : nullptr;
}

void takeBackUndoCommands(kyUndo::Group* group, int first)
{
    if (!group)
        return;
    // Marks a worker made count before the take-back counts them back.
    deliverModifiedMarks();
    ZnUndoDocumentPort* document = undoDocument();
    if (document)
        document->setUndoInProgress(true);
    // A failed undo marks the group invalid but does not stop the loop, so the older commands are
    // still taken back.
    for (int i = group->commandCount() - 1; i >= first; --i) {
        kyUndo::Command* command = group->commandAt(i);
        if (command && command->isDone() && !command->performUndoIt())
            group->markInvalid();
    }
    if (document)
        document->setUndoInProgress(false);
    auto lock = lockUndoBridge();
    group->removeCommands(first, group->commandCount());
}

void withdrawUndoGroup(kyUndo::Group* group)
{
    if (!group)
        return;
    takeBackUndoCommands(group, 0);
    auto lock = lockUndoBridge();
    kyUndo::Manager* undo = kyUndo::Manager::global();
    // deleteLastGroup removes whichever group is newest, so without this comparison a later
    // operation's step could go instead.
    if (undo && undo->groupAt(-1) == group)
        undo->deleteLastGroup();
}

#include "actions/undo/perform_command.h"

#include "actions/undo/paint_core_undo.h"

kyUndo::Group* newUndoGroup(const char* name)
{
    auto lock = lockUndoBridge();
    kyUndo::Manager* manager = kyUndo::Manager::global();
    return manager ? manager->newGroup(name, false) : nullptr;
}

#pragma once
// Every undo record the paint core makes becomes a command of the
// application's undo stack, so one Undo takes back a whole brush stroke and
// an operation that makes many records is undone in one step.
#include "foundation/undo/undo.h"

#include <cstdint>

// The group an operation fills while it runs; records made meanwhile join
// it. Callers pair every call with a group with one call with none.
void setOpenUndoGroupQuietly(kyUndo::Group* group);
kyUndo::Group* openUndoGroup();

// The paint core's hook for every new record: joins the open group, or a
// new group "GenericPaintCore" of the global undo manager. False (the
// record is dropped) when there is neither.
std::uint8_t addPaintCoreUndoRecord(int recordId);

// One paint-core record, replayed through the paint core's undo database.
// The record was applied when it was made; deleting the command releases
// the record and its images.
class ZnPaintCoreCommand : public kyUndo::Command {
public:
    ZnPaintCoreCommand(kyUndo::Group* group, int recordId);
    ~ZnPaintCoreCommand() override;

    bool doIt() override;
    bool undoIt() override;
    // The record's bytes with its images, so large records leave the stack
    // sooner.
    int byteSize() override;

private:
    bool replay(bool redo);

    int m_recordId;
};

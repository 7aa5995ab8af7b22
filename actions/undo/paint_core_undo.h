#pragma once
// Every undo record the paint core makes becomes a command of the
// application's undo stack, so one Undo takes back a whole brush stroke and
// an operation that makes many records is undone in one step.
//
// The hook also runs on the worker thread of a threaded scale or rotation:
// the open group and the undo manager are used under the bridge's lock
// (which Undo and Redo take too), and the modified mark of a record made
// there reaches the document on the user-interface thread.
#include "foundation/undo/undo.h"

#include <cstdint>
#include <mutex>

// The group an operation fills while it runs; records made meanwhile join
// it. Callers pair every call with a group with one call with none. This
// form also counts one block (group) or release (none) of the layer user
// interface; the quiet form leaves it alone.
void setOpenUndoGroup(kyUndo::Group* group);
void setOpenUndoGroupQuietly(kyUndo::Group* group);
kyUndo::Group* openUndoGroup();

// The paint core's hook for every new record: joins the open group, or a
// new group "GenericPaintCore" of the global undo manager, and counts one
// change of the document. False (the record is dropped) when there is
// neither group nor manager, or undo is switched off.
std::uint8_t addPaintCoreUndoRecord(int recordId);

// A document's undo manager: at most "Undo Queue Size" groups (30 unless
// the user chose otherwise) and 10,000,000 bytes of command sizes.
kyUndo::Manager* createDocumentUndoManager();

// Held while the undo manager or the open group is used.
std::unique_lock<std::recursive_mutex> lockUndoBridge();

// One paint-core record, replayed through the paint core's undo database.
// The record was applied when it was made; deleting the command releases
// the record and its images.
class ZnPaintCoreCommand : public kyUndo::Command {
public:
    ZnPaintCoreCommand(kyUndo::Group* group, int recordId);
    ~ZnPaintCoreCommand() override;

    // False without a record or when the database no longer holds it; the
    // flag is raised when the record changed more than the current layer.
    bool doIt() override;
    bool undoIt() override;
    // 24, and the record's bytes with its images, so large records leave
    // the stack sooner.
    int byteSize() override;

    int recordId() const { return m_recordId; }

private:
    bool replay(bool redo);

    int m_recordId;
};

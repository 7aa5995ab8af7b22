/*
 * Links the paint core's undo records to the application's undo stack. Each record id becomes a
 * command in the open group, or in a new group when none is open, and undo and redo replay that id
 * through the paint core's database. Destroying the command flushes its record.
 */
#include "app/application/paint_core_undo.h"

#include "paintcore/manager/paint_manager.h"

using paintcore::PaintManager;
using paintcore::PntUndoDatabase;
using paintcore::PntUndoList;

namespace {

kyUndo::Group* g_openGroup = nullptr;
constexpr int kCommandBytes = 24;

}  // namespace

void setOpenUndoGroupQuietly(kyUndo::Group* group) { g_openGroup = group; }

kyUndo::Group* openUndoGroup() { return g_openGroup; }

std::uint8_t addPaintCoreUndoRecord(int recordId)
{
    kyUndo::Group* group = g_openGroup;
    if (!group) {
        if (kyUndo::Manager* manager = kyUndo::Manager::global())
            group = manager->newGroup("GenericPaintCore", false);
    }
    if (!group)
        return 0;
    new ZnPaintCoreCommand(group, recordId);
    // The result is 1 when a command was made and 0 when there was neither an open group nor a
    // manager to give one.
    return 1;
}

ZnPaintCoreCommand::ZnPaintCoreCommand(kyUndo::Group* group, int recordId)
    : Command(group, nullptr), m_recordId(recordId)
{
    // The record describes a change already made, so the command starts out as done and its first
    // replay is an undo.
    markDone();
}

ZnPaintCoreCommand::~ZnPaintCoreCommand()
{
    if (!m_recordId)
        return;
    // The cast gives null for a missing database or one of another type, and the flush is then
    // skipped.
    if (auto* list = dynamic_cast<PntUndoList*>(PaintManager::Instance().GetUndoDatabase()))
        list->FlushUndoDatabase(m_recordId, 1);
}

bool ZnPaintCoreCommand::doIt() { return replay(true); }

bool ZnPaintCoreCommand::undoIt() { return replay(false); }

int ZnPaintCoreCommand::byteSize()
{
    PntUndoDatabase* database = PaintManager::Instance().GetUndoDatabase();
    if (!m_recordId || !database)
        return kCommandBytes;
    // A record of 1000 bytes counts as 1024.
    return kCommandBytes + database->GetOperSize(m_recordId);
}

bool ZnPaintCoreCommand::replay(bool redo)
{
    if (!m_recordId)
        return false;
    PaintManager& manager = PaintManager::Instance();
    // A layer edit still in progress is finished before the database is fetched and searched.
    manager.FinishCurrentLayerEdit();
    PntUndoDatabase* database = manager.GetUndoDatabase();
    if (!database || !database->FindOper(m_recordId))
        return false;
    // Starts at 0, so the flag is raised just when the database reports a change to the whole
    // stack.
    std::uint8_t wholeStack = 0;
    if (redo)
        database->RedoOper(m_recordId, &wholeStack);
    else
        database->UndoOper(m_recordId, &wholeStack);
    if (wholeStack)
        setFlag(true);
    return true;
}

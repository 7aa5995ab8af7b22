/*
 * Paint-core records enter the application's undo stack here and are replayed from it. A push runs
 * addPaintCoreUndoRecord, which takes the open group or makes a new one and constructs a
 * ZnPaintCoreCommand there. The command keeps just the record's id; undo, redo and the size look
 * that id up in the paint core's database again. The open group is one process-wide pointer, so an
 * operation that sets it has to clear it, or later records join its step.
 */
#include "actions/undo/paint_core_undo.h"

#include "actions/undo/layer_ui_port.h"
#include "actions/undo/undo_document_port.h"
#include "paintcore/manager/paint_manager.h"
#include "services/preferences/user_preference.h"

#include <algorithm>
#include <atomic>

using paintcore::PaintManager;
using paintcore::PntUndoDatabase;
using paintcore::PntUndoList;

namespace {

std::atomic<kyUndo::Group*> g_openGroup{nullptr};
constexpr int kCommandBytes = 24;
constexpr int kUndoBytes = 10000000;
constexpr unsigned kDefaultQueueSize = 30;

std::recursive_mutex& bridgeMutex()
{
    // Recursive, so that a thread already holding the lock can call functions here that take it
    // again.
    static std::recursive_mutex mutex;
    return mutex;
}

}  // namespace

std::unique_lock<std::recursive_mutex> lockUndoBridge()
{
    return std::unique_lock<std::recursive_mutex>(bridgeMutex());
}

kyUndo::Manager* createDocumentUndoManager()
{
    kyUndo::Manager* manager = kyUndo::Manager::create();
    const unsigned groups = *kyUserPreferenceUInt::registerOrGet(u"Undo Queue Size", kDefaultQueueSize);
    // The clamp comes before the cast: a preference of 4000000000 becomes 1000000 instead of a
    // negative int.
    manager->setMaxGroups(int(std::min(groups, 1000000u)));
    manager->setMaxBytes(kUndoBytes);
    return manager;
}

void setOpenUndoGroup(kyUndo::Group* group)
{
    setOpenUndoGroupQuietly(group);
    if (group)
        blockLayerUI();
    else
        unblockLayerUI();
}

void setOpenUndoGroupQuietly(kyUndo::Group* group)
{
    auto lock = lockUndoBridge();
    g_openGroup = group;
    deliverModifiedMarks();
}

kyUndo::Group* openUndoGroup() { return g_openGroup.load(); }

std::uint8_t addPaintCoreUndoRecord(int recordId)
{
    {
        auto lock = lockUndoBridge();
        kyUndo::Group* group = g_openGroup.load();
        if (!group) {
            if (kyUndo::Manager* manager = kyUndo::Manager::global())
                group = manager->newGroup("GenericPaintCore", false);
        }
        if (!group)
            return 0;
        new ZnPaintCoreCommand(group, recordId);
    }
    markDocumentModified();
    return 1;
}

ZnPaintCoreCommand::ZnPaintCoreCommand(kyUndo::Group* group, int recordId)
    : Command(group, nullptr), m_recordId(recordId)
{
    // The record's change is already made, so the command starts as done; takeBackUndoCommands
    // passes over commands that are not done.
    markDone();
}

ZnPaintCoreCommand::~ZnPaintCoreCommand()
{
    if (!m_recordId)
        return;
    // The cast gives null for a missing database as well as for one of another type, and then
    // nothing is flushed.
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
    return kCommandBytes + database->GetOperSize(m_recordId);
}

bool ZnPaintCoreCommand::replay(bool redo)
{
    if (!m_recordId)
        return false;
    PaintManager& manager = PaintManager::Instance();
    manager.FinishCurrentLayerEdit();
    PntUndoDatabase* database = manager.GetUndoDatabase();
    if (!database || !database->FindOper(m_recordId))
        return false;
    // Starts at 0, so a record that never writes it leaves the command's flag alone.
    std::uint8_t wholeStack = 0;
    if (redo)
        database->RedoOper(m_recordId, &wholeStack);
    else
        database->UndoOper(m_recordId, &wholeStack);
    markDocumentModified();
    if (wholeStack)
        setFlag(true);
    return true;
}

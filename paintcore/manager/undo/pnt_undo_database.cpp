/*
 * Keeps the records in push order and finds them by a linear search for their handle. A list
 * passes each new handle to its callback and is then driven by handle from outside, while a queue
 * steps through the same vector with a cursor. In both, a record is archived only from the front;
 * records dropped elsewhere just lose the database's reference.
 */
#include "paintcore/manager/undo/pnt_undo_database.h"

#include "paintcore/host/paint_core_host.h"

#include <cstdio>

namespace paintcore {

namespace {
PntUndoDatabase* currentDatabase = nullptr;
}  // namespace

void SetUndoDatabase(PntUndoDatabase* database) { currentDatabase = database; }

PntUndoDatabase* GetUndoDatabase() { return currentDatabase; }

bool PntUndoDatabase::Push(PntUndoOper* record)
{
    records.emplace_back(record);
    return true;
}

bool PntUndoDatabase::ArchiveAll()
{
    while (!records.empty()) {
        ky::RefPtr<PntUndoOper> oldest = records.front();
        // Archive comes before the removal, so the record is still at index 0 of the database it
        // is given.
        oldest->Archive(*this);
        RemoveAt(0);
    }
    return true;
}

int PntUndoDatabase::IndexOf(int handle) const
{
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i]->GetHandle() == handle)
            return int(i);
    return -1;
}

void PntUndoDatabase::RemoveAt(int index) { records.erase(records.begin() + index); }

int PntUndoDatabase::GetOperSize(int handle) const
{
    const int index = IndexOf(handle);
    return index < 0 ? 0 : records[size_t(index)]->GetMemorySize();
}

ky::RefPtr<PntUndoOper> PntUndoDatabase::FindOper(int handle) const
{
    const int index = IndexOf(handle);
    return index < 0 ? ky::RefPtr<PntUndoOper>() : records[size_t(index)];
}

bool PntUndoDatabase::UndoOper(int handle, uint8_t* redrawRequest)
{
    // The local reference keeps the record alive for the whole call, even if it leaves the list
    // meanwhile.
    ky::RefPtr<PntUndoOper> record = FindOper(handle);
    if (!record)
        return false;
    record->Undo(redrawRequest);
    return true;
}

bool PntUndoDatabase::RedoOper(int handle, uint8_t* redrawRequest)
{
    ky::RefPtr<PntUndoOper> record = FindOper(handle);
    if (!record)
        return false;
    record->Redo(redrawRequest);
    return true;
}

bool PntUndoDatabase::OperHasId(int handle, const char* id) const
{
    ky::RefPtr<PntUndoOper> record = FindOper(handle);
    return record && record->HasId(id);
}

// RequestClear only sets the flag; the records stay until this call, and a second call without a
// new request does nothing.
void PntUndoDatabase::ApplyRequestedClear()
{
    if (clearRequested)
        ArchiveAll();
    clearRequested = 0;
}

void PntUndoDatabase::DumpAll()
{
    for (size_t i = 0; i < records.size(); ++i) {
        std::printf("Iter:%d\n", int(i));
        records[i]->Dump();
    }
    std::fflush(stdout);
}

bool PntUndoList::Push(PntUndoOper* record)
{
    if (!record)
        return false;
    // The record is stored before the callback runs, so the application can already look it up by
    // handle from there.
    PntUndoDatabase::Push(record);
    if (!callback)
        return true;
    const int handle = record->GetHandle();
    if (callback(handle))
        return true;
    // The callback may have changed the list, so the position is looked up afresh by the handle
    // saved before the call.
    const int index = IndexOf(handle);
    if (index >= 0)
        RemoveAt(index);
    return false;
}

// With handles 5, 6 and 7 stored, flushing 5 can archive it, flushing 7 erases index 2 without
// archiving, and flushing 9 returns false. An empty list counts as success, so commands that
// outlive a clear can still flush.
bool PntUndoList::FlushUndoDatabase(int handle, uint8_t archive)
{
    const bool trace = IsPaintTraceOn();
    if (trace)
        std::fprintf(stderr, "PntUndoList::FlushUndoDatabase [%d]", handle);
    if (records.empty())
        return true;
    if (trace) {
        std::fprintf(stderr, "\n");
        for (const auto& record : records)
            std::fprintf(stderr, "[%d]", record->GetHandle());
        std::fprintf(stderr, "\n");
    }
    if (records.front()->GetHandle() == handle) {
        ky::RefPtr<PntUndoOper> oldest = records.front();
        if (archive)
            oldest->Archive(*this);
        RemoveAt(0);
        if (trace)
            std::fprintf(stderr, "Pop Front\n");
        return true;
    }
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (records[size_t(i)]->GetHandle() != handle)
            continue;
        RemoveAt(i);
        if (trace)
            std::fprintf(stderr, "Erase last\n");
        return true;
    }
    if (trace) {
        std::printf("PntUndoList::FlushUndoDatabase -- unable to relase an entry due to handle mismatch\n");
        std::fflush(stdout);
    }
    return false;
}

bool PntUndoQueue::Push(PntUndoOper* record)
{
    // A push after undos discards the redo tail: with five records and the cursor at 3, indices 3
    // and 4 go, the new record takes index 3 and the cursor becomes 4.
    if (!records.empty() && cursor < GetCount())
        records.erase(records.begin() + cursor, records.end());
    PntUndoDatabase::Push(record);
    if (GetCount() > maximumCount) {
        ky::RefPtr<PntUndoOper> oldest = records.front();
        oldest->Archive(*this);
        RemoveAt(0);
    }
    cursor = GetCount();
    return true;
}

bool PntUndoQueue::Undo(uint8_t* redrawRequest)
{
    // The empty test is needed besides the cursor test, because ArchiveAll removes the records
    // without resetting the cursor.
    if (records.empty() || cursor == 0) {
        PaintCoreHostCallbacks::reportToUser(u"You cannot undo any more actions.\n");
        return false;
    }
    // The cursor sits one past the last applied record, so undo steps back before reading and redo
    // reads before stepping forward. With three records, undo takes index 2 and leaves 2, from
    // which redo applies index 2 again.
    --cursor;
    ky::RefPtr<PntUndoOper> record = records[size_t(cursor)];
    record->Undo(redrawRequest);
    return true;
}

bool PntUndoQueue::Redo(uint8_t* redrawRequest)
{
    if (records.empty() || cursor >= GetCount()) {
        PaintCoreHostCallbacks::reportToUser(u"You cannot redo any more actions.\n");
        return false;
    }
    ky::RefPtr<PntUndoOper> record = records[size_t(cursor)];
    record->Redo(redrawRequest);
    ++cursor;
    return true;
}

}  // namespace paintcore

#pragma once

// Paint undo databases: the records the paint core made, oldest first, one
// reference each. One database is current; every recorded change is pushed
// into it.
//
// PntUndoList is the one the application uses: each push hands the record's
// handle to the application, whose undo stack then undoes, redoes and finally
// flushes the record by handle. PntUndoQueue keeps a bounded history with its
// own undo and redo cursor.

#include "foundation/core/reference_count.h"
#include "paintcore/manager/undo/pnt_undo_oper.h"

#include <vector>

namespace paintcore {

class PntUndoDatabase {
public:
    PntUndoDatabase() = default;
    PntUndoDatabase(const PntUndoDatabase&) = delete;
    PntUndoDatabase& operator=(const PntUndoDatabase&) = delete;
    // Releases the records without archiving them.
    virtual ~PntUndoDatabase() = default;

    virtual bool Push(PntUndoOper* record);
    // Every record archives itself while it is the oldest, then leaves.
    virtual bool ArchiveAll();
    virtual int GetOperSize(int handle) const;

    ky::RefPtr<PntUndoOper> FindOper(int handle) const;
    bool UndoOper(int handle, uint8_t* redrawRequest);
    bool RedoOper(int handle, uint8_t* redrawRequest);
    bool OperHasId(int handle, const char* id) const;
    void RequestClear() { clearRequested = 1; }
    void ApplyRequestedClear();
    void DumpAll();

    int GetCount() const { return int(records.size()); }
    PntUndoOper* GetRecord(int index) const { return records[size_t(index)].get(); }

protected:
    // Index of the first record with the handle, oldest first; -1 when none.
    int IndexOf(int handle) const;
    void RemoveAt(int index);

    std::vector<ky::RefPtr<PntUndoOper>> records;
    uint8_t clearRequested = 0;
};

using UndoRecordCallback = uint8_t (*)(int handle);

class PntUndoList : public PntUndoDatabase {
public:
    explicit PntUndoList(UndoRecordCallback callback) : callback(callback) {}

    // A record the application does not take leaves the list again: nothing
    // would ever flush it.
    bool Push(PntUndoOper* record) override;
    // At the old end the record is archived (when asked) and leaves; anywhere
    // else it leaves without archiving.
    bool FlushUndoDatabase(int handle, uint8_t archive);

private:
    UndoRecordCallback callback;
};

class PntUndoQueue : public PntUndoDatabase {
public:
    explicit PntUndoQueue(int maximumCount) : maximumCount(maximumCount) {}

    bool Push(PntUndoOper* record) override;
    bool Undo(uint8_t* redrawRequest);
    bool Redo(uint8_t* redrawRequest);
    int GetCursor() const { return cursor; }

private:
    int maximumCount;
    // Index of the record the next redo applies; the count when none.
    int cursor = 0;
};

// The current database; setting it neither destroys nor releases the old one.
void SetUndoDatabase(PntUndoDatabase* database);
PntUndoDatabase* GetUndoDatabase();

}  // namespace paintcore

// Paint-core undo records under the application's undo stack, with a
// record of the tests' own that counts its replays.
#include "app/application/paint_core_undo.h"

#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/undo/pnt_undo_database.h"
#include "paintcore/manager/undo/pnt_undo_oper.h"

#include <gtest/gtest.h>

#include <cstring>

using paintcore::PaintManager;
using paintcore::PntUndoDatabase;

namespace {

struct Replays {
    int undone = 0;
    int redone = 0;
};

// Holds a reference to the test's counters, so those must outlive every replay. TearDown deletes
// the stack after the test's locals are gone, which works because destroying a record does not
// touch the counters.
class CountingRecord : public paintcore::PntUndoOper {
public:
    explicit CountingRecord(Replays& replays) : PntUndoOper("Counting"), m_replays(replays) {}
    // Setting the request to 1 is what the tests later see as the flag filled in by undoIt.
    void Undo(uint8_t* redrawRequest) override
    {
        ++m_replays.undone;
        *redrawRequest = 1;
    }
    void Redo(uint8_t*) override { ++m_replays.redone; }

private:
    Replays& m_replays;
};

class PaintCoreUndo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registers the function under test as the database's hook, so every push below goes
        // through it.
        ASSERT_TRUE(PaintManager::Instance().CreateUndoDatabase(addPaintCoreUndoRecord));
        database = PaintManager::Instance().GetUndoDatabase();
    }
    void TearDown() override
    {
        // The open group is cleared before the stack that owns it is deleted, or the pointer would
        // outlive the group.
        setOpenUndoGroupQuietly(nullptr);
        kyUndo::Manager::setGlobal(nullptr);  // deletes the stack
    }
    // The global undo stack, which owns it.
    static kyUndo::Manager* installUndoStack()
    {
        kyUndo::Manager* undo = kyUndo::Manager::create();
        kyUndo::Manager::setGlobal(undo);
        return undo;
    }
    // Pushes a new record; answers whether the push was taken.
    bool push(Replays& replays) { return database->Push(new CountingRecord(replays)); }

    PntUndoDatabase* database = nullptr;
};

}  // namespace

// There is neither an open group nor a global manager, so the hook answers false; the push fails
// and the database keeps no record.
TEST_F(PaintCoreUndo, WithoutAnUndoStackTheRecordIsDropped)
{
    Replays replays;
    EXPECT_FALSE(push(replays));
    EXPECT_EQ(database->GetCount(), 0);
}

// With no open group each push makes a group of its own, so two pushes give two steps. One undo
// reaches the newer record and leaves the first untouched.
TEST_F(PaintCoreUndo, EachRecordIsOneStepThatReplaysThroughTheDatabase)
{
    kyUndo::Manager* undo = installUndoStack();
    Replays first, second;
    ASSERT_TRUE(push(first));
    ASSERT_TRUE(push(second));
    ASSERT_EQ(undo->groupCount(false), 2);
    EXPECT_STREQ(undo->groupAt(1)->name(), "GenericPaintCore");
    EXPECT_EQ(undo->groupAt(1)->commandCount(), 1);
    // 24 bytes of the command and the record's own estimate.
    EXPECT_EQ(undo->groupAt(1)->commandAt(0)->byteSize(),
              24 + database->GetOperSize(database->GetRecord(1)->GetHandle()));

    bool flagged = false;
    ASSERT_TRUE(undo->undoIt(&flagged));
    EXPECT_EQ(second.undone, 1);
    EXPECT_EQ(first.undone, 0);
    EXPECT_TRUE(flagged);  // the record asked for the whole stack
    ASSERT_TRUE(undo->doIt(&flagged));
    EXPECT_EQ(second.redone, 1);
}

// Two pushes into one open group give one step with two commands, and a single undo replays both.
TEST_F(PaintCoreUndo, RecordsJoinTheOpenGroupInTheirOrder)
{
    kyUndo::Manager* undo = installUndoStack();
    kyUndo::Group* operation = undo->newGroup("Operation", false);
    setOpenUndoGroupQuietly(operation);
    Replays first, second;
    ASSERT_TRUE(push(first));
    ASSERT_TRUE(push(second));
    // Closes the group, the second half of the pair that callers must keep.
    setOpenUndoGroupQuietly(nullptr);
    EXPECT_EQ(undo->groupCount(false), 1);
    EXPECT_EQ(operation->commandCount(), 2);

    bool flagged = false;
    ASSERT_TRUE(undo->undoIt(&flagged));
    EXPECT_EQ(first.undone, 1);
    EXPECT_EQ(second.undone, 1);
}

// Deleting the stack deletes its commands, and each command releases its record, so the database's
// count falls from 1 to 0.
TEST_F(PaintCoreUndo, LettingTheStepGoReleasesTheRecord)
{
    installUndoStack();
    Replays replays;
    ASSERT_TRUE(push(replays));
    EXPECT_EQ(database->GetCount(), 1);
    kyUndo::Manager::setGlobal(nullptr);  // deletes the stack
    EXPECT_EQ(database->GetCount(), 0);
}

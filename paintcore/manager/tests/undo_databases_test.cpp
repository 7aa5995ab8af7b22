/*
 * Checks how the three record containers treat the undo records pushed into them: lookup by
 * handle, archiving, refusal by the application, and trimming. Records write their undo, redo,
 * archive and destruction into the fixture's log, and the tests compare it as a whole, so order
 * and absence of steps count too. Containers are locals of the test bodies and the log is a
 * fixture member, so records dying at the end of a test still have a log to write to.
 */
#include "paintcore/manager/tests/undo_fixture.h"

namespace paintcore {
namespace {

// A record that writes down its steps.
class LoggedRecord : public PntUndoOper {
public:
    LoggedRecord(std::vector<std::string>* log) : PntUndoOper("SidOper"), log(log) {}
    // Written when the last hold is dropped, so the log shows whether a container archived a
    // record before letting go of it.
    ~LoggedRecord() override { log->push_back("gone " + std::to_string(GetHandle())); }
    void Undo(uint8_t* redraw) override
    {
        log->push_back("undo " + std::to_string(GetHandle()));
        if (redraw)
            *redraw = 1;
    }
    void Redo(uint8_t*) override { log->push_back("redo " + std::to_string(GetHandle())); }
    void Archive(PntUndoDatabase&) override { log->push_back("archive " + std::to_string(GetHandle())); }
    std::vector<std::string>* log;
};

class UndoDatabaseTest : public FacadeTest {
protected:
    // A new record with no holder but the database it is pushed into.
    int PushNew(PntUndoDatabase& database)
    {
        auto* record = new LoggedRecord(&log);
        // Read before the push, because a container may destroy the record inside Push.
        const int handle = record->GetHandle();
        database.Push(record);
        return handle;
    }
    std::string Handle(const char* step, int handle) { return std::string(step) + " " + std::to_string(handle); }

    std::vector<std::string> log;
};

TEST_F(UndoDatabaseTest, LookupsByHandle)
{
    PntUndoDatabase database;
    const int a = PushNew(database);
    const int b = PushNew(database);
    uint8_t redraw = 0;
    EXPECT_TRUE(database.UndoOper(b, &redraw));
    EXPECT_EQ(redraw, 1);
    // Record a was not undone before: a redo by handle goes straight to the record without asking
    // for its state.
    EXPECT_TRUE(database.RedoOper(a, nullptr));
    EXPECT_FALSE(database.UndoOper(b + 100, nullptr));
    EXPECT_FALSE(database.RedoOper(b + 100, nullptr));
    EXPECT_EQ(database.GetOperSize(a), 152);
    EXPECT_EQ(database.GetOperSize(b + 100), 0);
    EXPECT_TRUE(database.OperHasId(a, "SidOper"));
    EXPECT_FALSE(database.OperHasId(a, "SidStroke"));
    EXPECT_FALSE(database.OperHasId(b + 100, "SidOper"));
    EXPECT_EQ(database.FindOper(b)->GetHandle(), b);
    EXPECT_FALSE(database.FindOper(b + 100));
    // Two entries and no more: the lookups of b + 100 reached no record.
    EXPECT_EQ(log, (std::vector<std::string>{Handle("undo", b), Handle("redo", a)}));
}

TEST_F(UndoDatabaseTest, ArchiveAllArchivesOldestFirstAndEmpties)
{
    PntUndoDatabase database;
    EXPECT_TRUE(database.ArchiveAll());
    const int a = PushNew(database);
    const int b = PushNew(database);
    // The first apply uses the request up. The second one below finds no request and leaves the
    // new record in place.
    database.RequestClear();
    database.ApplyRequestedClear();
    EXPECT_EQ(database.GetCount(), 0);
    // Each record is released before the next one is archived.
    EXPECT_EQ(log, (std::vector<std::string>{Handle("archive", a), Handle("gone", a), Handle("archive", b),
                                             Handle("gone", b)}));
    log.clear();
    PushNew(database);
    database.ApplyRequestedClear();
    EXPECT_EQ(database.GetCount(), 1);
}

// The answer decides whether a pushed record stays: nonzero keeps it, zero refuses it.
uint8_t acceptAll(int) { return 1; }
uint8_t refuseAll(int) { return 0; }
// At namespace scope because the list takes a plain function, which has no fixture to write to.
std::vector<int> handedOver;
uint8_t recordHandle(int handle)
{
    handedOver.push_back(handle);
    return 1;
}

TEST_F(UndoDatabaseTest, ListHandsEveryHandleToTheApplication)
{
    PntUndoList list(recordHandle);
    EXPECT_FALSE(list.Push(nullptr));
    const int a = PushNew(list);
    EXPECT_EQ(handedOver, std::vector<int>{a});
}

TEST_F(UndoDatabaseTest, ARefusedRecordLeavesTheListAgain)
{
    PntUndoList list(refuseAll);
    auto* record = new LoggedRecord(&log);
    const int handle = record->GetHandle();
    EXPECT_FALSE(list.Push(record));
    EXPECT_EQ(list.GetCount(), 0);
    // The list had the only hold, so the refusal destroyed the record within Push, without
    // archiving it. The pointer must not be used after that.
    EXPECT_EQ(log, std::vector<std::string>{Handle("gone", handle)});
}

TEST_F(UndoDatabaseTest, FlushArchivesAtTheOldEndOnly)
{
    PntUndoList list(acceptAll);
    // An empty list reports success whatever the handle; with records in it, an unknown handle
    // fails.
    EXPECT_TRUE(list.FlushUndoDatabase(7, 1));
    const int a = PushNew(list);
    const int b = PushNew(list);
    const int c = PushNew(list);
    EXPECT_FALSE(list.FlushUndoDatabase(c + 100, 1));
    EXPECT_EQ(list.GetCount(), 3);
    // With a, b, c in the list, c is the newest and goes unarchived despite the 1. Then a is the
    // oldest and is archived. Last, b is the oldest too, but the 0 turns archiving off.
    EXPECT_TRUE(list.FlushUndoDatabase(c, 1));
    EXPECT_TRUE(list.FlushUndoDatabase(a, 1));
    EXPECT_TRUE(list.FlushUndoDatabase(b, 0));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(
        log, (std::vector<std::string>{Handle("gone", c), Handle("archive", a), Handle("gone", a), Handle("gone", b)}));
}

TEST_F(UndoDatabaseTest, FlushTracesAtTheTraceLevel)
{
    host.debugMode = PaintManager::kTraceLevel;
    PntUndoList list(acceptAll);
    PushNew(list);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(list.FlushUndoDatabase(-9, 1));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "PntUndoList::FlushUndoDatabase -- unable to relase an entry due to handle mismatch\n");
}

TEST_F(UndoDatabaseTest, QueueKeepsFifteenAndArchivesTheOldest)
{
    PntUndoQueue queue(15);
    const int first = PushNew(queue);
    // Sixteen pushes in total, one more than the queue holds.
    for (int i = 0; i < 15; ++i)
        PushNew(queue);
    EXPECT_EQ(queue.GetCount(), 15);
    EXPECT_EQ(log, (std::vector<std::string>{Handle("archive", first), Handle("gone", first)}));
    EXPECT_NE(queue.GetRecord(0)->GetHandle(), first);
}

TEST_F(UndoDatabaseTest, QueueDropsUndoneRecordsOnPush)
{
    PntUndoQueue queue(15);
    const int a = PushNew(queue);
    const int b = PushNew(queue);
    const int c = PushNew(queue);
    EXPECT_TRUE(queue.Undo(nullptr));
    EXPECT_TRUE(queue.Undo(nullptr));
    // Records b and c are undone at this point, so the push drops them unarchived and leaves a and
    // d.
    const int d = PushNew(queue);
    EXPECT_EQ(queue.GetCount(), 2);
    EXPECT_EQ(queue.GetRecord(0)->GetHandle(), a);
    EXPECT_EQ(queue.GetRecord(1)->GetHandle(), d);
    EXPECT_EQ(log,
              (std::vector<std::string>{Handle("undo", c), Handle("undo", b), Handle("gone", b), Handle("gone", c)}));
    host.clearCalls();
    EXPECT_FALSE(queue.Redo(nullptr));
    EXPECT_EQ(host.calls(),
              (std::vector<std::string>{"reportMessage(-1, -1, 16, You cannot redo any more actions.\n)"}));
}

TEST_F(UndoDatabaseTest, QueueReportsAnEmptyHistory)
{
    PntUndoQueue queue(15);
    EXPECT_FALSE(queue.Undo(nullptr));
    EXPECT_EQ(host.calls(),
              (std::vector<std::string>{"reportMessage(-1, -1, 16, You cannot undo any more actions.\n)"}));
    const int a = PushNew(queue);
    EXPECT_TRUE(queue.Undo(nullptr));
    EXPECT_FALSE(queue.Undo(nullptr));
    EXPECT_TRUE(queue.Redo(nullptr));
    EXPECT_EQ(log, (std::vector<std::string>{Handle("undo", a), Handle("redo", a)}));
}

}  // namespace
}  // namespace paintcore

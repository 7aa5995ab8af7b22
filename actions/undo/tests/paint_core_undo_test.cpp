// Paint-core undo records under the application's undo stack, with a
// record of the tests' own that counts its replays.
#include "actions/undo/paint_core_undo.h"

#include "actions/undo/layer_ui_port.h"
#include "actions/undo/undo_actions.h"
#include "actions/undo/undo_document_port.h"
#include "services/preferences/user_preference.h"

#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/undo/pnt_undo_database.h"
#include "paintcore/manager/undo/pnt_undo_oper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using paintcore::PaintManager;
using paintcore::PntUndoDatabase;

namespace {

// Kept in the test rather than in the record, so the counts can still be read after the database
// has let the record go.
struct Replays {
    int undone = 0;
    int redone = 0;
    std::vector<int>* order = nullptr;  // ids of undone records, in order
    int id = 0;
};

// Undo asks for the whole stack through redrawRequest, which ZnPaintCoreCommand::replay turns into
// the command's flag. Redo leaves the byte at the 0 replay put there.
class CountingRecord : public paintcore::PntUndoOper {
public:
    explicit CountingRecord(Replays& replays) : PntUndoOper("Counting"), m_replays(replays) {}
    void Undo(uint8_t* redrawRequest) override
    {
        ++m_replays.undone;
        if (m_replays.order)
            m_replays.order->push_back(m_replays.id);
        *redrawRequest = 1;
    }
    void Redo(uint8_t*) override { ++m_replays.redone; }

private:
    // Refers to a local of the test body. Only Undo and Redo use it, so TearDown can delete the
    // record after that local is gone, but nothing may replay it by then.
    Replays& m_replays;
};

// The document as the bridge sees it: the global stack and counted marks.
struct CountingDocument : ZnUndoDocumentPort {
    kyUndo::Manager* undoManager() override { return kyUndo::Manager::global(); }
    void setModified(bool) override
    {
        ++marks;
        // uiThread is the thread that constructed the document, here the one running the test
        // body.
        if (std::this_thread::get_id() != uiThread)
            ++offThread;
    }
    void setUndoInProgress(bool on) override { undoing = on; }
    int marks = 0;
    int offThread = 0;
    bool undoing = false;
    std::thread::id uiThread = std::this_thread::get_id();
};

// Writes its calls into one string, so a single comparison checks their number and their order.
struct CountingLayerUI : ZnLayerUIPort {
    void setUpdatesBlocked(bool blocked) override { log += blocked ? "block;" : "unblock;"; }
    void refresh() override { log += "refresh;"; }
    void selectLayerRow(int position) override { log += "row" + std::to_string(position) + ";"; }
    std::string log;
};

class PaintCoreUndo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PaintManager::Instance().CreateUndoDatabase(addPaintCoreUndoRecord));
        database = PaintManager::Instance().GetUndoDatabase();
    }
    void TearDown() override
    {
        // The open group, the document and the layer user interface are globals; left set, they
        // would point into a finished test when the next one starts. The quiet form clears the
        // group without counting a release.
        setOpenUndoGroupQuietly(nullptr);
        setUndoDocument(nullptr);
        setLayerUI(nullptr);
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

// With neither a manager nor an open group the hook answers 0, and the push is refused without the
// database keeping the record.
TEST_F(PaintCoreUndo, WithoutAnUndoStackTheRecordIsDropped)
{
    Replays replays;
    EXPECT_FALSE(push(replays));
    EXPECT_EQ(database->GetCount(), 0);
}

TEST_F(PaintCoreUndo, EachRecordIsOneStepThatReplaysThroughTheDatabase)
{
    kyUndo::Manager* undo = installUndoStack();
    Replays first, second;
    ASSERT_TRUE(push(first));
    ASSERT_TRUE(push(second));
    // No group is open, so each push makes its own. Index 0 is the oldest group, and index 1
    // belongs to the second push.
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

TEST_F(PaintCoreUndo, RecordsJoinTheOpenGroupInTheirOrder)
{
    kyUndo::Manager* undo = installUndoStack();
    kyUndo::Group* operation = undo->newGroup("Operation", false);
    setOpenUndoGroupQuietly(operation);
    Replays first, second;
    ASSERT_TRUE(push(first));
    ASSERT_TRUE(push(second));
    // Ends the joining: a record pushed after this would get a group of its own.
    setOpenUndoGroupQuietly(nullptr);
    EXPECT_EQ(undo->groupCount(false), 1);
    EXPECT_EQ(operation->commandCount(), 2);

    bool flagged = false;
    ASSERT_TRUE(undo->undoIt(&flagged));
    // One undo replays both records, since they are two commands of a single group.
    EXPECT_EQ(first.undone, 1);
    EXPECT_EQ(second.undone, 1);
}

TEST_F(PaintCoreUndo, LettingTheStepGoReleasesTheRecord)
{
    installUndoStack();
    Replays replays;
    ASSERT_TRUE(push(replays));
    EXPECT_EQ(database->GetCount(), 1);
    // Deleting the manager deletes its groups and commands, and the destructor of
    // ZnPaintCoreCommand flushes its record, so the count falls from 1 to 0.
    kyUndo::Manager::setGlobal(nullptr);  // deletes the stack
    EXPECT_EQ(database->GetCount(), 0);
}

TEST_F(PaintCoreUndo, AnOpenGroupOfFiveRecordsIsUndoneNewestFirstInOneStep)
{
    kyUndo::Manager* undo = installUndoStack();
    kyUndo::Group* operation = undo->newGroup("Operation", false);
    setOpenUndoGroupQuietly(operation);
    std::vector<int> order;
    Replays records[5];
    for (int i = 0; i < 5; ++i) {
        // The five records share one vector and are numbered 1 to 5 as pushed, so the vector shows
        // the sequence in which the undo ran them.
        records[i].order = &order;
        records[i].id = i + 1;
        ASSERT_TRUE(push(records[i]));
    }
    setOpenUndoGroupQuietly(nullptr);
    ASSERT_EQ(operation->commandCount(), 5);
    ASSERT_TRUE(undo->undoIt(nullptr));
    EXPECT_EQ(order, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_FALSE(undo->canUndo());
}

// The count runs 1, 2, 3: the push marks in addPaintCoreUndoRecord, and the undo and the redo each
// mark in ZnPaintCoreCommand::replay. The undo and redo actions add no mark of their own.
TEST_F(PaintCoreUndo, EveryRecordAndEveryReplayCountsOneChange)
{
    installUndoStack();
    CountingDocument document;
    setUndoDocument(&document);
    Replays replays;
    ASSERT_TRUE(push(replays));
    EXPECT_EQ(document.marks, 1);
    ZnUndoAction().perform();
    EXPECT_EQ(replays.undone, 1);
    EXPECT_EQ(document.marks, 2);
    ZnRedoAction().perform();
    EXPECT_EQ(document.marks, 3);
    EXPECT_FALSE(document.undoing);
}

TEST_F(PaintCoreUndo, OpenGroupsCountLayerUIBlocks)
{
    CountingLayerUI ui;
    setLayerUI(&ui);
    kyUndo::Manager* undo = installUndoStack();
    kyUndo::Group* group = undo->newGroup("Operation", false);
    setOpenUndoGroup(group);
    // The same group set twice counts two blocks, of which the port hears the first. One release
    // leaves the count at 1; the second brings it to 0 and sends the unblock and the refresh.
    setOpenUndoGroup(group);
    setOpenUndoGroup(nullptr);
    EXPECT_EQ(ui.log, "block;");
    EXPECT_EQ(layerUIBlockCount(), 1);
    setOpenUndoGroup(nullptr);
    EXPECT_EQ(ui.log, "block;unblock;refresh;");
    // One release more than there were blocks.
    setOpenUndoGroup(nullptr);
    EXPECT_EQ(layerUIBlockCount(), 0) << "never below zero";
    setOpenUndoGroupQuietly(group);
    setOpenUndoGroupQuietly(nullptr);
    EXPECT_EQ(ui.log, "block;unblock;refresh;");
}

TEST_F(PaintCoreUndo, UndoAndRedoWithNothingToDoTouchNothing)
{
    CountingLayerUI ui;
    setLayerUI(&ui);
    ZnUndoAction().perform();  // no document
    installUndoStack();
    CountingDocument document;
    setUndoDocument(&document);
    // Having nothing to undo is not a failure, so the action answers true. The empty log shows
    // that it did not even block the layer user interface.
    EXPECT_TRUE(ZnUndoAction().perform());
    EXPECT_TRUE(ZnRedoAction().perform());
    EXPECT_EQ(ui.log, "");
    EXPECT_EQ(document.marks, 0);
    Replays replays;
    ASSERT_TRUE(push(replays));
    ZnUndoAction().perform();
    // An undo that does run is enclosed in one block, so the layer user interface refreshes once,
    // after the replay.
    EXPECT_EQ(ui.log, "block;unblock;refresh;");
}

TEST_F(PaintCoreUndo, AQueueSizeOfOneFlushesTheOlderRecords)
{
    *kyUserPreferenceUInt::registerOrGet(u"Undo Queue Size", 30) = 1;
    // The queue size is read when the manager is made, so the preference has to be set first. Each
    // push then drops the group before it, and after the third only that record is left.
    kyUndo::Manager::setGlobal(createDocumentUndoManager());
    Replays a, b, c;
    ASSERT_TRUE(push(a));
    ASSERT_TRUE(push(b));
    ASSERT_TRUE(push(c));
    EXPECT_EQ(kyUndo::Manager::global()->groupCount(false), 1);
    EXPECT_EQ(database->GetCount(), 1) << "the paint core let the older records go";
    EXPECT_EQ(kyUndo::Manager::global()->maxBytes(), 10000000);
}

TEST_F(PaintCoreUndo, ACommandWithoutARecordIsSmallAndCannotReplay)
{
    kyUndo::Manager* undo = installUndoStack();
    kyUndo::Group* group = undo->newGroup("Operation", false);
    // With a null group the command belongs to no stack and ends with the test body. Id 0 means no
    // record, so replay and the destructor return at once and the size is the command's own 24
    // bytes.
    ZnPaintCoreCommand empty(nullptr, 0);
    EXPECT_EQ(empty.byteSize(), 24);
    EXPECT_FALSE(empty.doIt());
    EXPECT_FALSE(empty.undoIt());
    // A nonzero id gets past the first check in replay and fails at FindOper.
    ZnPaintCoreCommand gone(nullptr, 12345);
    EXPECT_FALSE(gone.undoIt()) << "the database holds no such record";
    (void)group;
}

// A threaded scale or rotation pushes records on the worker thread while the
// user-interface thread may undo: the stack is used under the bridge's lock
// and the marks reach the document on the user-interface thread only.
TEST_F(PaintCoreUndo, RecordsFromAWorkerThreadAreRaceFree)
{
    installUndoStack();
    CountingDocument document;
    setUndoDocument(&document);
    constexpr int kRecords = 200;
    std::thread worker([] {
        // Id 0 makes commands without a record, so the worker exercises the stack and the marks
        // without any record being looked up in the paint core's database.
        for (int i = 0; i < kRecords; ++i)
            addPaintCoreUndoRecord(0);
    });
    // Runs without waiting for the worker, so that replays and new groups overlap on the same
    // manager.
    for (int i = 0; i < kRecords; ++i) {
        ZnUndoAction().perform();
        ZnRedoAction().perform();
    }
    worker.join();
    // After the join no further marks can arrive, and this hands over the ones the worker left
    // pending. Without it the last of them could be missing from the count.
    deliverModifiedMarks();
    EXPECT_EQ(document.offThread, 0);
    // The worker's 200 records count one change each, which is the least the document can have
    // heard.
    EXPECT_GE(document.marks, kRecords);
}

// The paint undo records under the application's undo stack, wired as the
// program wires them: every pushed handle becomes one command of its own
// group; the command redoes and undoes the record by handle, reports 24
// bytes plus the record's size, and flushes the record (archiving it) when
// the undo stack lets it go.

#include "foundation/undo/undo.h"
#include "paintcore/manager/tests/undo_fixture.h"

namespace paintcore {
namespace {

class PaintCoreCommand : public kyUndo::Command {
public:
    PaintCoreCommand(kyUndo::Group* group, int handle) : Command(group, "PaintCore"), handle(handle)
    {
        markDone();  // the change is already made
    }
    ~PaintCoreCommand() override
    {
        if (auto* list = dynamic_cast<PntUndoList*>(GetUndoDatabase()))
            list->FlushUndoDatabase(handle, 1);
    }
    bool doIt() override { return Step(&PntUndoDatabase::RedoOper); }
    bool undoIt() override { return Step(&PntUndoDatabase::UndoOper); }
    int byteSize() override { return 24 + GetUndoDatabase()->GetOperSize(handle); }

private:
    bool Step(bool (PntUndoDatabase::*step)(int, uint8_t*))
    {
        uint8_t redraw = 0;
        (GetUndoDatabase()->*step)(handle, &redraw);
        if (redraw)
            PaintManager::Instance().GetCurrentLayerStack()->Invalidate(true, true);
        return true;
    }
    int handle;
};

uint8_t AddPaintCoreUndoRecord(int handle)
{
    kyUndo::Group* group = kyUndo::Manager::global()->newGroup("Paint", false);
    if (!group)
        return 0;
    new PaintCoreCommand(group, handle);
    return 1;
}

class UndoWiringTest : public UndoTest {
protected:
    void SetUp() override
    {
        UndoTest::SetUp();
        kyUndo::Manager::setGlobal(kyUndo::Manager::create());
        ASSERT_TRUE(manager.CreateUndoDatabase(AddPaintCoreUndoRecord));
    }
    void TearDown() override { kyUndo::Manager::setGlobal(nullptr); }

    // Records and paints stroke i: a 4 x 4 box of its own colour, each one
    // overlapping the one before.
    void PaintStroke(int i)
    {
        Layer* layer = LayerOf(layerA);
        auto* record = new PntUndoStroke(&manager, -2, -2, &Stack(), layer, layer->GetColorImage(),
                                         layer->GetStencilImage(), "SidStroke");
        ASSERT_TRUE(manager.GetUndoDatabase()->Push(record));
        FillBoxWith(layer->GetColorImage(), ilTile(2 * i, i % 3, 0, 4, 4, 1), 0xff000000u | uint32_t(i * 5));
    }

    std::vector<uint32_t> Pixels() { return PixelsOf(LayerOf(layerA)->GetColorImage(), ilTile(0, 0, 0, 90, 8, 1)); }
};

TEST_F(UndoWiringTest, ArchivedStrokesFreePagesAndTheRestUndoBitForBit)
{
    kyUndo::Manager* undo = kyUndo::Manager::global();
    undo->setMaxGroups(30);
    std::vector<std::vector<uint32_t>> states{Pixels()};
    int pagesAfter30 = 0;
    for (int i = 1; i <= 40; ++i) {
        PaintStroke(i);
        states.push_back(Pixels());
        if (i == 30)
            pagesAfter30 = ResidentPages();
    }
    EXPECT_EQ(undo->groupCount(true), 30);
    EXPECT_EQ(manager.GetUndoDatabase()->GetCount(), 30);
    // Ten more strokes, each on pages of its own, while ten records were
    // archived: their images were folded away.
    EXPECT_LT(ResidentPages(), pagesAfter30 + 10);
    EXPECT_EQ(undo->groupAt(0)->byteSize(), 24 + 200 + 1108);

    for (int k = 1; k <= 30; ++k) {
        ASSERT_TRUE(undo->undoIt(nullptr));
        ASSERT_EQ(Pixels(), states[size_t(40 - k)]) << "after undo " << k;
    }
    EXPECT_FALSE(undo->canUndo());
    for (int k = 1; k <= 30; ++k) {
        ASSERT_TRUE(undo->doIt(nullptr));
        ASSERT_EQ(Pixels(), states[size_t(10 + k)]) << "after redo " << k;
    }
}

TEST_F(UndoWiringTest, ANewActionDropsTheUndoneRecordsWithoutArchive)
{
    kyUndo::Manager* undo = kyUndo::Manager::global();
    for (int i = 1; i <= 3; ++i)
        PaintStroke(i);
    const std::vector<uint32_t> afterOne = [&] {
        undo->undoIt(nullptr);
        undo->undoIt(nullptr);
        return Pixels();
    }();
    PaintStroke(4);
    EXPECT_EQ(manager.GetUndoDatabase()->GetCount(), 2);
    ASSERT_TRUE(undo->undoIt(nullptr));
    EXPECT_EQ(Pixels(), afterOne);
}

TEST_F(UndoWiringTest, ClearedRecordsLeaveCommandsThatDoNothing)
{
    PaintStroke(1);
    const std::vector<uint32_t> painted = Pixels();
    manager.ClearUndoHistory();
    EXPECT_EQ(manager.GetUndoDatabase()->GetCount(), 0);
    kyUndo::Manager* undo = kyUndo::Manager::global();
    EXPECT_EQ(undo->groupAt(0)->byteSize(), 24);
    ASSERT_TRUE(undo->undoIt(nullptr));
    EXPECT_EQ(Pixels(), painted);
}

}  // namespace
}  // namespace paintcore

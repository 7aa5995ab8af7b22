// Every facade edit that records undo, done, undone and redone: after the
// undo the stack equals its snapshot from before the edit (layer list,
// handles, properties, pixels bit for bit), after the redo the snapshot from
// after it. A randomised run mixes such edits with undo and redo steps.

#include "paintcore/manager/tests/layer_ops_fixture.h"

#include <cstdlib>
#include <functional>

namespace paintcore {
namespace {

using Run = std::function<void(PaintManager&, int bottom, int middle, int top)>;

struct Edit {
    const char* name;
    Run run;
    // A step that records nothing, taken before the snapshot.
    Run prepare = nullptr;
};

// The layers and the selection; which layer is current may change without a
// record (merging down the bottom layer only selects it).
bool SameContent(const StackState& a, const StackState& b)
{
    return a.layers == b.layers && a.selection == b.selection;
}

const std::vector<Edit>& Edits()
{
    static const std::vector<Edit> edits = {
        {"add",
         [](PaintManager& m, int, int, int) { m.AddLayer(nullptr, nullptr, 0, 0, 1, -2, 0, 7, 3, -2, 1, 0, 1); }},
        {"delete", [](PaintManager& m, int, int, int) { m.DeleteLayer(-2); }},
        {"clear", [](PaintManager& m, int, int, int) { m.ClearLayer(-2); }},
        {"duplicate", [](PaintManager& m, int, int, int) { m.DuplicateCurrentLayer(1, -2); }},
        {"merge all", [](PaintManager& m, int, int, int) { m.MergeAllLayers(-2); }},
        {"merge visible", [](PaintManager& m, int, int, int) { m.MergeVisibleLayers(-2); }},
        {"merge down", [](PaintManager& m, int, int, int top) { m.MergeLayerDown(top); }},
        {"move", [](PaintManager& m, int, int, int) { m.MoveCurrentLayerTo(1); }},
        {"crop", [](PaintManager& m, int, int middle, int) { m.CropLayer(ilTile(2, 2, 0, 5, 5, 1), middle, 1); }},
        {"clear box",
         [](PaintManager& m, int bottom, int, int) { m.ClearLayerRect(ilTile(0, 0, 0, 6, 6, 1), bottom); }},
        {"delete contents", [](PaintManager& m, int, int middle, int) { m.DeleteLayerContents(middle); }},
        {"fill", [](PaintManager& m, int, int, int) { m.PaintCurrentLayerWithFillColor(-2); }},
        {"clear above", [](PaintManager& m, int, int, int) { m.ClearLayerAbove(-2); },
         [](PaintManager& m, int, int, int) { m.SetCurrentLayer(2, -2, 0, 0); }},
    };
    return edits;
}

class UndoRoundTripTest : public LayerOpsTest {
protected:
    void SetUp() override
    {
        LayerOpsTest::SetUp();
        bottom = Add(0);
        middle = Add(0);
        top = Add(0);
        Paint(bottom, ilTile(0, 0, 0, 20, 20, 1), 0xff0000ffu);
        Paint(middle, ilTile(4, 4, 0, 10, 10, 1), 0x80008000u);
        Paint(top, ilTile(8, 2, 0, 6, 30, 1), 0xffff0000u);
        kyColorRGBA fill(0.0f, 0.5f, 1.0f, 1.0f);
        Stack().SetFillColor(fill);
    }
    int bottom = -1, middle = -1, top = -1;
};

TEST_F(UndoRoundTripTest, EachEditUndoesToTheStateBeforeAndRedoesToTheStateAfter)
{
    for (const Edit& edit : Edits()) {
        SCOPED_TRACE(edit.name);
        if (edit.prepare)
            edit.prepare(manager, bottom, middle, top);
        const StackState before = Snapshot();
        const int newest = NewestRecord();
        edit.run(manager, bottom, middle, top);
        const StackState after = Snapshot();
        ASSERT_NE(NewestRecord(), newest);
        ASSERT_FALSE(after == before);
        ASSERT_TRUE(Undo());
        EXPECT_TRUE(Snapshot() == before);
        ASSERT_TRUE(Redo());
        EXPECT_TRUE(Snapshot() == after);
        ASSERT_TRUE(Undo());
        ASSERT_TRUE(Snapshot() == before);
    }
}

TEST_F(UndoRoundTripTest, ARandomRunOfEditsUndoesAndRedoesThroughItsSnapshots)
{
    std::srand(11);
    // states[i] is the state after i edits still in the history; cursor is
    // where undo and redo stand.
    std::vector<StackState> states{Snapshot()};
    size_t cursor = 0;
    for (int step = 0; step < 60; ++step) {
        const int choice = std::rand() % 4;
        if (choice == 0 && cursor > 0) {
            ASSERT_TRUE(Undo());
            --cursor;
        } else if (choice == 1 && cursor + 1 < states.size()) {
            ASSERT_TRUE(Redo());
            ++cursor;
        } else {
            const Edit& edit = Edits()[size_t(std::rand()) % Edits().size()];
            const int handles[3] = {manager.GetLayerHandle(1, 0), manager.GetLayerHandle(2, 0),
                                    manager.GetLayerHandle(3, 0)};
            if (edit.prepare)
                edit.prepare(manager, handles[0], handles[1], handles[2]);
            const int newest = NewestRecord();
            edit.run(manager, handles[0], handles[1], handles[2]);
            if (NewestRecord() == newest) {
                ASSERT_TRUE(SameContent(Snapshot(), states[cursor])) << edit.name << " changed without a record";
                continue;
            }
            states.resize(cursor + 1);
            states.push_back(Snapshot());
            ++cursor;
            // The queue keeps the newest 15 records.
            if (states.size() > 16) {
                states.erase(states.begin());
                --cursor;
            }
        }
        ASSERT_TRUE(SameContent(Snapshot(), states[cursor])) << "step " << step;
    }
}

}  // namespace
}  // namespace paintcore

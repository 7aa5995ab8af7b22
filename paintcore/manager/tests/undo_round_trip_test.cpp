// Every facade edit that records undo, done, undone and redone: after the
// undo the stack equals its snapshot from before the edit (layer list,
// handles, properties, pixels bit for bit), after the redo the snapshot from
// after it. A randomised run mixes such edits with undo and redo steps.

#include "paintcore/layers/color_adjust/color_adjust_parm.h"
#include "paintcore/manager/tests/layer_ops_fixture.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

namespace paintcore {
namespace {

using EditStep = std::function<void(PaintManager&, int bottom, int middle, int top)>;

// The layer handles are passed in at each run, so one entry serves both the fixed stack and the
// random run, where layers come and go. A step that needs none of them ignores its arguments.
struct Edit {
    const char* name;
    EditStep run;
    // A step taken before, an edit of its own.
    EditStep prepare = nullptr;
};

// The layers and the selection; which layer is current may change without a
// record (merging down the bottom layer only selects it).
bool SameContent(const StackState& a, const StackState& b)
{
    return a.layers == b.layers && a.selection == b.selection;
}

// A coverage picture of 8 x 8 pixels with a soft column.
ilImage* Coverage()
{
    // Declared before the image that is given its pointer, so the bytes are built first and
    // destroyed last.
    static std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b(64, 200);
        for (int y = 0; y < 8; ++y)
            b[size_t(y) * 8 + 3] = 40;
        return b;
    }();
    static ilImageRef image(new ilMBMemoryImg(bytes.data(), ilSize(8, 8, 1, 1), ilUInt8, ilInterleaved));
    // The static reference keeps the image; callers borrow the pointer and must not release it.
    return image.get();
}

ilImage* Picture()
{
    static std::vector<uint32_t> words(size_t(5) * 6, 0xff30a050u);
    static ilImageRef image(new ilMBMemoryImg(words.data(), ilSize(5, 6, 1, 4), ilUInt8, ilInterleaved));
    return image.get();
}

// An opaque 12 x 12 frame around a clear 6 x 6 hole.
ilImage* Frame()
{
    static std::vector<uint32_t> words = [] {
        std::vector<uint32_t> w(size_t(12) * 12, 0xff000000u);
        // Rows and columns 3 to 8 are cleared, which leaves a border three pixels wide; the first
        // cleared word is 3 * 12 + 3 = 39.
        for (int y = 3; y < 9; ++y)
            for (int x = 3; x < 9; ++x)
                w[size_t(y) * 12 + size_t(x)] = 0;
        return w;
    }();
    static ilImageRef image(new ilMBMemoryImg(words.data(), ilSize(12, 12, 1, 4), ilUInt8, ilInterleaved));
    return image.get();
}

// Serves as a preparation, so that edits working on the selection find one that is not empty.
void SelectSmallRect(PaintManager& m, int, int, int) { m.SelectRect(ilTile(6, 6, 0, 3, 3, 1), -2); }

void ScaleCurrentLayerTwice(PaintManager& m, int, int, int)
{
    ViewTransform twice;
    twice.setIdentity();
    // Whole-pixel offsets: a record puts offsets back in whole pixels.
    twice.scaleX = twice.scaleY = 2.0f;
    twice.Update();
    // The record covers the current layer.
    const int positions[1] = {m.GetCurrentLayerPosition(-2)};
    m.ApplyLayerTransform(twice, 1, positions, 1, 1, -2, 1);
}

const std::vector<Edit>& Edits()
{
    // The order of the entries matters. The round-trip test takes back what an edit did but not
    // its preparation, so a selection or current layer set by one entry is still there for the
    // entries after it. The names matter too, since EditNamed looks entries up by them.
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
        {"select rect", [](PaintManager& m, int, int, int) { m.SelectRect(ilTile(3, 4, 0, 9, 7, 1), -2); }},
        {"select all but rect",
         [](PaintManager& m, int, int, int) { m.SelectAllButRect(ilTile(5, 1, 0, 4, 12, 1), -2); }},
        {"clear selection", [](PaintManager& m, int, int, int) { m.ClearSelectionMask(-2); }, SelectSmallRect},
        {"add to selection", [](PaintManager& m, int, int, int) { m.AddImageToSelection(Coverage(), 2, 3, -2); }},
        {"subtract from selection",
         [](PaintManager& m, int, int, int) { m.SubtractImageFromSelection(Coverage(), 1, 1, -2); }},
        {"commit selection", [](PaintManager& m, int, int, int) { m.CommitSelectionLayer(-2); }, SelectSmallRect},
        {"fill layer", [](PaintManager& m, int, int, int) { m.FillCurrentLayer(-2); }},
        {"copy picture", [](PaintManager& m, int, int, int) { m.CopyImageIntoCurrentLayer(Picture()); }},
        {"flip stack", [](PaintManager& m, int, int, int) { m.FlipStack(1, 1, -2); }},
        {"flip layer", [](PaintManager& m, int, int middle, int) { m.FlipLayer(1, 0, 0, middle); }},
        {"turn right", [](PaintManager& m, int, int, int) { m.RotateStack(1, -2, nullptr); }},
        {"turn left", [](PaintManager& m, int, int, int) { m.RotateStack(0, -2, nullptr); }},
        {"transform", ScaleCurrentLayerTwice},
        // The one-channel selection mask goes through the same resampling.
        {"transform selection", ScaleCurrentLayerTwice,
         [](PaintManager& m, int bottom, int middle, int top) {
             SelectSmallRect(m, bottom, middle, top);
             // One past the layer count is the place of the selection mask, so the scaling that
             // follows works on the mask instead of a layer. The rectangle has to be selected
             // first, or there would be nothing to scale.
             m.SetCurrentLayer(m.GetLayerCount(-2) + 1, -2, 0, 0);
         }},
        {"adjust colours",
         [](PaintManager& m, int, int, int top) {
             ColorAdjustParm parm;
             parm.SetMode(kAdjustInvert);
             m.AdjustLayerColors(top, -2, &parm, nullptr);
         },
         [](PaintManager& m, int, int, int) { m.SetCurrentLayer(3, -2, 0, 0); }},
    };
    return edits;
}

// Fills and layer filters.
const std::vector<Edit>& FillEdits()
{
    // Kept apart from Edits(): both round-trip tests join the two tables, but EditNamed does not
    // search this one.
    static const std::vector<Edit> edits = {
        {"flood fill",
         [](PaintManager& m, int, int, int) {
             // The point (30, 30) lies outside the three painted boxes, which end before x = 20,
             // so the fill starts in the empty area around them.
             m.FloodFill(30, 30, 0.1f, kyColorRGBA(0.2f, 0.9f, 0.1f, 1.0f), 0, LayerStack::kCurrent, -2);
         }},
        {"magic wand",
         [](PaintManager& m, int, int, int) {
             const kyColorRGBA add(0.0f, 0.0f, 0.0f, 0.0f);
             m.MagicWandSelect(30, 30, 0.1f, &add, 1, 1, LayerStack::kCurrent, -2);
         }},
        {"tolerance fill around",
         [](PaintManager& m, int, int, int) {
             const kyColorRGBA orange(0.1f, 0.5f, 1.0f, 1.0f);
             m.ToleranceFillCurrentLayer(&orange, 0.1f, LayerStack::kFillSurroundings, -2);
         }},
        {"tolerance fill enclosed",
         [](PaintManager& m, int, int, int) {
             const kyColorRGBA orange(0.1f, 0.5f, 1.0f, 1.0f);
             m.ToleranceFillCurrentLayer(&orange, 0.1f, LayerStack::kFillEnclosed, -2);
         },
         [](PaintManager& m, int, int, int) { m.CopyImageIntoCurrentLayer(Frame()); }},
        {"blur",
         [](PaintManager& m, int, int, int) {
             m.ApplyConvolution({-1.0f, 2.0f, 0.33333334f, -2}, -2);
         }},
        {"sharpen",
         [](PaintManager& m, int, int, int) { m.ConvolveLayer(m.GetLayerHandle(m.GetCurrentLayerPosition(-2), -2)); },
         [](PaintManager& m, int, int, int) {
             // The half-covered middle layer, whose edges a sharpening shows.
             m.SetCurrentLayer(2, -2, 0, 0);
             m.SetConvolutionKernel({3.0f, 1.5f, 0.33333334f, -2});
         }},
    };
    return edits;
}

class UndoRoundTripTest : public LayerOpsTest {
protected:
    void SetUp() override
    {
        // The base comes first, since Add and Paint work on the stack it sets up.
        LayerOpsTest::SetUp();
        bottom = Add(0);
        middle = Add(0);
        top = Add(0);
        // The three boxes share columns 8 to 13 and rows 4 to 13, so merging has to blend the
        // half-covered middle layer with both others. The top box also runs down to row 31, beyond
        // the bottom one, so layers are merged over empty ground as well.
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
    std::vector<Edit> all = Edits();
    // FillEdits() returns the same static table both times, so the two iterators belong together.
    all.insert(all.end(), FillEdits().begin(), FillEdits().end());
    for (const Edit& edit : all) {
        SCOPED_TRACE(edit.name);
        if (edit.prepare)
            edit.prepare(manager, bottom, middle, top);
        // Taken after the preparation, whose own record must stay in place when the edit is
        // undone.
        const StackState before = Snapshot();
        const int newest = NewestRecord();
        edit.run(manager, bottom, middle, top);
        const StackState after = Snapshot();
        // Without a new record, the undo below would take back an earlier step. And if the edit
        // changed nothing, equal snapshots would prove nothing, hence the next check.
        ASSERT_NE(NewestRecord(), newest);
        ASSERT_FALSE(after == before);
        ASSERT_TRUE(Undo());
        EXPECT_TRUE(Snapshot() == before);
        ASSERT_TRUE(Redo());
        EXPECT_TRUE(Snapshot() == after);
        // Undoes once more to test an undo after a redo and to give the next entry its starting
        // point; a mismatch here ends the test, because later entries build on this state.
        ASSERT_TRUE(Undo());
        ASSERT_TRUE(Snapshot() == before);
    }
}

// The history is long enough that no record is archived during the run.
class RandomUndoRunTest : public UndoRoundTripTest {
protected:
    // Set in the constructor, which runs before SetUp. The run takes 200 steps of at most two
    // recorded edits, so at most 400 entries against a length of 1000.
    RandomUndoRunTest() { queueLength = 1000; }
};

TEST_F(RandomUndoRunTest, EditsUndoAndRedoThroughTheirSnapshots)
{
    // A fixed seed, so that a failing run can be repeated with the same C library.
    std::srand(11);
    std::vector<Edit> edits = Edits();
    edits.insert(edits.end(), FillEdits().begin(), FillEdits().end());
    // states[i] is the state after i edits still in the history; cursor is
    // where undo and redo stand.
    std::vector<StackState> states{Snapshot()};
    size_t cursor = 0;
    std::string log;
    for (int step = 0; step < 200; ++step) {
        // 0 asks for an undo and 1 for a redo; 2 and 3 make an edit. An undo or redo with nowhere
        // to go turns into an edit as well, so the first step is bound to be one.
        const int choice = std::rand() % 4;
        if (choice == 0 && cursor > 0) {
            ASSERT_TRUE(Undo());
            --cursor;
            log += "undo\n";
        } else if (choice == 1 && cursor + 1 < states.size()) {
            ASSERT_TRUE(Redo());
            ++cursor;
            log += "redo\n";
        } else {
            const Edit& edit = edits[size_t(std::rand()) % edits.size()];
            // Preparation and edit are handled as two separate edits, because each may leave a
            // record of its own.
            for (const EditStep& run : {edit.prepare, edit.run}) {
                if (!run)
                    continue;
                const int newest = NewestRecord();
                // Looked up by position each time, since earlier merges, deletions and undos may
                // have removed or reordered the layers that SetUp made.
                run(manager, manager.GetLayerHandle(1, 0), manager.GetLayerHandle(2, 0), manager.GetLayerHandle(3, 0));
                log += std::string(edit.name) + (NewestRecord() == newest ? " (none)\n" : "\n");
                if (NewestRecord() == newest) {
                    // Nothing to do, and nothing done but perhaps a change
                    // of the current layer.
                    ASSERT_TRUE(SameContent(Snapshot(), states[cursor])) << edit.name << "\n" << log;
                    // The history is untouched in this case, so the states that can still be
                    // redone are kept.
                    continue;
                }
                // A new edit ends the redo branch. With five states and the cursor at 2, states 3
                // and 4 are dropped, the new one becomes state 3 and the cursor moves there.
                states.resize(cursor + 1);
                states.push_back(Snapshot());
                ++cursor;
            }
        }
        ASSERT_TRUE(SameContent(Snapshot(), states[cursor])) << "step " << step << "\n" << log;
    }
}

// The reference points into the static table and stays valid. An unknown name throws, so a
// misspelt parameter fails its test at once.
const Edit& EditNamed(const std::string& name)
{
    for (const Edit& edit : Edits())
        if (name == edit.name)
            return edit;
    throw std::logic_error(name);
}

// Both are names of entries in Edits(). Their preparation is not run, so entries that depend on
// one do not fit here.
struct EditPair {
    const char* layerEdit;
    const char* stackEdit;
};

// A history of three records: the fourth edit archives the first.
class ShortHistoryTest : public UndoRoundTripTest, public ::testing::WithParamInterface<EditPair> {
protected:
    ShortHistoryTest() { queueLength = 3; }
};

// A layer edit, a whole-stack edit and another edit of the same layer: when
// the first record is archived, the stack edit's images stand between the
// two layer records, and every state must survive the archiving.
TEST_P(ShortHistoryTest, ArchivingALayerRecordAcrossAStackEditKeepsEveryState)
{
    const EditPair pair = GetParam();
    std::vector<StackState> states{Snapshot()};
    for (const char* name : {pair.layerEdit, pair.stackEdit, pair.layerEdit, "select rect"}) {
        EditNamed(name).run(manager, bottom, middle, top);
        states.push_back(Snapshot());
    }
    // Four edits give states 0 to 4 but leave three records. State 0 is out of reach, because the
    // step from it to state 1 has been archived.
    ASSERT_EQ(RecordCount(), 3);
    // Goes back through states 3, 2 and 1 and stops there; the second loop climbs through 2, 3 and
    // 4.
    for (size_t back = states.size() - 1; back > 1; --back) {
        ASSERT_TRUE(Undo());
        EXPECT_TRUE(SameContent(Snapshot(), states[back - 1])) << "undone to state " << back - 1;
    }
    for (size_t forward = 2; forward < states.size(); ++forward) {
        ASSERT_TRUE(Redo());
        EXPECT_TRUE(SameContent(Snapshot(), states[forward])) << "redone to state " << forward;
    }
}

INSTANTIATE_TEST_SUITE_P(LayerAndStackEdits, ShortHistoryTest,
                         ::testing::Values(EditPair{"fill", "flip stack"}, EditPair{"fill", "turn right"},
                                           EditPair{"transform", "flip stack"}, EditPair{"transform", "turn left"},
                                           EditPair{"clear box", "turn right"}),
                         [](const ::testing::TestParamInfo<EditPair>& info) {
                             // Test names may not contain spaces, so "clear box" and "turn right"
                             // become "clear_box_around_turn_right".
                             std::string name = std::string(info.param.layerEdit) + "_around_" + info.param.stackEdit;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

}  // namespace
}  // namespace paintcore

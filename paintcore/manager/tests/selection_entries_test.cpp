// The selection through the facade: in the mask 0 means selected and 255 not
// selected, so clearing the selection selects everything and committing it
// leaves nothing selected.

#include "paintcore/layers/color_adjust/color_adjust_parm.h"
#include "paintcore/manager/tests/layer_ops_fixture.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/smart/smart_page_memory.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace paintcore {
namespace {

constexpr uint32_t kSelected = 0;
constexpr uint32_t kNotSelected = 255;

class SelectionEntriesTest : public LayerOpsTest {
protected:
    // Installed before the stack is made, so that its selection and layers
    // are pictures whose page locks a test may refuse.
    paintcore_test::RefusedPageLocks locks;

    void SetUp() override
    {
        LayerOpsTest::SetUp();
        Add(0);
    }
    // The mask over the canvas with a margin, one value per pixel.
    std::vector<uint32_t> Mask()
    {
        return PixelsOf(Stack().GetSelectionLayer()->GetColorImage(),
                        ilTile(-kMargin, -kMargin, 0, 64 + 2 * kMargin, 48 + 2 * kMargin, 1));
    }
    int Count(uint32_t value)
    {
        int n = 0;
        for (uint32_t v : Mask())
            n += v == value;
        return n;
    }
};

// A 1-channel coverage picture: 255 over a 6 x 4 box at (3, 5), else 0.
ilImageRef Coverage(std::vector<uint8_t>& bytes)
{
    bytes.assign(size_t(20) * 20, 0);
    for (int y = 5; y < 9; ++y)
        for (int x = 3; x < 9; ++x)
            bytes[size_t(y) * 20 + size_t(x)] = 255;
    return ilImageRef(new ilMBMemoryImg(bytes.data(), ilSize(20, 20, 1, 1), ilUInt8, ilInterleaved));
}

TEST_F(SelectionEntriesTest, CommittingAnEmptySelectionRecordsNothing)
{
    EXPECT_FALSE(manager.CommitSelectionLayer(-2));
    EXPECT_EQ(RecordCount(), 0);

    manager.SelectRect(ilTile(10, 10, 0, 5, 5, 1), -2);
    EXPECT_EQ(RecordNames(), std::vector<std::string>{"SidStroke"});
    EXPECT_TRUE(manager.CommitSelectionLayer(-2));
    EXPECT_EQ(RecordNames(), (std::vector<std::string>{"SidStroke", "SidStroke"}));
    EXPECT_EQ(Count(kNotSelected), int(Mask().size()));
}

// A commit refused its memory answers false as an empty selection does, and
// says that it was refused; the selection stays.
TEST_F(SelectionEntriesTest, ARefusedCommitSaysSo)
{
    bool refused = true;
    EXPECT_FALSE(manager.CommitSelectionLayer(-2, &refused));
    EXPECT_FALSE(refused);
    ASSERT_TRUE(manager.SelectRect(ilTile(-150, -120, 0, 330, 210, 1), -2));
    const std::vector<uint32_t> before = Mask();
    const int refusals = RefuseMemoryUntilDone(
        [&] {
            const bool committed = manager.CommitSelectionLayer(-2, &refused);
            EXPECT_NE(committed, refused);
            return committed;
        },
        [&](int n) {
            EXPECT_TRUE(refused) << n;
            EXPECT_EQ(Mask(), before) << n;
            return !HasFailure();
        });
    EXPECT_GT(refusals, 0);
    EXPECT_FALSE(refused);
    EXPECT_EQ(Count(kNotSelected), int(Mask().size()));
}

TEST_F(SelectionEntriesTest, RectanglesSelectExactlyTheirPixelsAndTheirComplements)
{
    manager.SelectRect(ilTile(10, 10, 0, 5, 5, 1), -2);
    EXPECT_EQ(Count(kSelected), 25);
    EXPECT_EQ(PixelAt(Stack().GetSelectionLayer()->GetColorImage(), 10, 10), kSelected);
    EXPECT_EQ(PixelAt(Stack().GetSelectionLayer()->GetColorImage(), 15, 14), kNotSelected);
    const std::vector<uint32_t> only = Mask();

    manager.SelectAllButRect(ilTile(10, 10, 0, 5, 5, 1), -2);
    const std::vector<uint32_t> allBut = Mask();
    ASSERT_EQ(only.size(), allBut.size());
    for (size_t i = 0; i < only.size(); ++i)
        ASSERT_EQ(only[i] + allBut[i], 255u) << i;

    manager.ClearSelectionMask(-2);
    EXPECT_EQ(Count(kSelected), int(Mask().size()));
}

TEST_F(SelectionEntriesTest, PicturesSelectAndTheirComplementsDeselect)
{
    std::vector<uint8_t> bytes;
    ilImageRef coverage = Coverage(bytes);
    manager.SelectImage(coverage.get(), -2);
    EXPECT_EQ(Count(kSelected), 24);
    const std::vector<uint32_t> only = Mask();
    manager.SelectAllButImage(coverage.get(), -2);
    const std::vector<uint32_t> allBut = Mask();
    for (size_t i = 0; i < only.size(); ++i)
        ASSERT_EQ(only[i] + allBut[i], 255u) << i;

    // Adding at an offset selects the moved box as well; subtracting it
    // again takes exactly that box away.
    manager.SelectImage(coverage.get(), -2);
    manager.AddImageToSelection(coverage.get(), 20.0f, 0.0f, -2);
    EXPECT_EQ(Count(kSelected), 48);
    EXPECT_EQ(PixelAt(Stack().GetSelectionLayer()->GetColorImage(), 25, 6), kSelected);
    manager.SubtractImageFromSelection(coverage.get(), 20.0f, 0.0f, -2);
    EXPECT_EQ(Mask(), only);
    EXPECT_EQ(RecordCount(), 5);
}

TEST_F(SelectionEntriesTest, ALassoWithoutMemoryForItsCoverageLeavesTheSelectionAndTellsTheUser)
{
    manager.SelectRect(ilTile(0, 0, 0, 0, 0, 1), -2);
    const std::vector<uint32_t> before = Mask();
    const float lasso[] = {14.3f, 4.6f, 40.7f, 9.2f, 35.4f, 44.1f, 11.8f, 37.5f};
    host.clearCalls();
    SmartPageMemoryFailAfter(0, 1 << 30);
    manager.FillSelectionStroke(lasso, 4, -2);
    SmartPageMemoryFailAfter(0, 0);
    EXPECT_EQ(Mask(), before);
    EXPECT_EQ(
        Calls({"reportMessage"}),
        std::vector<std::string>{"reportMessage(-1, -1, 16, There is not enough memory to make this selection.\n)"});

    host.clearCalls();
    manager.FillSelectionStroke(lasso, 4, -2);
    EXPECT_NE(Mask(), before);
    EXPECT_EQ(Calls({"reportMessage"}), std::vector<std::string>{});
}

// Putting a picture back into the current layer (a floating selection left
// where it was) without memory from any allocation on leaves the layer,
// records no undo and tells the user once; with memory it goes through.
TEST_F(SelectionEntriesTest, APictureThatCannotBePutIntoTheLayerLeavesItAndTellsOnce)
{
    const int handle = Stack().GetCurrentLayerHandle();
    Paint(handle, ilTile(-10, 2, 0, 70, 30, 1), 0xff0000ffu);
    ilImageRef picture(NewSmartImage(4, 0));
    FillBoxWith(picture.get(), ilTile(20, 10, 0, 150, 140, 1), 0xff00ff00u);
    const std::string told = "reportMessage(-1, -1, 16, There is not enough memory to put the image into the layer.\n)";
    for (const bool undo : {false, true}) {
        SCOPED_TRACE(undo ? "with undo" : "without undo");
        manager.SetUndoSuspended(!undo);
        const StackState before = Snapshot();
        const int newest = NewestRecord();
        const int refusals = RefuseMemoryUntilDone(
            [&] { return manager.CopyImageIntoCurrentLayer(picture.get()); },
            [&](int n) {
                EXPECT_TRUE(Snapshot() == before) << n;
                EXPECT_EQ(NewestRecord(), newest) << n;
                EXPECT_EQ(Calls({"reportMessage"}), std::vector<std::string>{told}) << n;
                return !HasFailure();
            },
            picture.get());
        EXPECT_GT(refusals, 1);
        EXPECT_TRUE(Calls({"reportMessage"}).empty());
        EXPECT_EQ(Pixel(handle, 21, 11), 0xff00ff00u);
        EXPECT_EQ(Pixel(handle, -10, 2), 0xff0000ffu);
        if (!undo)
            continue;
        const StackState after = Snapshot();
        EXPECT_TRUE(Undo());
        EXPECT_TRUE(Snapshot() == before);
        EXPECT_TRUE(Redo());
        EXPECT_TRUE(Snapshot() == after);
    }
}

// Page memory refused from any allocation on, then each page lock of the
// pictures refused in turn (no page evicted to give its memory, so that
// edits whose pages are all in memory are refused too): each edit of the
// selection either goes through whole, with its undo step where it records
// one, or leaves the selection as it was, records nothing and tells the user
// once. Several edits write the mask in two steps, and a refusal may come
// between.
TEST_F(SelectionEntriesTest, AnEditWithoutMemoryChangesNothingAndTellsOnce)
{
    const int layer = Stack().GetCurrentLayerHandle();
    Paint(layer, ilTile(-12, 20, 0, 50, 30, 1), 0xff0000ffu);
    // Edits that reach well past the canvas, over many pages of the mask.
    std::vector<uint8_t> bytes(size_t(400) * 300, 0);
    for (int y = 10; y < 290; ++y)
        for (int x = 30; x < 370; ++x)
            bytes[size_t(y) * 400 + size_t(x)] = 255;
    ilImageRef coverage(new ilMBMemoryImg(bytes.data(), ilSize(400, 300, 1, 1), ilUInt8, ilInterleaved));
    const float lasso[] = {-140.3f, -94.6f, 200.7f, -80.2f, 185.4f, 144.1f, -111.8f, 137.5f};
    const std::string told = "There is not enough memory to make this selection.\n";
    // Whether a void entry went through: it tells the user when it did not.
    const auto untold = [&] { return Calls({"reportMessage"}).empty(); };
    struct Case {
        const char* name;
        std::function<bool()> run;
        bool records;
        // Whether refused page memory stops the edit: an edit of a few pages
        // goes through by evicting to the swap file the pages it has just
        // written.
        bool refusable = true;
    };
    const Case cases[] = {
        {"select rectangle", [&] { return manager.SelectRect(ilTile(-150, -120, 0, 330, 210, 1), -2); }, true},
        {"select all but rectangle",
         [&] {
             manager.SelectAllButRect(ilTile(-150, -120, 0, 330, 210, 1), -2);
             return untold();
         },
         true},
        {"select all",
         [&] {
             manager.ClearSelectionMask(-2);
             return untold();
         },
         true},
        {"select none",
         [&] {
             manager.CommitSelectionLayer(-2);
             return untold();
         },
         true},
        {"select picture",
         [&] {
             manager.SelectImage(coverage.get(), -2);
             return untold();
         },
         true},
        {"select all but picture",
         [&] {
             manager.SelectAllButImage(coverage.get(), -2);
             return untold();
         },
         true},
        {"add picture",
         [&] {
             manager.AddImageToSelection(coverage.get(), -100.0f, -80.0f, -2);
             return untold();
         },
         true, false},
        {"subtract picture",
         [&] {
             manager.SubtractImageFromSelection(coverage.get(), -180.0f, -140.0f, -2);
             return untold();
         },
         true, false},
        {"invert",
         [&] {
             // The selection sits one above the top layer.
             manager.InvertMaskLayer(2, -2);
             return untold();
         },
         true},
        {"lasso", [&] { return manager.FillSelectionStroke(lasso, 4, -2); }, true},
        {"add layer",
         [&] {
             manager.AddLayerToSelection(layer);
             return untold();
         },
         false, false},
        {"subtract layer",
         [&] {
             manager.SubtractLayerFromSelection(layer);
             return untold();
         },
         false, false},
        {"select box",
         [&] {
             manager.FillSelectionBox(-2, ilTile(-160, 30, 0, 400, 200, 1));
             return untold();
         },
         false, false},
        {"deselect box", [&] { return manager.ClearSelectionBox(-2, ilTile(-160, -200, 0, 400, 220, 1)); }, false,
         false},
    };
    // Each case starts from a box selected, its pixels stored, and a fresh
    // history.
    const auto start = [&](bool undo) {
        manager.SetUndoSuspended(!undo);
        SetUndoDatabase(nullptr);
        queue.reset(new PntUndoQueue(queueLength));
        SetUndoDatabase(queue.get());
        return manager.SelectRect(ilTile(-8, 4, 0, 40, 30, 1), -2);
    };
    for (const bool byLock : {false, true})
        for (const bool undo : {false, true})
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (undo ? " with undo" : " without undo") +
                             (byLock ? ", page locks refused" : ", page memory refused"));
                // What the edit makes with memory enough; a run that goes
                // through after refusals makes the same.
                ASSERT_TRUE(start(undo));
                ASSERT_TRUE(c.run());
                const StackState made = Snapshot();
                ASSERT_TRUE(start(undo));
                refusedLocks = byLock ? &locks : nullptr;
                ExpectWholeOrUntouched(c.run, told, undo && c.records, c.refusable || byLock ? 0 : -1);
                refusedLocks = nullptr;
                EXPECT_TRUE(Snapshot() == made);
            }
}

// A mask layer copied into the selection without memory from any allocation
// on answers the copy's status, which its caller tells, and leaves the
// selection as it was; with memory it selects what the mask does.
TEST_F(SelectionEntriesTest, AMaskThatCannotBeCopiedInLeavesTheSelection)
{
    const int mask = manager.AddLayer(nullptr, nullptr, 1, 0, 0, -2, 0, 0, 0, -2, 1, 0, 1);
    ASSERT_NE(mask, -1);
    FillBoxWith(LayerOf(mask)->GetColorImage(), ilTile(-150, -100, 0, 350, 250, 1), 90);
    ASSERT_TRUE(manager.SelectRect(ilTile(-8, 4, 0, 40, 30, 1), -2));
    const StackState before = Snapshot();
    const int refusals = RefuseMemoryUntilDone([&] { return manager.SelectFromLayer(mask) == 0; },
                                               [&](int n) {
                                                   EXPECT_TRUE(Snapshot() == before) << n;
                                                   return !HasFailure();
                                               });
    EXPECT_GT(refusals, 0);
    EXPECT_EQ(PixelAt(Stack().GetSelectionLayer()->GetColorImage(), 0, 0), 90u);
    EXPECT_EQ(PixelAt(Stack().GetSelectionLayer()->GetColorImage(), 60, 40), 90u);
}

TEST_F(SelectionEntriesTest, TheLassoGivesAtMostSixteenSmoothedPoints)
{
    int count = -1;
    EXPECT_EQ(manager.GetLassoPath(1.0f, 1.0f, &count), nullptr);
    EXPECT_EQ(count, 0);
    manager.ResetLassoPath();
    manager.GetLassoPath(0.0f, 0.0f, &count);
    int total = 0;
    for (int i = 1; i < 20; ++i) {
        const float* points = manager.GetLassoPath(float(i * 40), float(i * 25), &count);
        ASSERT_NE(points, nullptr);
        EXPECT_LE(count, PaintManager::kLassoPoints);
        total += count;
    }
    EXPECT_GT(total, 0);
}

// Lifting the selection trims and cuts the current layer, adds a layer and
// selects everything again: refused memory at any step leaves the layers,
// the selection and the history as they were and is told once; with memory
// the selected pixels move onto a new current layer.
TEST_F(SelectionEntriesTest, ALiftIsWholeOrNotMade)
{
    const int source = Stack().GetCurrentLayerHandle();
    Paint(source, ilTile(0, 0, 0, 40, 30, 1), 0xFF102030u);
    ASSERT_TRUE(manager.SelectRect(ilTile(8, 4, 0, 20, 16, 1), -2));
    // The pages nothing holds go out first, so that refused memory reaches
    // the copies the lift makes.
    const auto lift = [&] {
        SwapAllPagesOut();
        return manager.CreateTemporaryLayerCopy(-2) == 0;
    };
    // A copy refused its memory says only that it failed: either text is
    // the one telling.
    const std::string noMemory =
        "reportMessage(-1, -1, 16, There is not enough memory to lift the selection into a layer of its own.\n)";
    const std::string failed = "reportMessage(-1, -1, 16, The selection could not be lifted into a layer of its own.\n)";
    const StackState before = Snapshot();
    const int newest = NewestRecord();
    const int refusals = RefuseMemoryUntilDone(lift, [&](int n) {
        EXPECT_TRUE(Snapshot() == before) << n;
        EXPECT_EQ(NewestRecord(), newest) << n;
        const std::vector<std::string> told = Calls({"reportMessage"});
        EXPECT_TRUE(told == std::vector<std::string>{noMemory} || told == std::vector<std::string>{failed}) << n;
        return !HasFailure();
    });
    EXPECT_GT(refusals, 1);
    EXPECT_TRUE(Calls({"reportMessage"}).empty());
    EXPECT_EQ(NewestRecord(), newest);
    const int lifted = Stack().GetCurrentLayerHandle();
    ASSERT_NE(lifted, source);
    EXPECT_EQ(Pixel(lifted, 10, 10), 0xFF102030u);
    EXPECT_EQ(Pixel(lifted, 2, 2), 0u);
    EXPECT_EQ(Pixel(source, 10, 10), 0u);
    EXPECT_EQ(Pixel(source, 2, 2), 0xFF102030u);
    EXPECT_EQ(Count(kSelected), int(Mask().size()));
}

// A mask that cannot be made whole leaves the last one in force, never no
// mask: painting and the view stay masked as before, and the mask is made
// again when paint ops are next asked for.
TEST_F(SelectionEntriesTest, AMaskNotMadeWholeKeepsTheLastOne)
{
    ASSERT_TRUE(manager.SelectRect(ilTile(8, 4, 0, 20, 16, 1), -2));
    LayerStack& stack = Stack();
    const ilImageRef last = stack.GetMaskImage();
    ASSERT_TRUE(last);
    ASSERT_EQ(PixelAt(last.get(), 30, 10), kNotSelected);
    FillBoxWith(stack.GetSelectionLayer()->GetColorImage(), ilTile(28, 4, 0, 10, 16, 1), kSelected);
    const auto refresh = [&] {
        SwapAllPagesOut();
        stack.RefreshMaskImage();
        return !stack.IsMaskOutdated();
    };
    const int refusals = RefuseMemoryUntilDone(refresh, [&](int n) {
        EXPECT_EQ(stack.GetMaskImage(), last.get()) << n;
        EXPECT_TRUE(stack.GetMaskApplies()) << n;
        EXPECT_EQ(PixelAt(last.get(), 30, 10), kNotSelected) << n;
        return !HasFailure();
    });
    EXPECT_GT(refusals, 0);
    EXPECT_EQ(PixelAt(stack.GetMaskImage(), 30, 10), kSelected);

    // Refused once more, the mask is made when painting next asks for ops.
    FillBoxWith(stack.GetSelectionLayer()->GetColorImage(), ilTile(28, 4, 0, 10, 16, 1), kNotSelected);
    ASSERT_EQ(RefuseMemoryUntilDone(refresh, [](int) { return false; }), 0);
    ASSERT_TRUE(stack.IsMaskOutdated());
    ASSERT_NE(stack.GetCurrentPaintOps(), nullptr);
    EXPECT_FALSE(stack.IsMaskOutdated());
    EXPECT_EQ(PixelAt(stack.GetMaskImage(), 30, 10), kNotSelected);
}

// Paint started while a first mask for a new selection cannot be made: the
// same stroke, fills, filters and clears through the facade, over a grey
// layer whose pages are written beforehand.
class PaintWithoutMaskTest : public SelectionEntriesTest {
protected:
    void SetUp() override
    {
        SelectionEntriesTest::SetUp();
        StrokeParms stroke;
        stroke.interpolator = StrokeParms::kStraight;
        stroke.maxRadius = 4.0f;
        PaintParms brush;
        brush.color = kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f);
        brush.minRadius = brush.maxRadius = 4.0f;
        brush.minOpacity = brush.maxOpacity = 1.0f;
        ASSERT_EQ(manager.ApplyBrushParms(stroke, brush), 0);
        // Without undo the paint writes the layer's own pages.
        manager.SetUndoSuspended(true);
        layer = Stack().GetCurrentLayerHandle();
        invert.SetMode(kAdjustInvert);
        Start();
        before = Pixels();
    }
    // Everything selected, so no mask is in force, over the grey layer.
    void Start()
    {
        manager.ClearSelectionMask(-2);
        Paint(layer, whole, 0xff808080u);
        ASSERT_EQ(Stack().GetMaskImage(), nullptr);
    }
    std::vector<uint32_t> Pixels() { return PixelsOf(LayerOf(layer)->GetColorImage(), whole); }
    bool SelectBox() { return manager.SelectRect(ilTile(20, 12, 0, 16, 16, 1), -2); }

    struct Case {
        const char* name;
        std::function<void()> paint;
    };
    std::vector<Case> Cases()
    {
        return {
            {"stroke",
             [this] {
                 manager.BeginStroke();
                 for (float x = 0; x <= 64; x += 4)
                     manager.StrokeTo(x, 20.0f, 4.0f, 1.0f, 1.0f, 0.0f);
                 manager.EndStroke();
             }},
            {"colours", [this] { manager.AdjustLayerColors(layer, -2, &invert, nullptr); }},
            {"blur", [this] { manager.ApplyConvolution({-1.0f, 2.0f, 0.33333334f, layer}, -2); }},
            {"flood fill", [this] { manager.FloodFill(2, 2, 0.1f, kyColorRGBA(0.0f, 1.0f, 0.0f, 1.0f), 0, -2, -2); }},
            {"fill layer", [this] { manager.FillCurrentLayer(-2); }},
            {"clear layer", [this] { manager.ClearLayer(-2); }},
            // Last: the dab leaves the stack in its proxy mode.
            {"dab", [this] { manager.StampOnce(2.0f, 2.0f, 8.0f, 1.0f, 1.0f, 0.0f); }},
        };
    }

    const std::string maskNotMade =
        "reportMessage(-1, -1, 16, The mask that keeps the paint inside the selection could not be made.\n)";
    const ilTile whole = ilTile(-kMargin, -kMargin, 0, 64 + 2 * kMargin, 48 + 2 * kMargin, 1);
    int layer = -1;
    ColorAdjustParm invert;
    std::vector<uint32_t> before;
};

// Page memory refused from each allocation on in turn, over the selection
// and the paint after it, until the mask is made and stays so: a refused
// run paints nothing and tells the painter once.
TEST_F(PaintWithoutMaskTest, RefusedAnywhereItPaintsNothingAndTellsOnce)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto run = [&] {
            if (!SelectBox())
                return false;
            c.paint();
            return Stack().GetMaskImage() && !Stack().IsMaskOutdated();
        };
        bool maskRefused = false;
        RefuseMemoryUntilDone(run, [&](int n) {
            const std::vector<std::string> told = Calls({"reportMessage"});
            EXPECT_EQ(told.size(), 1u) << n;
            maskRefused = maskRefused || told == std::vector<std::string>{maskNotMade};
            EXPECT_TRUE(Pixels() == before) << n;
            Start();
            return !HasFailure();
        });
        EXPECT_TRUE(maskRefused);
        Start();
    }
}

// The first mask refused, then held unmade while the paint has memory (the
// stack's updates are locked, as a stroke from recorded points locks them):
// the paint does not start, where it would reach the whole layer.
TEST_F(PaintWithoutMaskTest, HeldUnmadeItDoesNotStart)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto unmade = [&] { return SelectBox() && Stack().IsMaskOutdated() && !Stack().GetMaskImage(); };
        RefuseMemoryUntilDone(unmade, [&](int n) {
            Start();
            return n < 100;
        });
        ASSERT_TRUE(Stack().IsMaskOutdated() && !Stack().GetMaskImage());
        host.clearCalls();
        manager.LockUpdates(-2);
        c.paint();
        manager.UnlockUpdates(-2);
        EXPECT_TRUE(Pixels() == before);
        EXPECT_EQ(Calls({"reportMessage"}), std::vector<std::string>{maskNotMade});
        Start();
    }
}

// With the mask made, page memory refused from each allocation on in turn
// over the paint: whatever the paint manages, the grey outside the selected
// box is never lost.
TEST_F(PaintWithoutMaskTest, RefusedWithTheMaskMadeNothingOutsideTheSelectionChanges)
{
    const ilTile selected(20, 12, 0, 16, 16, 1);
    for (const Case& c : Cases()) {
        // The two that ask for page memory here: the fills and the clear of
        // the box write pages the grey layer holds already, and a blur
        // leaves the even grey as it is.
        const std::string name = c.name;
        if (name != "stroke" && name != "colours")
            continue;
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SelectBox());
        c.paint();
        const std::vector<uint32_t> painted = Pixels();
        ASSERT_NE(painted, before);
        Start();
        ASSERT_TRUE(SelectBox());
        int checked = 0;
        RefuseMemoryUntilDone(
            [&] {
                c.paint();
                return Pixels() == painted;
            },
            [&](int n) {
                const std::vector<uint32_t> now = Pixels();
                for (size_t i = 0; i < now.size(); ++i) {
                    const int x = int(i % size_t(whole.nx)) + whole.x, y = int(i / size_t(whole.nx)) + whole.y;
                    const bool inside = x >= selected.x && x < selected.x + selected.nx && y >= selected.y &&
                                        y < selected.y + selected.ny;
                    if (!inside && now[i] != before[i]) {
                        ADD_FAILURE() << n << ": (" << x << ", " << y << ") " << std::hex << now[i];
                        return false;
                    }
                }
                ++checked;
                Start();
                return SelectBox();
            });
        EXPECT_GT(checked, 0);
        Start();
    }
}

}  // namespace
}  // namespace paintcore

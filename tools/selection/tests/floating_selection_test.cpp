// The floating selection on the headless canvas: a finished rectangle
// lifts its pixels into a temporary layer above the source and clears them
// there; committing it unchanged puts the source back, committing it moved
// merges the pixels at their new place, also on a half-transparent layer.
#include "tools/selection/tests/select_fixture.h"

#include "actions/undo/paint_core_undo.h"
#include "actions/undo/perform_command.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"
#include "platform/w32/core/message_beep.h"
#include "tools/selection/tests/counted_document.h"
#include "tools/selection/xform_selection.h"

#include <string>
#include <vector>

using namespace select_test;

namespace {

class FloatingSelection : public SelectFixture {
protected:
    FloatingSelection() { paintRedSquare(); }
    // The pixel of the layer at the position (1 bottom) at an image point.
    std::uint32_t layerPixel(int position, int x, int y) const
    {
        int ox = 0, oy = 0;
        ilImage* image = paint.GetLayerImageAndOffset(&ox, &oy, paint.GetLayerHandle(position, stack));
        std::uint32_t value = 0;
        const ilTile one(x - ox, y - oy, 0, 1, 1, 1);
        image->readTile(one, &value, one);
        return value;
    }
    // A quarter turn by the puck's middle ring (the square selected).
    void turnTheSquare()
    {
        float cx = 0, cy = 0;
        puckOnTheSquare(cx, cy);
        // The middle ring below the centre turns.
        hoverAt(cx, cy - 35);
        press(cx, cy - 35);
        ASSERT_NE(tool()->gesture(), nullptr);
        ASSERT_EQ(tool()->gesture()->kind(), ZnXFormSelection::kRotate);
        drag(cx + 25, cy - 25);
        drag(cx + 35, cy);
        release(cx + 35, cy);
        tools::Affine2D matrix, inverse;
        tool()->transforms(&matrix, &inverse);
        EXPECT_FALSE(matrix.isIdentity());
        EXPECT_NE(matrix.get(0, 1), 0.0f) << "turned";
    }
    // A press far from the selection commits it (and starts nothing).
    void commitByPressingElsewhere()
    {
        hoverAt(195, 195);
        press(195, 195);
        release(195, 195);
    }
    // The pixels of the layer at the position over the canvas.
    std::vector<std::uint32_t> canvasPixels(int position) const
    {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                pixels.push_back(layerPixel(position, x, y));
        return pixels;
    }
    // The names of the commands in the groups from `first` on.
    static std::vector<std::string> commandsFrom(int first)
    {
        kyUndo::Manager* undo = kyUndo::Manager::global();
        std::vector<std::string> names;
        for (int g = first; g < undo->groupCount(false); ++g)
            for (int c = 0; c < undo->groupAt(g)->commandCount(); ++c)
                names.push_back(undo->groupAt(g)->commandAt(c)->name() ? undo->groupAt(g)->commandAt(c)->name() : "");
        return names;
    }
    // With page memory refused from each allocation on in turn (every page
    // out of memory first), the commit of a transformed float merges it
    // whole or leaves it afloat as it was: its own pixels and their source,
    // the transform and the preview, the history and the document. The user
    // is told why (the paint core tells with a beep); the preview drawn
    // again while memory is still short may tell once more of its own.
    // Undo and redo of the commit that goes through take it back and make
    // it again. Answers the number of refused commits.
    int expectCommitWholeOrAfloat()
    {
        CountedDocument document;
        kyUndo::Manager* undo = kyUndo::Manager::global();
        const int groups = undo->groupCount(false), marks = document.marks;
        tools::Affine2D matrix, inverse;
        tool()->transforms(&matrix, &inverse);
        // The float's own pixels, out of the preview, and where it shows.
        EXPECT_TRUE(paint.IsInProxy(stack));
        paint.ExitProxy(stack);
        const std::vector<std::uint32_t> floating = canvasPixels(2), source = canvasPixels(1);
        EXPECT_TRUE(tool()->applyFloatTransformToLayer());
        const std::vector<std::uint32_t> shown = canvasPixels(2);
        int n = 0;
        for (; n < 400; ++n) {
            SCOPED_TRACE(n);
            messages.clear();
            w32::detail::forgetBeeps();
            SwapEverythingOut();
            refusingFrom(n, [&] { commitByPressingElsewhere(); });
            if (!tool()->isFloating())
                break;
            const std::size_t told = messages.size() + w32::detail::beepsSoFar().size();
            EXPECT_TRUE(told == 1 || told == 2) << told;
            EXPECT_EQ(paint.GetLayerCount(stack), 2);
            EXPECT_EQ(paint.GetCurrentLayerPosition(stack), 2);
            tools::Affine2D kept, keptInverse;
            tool()->transforms(&kept, &keptInverse);
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 3; ++j)
                    EXPECT_EQ(kept.get(i, j), matrix.get(i, j));
            EXPECT_TRUE(paint.IsInProxy(stack)) << "shown through the preview";
            EXPECT_EQ(commandsFrom(groups), std::vector<std::string>{});
            EXPECT_EQ(document.marks, marks);
            paint.ExitProxy(stack);
            EXPECT_TRUE(canvasPixels(2) == floating) << "the lifted pixels as they were";
            EXPECT_TRUE(canvasPixels(1) == source);
            EXPECT_TRUE(tool()->applyFloatTransformToLayer());
            EXPECT_TRUE(canvasPixels(2) == shown) << "shown as before";
            if (HasFailure())
                return n;
        }
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(paint.GetLayerCount(stack), 1);
        const std::vector<std::uint32_t> merged = canvasPixels(1);
        EXPECT_FALSE(merged == source);
        EXPECT_TRUE(undo->undoIt(nullptr));
        EXPECT_TRUE(tool()->isFloating());
        EXPECT_EQ(paint.GetLayerCount(stack), 2);
        EXPECT_TRUE(canvasPixels(1) == source);
        EXPECT_TRUE(undo->doIt(nullptr));
        EXPECT_EQ(paint.GetLayerCount(stack), 1);
        EXPECT_TRUE(canvasPixels(1) == merged);
        return n;
    }
};

TEST_F(FloatingSelection, AFinishedRectangleLiftsItsPixels)
{
    selectAroundTheSquare();
    ASSERT_EQ(tool()->selectionState(), 4);
    ASSERT_EQ(paint.GetLayerCount(stack), 2);
    EXPECT_EQ(std::string(paint.GetLayerName(-2, stack)), ZnSelect::kFloatingLayerName);
    EXPECT_EQ(paint.GetCurrentLayerPosition(stack), 2);
    // The floating layer holds the selected pixels where they were.
    EXPECT_EQ(layerPixel(2, 70, 70), kRed);
    EXPECT_EQ(layerPixel(2, 52, 52), kWhite);
    // The source is cleared inside the selection only.
    EXPECT_EQ(layerPixel(1, 70, 70), 0u);
    EXPECT_EQ(layerPixel(1, 52, 52), 0u);
    EXPECT_EQ(layerPixel(1, 45, 70), kWhite);
    EXPECT_NE(tool()->origLayerImageNow(), nullptr);
    EXPECT_FALSE(tool()->wasTransformed());
}

// A selection whose pixels cannot be copied for want of page memory stays a
// plain selection: nothing lifted, the layer, its opacity, the undo steps
// and the document as they were, the user told once; with memory back the
// same selection lifts.
TEST_F(FloatingSelection, ARectangleThatCannotBeLiftedStaysAPlainSelection)
{
    ZnSelect* selecting = tool();
    CountedDocument document;
    paint.SetLayerOpacity(0.5f, -2, stack);
    kyUndo::Manager* undo = kyUndo::Manager::global();
    const int groups = undo->groupCount(false), marks = document.marks;
    float x0 = 50, y0 = 50, x1 = 90, y1 = 90;
    imageToView(x0, y0);
    imageToView(x1, y1);
    press(x0, y0);
    drag(x1, y1);
    // No page can be read back while the pixels are lifted.
    SwapEverythingOut();
    SmartPageMemoryFailAfter(0, 1 << 30);
    release(x1, y1);
    SmartPageMemoryFailAfter(0, 0);
    EXPECT_EQ(messages, std::vector<std::u16string>{u"There is not enough memory to lift the selection."});
    EXPECT_EQ(selecting->selectionState(), 2);
    ASSERT_EQ(paint.GetLayerCount(stack), 1);
    EXPECT_EQ(layerPixel(1, 70, 70), kRed);
    EXPECT_EQ(layerPixel(1, 60, 79), kRed);
    EXPECT_EQ(layerPixel(1, 52, 52), kWhite);
    EXPECT_FLOAT_EQ(paint.GetLayerOpacity(1, stack), 0.5f);
    EXPECT_EQ(selecting->origLayerImageNow(), nullptr);
    EXPECT_EQ(document.marks, marks);
    std::vector<std::string> left;
    for (int g = groups; g < undo->groupCount(false); ++g)
        for (int c = 0; c < undo->groupAt(g)->commandCount(); ++c)
            if (std::string(undo->groupAt(g)->commandAt(c)->name()) != "Select")
                left.push_back(undo->groupAt(g)->commandAt(c)->name());
    EXPECT_TRUE(left.empty()) << "the lift leaves no step of its own, first: " << (left.empty() ? "" : left[0]);

    selecting->toggleTransformMode(x1, y1);
    EXPECT_EQ(selecting->selectionState(), 4);
    ASSERT_EQ(paint.GetLayerCount(stack), 2);
    EXPECT_EQ(layerPixel(2, 70, 70), kRed);
    EXPECT_EQ(layerPixel(1, 70, 70), 0u);
    EXPECT_EQ(messages.size(), 1u);
}

// A plain selection whose pixels cannot be lifted when it is switched to
// floating stays the plain selection it was: no step of the switch, not
// even the selection's own, is left in the history, and it still switches
// with memory back.
TEST_F(FloatingSelection, ASwitchToFloatingThatCannotLiftLeavesNoStep)
{
    ZnSelect* selecting = tool();
    selecting->toggleTransformMode(0, 0);
    ASSERT_FALSE(selecting->isTransformMode());
    selectAroundTheSquare();
    ASSERT_EQ(selecting->selectionState(), 2);
    kyUndo::Manager* undo = kyUndo::Manager::global();
    const int groups = undo->groupCount(false);
    float x1 = 90, y1 = 90;
    imageToView(x1, y1);
    SwapEverythingOut();
    SmartPageMemoryFailAfter(0, 1 << 30);
    selecting->toggleTransformMode(x1, y1);
    SmartPageMemoryFailAfter(0, 0);
    EXPECT_EQ(messages, std::vector<std::u16string>{u"There is not enough memory to lift the selection."});
    EXPECT_EQ(selecting->selectionState(), 2);
    EXPECT_FALSE(selecting->isTransformMode());
    ASSERT_EQ(paint.GetLayerCount(stack), 1);
    EXPECT_EQ(layerPixel(1, 70, 70), kRed);
    EXPECT_EQ(undo->groupCount(false), groups);

    selecting->toggleTransformMode(x1, y1);
    EXPECT_EQ(selecting->selectionState(), 4);
    EXPECT_EQ(layerPixel(2, 70, 70), kRed);
    EXPECT_EQ(undo->groupCount(false), groups + 1);
}

// A lift the memory refuses at any of its allocations is whole or not at
// all: the pixels float in the proxy with an undo step that can be undone,
// or the selection stays a plain one over the source as it was.
TEST_F(FloatingSelection, ALiftRefusedAnywhereFloatsWholeOrNotAtAll)
{
    // The paint core's records join the undo steps, as in the program.
    paint.SetUndoSuspended(false);
    ASSERT_TRUE(paint.CreateUndoDatabase(addPaintCoreUndoRecord));
    ZnSelect* selecting = tool();
    kyUndo::Manager* undo = kyUndo::Manager::global();
    float x0 = 50, y0 = 50, x1 = 90, y1 = 90;
    imageToView(x0, y0);
    imageToView(x1, y1);
    press(x0, y0);
    drag(x1, y1);
    int refusals = 0;
    for (; refusals < 400; ++refusals) {
        SCOPED_TRACE(refusals);
        // Every page must be read back, with memory refused from the n-th
        // page on.
        SwapEverythingOut();
        SmartPageMemoryFailAfter(refusals, 1 << 30);
        if (refusals == 0)
            release(x1, y1);
        else
            selecting->toggleTransformMode(x1, y1);
        SmartPageMemoryFailAfter(0, 0);
        if (selecting->isFloating())
            break;
        ASSERT_EQ(selecting->selectionState(), 2);
        ASSERT_EQ(paint.GetLayerCount(stack), 1);
        EXPECT_EQ(layerPixel(1, 70, 70), kRed);
        EXPECT_EQ(layerPixel(1, 52, 52), kWhite);
        EXPECT_FALSE(paint.IsInProxy(stack));
        if (HasFailure())
            return;
    }
    ASSERT_TRUE(selecting->isFloating());
    EXPECT_GT(refusals, 0);
    EXPECT_TRUE(paint.IsInProxy(stack)) << "the float is shown in the proxy";
    ASSERT_GT(undo->groupCount(false), 0);
    EXPECT_TRUE(undo->groupAt(-1)->isValid()) << "the lift can be undone";
    EXPECT_EQ(layerPixel(2, 70, 70), kRed);
    EXPECT_EQ(layerPixel(1, 70, 70), 0u);
}

// A proxy entry that the memory refuses changes nothing, so it leaves its
// group valid with the steps made before it: the history drops a trailing
// invalid group whole, and those steps would go with it.
TEST_F(FloatingSelection, AProxyEntryThatFailsKeepsTheStepsBeforeIt)
{
    struct Steps : ZnSelect {
        using ZnSelect::switchProxy;
    };
    struct Earlier : kyUndo::Command {
        explicit Earlier(kyUndo::Group* group) : Command(group, "Earlier") {}
        bool doIt() override { return true; }
        bool undoIt() override { return true; }
    };
    // Content away from the corner of its picture: the working copies move
    // it, and need pages for that.
    ASSERT_NE(paint.AddLayer(nullptr, nullptr, 0, 0, 0, stack, 0, 0, 0, paintcore::LayerStack::kCurrent, 1, 0, 1), -1);
    const std::vector<std::uint32_t> square(10 * 10, kRed);
    const ilTile box(20, 10, 0, 10, 10, 1);
    paint.GetCurrentLayerImage(stack)->writeTile(box, square.data(), box);
    kyUndo::Manager* undo = kyUndo::Manager::global();
    kyUndo::Group* group = undo->newGroup("Paste", false);
    const int id = group->id();
    ASSERT_TRUE((new Earlier(group))->performDoIt());
    // Every page must be read back, and no memory is given for that.
    SwapEverythingOut();
    SmartPageMemoryFailAfter(0, 1 << 30);
    const bool entered = Steps::switchProxy(group, true);
    SmartPageMemoryFailAfter(0, 0);
    EXPECT_FALSE(entered);
    EXPECT_FALSE(paint.IsInProxy(stack));
    EXPECT_TRUE(group->isValid());
    EXPECT_EQ(group->commandCount(), 1);

    undo->newGroup("Next", false);
    ASSERT_NE(undo->findGroup(id), nullptr) << "the earlier step is kept";
    ASSERT_EQ(group->commandCount(), 1);
    EXPECT_STREQ(group->commandAt(0)->name(), "Earlier");

    // With memory the entry is recorded as done and can be taken back.
    kyUndo::Group* next = undo->groupAt(-1);
    ASSERT_TRUE(Steps::switchProxy(next, true));
    EXPECT_TRUE(paint.IsInProxy(stack));
    ASSERT_EQ(next->commandCount(), 1);
    EXPECT_TRUE(next->commandAt(0)->isDone());
    withdrawUndoGroup(next);
    EXPECT_FALSE(paint.IsInProxy(stack));
}

TEST_F(FloatingSelection, CommittingUnchangedPutsTheSourceBack)
{
    selectAroundTheSquare();
    commitByPressingElsewhere();
    EXPECT_EQ(paint.GetLayerCount(stack), 1);
    EXPECT_EQ(layerPixel(1, 70, 70), kRed);
    EXPECT_EQ(layerPixel(1, 52, 52), kWhite);
    EXPECT_EQ(tool()->origLayerImageNow(), nullptr);
    EXPECT_EQ(tool()->maskImageNow(), nullptr);
}

// A put-back the memory refuses loses nothing: refused from any of its
// allocations on, the commit either puts the source back whole or leaves
// the lifted pixels afloat above their cleared source, shown as before,
// with no step of its own; with memory back it puts the source back.
TEST_F(FloatingSelection, AnUnchangedCommitThatCannotPutTheSourceBackKeepsItAfloat)
{
    // The paint core's records join the undo steps, as in the program: a
    // deleted layer stays with its record and gives no memory back.
    paint.SetUndoSuspended(false);
    ASSERT_TRUE(paint.CreateUndoDatabase(addPaintCoreUndoRecord));
    CountedDocument document;
    selectAroundTheSquare();
    ASSERT_TRUE(tool()->isFloating());
    kyUndo::Manager* undo = kyUndo::Manager::global();
    const int groups = undo->groupCount(false), marks = document.marks;
    // The kept picture is one whose pages the layer cannot share: writing
    // it back needs page memory.
    ilImageRef plain(new ilMBMemoryImg(ilSize(kSide, kSide, 1, 4), ilUInt8, ilInterleaved));
    {
        std::vector<std::uint32_t> pixels(std::size_t(kSide) * kSide);
        const ilTile whole(0, 0, 0, kSide, kSide, 1);
        tool()->origLayerImageNow()->readTile(whole, pixels.data(), whole);
        plain->writeTile(whole, pixels.data(), whole);
    }
    tool()->setOrigLayerImage(plain.get());
    // Shown without working copies, whose pages would make room.
    paint.ExitProxy(stack);
    int refusals = 0;
    for (; refusals < 200 && tool()->isFloating(); ++refusals) {
        SCOPED_TRACE(refusals);
        // The source's pages are out of memory and the lifted pixels' pages
        // are held: no page can make room.
        std::vector<SmartPage*> pinned;
        int ox = 0, oy = 0;
        ilImage* floating = paint.GetLayerImageAndOffset(&ox, &oy, paint.GetLayerHandle(2, stack));
        for (SmartPage* page : PinResidentPages(*ilSmartImage::isSmartImage(floating)))
            pinned.push_back(page);
        SwapEverythingOut();
        SmartPageMemoryFailAfter(refusals, 1 << 30);
        commitByPressingElsewhere();
        SmartPageMemoryFailAfter(0, 0);
        for (SmartPage* page : pinned)
            page->Unpin();
        if (!tool()->isFloating())
            break;
        ASSERT_EQ(paint.GetLayerCount(stack), 2) << "the floating layer stays";
        EXPECT_EQ(paint.GetCurrentLayerPosition(stack), 2);
        EXPECT_EQ(layerPixel(2, 70, 70), kRed);
        EXPECT_EQ(layerPixel(1, 70, 70), 0u);
        EXPECT_EQ(layerPixel(1, 45, 70), kWhite);
        EXPECT_NE(tool()->origLayerImageNow(), nullptr);
        EXPECT_EQ(document.marks, marks);
        std::vector<std::string> left;
        for (int g = groups; g < undo->groupCount(false); ++g)
            for (int c = 0; c < undo->groupAt(g)->commandCount(); ++c)
                left.push_back(undo->groupAt(g)->commandAt(c)->name());
        EXPECT_TRUE(left.empty()) << "the commit leaves no commands behind, first: " << (left.empty() ? "" : left[0]);
        if (HasFailure())
            return;
    }
    EXPECT_GT(refusals, 0) << "the put-back was refused";
    ASSERT_EQ(paint.GetLayerCount(stack), 1);
    EXPECT_EQ(layerPixel(1, 70, 70), kRed);
    EXPECT_EQ(layerPixel(1, 52, 52), kWhite);
    EXPECT_EQ(tool()->origLayerImageNow(), nullptr);
}

TEST_F(FloatingSelection, CommittingAMovedSelectionMergesItThere)
{
    selectAroundTheSquare();
    const auto a = image(0, 0), b = image(10, 0);
    const int dx = int(b.first - a.first);
    ASSERT_EQ(dx, 10);
    moveBy(10, 0);
    EXPECT_TRUE(tool()->wasTransformed());
    EXPECT_EQ(tool()->selectionState(), 4);
    commitByPressingElsewhere();
    ASSERT_EQ(paint.GetLayerCount(stack), 1);
    // The lifted 50..89 now covers 60..99: the square at 70..89, white
    // around it; the strip it left is cleared.
    struct Case {
        int x;
        std::uint32_t pixel;
    } const cases[] = {{45, kWhite}, {52, 0u},   {59, 0u},     {65, kWhite},
                       {70, kRed},   {89, kRed}, {95, kWhite}, {105, kWhite}};
    for (const Case& c : cases)
        EXPECT_EQ(layerPixel(1, c.x, 70), c.pixel) << c.x;
}

TEST_F(FloatingSelection, ATurnedSelectionMergesTurned)
{
    // A blue mark in one corner of the square shows the turn.
    constexpr std::uint32_t kBlue = 0xFFFF0000u;
    const std::vector<std::uint32_t> blue(16, kBlue);
    const ilTile mark(61, 61, 0, 4, 4, 1);
    paint.GetCurrentLayerImage(stack)->writeTile(mark, blue.data(), mark);
    selectAroundTheSquare();
    ASSERT_NO_FATAL_FAILURE(turnTheSquare());
    commitByPressingElsewhere();
    ASSERT_EQ(paint.GetLayerCount(stack), 1);
    // A quarter turn about the middle of the lifted square maps the square
    // and its white frame onto themselves.
    const std::pair<int, std::uint32_t> row[] = {{45, kWhite}, {53, kWhite}, {62, kRed},  {70, kRed},
                                                 {77, kRed},   {86, kWhite}, {95, kWhite}};
    for (const auto& p : row) {
        EXPECT_EQ(layerPixel(1, p.first, 70), p.second) << p.first;
        EXPECT_EQ(layerPixel(1, 70, p.first), p.second) << p.first;
    }
    // The mark left its corner for a neighbouring one.
    EXPECT_EQ(layerPixel(1, 62, 62), kRed);
    EXPECT_TRUE(layerPixel(1, 62, 77) == kBlue || layerPixel(1, 77, 62) == kBlue) << "turned, not just moved back";
}

TEST_F(FloatingSelection, AScaledSelectionMergesScaledAboutItsMiddle)
{
    selectAroundTheSquare();
    float cx = 0, cy = 0;
    puckOnTheSquare(cx, cy);
    // The inner disc scales: 81 pixels to the right make 1.005^81, about
    // half as large again.
    press(cx, cy);
    ASSERT_NE(tool()->gesture(), nullptr);
    ASSERT_EQ(tool()->gesture()->kind(), ZnXFormSelection::kScaleProportional);
    drag(cx + 15, cy);
    drag(cx + 81, cy);
    release(cx + 81, cy);
    ilTile box;
    ASSERT_TRUE(tool()->selectionBox(&box));
    EXPECT_NEAR(box.nx, 60, 1) << "the outline grew with the pixels";
    commitByPressingElsewhere();
    ASSERT_EQ(paint.GetLayerCount(stack), 1);
    // The red square, 60..79 before, covers about 55..84 on both axes.
    const std::pair<int, std::uint32_t> row[] = {{52, kWhite}, {57, kRed}, {70, kRed}, {82, kRed}, {88, kWhite}};
    for (const auto& p : row) {
        EXPECT_EQ(layerPixel(1, p.first, 70), p.second) << p.first;
        EXPECT_EQ(layerPixel(1, 70, p.first), p.second) << p.first;
    }
}

TEST_F(FloatingSelection, ASelectionOfSparsePaintMovesItFromWhereItIs)
{
    // A transparent layer with the red square only: the whole canvas is
    // selected, the paint lies in one corner of it.
    const std::vector<std::uint32_t> clear(std::size_t(kSide) * kSide, 0u);
    const ilTile whole(0, 0, 0, kSide, kSide, 1);
    paint.GetCurrentLayerImage(stack)->writeTile(whole, clear.data(), whole);
    paintRedSquare();
    tool()->selectAll();
    ASSERT_EQ(tool()->selectionState(), 4);
    moveBy(10, 0);
    // Every press lands inside the whole-canvas selection: committed as a
    // command would before it runs.
    tools->finishPendingOperations(1);
    ASSERT_EQ(paint.GetLayerCount(stack), 1);
    const std::pair<int, std::uint32_t> row[] = {{65, 0u}, {72, kRed}, {85, kRed}, {92, 0u}};
    for (const auto& p : row)
        EXPECT_EQ(layerPixel(1, p.first, 70), p.second) << p.first;
}

// Select all and its end leave a mask that selects nothing across the
// canvas. A selection lifted after that and moved, then undone twice, must
// take the selection layer out of play again: in play, its tint would mark
// the whole canvas as not selected.
TEST_F(FloatingSelection, UndoingALiftedSelectionTakesTheSelectionLayerOutOfPlay)
{
    // The paint core's records join the undo steps, as in the program.
    paint.SetUndoSuspended(false);
    ASSERT_TRUE(paint.CreateUndoDatabase(addPaintCoreUndoRecord));
    // Layer operations replace the stack: it is looked up each time.
    auto inPlay = [&] { return paint.GetLayerStack(stack)->IsSelectionActive(); };
    tool()->selectAll();
    tool()->commitPendingSelection();
    ASSERT_FALSE(inPlay());
    selectAroundTheSquare();
    ASSERT_EQ(tool()->selectionState(), 4);
    moveBy(10, 0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(kyUndo::Manager::global()->undoIt(nullptr));
    ASSERT_TRUE(kyUndo::Manager::global()->undoIt(nullptr));
    ASSERT_EQ(paint.GetLayerCount(stack), 1);
    EXPECT_FALSE(inPlay());
    EXPECT_EQ(layerPixel(1, 70, 70), kRed);
    EXPECT_EQ(layerPixel(1, 52, 52), kWhite);
    // What the view shows: white around the square, not tinted.
    for (const auto& p : {std::pair<int, int>{20, 20}, {52, 52}, {150, 150}})
        EXPECT_EQ(shownPixel(p.first, p.second), kWhite) << p.first << ", " << p.second;
    // Redone, the pixels float again, with the mask out of play as before.
    ASSERT_TRUE(kyUndo::Manager::global()->doIt(nullptr));
    ASSERT_TRUE(kyUndo::Manager::global()->doIt(nullptr));
    EXPECT_EQ(paint.GetLayerCount(stack), 2);
    EXPECT_FALSE(inPlay());
}

TEST_F(FloatingSelection, AHalfTransparentLayerMergesAtFullOpacityAndKeepsItsOwn)
{
    paint.SetLayerOpacity(0.5f, -2, stack);
    selectAroundTheSquare();
    ASSERT_EQ(paint.GetLayerCount(stack), 2);
    EXPECT_FLOAT_EQ(paint.GetLayerOpacity(2, stack), 0.5f) << "the floating layer shows the source's opacity";
    EXPECT_FLOAT_EQ(paint.GetLayerOpacity(1, stack), 0.5f);
    moveBy(10, 0);
    commitByPressingElsewhere();
    ASSERT_EQ(paint.GetLayerCount(stack), 1);
    EXPECT_FLOAT_EQ(paint.GetLayerOpacity(1, stack), 0.5f);
    EXPECT_EQ(layerPixel(1, 75, 70), kRed) << "merged at full strength";
}

TEST_F(FloatingSelection, AMovedCommitRefusedAnywhereMergesWholeOrStaysAfloat)
{
    // The paint core's records join the undo steps, as in the program.
    paint.SetUndoSuspended(false);
    ASSERT_TRUE(paint.CreateUndoDatabase(addPaintCoreUndoRecord));
    selectAroundTheSquare();
    moveBy(10, 0);
    ASSERT_FALSE(HasFatalFailure());
    // Nothing is resampled: the refused steps are the merge's.
    EXPECT_GT(expectCommitWholeOrAfloat(), 0);
    EXPECT_EQ(layerPixel(1, 89, 70), kRed);
}

TEST_F(FloatingSelection, ATurnedCommitRefusedAnywhereMergesWholeOrStaysAfloat)
{
    paint.SetUndoSuspended(false);
    ASSERT_TRUE(paint.CreateUndoDatabase(addPaintCoreUndoRecord));
    selectAroundTheSquare();
    ASSERT_NO_FATAL_FAILURE(turnTheSquare());
    EXPECT_GT(expectCommitWholeOrAfloat(), 0);
    EXPECT_EQ(layerPixel(1, 70, 62), kRed);
}

// Without the paint core's records the resampling of a turned float cannot
// be taken back: a merge refused after it leaves the float afloat with its
// turned pixels as its own, where they showed, and no transform pending.
// The commit that goes through merges them turned once, not twice.
TEST_F(FloatingSelection, ATurnedFloatWhoseMergeIsRefusedWithoutRecordsKeepsItsTurnedPixels)
{
    constexpr std::uint32_t kBlue = 0xFFFF0000u;
    const std::vector<std::uint32_t> blue(16, kBlue);
    const ilTile mark(61, 61, 0, 4, 4, 1);
    paint.GetCurrentLayerImage(stack)->writeTile(mark, blue.data(), mark);
    selectAroundTheSquare();
    ASSERT_NO_FATAL_FAILURE(turnTheSquare());
    bool keptTurned = false;
    for (int n = 0; n < 400 && tool()->isFloating(); ++n) {
        SCOPED_TRACE(n);
        SwapEverythingOut();
        refusingFrom(n, [&] { commitByPressingElsewhere(); });
        tools::Affine2D matrix, inverse;
        tool()->transforms(&matrix, &inverse);
        if (!tool()->isFloating() || !matrix.isIdentity())
            continue;
        keptTurned = true;
        ASSERT_EQ(paint.GetLayerCount(stack), 2);
        // With memory back it shows through the preview again; out of it,
        // its own pixels are the turned ones, at their place.
        EXPECT_TRUE(tool()->applyFloatTransformToLayer());
        EXPECT_TRUE(paint.IsInProxy(stack));
        paint.ExitProxy(stack);
        EXPECT_EQ(layerPixel(2, 62, 62), kRed);
        EXPECT_TRUE(layerPixel(2, 62, 77) == kBlue || layerPixel(2, 77, 62) == kBlue) << "its own pixels turned";
        EXPECT_TRUE(tool()->applyFloatTransformToLayer());
    }
    EXPECT_TRUE(keptTurned);
    ASSERT_EQ(paint.GetLayerCount(stack), 1);
    EXPECT_EQ(layerPixel(1, 62, 62), kRed);
    EXPECT_TRUE(layerPixel(1, 62, 77) == kBlue || layerPixel(1, 77, 62) == kBlue) << "turned once";
    EXPECT_EQ(layerPixel(1, 45, 70), kWhite);
}

TEST_F(FloatingSelection, ATurnThatCannotBeDrawnKeepsTheSelectionAfloatAsItWas)
{
    CountedDocument document;
    paint.SetLayerOpacity(0.5f, -2, stack);
    selectAroundTheSquare();
    ASSERT_NO_FATAL_FAILURE(turnTheSquare());
    tools::Affine2D matrix, inverse;
    tool()->transforms(&matrix, &inverse);
    // No layer's pages can make room for the turned pixels.
    std::vector<SmartPage*> pinned;
    for (int position : {1, 2}) {
        int ox = 0, oy = 0;
        ilImage* image = paint.GetLayerImageAndOffset(&ox, &oy, paint.GetLayerHandle(position, stack));
        for (SmartPage* page : PinResidentPages(*ilSmartImage::isSmartImage(image)))
            pinned.push_back(page);
    }
    kyUndo::Manager* undo = kyUndo::Manager::global();
    const int groups = undo->groupCount(false), marks = document.marks;
    SmartPageMemoryFailAfter(0, 1 << 30);
    commitByPressingElsewhere();
    SmartPageMemoryFailAfter(0, 0);
    for (SmartPage* page : pinned)
        page->Unpin();
    ASSERT_EQ(paint.GetLayerCount(stack), 2) << "nothing merged";
    EXPECT_EQ(document.marks, marks) << "the document is as modified as before";
    std::vector<std::string> left;
    for (int g = groups; g < undo->groupCount(false); ++g)
        for (int c = 0; c < undo->groupAt(g)->commandCount(); ++c)
            left.push_back(undo->groupAt(g)->commandAt(c)->name());
    EXPECT_TRUE(left.empty()) << "the commit leaves no commands behind, first: " << (left.empty() ? "" : left[0]);
    EXPECT_TRUE(tool()->isFloating());
    tools::Affine2D kept, keptInverse;
    tool()->transforms(&kept, &keptInverse);
    EXPECT_EQ(kept.get(0, 1), matrix.get(0, 1));
    EXPECT_TRUE(paint.IsInProxy(stack)) << "shown turned, as before";
    EXPECT_FLOAT_EQ(paint.GetLayerOpacity(2, stack), 0.5f);
    EXPECT_FLOAT_EQ(paint.GetLayerOpacity(1, stack), 0.5f);
    // With memory again the same commit bakes the whole selection, turned.
    commitByPressingElsewhere();
    ASSERT_EQ(paint.GetLayerCount(stack), 1);
    EXPECT_GT(document.marks, marks);
    for (const int at : {62, 70, 77}) {
        EXPECT_EQ(layerPixel(1, at, 70), kRed) << at;
        EXPECT_EQ(layerPixel(1, 70, at), kRed) << at;
    }
    EXPECT_FLOAT_EQ(paint.GetLayerOpacity(1, stack), 0.5f);
}

}  // namespace

// The transform-layer tool on the headless canvas: its gestures through the
// recorded action (move, proportional and one-axis scale, rotation), the
// scale clamps, the readout, the undo steps of the open transform and its
// commit, the crop kept off a transform that ends where it began, and the
// recorded puck offset.
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/layer_text_obj.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"
#include "services/actions/action_manager.h"
#include "tools/pads/canvas_readout.h"
#include "tools/selection/select_tool.h"
#include "tools/selection/tests/counted_document.h"
#include "tools/transform/tests/transform_fixture.h"
#include "tools/transform/transform_layer_action.h"
#include "tools/transform/transform_layer_command.h"

#include <cmath>
#include <string>

namespace {

using namespace transform_test;

// A press at (50, 50) whose last drag ends at (60, 55) is a translation of 10 and 5. Both drags
// belong to one gesture, so one undo step is expected; the commit then adds a step of its own and
// changes the layer's offset, not its pixels.
TEST_F(TransformTool, AMoveFromTheOuterBandIsOneStepAndCommitsWithoutResampling)
{
    CountedDocument document;
    paintSquare();
    const std::vector<std::uint32_t> before = layerPixels();
    float x0 = 0, y0 = 0;
    layerOffset(x0, y0);
    gesture(3, 50, 50, {{55, 52}, {60, 55}});
    EXPECT_EQ(tool()->translationX, 10.0f);
    EXPECT_EQ(tool()->translationY, 5.0f);
    EXPECT_FALSE(tool()->inProxy);
    EXPECT_FALSE(bool(tool()->snapshot)) << "a move takes no snapshot";
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"TransformLayer"}));
    EXPECT_TRUE(tool()->hasPendingTransform());
    // Read after the gesture, so that the rise checked below comes from the commit.
    const int marks = document.marks;
    // Making another tool current is what commits the open transform, here and in the tests below.
    tools->setCurrentTool(kBrushToolId);
    EXPECT_GT(document.marks, marks) << "the commit marks the document";
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"TransformLayer", "TransformLayerCommit"}));
    float x1 = 0, y1 = 0;
    layerOffset(x1, y1);
    EXPECT_EQ(x1 - x0, 10.0f);
    EXPECT_EQ(y1 - y0, 5.0f);
    EXPECT_EQ(layerPixels(), before) << "moved, not resampled";
}

// The open transform holds a move of (10, 5) and a turn of 30 degrees when its commit is refused
// memory. Offset, pixels, document marks and undo groups must then all be as they were before the
// commit, so that half a transform is not left on the layer.
TEST_F(TransformTool, ACommitThatCannotBeDrawnLeavesTheLayerWhereAndAsItWas)
{
    CountedDocument document;
    paintSquare();
    const std::vector<std::uint32_t> before = layerPixels();
    float x0 = 0, y0 = 0;
    layerOffset(x0, y0);
    // The layer's own pages cannot make room for the turned picture.
    const std::vector<SmartPage*> pinned =
        PinResidentPages(*ilSmartImage::isSmartImage(paint.GetCurrentLayerImage(stack)));
    gesture(3, 50, 50, {{60, 55}});
    turn(30);
    const int marks = document.marks;
    // This call starts the refusals and the one with (0, 0) ends them. They span just the tool
    // change, so the gestures before it had their memory.
    SmartPageMemoryFailAfter(0, 1 << 30);
    tools->setCurrentTool(kBrushToolId);
    SmartPageMemoryFailAfter(0, 0);
    // The pins have done their work once the refusals end; they are released before the layer is
    // read back.
    for (SmartPage* page : pinned)
        page->Unpin();
    EXPECT_EQ(document.marks, marks) << "a commit that changed nothing does not mark the document";
    paintcore::LayerStack* layers = paint.GetCurrentLayerStack();
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(layers->GetCurrentLayer()->GetTransformStatus(), ilNoMemory);
    float x1 = 0, y1 = 0;
    layerOffset(x1, y1);
    EXPECT_EQ(x1, x0) << "the move is not kept without the turn";
    EXPECT_EQ(y1, y0);
    EXPECT_EQ(layerPixels(), before);
    // The two gestures keep their steps and no "TransformLayerCommit" follows them.
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"TransformLayer", "TransformLayer"}))
        << "the commit undoes nothing";
}

// A turn crops the layer around the canvas while it is open, after keeping
// a snapshot to give the cut pixels back. Without the memory for that
// snapshot nothing is cut: pixels far outside the canvas are still there
// once the layer is turned back.
TEST_F(TransformTool, ATurnWithoutTheMemoryForItsSnapshotCutsNothing)
{
    // The square gives the layer content on the canvas, beside the red block written far to the
    // right of it.
    paintSquare();
    ilImage* image = paint.GetCurrentLayerImage(stack);
    const std::vector<std::uint32_t> red(10 * 10, 0xFF0000FFu);
    const ilTile far(900, 100, 0, 10, 10, 1);
    ASSERT_EQ(image->writeTile(far, red.data(), far), 0);
    const std::vector<std::uint32_t> before = layerPixels();
    // The layer's pixels wait in the swap file, and no memory is given to
    // bring them back while the turn begins.
    for (SmartPage* page : PinResidentPages(*ilSmartImage::isSmartImage(image))) {
        // The page comes back pinned from PinResidentPages, so the pin is dropped before the page
        // is sent out.
        page->Unpin();
        SmartImageCache::Instance()->PageOut(page);
    }
    ZnTransformLayerTool* t = tool();
    t->puck->setRegion(2);
    // The refusals cover the press alone, because that is where the snapshot is attempted. The
    // drag and the release run with memory again, so the turn itself goes on without a snapshot.
    SmartPageMemoryFailAfter(0, 1 << 30);
    t->onPenPressed(at(150, 100));
    SmartPageMemoryFailAfter(0, 0);
    // 1.047 radians is about 60 degrees, which puts the pointer near (143.3, 125). The press at
    // (150, 100) reads as 90 degrees, so this is a turn of about 30.
    t->onPenDragged(at(100 + 50 * std::sin(1.047f), 100 + 50 * std::cos(1.047f)));
    t->onPenReleased(at(100 + 50 * std::sin(1.047f), 100 + 50 * std::cos(1.047f)));
    EXPECT_FALSE(bool(t->snapshot));
    // Turned back to the start, the layer holds every pixel it had.
    ASSERT_TRUE(kyUndo::Manager::global()->undoIt(nullptr));
    // Leaving the tool after the undo ends the transform where it began; the pixels are read after
    // that, so a loss at this point would show as well.
    tools->setCurrentTool(kBrushToolId);
    std::vector<std::uint32_t> farPixels(far.nx * far.ny);
    paint.GetCurrentLayerImage(stack)->readTile(far, farPixels.data(), far);
    EXPECT_EQ(farPixels, red);
    EXPECT_EQ(layerPixels(), before);
}

// A turn back to the start that cannot give the layer the pixels its turn
// cut off (the user is told) leaves the layer owed them: red pixels far
// outside the canvas, cut off by a turn whose undo had no memory.
class OwedPixels : public TransformTool {
protected:
    const ilTile far{900, 100, 0, 10, 10, 1};
    const std::vector<std::uint32_t> red = std::vector<std::uint32_t>(10 * 10, 0xFF0000FFu);

    // Leaves the tool back at its start with the red block still missing from the layer. The order
    // matters: `before` is taken while the layer is whole, the turn cuts the block off with memory
    // available, and the refusals cover just the undo.
    void turnAndFailTheGiveBack()
    {
        paintSquare();
        ASSERT_EQ(paint.GetCurrentLayerImage(stack)->writeTile(far, red.data(), far), 0);
        before = layerPixels();
        turn(60);
        // With the pages swapped out, giving the pixels back needs memory to bring them in. Were
        // they still resident, the refusals might not stop the undo from restoring the block.
        brush_test::SwapEverythingOut();
        SmartPageMemoryFailAfter(0, 1 << 30);
        kyUndo::Manager::global()->undoIt(nullptr);
        SmartPageMemoryFailAfter(0, 0);
        // Without this check the tests below could pass on a layer that had lost nothing.
        ASSERT_NE(farPixels(), red) << "the give-back failed";
    }
    // Reads the block from the current layer at the time of the call, so it can be compared before
    // and after a commit.
    std::vector<std::uint32_t> farPixels()
    {
        std::vector<std::uint32_t> pixels(far.nx * far.ny);
        paint.GetCurrentLayerImage(stack)->readTile(far, pixels.data(), far);
        return pixels;
    }
    std::vector<std::uint32_t> before;
};

// The commit that leaves the tool where the turn began gives them back.
TEST_F(OwedPixels, ACommitWhereTheTurnBeganGivesThemBack)
{
    turnAndFailTheGiveBack();
    // Memory is available again here, so the commit can do what the undo could not.
    tools->setCurrentTool(kBrushToolId);
    EXPECT_EQ(farPixels(), red);
    EXPECT_EQ(layerPixels(), before);
}

// A new turn keeps the snapshot that holds them, not one of the cut layer:
// turned back, the layer has them again.
TEST_F(OwedPixels, ANewTurnKeepsTheSnapshotThatHoldsThem)
{
    turnAndFailTheGiveBack();
    turn(60);
    // This undo takes back the second turn, this time with memory. A snapshot taken at the start
    // of that turn would have held the cut layer and could not have supplied the red block.
    ASSERT_TRUE(kyUndo::Manager::global()->undoIt(nullptr));
    EXPECT_EQ(farPixels(), red);
    tools->setCurrentTool(kBrushToolId);
    // Checked again after leaving the tool, since the commit must not cut off what the undo has
    // just returned.
    EXPECT_EQ(farPixels(), red);
    EXPECT_EQ(layerPixels(), before);
}

// Activating the tool and leaving it again is not a transform: no undo group appears, neither a
// step nor a commit.
TEST_F(TransformTool, LeavingWithoutAGestureRecordsNothing)
{
    const std::vector<std::uint32_t> before = layerPixels();
    tools->setCurrentTool(kBrushToolId);
    EXPECT_TRUE(groupNames().empty());
    EXPECT_EQ(layerPixels(), before);
}

TEST_F(TransformTool, JitterUnderAPixelReachesNoDragHandler)
{
    gesture(3, 50, 50, {{50.5f, 50.3f}, {50.9f, 49.2f}});
    EXPECT_EQ(tool()->translationX, 0.0f);
    EXPECT_TRUE(groupNames().empty());
}

// The factor is 1.005 raised to the drag in pixels: 100 pixels give about 1.65. The one-axis mode
// adds both components and applies the result to the axis with the larger one, so (30, 10) gives
// 1.005^40, about 1.22, on x, and (3, -40) gives 1.005^-37, about 0.83, on y. For the 2000 pixel
// layer 1.005^400 would be about 7.4, but 6000 / 2000 stops it at 3, before the general limit of
// 4.
TEST_F(TransformTool, ScalesFollowTheDragAndStopAtTheirLimits)
{
    ZnTransformLayerTool* t = tool();
    struct Case {
        int mode;
        float layerWidth;
        float dx, dy;
        float wantX, wantY;
    } const cases[] = {
        {ZnTransformLayerTool::kScale, 200, 100, 0, std::pow(1.005f, 100.0f), std::pow(1.005f, 100.0f)},
        {ZnTransformLayerTool::kAxisScale, 200, 30, 10, std::pow(1.005f, 40.0f), 1.0f},
        {ZnTransformLayerTool::kAxisScale, 200, 3, -40, 1.0f, std::pow(1.005f, -37.0f)},
        {ZnTransformLayerTool::kScale, 2000, 400, 0, 3.0f, 3.0f},  // 6000 pixels a side
        {ZnTransformLayerTool::kScale, 200, -800, 0, 0.1f, 0.1f},  // never below a tenth
        {ZnTransformLayerTool::kScale, 200, 800, 0, 4.0f, 4.0f},   // never above four times
    };
    for (const Case& c : cases) {
        t->mode = c.mode;
        // Zero means that no axis is chosen yet. Without this reset a case would inherit the axis
        // of the one before it.
        t->scaleAxis = 0;
        // The cases start from an identity matrix, so the limits apply to this drag's factor and
        // not to a scale left by an earlier one.
        t->openMatrix.setIdentity();
        t->layerWidth = t->layerHeight = c.layerWidth;
        t->pressCanvasX = t->pressCanvasY = 0.0f;
        t->computeScale(c.dx, c.dy);
        EXPECT_NEAR(t->scaleDeltaX, c.wantX, 1e-4) << c.mode << " " << c.dx << "," << c.dy;
        EXPECT_NEAR(t->scaleDeltaY, c.wantY, 1e-4) << c.mode << " " << c.dx << "," << c.dy;
    }
    // The one-axis scale keeps the axis it chose first.
    t->mode = ZnTransformLayerTool::kAxisScale;
    t->scaleAxis = 0;
    t->layerWidth = t->layerHeight = 200;
    t->computeScale(20, 2);
    // Taken alone, (0, 80) would choose y. The axis stays 1, which is x, as chosen by (20, 2), and
    // y keeps its factor of 1.
    t->computeScale(0, 80);
    EXPECT_EQ(t->scaleAxis, 1);
    EXPECT_EQ(t->scaleDeltaY, 1.0f);
}

// The press is refused its proxy, yet the gesture must still scale and the commit must still
// resample the layer. The test guards against a tool that believes in a proxy it did not get,
// which would leave the layer's pixels unchanged.
TEST_F(TransformTool, AGestureWhoseProxyTheMemoryRefusesStillCommitsTheScale)
{
    // A layer whose content lies away from its origin: the working copies
    // move it, which takes page memory.
    ilImageRef square(new ilMBMemoryImg(ilSize(kSide, kSide, 1, 4), ilUInt8, ilInterleaved));
    const std::vector<std::uint32_t> clear(std::size_t(kSide) * kSide, 0u), black(40 * 40, 0xFF000000u);
    // The whole image is cleared before the square is written, so what surrounds the square is
    // transparent.
    square->writeTile(ilTile(0, 0, 0, kSide, kSide, 1), clear.data(), ilTile(0, 0, 0, kSide, kSide, 1));
    square->writeTile(ilTile(80, 80, 0, 40, 40, 1), black.data(), ilTile(80, 80, 0, 40, 40, 1));
    paintcore::LayerStack* layers = paint.GetLayerStack(stack);
    layers->AddLayer(square.get(), nullptr, false, false, 0, false, 0, paintcore::LayerStack::kCurrent, false, 0, 0,
                     false);
    const std::vector<std::uint32_t> before = layerPixels();
    ZnTransformLayerTool* t = tool();
    t->puck->setRegion(1);
    // Refused page memory is short only when no layer's page can be
    // evicted to give its own.
    std::vector<SmartPage*> pinned;
    // The walk goes from the bottom layer up through the stack, because a page of another layer
    // could be evicted just as well as one of the new layer.
    for (paintcore::Layer* layer = layers->GetBottomLayer(); layer; layer = layer->GetAbove())
        for (SmartPage* page : PinResidentPages(*ilSmartImage::isSmartImage(layer->GetColorImage())))
            pinned.push_back(page);
    SmartPageMemoryFailAfter(0, 1 << 30);
    t->onPenPressed(at(100, 100));
    // Memory is back before the drag, so the missing proxy is the one thing that sets this gesture
    // apart from an ordinary scale.
    SmartPageMemoryFailAfter(0, 0);
    for (SmartPage* page : pinned)
        page->Unpin();
    ASSERT_FALSE(paint.IsInProxy(stack));
    EXPECT_FALSE(t->inProxy) << "the tool knows it has no proxy";
    // A drag of 139 pixels scales by 1.005^139, about 2, which is large enough to change the
    // layer's pixels.
    t->onPenDragged(at(239, 100));
    t->onPenReleased(at(239, 100));
    tools->setCurrentTool(kBrushToolId);
    EXPECT_NE(layerPixels(), before) << "the commit resamples the layer itself";
}

TEST_F(TransformTool, AProportionalScaleDragPreviewsInProxyAndShowsThePercentage)
{
    ZnTransformLayerTool* t = tool();
    t->puck->setRegion(1);
    t->onPenPressed(at(100, 100));
    // The proxy starts at the press, before any drag, and the readout already shows the unchanged
    // size.
    EXPECT_TRUE(t->inProxy);
    EXPECT_EQ(std::string(canvasReadout().text().asUTF8()), "100%");
    // +139 canvas pixels: 1.005^139 is just over 2.
    t->onPenDragged(at(239, 100));
    EXPECT_EQ(std::string(canvasReadout().text().asUTF8()), "200%");
    t->onPenReleased(at(239, 100));
    EXPECT_TRUE(canvasReadout().text().isEmpty());
    // On release the factor of the drag becomes part of the base, from which a later gesture
    // continues.
    EXPECT_NEAR(t->scaleBaseX, std::pow(1.005f, 139.0f), 1e-4);
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"TransformLayer"}));
}

// Angles are measured from the positive y axis towards positive x, so (100, 150) reads 0 and (150,
// 100) reads 90.
TEST_F(TransformTool, RotationReadsAnglesAboutThePivotWithADeadZone)
{
    ZnTransformLayerTool* t = tool();
    t->centreX = t->centreY = 100.0f;
    EXPECT_FLOAT_EQ(t->angleAt(150, 100), 90.0f);
    EXPECT_FLOAT_EQ(t->angleAt(100, 150), 0.0f);
    // The point is about 4.2 pixels from the pivot. Outside the dead zone the same direction would
    // read 45 degrees.
    EXPECT_FLOAT_EQ(t->angleAt(103, 103), 0.0f) << "within 5 pixels of the pivot";
    // A drag from 90 to 60 degrees turns by 30; the readout shows -30.
    t->puck->setRegion(2);
    t->onPenPressed(at(150, 100));
    // The sine goes with x and the cosine with y to match angleAt, so 60 degrees lies near (143.3,
    // 125).
    const float r = 50.0f, a = 60.0f * 3.14159265f / 180.0f;
    t->onPenDragged(at(100 + r * std::sin(a), 100 + r * std::cos(a)));
    EXPECT_NEAR(t->rotationDelta, 30.0f, 1e-3)
        << t->centreX << "," << t->centreY << " press " << t->pressCanvasX << "," << t->pressCanvasY;
    // The two escaped bytes are the degree sign in UTF-8.
    EXPECT_EQ(std::string(canvasReadout().text().asUTF8()), "-30\xC2\xB0");
    t->onPenReleased(at(100 + r * std::sin(a), 100 + r * std::cos(a)));
    EXPECT_NEAR(t->rotationBase, 30.0f, 1e-3);
}

TEST_F(TransformTool, TheCommitFiltersChangeAtHalfAndDoubleSize)
{
    struct Case {
        float scale;
        int reduce, enlarge;
    } const cases[] = {{0.49f, 2, 1}, {0.5f, 1, 1}, {1.0f, 1, 1}, {1.99f, 1, 1}, {2.0f, 1, 2}, {3.0f, 1, 2}};
    for (const Case& c : cases) {
        // Zero is not an expected value, so a filter that the call left unset would fail the
        // comparison.
        int reduce = 0, enlarge = 0;
        ZnTransformLayerTool::commitFilters(c.scale, reduce, enlarge);
        EXPECT_EQ(reduce, c.reduce) << c.scale;
        EXPECT_EQ(enlarge, c.enlarge) << c.scale;
    }
}

TEST_F(TransformTool, TheActivationRecordsThePucksOffset)
{
    // The fixture has already made the tool current. It is left first so that the offset can be
    // set on the puck before the activation that records it.
    tools->setCurrentTool(kBrushToolId);
    ZnTransformLayerTool* t = tool();
    ASSERT_TRUE(t->puck);
    t->puck->setOffset(7, -3);
    tools->setCurrentTool(kTransformLayerToolId);
    ASSERT_NE(t->action, nullptr);
    EXPECT_EQ(t->action->puckOffsetX, 7);
    EXPECT_EQ(t->action->puckOffsetY, -3);
    EXPECT_TRUE(t->puck->isCloseTabEnabled()) << "not spring-loaded";
}

}  // namespace

// Gives the tests one pixel to watch that a crop around the canvas removes.
class TransformCrop : public TransformTool {
protected:
    static constexpr std::uint32_t kRed = 0xFF0000FFu;
    // A red pixel far right of the canvas, beyond the margin the crop keeps.
    void paintFarPixel()
    {
        const ilTile one(800, 100, 0, 1, 1, 1);
        paint.GetCurrentLayerImage(stack)->writeTile(one, &kRed, one);
    }
    // The value starts at 0, so a read that delivers nothing does not pass for red.
    std::uint32_t farPixel()
    {
        std::uint32_t pixel = 0;
        const ilTile one(800, 100, 0, 1, 1, 1);
        paint.GetCurrentLayerImage(stack)->readTile(one, &pixel, one);
        return pixel;
    }
};

TEST_F(TransformCrop, TurningBackToTheStartKeepsWhatLiesBeyondTheCanvas)
{
    paintFarPixel();
    ASSERT_EQ(farPixel(), kRed);
    turn(30);
    ASSERT_TRUE(tool()->inProxy);
    // Both turns press at 90 degrees; the first drags to 60 and the second to 120, so the
    // rotations add up to 30 - 30 = 0.
    turn(-30);
    EXPECT_TRUE(tool()->openMatrix.isIdentity());
    // Read before the tool is left, so the pixel must have been restored by the second gesture and
    // not by a commit.
    EXPECT_EQ(farPixel(), kRed) << "the crop is undone in the step that ends at the start";
    tools->setCurrentTool(kBrushToolId);
    // The transform ended where it began, so leaving adds no "TransformLayerCommit" to the two
    // steps.
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"TransformLayer", "TransformLayer"}));
    EXPECT_EQ(farPixel(), kRed);
}

// Undo must restore both sides of the open transform: the layer's pixels from before the crop, and
// the tool's state, with an identity matrix and no proxy.
TEST_F(TransformCrop, UndoingTheFirstStepRestoresThePixelsFromBeforeTheCrop)
{
    paintFarPixel();
    turn(30);
    EXPECT_NE(farPixel(), kRed) << "cropped while the transform is open";
    ASSERT_EQ(groupNames(), (std::vector<std::string>{"TransformLayer"}));
    bool flagged = false;
    kyUndo::Manager::global()->undoIt(&flagged);
    EXPECT_EQ(farPixel(), kRed);
    EXPECT_TRUE(tool()->openMatrix.isIdentity());
    EXPECT_FALSE(tool()->inProxy);
    // Redone, the turn is open again.
    kyUndo::Manager::global()->doIt(&flagged);
    // Redo brings back the open turn and its proxy, not a committed result.
    EXPECT_NEAR(tool()->openMatrix.toViewTransform().rotation, 30.0f, 1e-3);
    EXPECT_TRUE(tool()->inProxy);
}

class TransformText : public TransformTool {
protected:
    // A text layer "Ab" at (100, 100), current, measured and drawn.
    void addTextLayer()
    {
        paintcore::LayerTextStyle style;
        const char* run = "Ab";
        const float position[2] = {100, 100};
        text = new paintcore::LayerTextObj(&run, &style, 1, 1.0f, 1.0f, 0.0f, position);
        // The fixture takes a reference of its own, which the destructor gives back.
        text->Ref();
        ASSERT_NE(paint.AddTextLayer(text, 60, 80, -2), -1);
        ASSERT_TRUE(paint.IsTextLayer(-2, -2));
    }
    ~TransformText() override
    {
        // Null when a test ends without having called addTextLayer.
        if (text)
            text->Unref();
    }
    // Asks the current layer for its text object instead of using the kept pointer, so the checks
    // see what the layer holds.
    paintcore::LayerTextObj* layerText() { return paint.GetLayerTextObj(paint.GetLayerHandle(-2, -2)); }
    paintcore::LayerTextObj* text = nullptr;
};

// A text layer takes a transform as new text values: the move changes its position and the scale
// its scale, with one undo step per gesture. Nothing is left open, so there is no proxy and
// nothing to commit on leaving.
TEST_F(TransformText, EachGestureOnATextLayerIsATextStepAndNoResampling)
{
    addTextLayer();
    // Re-activated on the text layer.
    tools->setCurrentTool(kBrushToolId);
    // The text layer was added while the tool was already current; activating it again lets it
    // begin on that layer.
    tools->setCurrentTool(kTransformLayerToolId);
    // The drag of (20, 10) moves the text from (100, 100) to (120, 110).
    gesture(3, 50, 50, {{70, 60}});
    float x = 0, y = 0;
    layerText()->GetPosition(&x, &y);
    EXPECT_EQ(x, 120.0f);
    EXPECT_EQ(y, 110.0f);
    gesture(1, 50, 50, {{90, 50}});
    float sx = 0, sy = 0;
    layerText()->GetScale(&sx, &sy);
    EXPECT_NEAR(sx, std::pow(1.005f, 40.0f), 1e-4);
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"TransformTextCommand", "TransformTextCommand"}));
    EXPECT_FALSE(tool()->inProxy);
    tools->setCurrentTool(kBrushToolId);
    EXPECT_EQ(groupNames().size(), 2u) << "leaving adds no commit";
    bool flagged = false;
    // Undoes the scale, the later of the two steps, so the factor returns to 1 while the position
    // stays at 120.
    kyUndo::Manager::global()->undoIt(&flagged);
    layerText()->GetScale(&sx, &sy);
    EXPECT_EQ(sx, 1.0f);
    layerText()->GetPosition(&x, &y);
    EXPECT_EQ(x, 120.0f) << "the move stays";
}

// The undo arrives while the brush is current, so the tool just notes that a transform waits to be
// restored. The next activation reopens it with its translation of (10, 5), and it can then be
// committed a second time.
TEST_F(TransformTool, UndoingACommitWithAnotherToolCurrentReopensTheTransformAtTheNextActivation)
{
    float x0 = 0, y0 = 0;
    layerOffset(x0, y0);
    gesture(3, 50, 50, {{60, 55}});
    tools->setCurrentTool(kBrushToolId);
    ASSERT_EQ(groupNames().back(), "TransformLayerCommit");
    bool flagged = false;
    kyUndo::Manager::global()->undoIt(&flagged);
    ZnTransformLayerTool* t = tool();
    EXPECT_TRUE(t->restorePending);
    EXPECT_FALSE(t->isEngaged());
    tools->setCurrentTool(kTransformLayerToolId);
    EXPECT_FALSE(t->restorePending);
    EXPECT_EQ(t->translationX, 10.0f);
    EXPECT_EQ(t->translationY, 5.0f);
    EXPECT_TRUE(t->hasPendingTransform());
    float x1 = 0, y1 = 0;
    layerOffset(x1, y1);
    EXPECT_EQ(x1 - x0, 10.0f) << "shown where the open transform puts it";
    // Commits without a change of tool, so the tool's state can be checked right after it.
    tools->finishPendingOperations(1);
    EXPECT_EQ(groupNames().back(), "TransformLayerCommit");
    EXPECT_FALSE(t->hasPendingTransform());
    layerOffset(x1, y1);
    // Still 10 and not 20: the second commit does not add the move to an offset that already shows
    // it.
    EXPECT_EQ(x1 - x0, 10.0f);
}

TEST_F(TransformTool, AReplayRepeatsTheMoveFromTheRecordedPuck)
{
    kyActionManager& actions = kyActionManager::instance();
    tools->setCurrentTool(kBrushToolId);
    float x0 = 0, y0 = 0;
    layerOffset(x0, y0);
    // Recording starts before the tool is activated and stops after it is left, so the activation
    // with its puck offset and the commit are both part of what is replayed.
    actions.startRecording();
    tools->setCurrentTool(kTransformLayerToolId);
    ZnTransformLayerTool* t = tool();
    // The puck appears under the pointer; moving out to its outer band
    // leaves it in place, so the press there moves.
    t->onPenHovered(at(60, 60));
    // 55 pixels from the puck's centre lies between the rings at 47 and 62, which is region 3, the
    // one that moves the layer.
    t->onPenHovered(at(60 + 55, 60));
    ASSERT_EQ(t->puck->region(), 3);
    t->onPenPressed(at(115, 60));
    t->onPenDragged(at(125, 65));
    t->onPenReleased(at(125, 65));
    tools->setCurrentTool(kBrushToolId);
    actions.stopRecording();
    float x1 = 0, y1 = 0;
    layerOffset(x1, y1);
    ASSERT_EQ(x1 - x0, 10.0f);

    paintcore::PaintManager::LayerPlacement back;
    back.x = x0;
    back.y = y0;
    // The layer is put back where it started, so an offset of 10 after the replay can come from
    // the replayed move alone.
    paint.TransformLayerFloat(back, -2);
    kyActionPlaybackResult result;
    ASSERT_TRUE(actions.play(result));
    layerOffset(x1, y1);
    EXPECT_EQ(x1 - x0, 10.0f) << "the move replayed";
    EXPECT_EQ(y1 - y0, 5.0f);
    EXPECT_FALSE(t->puck->isCloseTabEnabled()) << "no close button in a replay";
}

// A press on the close tab, region -1, ends the tool in both cases. An ordinary activation returns
// to the tool that was current before; a spring-loaded one is taken off and the brush beneath it
// is current again.
TEST_F(TransformTool, TheCloseButtonLeavesForThePreviousToolAndASpringLoadedToolHasNone)
{
    tools->addTool(new ZnRectSelect(tools));
    tools->setCurrentTool(kRectSelectToolId);
    tools->setCurrentTool(kTransformLayerToolId);
    ZnTransformLayerTool* t = tool();
    EXPECT_TRUE(t->puck->isCloseTabEnabled());
    t->puck->setRegion(-1);
    t->onPenPressed(at(50, 50));
    EXPECT_EQ(tools->currentTool()->id(), kRectSelectToolId);

    tools->setCurrentTool(kBrushToolId);
    tools->pushTemporaryTool(kTransformLayerToolId);
    ASSERT_TRUE(tools->isTemporaryTool(kTransformLayerToolId));
    EXPECT_FALSE(t->puck->isCloseTabEnabled());
    // The region is set by hand although the tab is disabled, to show that a press there still
    // ends the spring-loaded tool.
    t->puck->setRegion(-1);
    t->onPenPressed(at(50, 50));
    EXPECT_FALSE(tools->isToolActive(kTransformLayerToolId)) << "the spring-loaded tool ends";
    EXPECT_EQ(tools->currentTool()->id(), kBrushToolId);
}

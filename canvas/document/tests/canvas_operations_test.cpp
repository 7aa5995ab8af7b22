// The canvas operations on a real stack: the canvas box and layers after a
// crop, grow, scale and quarter turn and after their undo, flips, the
// colour adjustment records, and the progress window of a scale.
#include "canvas/document/canvas_operations.h"
#include "canvas/document/view_commands.h"
#include "document_fixture.h"

#include "actions/undo/undo_actions.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"

#include <functional>

namespace {

// A 4 x 3 picture of distinct opaque words, counted from the bottom row.
ilImageRef numbered(int width, int height)
{
    // The alpha byte is 0xFF and the low bits hold the index plus one, so a 4 x 3 picture runs
    // from 0xFF000001 to 0xFF00000C. No word is 0, which keeps the picture's own pixels apart from
    // the 0 that layerPixels gives outside a layer's image.
    ilImageRef image = solidImage(width, height, 0u);
    std::vector<std::uint32_t> words(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = 0xFF000000u | std::uint32_t(i + 1);
    // The same tile names the area written in the image and the layout of the buffer, since the
    // buffer holds exactly the whole picture.
    const ilTile whole(0, 0, 0, width, height, 1);
    image->writeTile(whole, words.data(), whole);
    return image;
}

// Reads through the global manager without a null check, so a test that has set the global manager
// to null must not call it.
kyUndo::Group* lastGroup() { return kyUndo::Manager::global()->groupAt(-1); }

class Operations : public DocumentTest {};

TEST_F(Operations, ACropKeepsTheIntersectionUnlessKeepWholeAndUndoes)
{
    makeCanvas(100, 80, solidImage(100, 80, kOpaqueRed).get());
    const ilTile old = canvas();
    ASSERT_EQ(old, ilTile(0, 0, 0, 100, 80, 1));
    // The asked box spans 50 to 150 across and 40 to 120 up. Its overlap with the 100 x 80 canvas
    // is 50 to 100 and 40 to 80, hence the 50 x 40 result.
    ASSERT_TRUE(performCrop(old, ilTile(50, 40, 0, 100, 80, 1), false, nullptr));
    EXPECT_EQ(canvas(), ilTile(50, 40, 0, 50, 40, 1));
    EXPECT_STREQ(lastGroup()->name(), "CropCommand");
    EXPECT_EQ(openUndoGroup(), nullptr);
    const std::vector<std::uint32_t> cut = layerPixels(1);
    EXPECT_EQ(cut.front(), kOpaqueRed);
    ZnUndoAction().perform();
    EXPECT_EQ(canvas(), old);

    // The undo above brought the old box back, so this second crop starts from the same canvas and
    // differs only in the keep-whole flag. Its first pixel is canvas point (50, 40), inside the
    // old box; its last is (149, 119), outside it.
    ASSERT_TRUE(performCrop(old, ilTile(50, 40, 0, 100, 80, 1), true, nullptr));
    EXPECT_EQ(canvas(), ilTile(50, 40, 0, 100, 80, 1));
    const std::vector<std::uint32_t> whole = layerPixels(1);
    EXPECT_EQ(whole.front(), kOpaqueRed) << "inside the old canvas";
    EXPECT_EQ(whole.back(), 0u) << "new canvas beyond the old one is empty";
}

TEST_F(Operations, ARefusedCanvasIsHeldToOneToSixThousandFourHundredASide)
{
    makeCanvas(100, 80);
    const ilTile old = canvas();
    // Keep-whole is set so that the result is not cut to the old 100 x 80 box and the clamp shows
    // by itself: 50000 comes down to 6400 and -3 goes up to 1.
    ASSERT_TRUE(performCrop(old, ilTile(0, 0, 0, 50000, -3, 1), true, nullptr));
    EXPECT_EQ(canvas(), ilTile(0, 0, 0, 6400, 1, 1));
    // The first box is the one scaled from. With a width of 0 there is no factor that leads to the
    // new width of 100, so the call has to refuse.
    EXPECT_FALSE(performScaleCanvas(ilTile(0, 0, 0, 0, 80, 1), 100, 0, old, 100, 0, nullptr))
        << "no scale from an empty canvas";
}

TEST_F(Operations, GrowingCutsTheLayersFirstAndUndoGivesBackTheView)
{
    makeCanvas(100, 100, solidImage(140, 140, kOpaqueBlue).get());
    // The transform is copied, changed and set again before the grow, so the last check compares
    // against a pan this test chose. Restoring the canvas box alone would not satisfy it.
    paintcore::ViewTransform panned = *paint.GetViewTransform(-2);
    panned.panX = 7.0f;
    panned.panY = -3.0f;
    paint.SetViewTransform(&panned, -2);
    const ilTile old = canvas();
    ASSERT_TRUE(performGrowCanvas(old, ilTile(0, -50, 0, 100, 150, 1)));
    EXPECT_EQ(canvas(), ilTile(0, -50, 0, 100, 150, 1));
    EXPECT_STREQ(lastGroup()->name(), "GrowCanvasCommand");
    // The grown box runs from y = -50 to 99. The first word read is therefore in the 50 added
    // rows, and the last, at (99, 99), is in the old canvas.
    const std::vector<std::uint32_t> grown = layerPixels(1);
    EXPECT_EQ(grown.front(), 0u) << "the added rows are empty: the layer was cut to 100 x 100";
    EXPECT_EQ(grown.back(), kOpaqueBlue);
    EXPECT_EQ(openUndoGroup(), nullptr);
    ZnUndoAction().perform();
    EXPECT_EQ(canvas(), old);
    EXPECT_EQ(*paint.GetViewTransform(-2), panned);
}

TEST_F(Operations, ScalingToTheSameBoxChangesOnlyTheResolution)
{
    makeCanvas(40, 30, numbered(40, 30).get());
    const std::vector<std::uint32_t> before = layerPixels(1);
    const ilTile box = canvas();
    // Constructing the double registers it as the progress window and its destructor unregisters
    // it, so it must exist before the scale runs. Its count staying 0 shows that no window was
    // opened.
    ProgressWindowDouble window;
    ASSERT_TRUE(performScaleCanvas(box, 100.0f, 0, box, 300.0f, 0, nullptr));
    float value = 0;
    int unit = -1;
    document->resolution(value, unit);
    EXPECT_EQ(value, 300.0f);
    // Box and pixels do not change, so the group holds a single command, and undoing it has to
    // bring back the old resolution of 100.
    EXPECT_EQ(lastGroup()->commandCount(), 1) << "no block commands, no layer records";
    EXPECT_EQ(layerPixels(1), before);
    EXPECT_EQ(window.shown, 0);
    ZnUndoAction().perform();
    document->resolution(value, unit);
    EXPECT_EQ(value, 100.0f);
}

TEST_F(Operations, UndoingAScaleRestoresPixelsResolutionAndView)
{
    makeCanvas(40, 30, numbered(40, 30).get());
    const std::vector<std::uint32_t> before = layerPixels(1);
    const paintcore::ViewTransform view0 = *paint.GetViewTransform(-2);
    const ilTile old = canvas();
    // The new box has twice the sides and the same centre: 40 x 30 around (20, 15) becomes 80 x 60
    // starting at (-20, -15).
    ASSERT_TRUE(performScaleCanvas(old, 100.0f, 0, ilTile(-20, -15, 0, 80, 60, 1), 200.0f, 0, nullptr));
    EXPECT_EQ(canvas(), ilTile(-20, -15, 0, 80, 60, 1));
    EXPECT_STREQ(lastGroup()->name(), "ScaleCanvasCommand");
    EXPECT_FALSE(view->isDrawingBlocked());
    const std::vector<std::uint32_t> scaled = layerPixels(1);
    // Row 30, column 40 of the 80-wide result is canvas point (20, 15), the shared centre. Only
    // the alpha is checked, because scaling may blend neighbouring words into new colours.
    EXPECT_EQ(scaled[std::size_t(30) * 80 + 40] >> 24, 0xFFu) << "the middle is covered";
    EXPECT_TRUE(document->isModified());
    ZnUndoAction().perform();
    EXPECT_EQ(canvas(), old);
    EXPECT_EQ(layerPixels(1), before);
    float value = 0;
    int unit = -1;
    document->resolution(value, unit);
    EXPECT_EQ(value, 100.0f);
    EXPECT_EQ(*paint.GetViewTransform(-2), view0);
    EXPECT_FALSE(view->isDrawingBlocked());
    // The document counts changes, and a change reported while undoing counts back. The scale and
    // its undo must therefore cancel out to 0, or the sketch would still ask to be saved.
    EXPECT_FALSE(document->isModified()) << "the undone scale leaves no change behind";
}

TEST_F(Operations, AScaleShowsProgressFromTwoLayersOfSixteenMillionPixels)
{
    struct Case {
        int layers, width;
        bool shown;
    };
    // The pixels are layers times the new area. Two layers at 2829 a side make 16,006,482 and show
    // the window; at 2828 they make 15,995,168 and do not. One layer at 4000 makes 16,000,000 and
    // still shows none, so the layer count matters too.
    for (const Case& c : {Case{1, 4000, false}, Case{2, 2829, true}, Case{2, 2828, false}}) {
        makeCanvas(100, 100);
        // Starts at 1 because makeCanvas has already added the first layer.
        for (int i = 1; i < c.layers; ++i)
            addLayer(nullptr);
        // Made anew for each case, so the count of shown windows starts at 0 each time.
        ProgressWindowDouble window;
        ASSERT_TRUE(performScaleCanvas(canvas(), 100.0f, 0, ilTile(0, 0, 0, c.width, c.width, 1), 100.0f, 0, nullptr));
        EXPECT_EQ(window.shown, c.shown ? 1 : 0) << c.layers << " layers to " << c.width;
        // The flag is recorded only when the window runs, and it starts out false, so checking it
        // says something only in the case that shows the window.
        if (c.shown) {
            EXPECT_FALSE(window.cancellable);
        }
    }
}

TEST_F(Operations, AQuarterTurnSwapsTheSidesAndUndoes)
{
    makeCanvas(4, 3, numbered(4, 3).get());
    const std::vector<std::uint32_t> before = layerPixels(1);
    ASSERT_TRUE(performRotateCanvas(true));
    EXPECT_STREQ(lastGroup()->name(), "Rotate");
    EXPECT_EQ(openUndoGroup(), nullptr);
    const ilTile turned = canvas();
    EXPECT_EQ(turned.nx, 3);
    EXPECT_EQ(turned.ny, 4);
    EXPECT_TRUE(document->isModified());
    // Every word is still there once.
    std::vector<std::uint32_t> after = layerPixels(1), sortedBefore = before;
    // A turn moves words to other places and changes the row length, so the two lists cannot be
    // compared in order. Equal sorted lists prove that no word was lost, doubled or blended, but
    // not which way the picture turned.
    std::sort(after.begin(), after.end());
    std::sort(sortedBefore.begin(), sortedBefore.end());
    EXPECT_EQ(after, sortedBefore);
    ZnUndoAction().perform();
    EXPECT_EQ(canvas().nx, 4);
    EXPECT_EQ(layerPixels(1), before);
    EXPECT_FALSE(document->isModified()) << "the undone turn leaves no change behind";
}

TEST_F(Operations, AFailedTurnLeavesNoOpenGroup)
{
    makeCanvas(64, 40, solidImage(64, 40, kOpaqueRed).get());
    // The turned canvas would be 64 high.
    paint.SetImageSizeLimits(50, 40960000);
    // The limit is lowered only after makeCanvas, since the canvas is itself 64 wide and already
    // over 50. The paint manager is shared between tests; the fixture's constructor sets the usual
    // limits again for the next one.
    EXPECT_FALSE(performRotateCanvas(false));
    EXPECT_EQ(openUndoGroup(), nullptr);
    EXPECT_EQ(canvas().nx, 64);
}

// What a refused turn or flip must leave as it was.
struct CanvasState {
    ilTile canvas;
    paintcore::ViewTransform view;
    std::vector<std::vector<std::uint32_t>> layers;
    int groups;
    int modified;
    // Compares each field by hand: a field added to the struct must be added here too, or a change
    // in it would go unnoticed.
    bool operator==(const CanvasState& o) const
    {
        return canvas == o.canvas && view == o.view && layers == o.layers && groups == o.groups &&
               modified == o.modified;
    }
};

TEST_F(Operations, ATurnOrFlipThePaintCoreRefusesLeavesTheCanvasAsItWas)
{
    struct Case {
        const char* name;
        std::function<bool()> run;
    };
    const Case cases[] = {
        {"turn right", [] { return performRotateCanvas(true); }},
        {"turn left", [] { return performRotateCanvas(false); }},
        {"canvas flip", [] { return FlipCommand::performCommand(1, false); }},
        {"layer flip", [] { return FlipCommand::performCommand(0, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both layers reach beyond the canvas: the cuts before the step
        // change them.
        makeCanvas(64, 48, numbered(96, 80).get());
        addLayer(numbered(80, 70).get());
        // Takes a fresh snapshot at each call, so the same reading serves before the step, after
        // each refusal and after the undo.
        const auto state = [&] {
            CanvasState s{canvas(),
                          *paint.GetViewTransform(-2),
                          {},
                          kyUndo::Manager::global()->groupCount(false),
                          document->modifiedCount()};
            for (const int position : {1, 2}) {
                int x = 0, y = 0;
                ilImage* image = paint.GetLayerImageAndOffset(&x, &y, paint.GetLayerHandle(position, -2));
                // The box is in image coordinates, so subtracting the layer's offset fixes it to
                // the canvas from (-16, -16). Its 128 x 112 size is the larger picture's 96 x 80
                // with 16 spare on each side, so a cut or shift beyond the canvas edge shows as
                // well.
                s.layers.push_back(readPixels(image, ilTile(-x - 16, -y - 16, 0, 128, 112, 1)));
            }
            return s;
        };
        const CanvasState before = state();
        // Each round lets one more page through before memory is refused: first none, then one,
        // and so on until the step succeeds. This way the failure strikes at each successive page
        // request of the step.
        int refusals = 0;
        for (;; ++refusals) {
            // Ends the test with a failure, instead of looping forever, if the step never
            // succeeds.
            ASSERT_LT(refusals, 2000);
            // Refused page memory is short only when no layer's page can be
            // evicted to give its own.
            std::vector<SmartPage*> pinned;
            // The pages are collected again each round, because a run may change which ones are
            // resident.
            for (paintcore::Layer* layer = paint.GetCurrentLayerStack()->GetBottomLayer(); layer;
                 layer = layer->GetAbove())
                for (SmartPage* page : PinResidentPages(*ilSmartImage::isSmartImage(layer->GetColorImage())))
                    pinned.push_back(page);
            SmartPageMemoryFailAfter(refusals, 1 << 30);
            // The result is kept and not asserted at once. A failing ASSERT returns from the test,
            // which would leave the refusal switched on and the pages pinned.
            const bool done = c.run();
            SmartPageMemoryFailAfter(0, 0);
            for (SmartPage* page : pinned)
                page->Unpin();
            if (done)
                break;
            ASSERT_TRUE(state() == before) << "after " << refusals << " pages";
            ASSERT_EQ(openUndoGroup(), nullptr);
        }
        // At least two runs must have been refused; otherwise the checks inside the loop would
        // have proved little.
        EXPECT_GT(refusals, 1);
        EXPECT_FALSE(state() == before);
        // However many runs were refused, only the successful one may add an undo group.
        EXPECT_EQ(kyUndo::Manager::global()->groupCount(false), before.groups + 1);
        ZnUndoAction().perform();
        CanvasState back = state();
        EXPECT_TRUE(kyUndo::Manager::global()->canRedo());
        back.groups = before.groups;  // the undone step stays, to be redone
        EXPECT_TRUE(back == before) << "one undo takes the whole step back";
    }
}

TEST_F(Operations, AProxyEntryTheMemoryRefusesFailsItsCommand)
{
    // Content away from the layer's origin: the working copies move it.
    ilImageRef picture = solidImage(64, 48, 0u);
    const std::vector<std::uint32_t> square(100, kOpaqueRed);
    picture->writeTile(ilTile(20, 10, 0, 10, 10, 1), square.data(), ilTile(20, 10, 0, 10, 10, 1));
    makeCanvas(64, 48, picture.get());
    kyUndo::Group* group = kyUndo::Manager::global()->newGroup("Select", false);
    const std::vector<SmartPage*> pinned =
        PinResidentPages(*ilSmartImage::isSmartImage(paint.GetCurrentLayerImage(-2)));
    // Refuses from the very first page, with the layer's resident pages pinned so that none can be
    // evicted to make room.
    SmartPageMemoryFailAfter(0, 1 << 30);
    const bool entered = addEnterProxyCommand(group, true);
    SmartPageMemoryFailAfter(0, 0);
    for (SmartPage* page : pinned)
        page->Unpin();
    // The failure has to show in three places: the return value, the stack staying out of the
    // proxy, and the group turning invalid.
    EXPECT_FALSE(entered);
    EXPECT_FALSE(paint.IsInProxy(-2));
    EXPECT_FALSE(group->isValid());
}

TEST_F(Operations, AVerticalCanvasFlipFlipsEveryLayerAndKeepsTheCurrentOne)
{
    makeCanvas(4, 3, numbered(4, 3).get());
    addLayer(numbered(4, 3).get());
    // The lower layer is made current on purpose, so the check after the flip notices if working
    // through the layers leaves another one current.
    paint.SetCurrentLayer(1, -2, 0, 0);
    const std::vector<std::uint32_t> before = layerPixels(1);
    ASSERT_TRUE(FlipCommand::performCommand(1, false));
    EXPECT_STREQ(lastGroup()->name(), "FlipCommand");
    EXPECT_EQ(paint.GetCurrentLayerPosition(-2), 1);
    // Both layers were given the same picture, so the words read from layer 1 serve as the
    // reference for both. Row y must hold the old row 2 - y with the columns unchanged.
    for (int layer : {1, 2}) {
        const std::vector<std::uint32_t> flipped = layerPixels(layer);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(flipped[std::size_t(y * 4 + x)], before[std::size_t((2 - y) * 4 + x)]) << layer;
    }
    ZnUndoAction().perform();
    EXPECT_EQ(layerPixels(2), before);

    // The flag limits the flip to the current layer, and 0 mirrors left to right: column 0 now
    // holds what column 3 held in the four-wide row.
    ASSERT_TRUE(FlipCommand::performCommand(0, true));
    const std::vector<std::uint32_t> mirrored = layerPixels(1);
    EXPECT_EQ(mirrored[0], before[3]);
    EXPECT_EQ(layerPixels(2), before) << "only the current layer";
}

TEST(ColourAdjustment, TheRecordOfEachType)
{
    // Type 1 passes its values on as given, except that a lightness of exactly 0 becomes 0.01;
    // -0.5 goes through unchanged.
    const paintcore::ColorAdjustParm lightness = colorAdjustParameters(1, 0.2f, 0.3f, 0.0f, 0.0f);
    EXPECT_EQ(lightness.mode, paintcore::kAdjustHueSaturationLightness);
    EXPECT_EQ(lightness.subMode, 2);
    EXPECT_FLOAT_EQ(lightness.hue[1], 0.2f);
    EXPECT_FLOAT_EQ(lightness.saturation[1], 0.3f);
    EXPECT_FLOAT_EQ(lightness.lightness[1], 0.01f) << "a lightness of exactly 0";
    EXPECT_FLOAT_EQ(colorAdjustParameters(1, 0, 0, -0.5f, 0).lightness[1], -0.5f);
    // Type 3 ignores the 0.7 values and uses a fixed record: hue 0, saturation -1, lightness 0.1.
    const paintcore::ColorAdjustParm gray = colorAdjustParameters(3, 0.7f, 0.7f, 0.7f, 1.0f);
    EXPECT_EQ(gray.mode, paintcore::kAdjustHueSaturationLightness);
    EXPECT_FLOAT_EQ(gray.hue[1], 0.0f);
    EXPECT_FLOAT_EQ(gray.saturation[1], -1.0f);
    EXPECT_FLOAT_EQ(gray.lightness[1], 0.1f);
    EXPECT_EQ(colorAdjustParameters(4, 0, 0, 0, 0).mode, paintcore::kAdjustInvert);
    // A type with no case of its own, such as 9, ends up as an inversion just like type 4.
    EXPECT_EQ(colorAdjustParameters(9, 0, 0, 0, 0).mode, paintcore::kAdjustInvert);
    EXPECT_EQ(colorAdjustParameters(0, 0.1f, 0.2f, 0, 0).mode, paintcore::kAdjustBrightnessContrast);
    const paintcore::ColorAdjustParm balance = colorAdjustParameters(2, 0.5f, -0.25f, 0.0f, 1.0f);
    EXPECT_EQ(balance.mode, paintcore::kAdjustColorBalance);
    EXPECT_TRUE(balance.keepSaturation);
    // The sign picks the primary and the size is the amount: 0.5 gives blue 0.5, -0.25 gives
    // magenta 0.25, and 0 falls on the cyan side with amount 0. All three ranges get the same
    // values. Building the record with SetColorBalance keeps its storage rules out of the test.
    paintcore::ColorAdjustParm expected;
    for (int range = 0; range < 3; ++range) {
        expected.SetColorBalance(range, paintcore::kBlue, 0.5f);
        expected.SetColorBalance(range, paintcore::kMagenta, 0.25f);
        expected.SetColorBalance(range, paintcore::kCyan, 0.0f);
    }
    for (int range = 0; range < 3; ++range)
        for (int primary = 0; primary < 6; ++primary)
            EXPECT_FLOAT_EQ(balance.balance[range][primary], expected.balance[range][primary]);
}

TEST_F(Operations, AnInversionIsOneUndoableGroup)
{
    makeCanvas(4, 3, solidImage(4, 3, kOpaqueRed).get());
    ASSERT_TRUE(performAdjustColor(4, 0, 0, 0, 0));
    EXPECT_STREQ(lastGroup()->name(), "AdjustColor");
    // Only the colour bytes turn over: red FF becomes 00, green and blue become FF, and alpha
    // stays FF.
    EXPECT_EQ(layerPixels(1).front(), 0xFFFFFF00u) << "red inverted is cyan";
    ZnUndoAction().perform();
    EXPECT_EQ(layerPixels(1).front(), kOpaqueRed);
}

TEST_F(Operations, NothingHappensWithoutAnUndoManager)
{
    makeCanvas(20, 20);
    // Taken away only after makeCanvas, so stack, view and document are all in place and the
    // missing manager is the one reason for the calls below to refuse.
    kyUndo::Manager::setGlobal(nullptr);
    const ilTile box = canvas();
    EXPECT_FALSE(performCrop(box, ilTile(0, 0, 0, 10, 10, 1), false, nullptr));
    EXPECT_FALSE(performGrowCanvas(box, ilTile(0, -10, 0, 20, 30, 1)));
    EXPECT_FALSE(performScaleCanvas(box, 100, 0, ilTile(0, 0, 0, 40, 40, 1), 100, 0, nullptr));
    EXPECT_FALSE(performRotateCanvas(true));
    EXPECT_FALSE(FlipCommand::performCommand(0, false));
    EXPECT_FALSE(performAdjustColor(4, 0, 0, 0, 0));
    // One comparison after all the calls is enough for the box: a crop, grow or scale that went
    // through despite returning false would have changed it.
    EXPECT_EQ(canvas(), box);
}

}  // namespace

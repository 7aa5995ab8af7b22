/*
 * Tests the image colour dialog as a user works it, and its preview renderer alone. The dialog
 * tests hand inDialog a callback that moves sliders, types numbers or clicks boxes through window
 * messages, and check the layer, the undo steps or the recorded actions around the run. The
 * renderer tests replace the dialog by a controller with plain arrays and flags, build a canvas of
 * known size, call update and read pixels back. They compare with blends worked out by hand or
 * with the paint core's own result, and two of them make page memory fail for a while.
 */
#include "dialogs/image/image_color_preview_renderer.h"
#include "dialogs/image/tests/image_dialog_fixture.h"
#include "dialogs/image/win_image_color_controller.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr int kBrightnessSlider = 7704;
constexpr int kBrightnessField = 7705;
constexpr int kContrastSlider = 7707;
constexpr int kContrastField = 7708;
constexpr int kApply = 7741;
constexpr int kPreviewArea = 7743;
constexpr int kPreviewBox = 7744;
constexpr int kShowAll = 7745;
constexpr int kApplyToGrey = 7740;

// Pixel words hold red in bits 0 to 7, then green, blue and alpha, so shift 0 reads red and 24
// alpha.
std::uint32_t channel(std::uint32_t word, int shift) { return (word >> shift) & 0xFFu; }

class ImageColorDialog : public ImageDialogTest {
protected:
    // Puts the stored size, position and hand preference back to known values, since a dialog run
    // by an earlier test may have changed them. The main window gets a fixed size because the
    // dialog's first size is taken from it.
    void SetUp() override
    {
        ImageDialogTest::SetUp();
        *kyUserPreferencePoint::registerOrGet(u"Image Color Editor Size", w32::POINT{32767, 32767}) =
            w32::POINT{32767, 32767};
        *kyUserPreferencePoint::registerOrGet(u"Image Color Editor Position", w32::POINT{32767, 32767}) =
            w32::POINT{32767, 32767};
        *kyUserPreferenceBool::registerOrGet(u"Left Handed", false) = false;
        w32::MoveWindow(controller->window()->handle(), 0, 0, 1400, 900, w32::TRUE);
    }
    static ZnWin32ImageColorDialog& colorDialog(w32::HWND dialog)
    {
        // The cast is unchecked, so the handle must belong to an image colour dialog.
        return *static_cast<ZnWin32ImageColorDialog*>(ZnWin32Dialog::fromHandle(dialog));
    }
    // The sliders and their number fields sit on a child page, while the buttons, boxes and the
    // preview belong to the dialog itself. A lookup has to start from the right one of the two
    // windows.
    static w32::HWND page(w32::HWND dialog) { return colorDialog(dialog).page().hwnd(); }
    static void moveSlider(w32::HWND dialog, int id, int position)
    {
        w32::HWND slider = w32::GetDlgItem(page(dialog), id);
        // TBM_SETPOS moves the thumb without telling the parent, so the WM_HSCROLL that a drag
        // would cause is sent by hand, with the slider's handle to say which one moved.
        w32::SendMessageW(slider, w32::TBM_SETPOS, 1, position);
        w32::SendMessageW(page(dialog), w32::WM_HSCROLL, 5, reinterpret_cast<w32::LPARAM>(slider));
    }
    static int sliderPosition(w32::HWND dialog, int id)
    {
        return static_cast<int>(w32::SendDlgItemMessageW(page(dialog), id, w32::TBM_GETPOS, 0, 0));
    }
    static void typeOnPage(w32::HWND dialog, int id, const char16_t* number)
    {
        // Setting the text moves no focus, so the EN_KILLFOCUS that makes the page take the number
        // is sent by hand.
        w32::SetDlgItemTextW(page(dialog), id, number);
        w32::SendMessageW(page(dialog), w32::WM_COMMAND, w32::MAKEWPARAM(id, w32::EN_KILLFOCUS),
                          reinterpret_cast<w32::LPARAM>(w32::GetDlgItem(page(dialog), id)));
    }
    static std::string pageText(w32::HWND dialog, int id) { return text(page(dialog), id); }
    static void clickBox(w32::HWND dialog, int id) { w32::SendDlgItemMessageW(dialog, id, w32::BM_CLICK, 0, 0); }
    static w32::RECT clientRect(w32::HWND window)
    {
        w32::RECT r{};
        w32::GetClientRect(window, &r);
        return r;
    }
    static w32::RECT itemBox(w32::HWND dialog, int id)
    {
        w32::RECT r{};
        w32::GetWindowRect(w32::GetDlgItem(dialog, id), &r);
        return r;
    }
    int countOf(const std::string& name) const
    {
        const std::vector<std::string> names = recordedNames();
        return int(std::count(names.begin(), names.end(), name));
    }
};

TEST_F(ImageColorDialog, BrightnessOkBrightensTheLayerAsOneUndoStep)
{
    addSolidLayer(0xFF606060u);
    const std::uint32_t before = currentLayerWord(10, 10);
    // Taken before the dialog opens. The preview's trial adjustments must add nothing to it, so
    // that OK leaves just one step more.
    const int steps = undoSteps();
    inDialog(
        [](w32::HWND dialog) {
            moveSlider(dialog, kBrightnessSlider, 75);
            EXPECT_EQ(pageText(dialog, kBrightnessField), "75");
            // The preview shows the adjustment already.
            ilImage* work = colorDialog(dialog).preview()->renderer()->workImage();
            std::uint32_t shown = 0;
            // A tile of one pixel at the middle, where the fitted canvas lies whatever the shape
            // of the preview.
            const ilTile middle(work->getXsize() / 2, work->getYsize() / 2, 0, 1, 1, 1);
            work->readTile(middle, &shown, middle);
            EXPECT_GT(channel(shown, 0), 0x60u);
        },
        w32::IDOK);
    ASSERT_TRUE(controller->runImageColorDialog(0));
    const std::uint32_t after = currentLayerWord(10, 10);
    EXPECT_GT(channel(after, 0), channel(before, 0) + 20);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(countOf("ImageColor"), 1);
}

// Field and slider differ for the contrast below zero: slider -100 is field -50, and a typed -30
// puts the slider at -60. Brightness goes one to one. A typed 200 is cut to 150, and text without
// a number counts as 0.
TEST_F(ImageColorDialog, TheContrastSliderHasTwiceTheTravelBelowZero)
{
    inDialog([](w32::HWND dialog) {
        moveSlider(dialog, kContrastSlider, -100);
        EXPECT_EQ(pageText(dialog, kContrastField), "-50");
        typeOnPage(dialog, kContrastField, u"-30");
        EXPECT_EQ(sliderPosition(dialog, kContrastSlider), -60);
        typeOnPage(dialog, kBrightnessField, u"200");
        EXPECT_EQ(pageText(dialog, kBrightnessField), "150");
        EXPECT_EQ(sliderPosition(dialog, kBrightnessSlider), 150);
        typeOnPage(dialog, kBrightnessField, u"many");
        EXPECT_EQ(pageText(dialog, kBrightnessField), "0");
    });
    EXPECT_FALSE(controller->runImageColorDialog(0));
    EXPECT_EQ(countOf("ImageColor"), 0);
}

TEST_F(ImageColorDialog, OkWithEveryValueAtZeroSubmitsNothingEvenWithTheGreyFlag)
{
    inDialog(
        [](w32::HWND dialog) {
            EXPECT_TRUE(w32::IsWindowVisible(w32::GetDlgItem(dialog, kApplyToGrey)));
            clickBox(dialog, kApplyToGrey);
        },
        w32::IDOK);
    // OK still returns true here; the grey flag alone changes no pixel, so no action is recorded
    // for it.
    EXPECT_TRUE(controller->runImageColorDialog(2));
    EXPECT_EQ(countOf("ImageColor"), 0);
    // Other modes hide the flag.
    inDialog([](w32::HWND dialog) { EXPECT_FALSE(w32::IsWindowVisible(w32::GetDlgItem(dialog, kApplyToGrey))); });
    controller->runImageColorDialog(1);
}

TEST_F(ImageColorDialog, EachApplyIsItsOwnStepAndStartsAgainFromZero)
{
    addSolidLayer(0xFF606060u);
    const int steps = undoSteps();
    std::uint32_t afterFirst = 0;
    // Apply commits the adjustment and leaves the dialog open with its values at zero. The second
    // 30 therefore works on the already brightened layer, which gives two undo steps and a still
    // brighter pixel.
    inDialog([&](w32::HWND dialog) {
        moveSlider(dialog, kBrightnessSlider, 30);
        press(dialog, kApply);
        EXPECT_EQ(pageText(dialog, kBrightnessField), "0");
        EXPECT_EQ(sliderPosition(dialog, kBrightnessSlider), 0);
        afterFirst = currentLayerWord(10, 10);
        // The preview starts from the changed layer: at zero it shows it.
        ilImage* work = colorDialog(dialog).preview()->renderer()->workImage();
        std::uint32_t shown = 0;
        const ilTile middle(work->getXsize() / 2, work->getYsize() / 2, 0, 1, 1, 1);
        work->readTile(middle, &shown, middle);
        // The words can be compared exactly because the layer is one flat colour, which scaling
        // does not change.
        EXPECT_EQ(shown, afterFirst);
        moveSlider(dialog, kBrightnessSlider, 30);
        press(dialog, kApply);
    });
    // Cancel keeps what was applied.
    EXPECT_FALSE(controller->runImageColorDialog(0));
    EXPECT_EQ(undoSteps(), steps + 2);
    EXPECT_EQ(countOf("ImageColor"), 2);
    EXPECT_GT(channel(afterFirst, 0), 0x60u);
    EXPECT_GT(channel(currentLayerWord(10, 10), 0), channel(afterFirst, 0));
}

TEST_F(ImageColorDialog, OpensAtHalfTheMainWindowAndReopensAtTheSizeItWasGiven)
{
    const w32::RECT main = clientRect(controller->window()->handle());
    w32::RECT firstWindow{};
    inDialog([&](w32::HWND dialog) {
        w32::GetWindowRect(dialog, &firstWindow);
        w32::MoveWindow(dialog, 50, 60, 720, 480, w32::TRUE);
    });
    controller->runImageColorDialog(0);
    // The dialog's outer size is compared with half the main window's client area, not with half
    // its frame.
    EXPECT_EQ(firstWindow.right - firstWindow.left, (main.right - main.left) / 2);
    EXPECT_EQ(firstWindow.bottom - firstWindow.top, (main.bottom - main.top) / 2);
    w32::RECT reopened{};
    w32::RECT windowAgain{};
    inDialog([&](w32::HWND dialog) {
        reopened = clientRect(dialog);
        w32::GetWindowRect(dialog, &windowAgain);
    });
    controller->runImageColorDialog(0);
    EXPECT_EQ(windowAgain.right - windowAgain.left, 720);
    EXPECT_EQ(windowAgain.bottom - windowAgain.top, 480);
    EXPECT_EQ(windowAgain.left, 50);
    EXPECT_EQ(windowAgain.top, 60);
}

TEST_F(ImageColorDialog, LeftHandedPutsThePreviewRightAndItAloneWidens)
{
    *kyUserPreferenceBool::registerOrGet(u"Left Handed", false) = true;
    inDialog([](w32::HWND dialog) {
        const w32::RECT preview = itemBox(dialog, kPreviewArea);
        const w32::RECT ok = itemBox(dialog, w32::IDOK);
        EXPECT_GT(preview.left, ok.right);
        w32::RECT frame{};
        w32::GetWindowRect(dialog, &frame);
        // Widens the window by 100 and keeps the height. The preview has to take the whole 100
        // while OK stays where it was.
        w32::MoveWindow(dialog, frame.left, frame.top, frame.right - frame.left + 100, frame.bottom - frame.top,
                        w32::TRUE);
        const w32::RECT wider = itemBox(dialog, kPreviewArea);
        EXPECT_EQ(wider.right - wider.left, preview.right - preview.left + 100);
        EXPECT_EQ(itemBox(dialog, w32::IDOK).left, ok.left);
        // The renderer follows the preview's size.
        EXPECT_EQ(colorDialog(dialog).preview()->renderer()->workImage()->getXsize(), int(wider.right - wider.left));
    });
    controller->runImageColorDialog(0);
    *kyUserPreferenceBool::registerOrGet(u"Left Handed", false) = false;
    inDialog([](w32::HWND dialog) { EXPECT_LT(itemBox(dialog, kPreviewArea).right, itemBox(dialog, w32::IDOK).left); });
    controller->runImageColorDialog(0);
}

TEST_F(ImageColorDialog, PreviewAndShowAllChooseWhatThePreviewShows)
{
    addSolidLayer(0xFF606060u);
    inDialog([](w32::HWND dialog) {
        ZnImageColorPreviewRenderer* renderer = colorDialog(dialog).preview()->renderer();
        moveSlider(dialog, kBrightnessSlider, 75);
        EXPECT_NE(renderer->outputImage(), nullptr);
        // The slider is not touched again, so the original colour read below comes from this box
        // alone.
        clickBox(dialog, kPreviewBox);
        std::uint32_t shown = 0;
        const ilTile middle(renderer->workImage()->getXsize() / 2, renderer->workImage()->getYsize() / 2, 0, 1, 1, 1);
        renderer->workImage()->readTile(middle, &shown, middle);
        EXPECT_EQ(shown, 0xFF606060u);
        // With this box off there is no composite with the other layers, and outputImage returns
        // null; code that reads it has to expect that.
        clickBox(dialog, kShowAll);
        EXPECT_EQ(renderer->outputImage(), nullptr);
    });
    controller->runImageColorDialog(0);
}

// The renderer alone, over a controller whose fields and boxes the test sets.
class FixedColor : public ZnImageColorController {
public:
    explicit FixedColor(int mode) : ZnImageColorController(mode) {}
    bool run(ZnSketchWindowController*) override { return false; }
    void setValueRange(int, int, int) override {}
    void showValue(int value, int slider) override { fields[size_t(value)] = slider; }
    int fieldValue(int value) const override { return fields[size_t(value)]; }
    bool isPreviewOn() const override { return preview; }
    bool isApplyToGreyOn() const override { return false; }
    bool isShowAllOn() const override { return showAll; }
    std::array<int, kValueCount> fields{};
    bool preview = true, showAll = true;
};

class PreviewRenderer : public ImageDialogTest {
protected:
    // The size goes in through the preferences, as newDocument is given none. Pending messages are
    // handled before the return, so that work posted by the new document is done when the test
    // goes on.
    void freshCanvas(int width, int height)
    {
        *kyUserPreferenceFloat::registerOrGet(u"New Canvas Width", 1024.0f) = float(width);
        *kyUserPreferenceFloat::registerOrGet(u"New Canvas Height", 1024.0f) = float(height);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(controller->newDocument(nullptr));
        w32test::runUntilIdle();
    }
    std::uint32_t pixel(ilImage* image, int x, int y)
    {
        std::uint32_t word = 0;
        const ilTile at(x, y, 0, 1, 1, 1);
        image->readTile(at, &word, at);
        return word;
    }
    FixedColor colour{0};
};

TEST_F(PreviewRenderer, TheWholeCanvasFitsTheCentreOfThePreview)
{
    struct Case {
        int canvasW, canvasH, previewW, previewH;
        float scale;
        int panX, panY;
        float centreX, centreY;
    };
    // 400 / 2000 = 0.2 is less than 300 / 1000 = 0.3, so the width decides the scale. The pan is
    // the canvas centre less half the preview, unscaled: 1000 - 200 = 800 and 500 - 150 = 350. In
    // the second case 600 / 100 would give 6, which is held at 4, and the pan is 50 - 300 = -250.
    const Case cases[] = {
        {2000, 1000, 400, 300, 0.2f, 800, 350, 200.0f, 150.0f},
        // Small canvases are magnified four times at most.
        {100, 100, 600, 600, 4.0f, -250, -250, 300.0f, 300.0f},
    };
    for (const Case& c : cases) {
        freshCanvas(c.canvasW, c.canvasH);
        ZnImageColorPreviewRenderer renderer(c.previewW, c.previewH, -1, &colour);
        EXPECT_EQ(renderer.canvasWidth(), c.canvasW);
        EXPECT_FLOAT_EQ(renderer.scale(), c.scale);
        EXPECT_EQ(renderer.panX(), c.panX);
        EXPECT_EQ(renderer.panY(), c.panY);
        float x = 0, y = 0;
        renderer.canvasToPreview(float(c.canvasW / 2), float(c.canvasH / 2), x, y);
        EXPECT_FLOAT_EQ(x, c.centreX);
        EXPECT_FLOAT_EQ(y, c.centreY);
    }
}

TEST_F(PreviewRenderer, TheNormalCompositeIsTheLayerOverTheBackground)
{
    freshCanvas(200, 100);
    // Half-covering red, premultiplied, over the white background.
    addSolidLayer(0x80000080u);
    colour.preview = false;
    // 200 x 100 in 100 x 80 scales by 0.5 to 100 x 50, which leaves 15 rows free above and below.
    // Row 40 is inside the canvas and row 2 is above it.
    ZnImageColorPreviewRenderer renderer(100, 80, -1, &colour);
    renderer.update();
    ASSERT_NE(renderer.outputImage(), nullptr);
    const std::uint32_t word = pixel(renderer.outputImage(), 50, 40);
    // OVER: red 128 + 255 x 127 / 255, green and blue 255 x 127 / 255.
    EXPECT_NEAR(int(channel(word, 0)), 255, 1);
    EXPECT_NEAR(int(channel(word, 8)), 127, 1);
    EXPECT_NEAR(int(channel(word, 16)), 127, 1);
    EXPECT_EQ(channel(word, 24), 0xFFu);
    // Outside the fitted canvas (rows above and below it) nothing is drawn.
    EXPECT_EQ(pixel(renderer.outputImage(), 50, 2), 0u);
}

TEST_F(PreviewRenderer, APictureThePreviewLayerCannotTakeLeavesItEmptyNotStale)
{
    freshCanvas(64, 64);
    addSolidLayer(0xFF0000FFu);
    const int document = paint.GetCurrentStackIndex();
    // A second stack for the preview picture, whose number goes to the renderer in place of the -1
    // used in the other tests. The document's stack is made current again before the renderer is
    // built.
    const int previewStack = paint.CreateLayerStack(nullptr);
    ASSERT_GE(previewStack, 0);
    paint.AddLayer(nullptr, nullptr, 0, 0, 0, previewStack, 0, 0, 0, -2, 0, 0, 0);
    paint.SetCurrentLayerStack(document);
    paintcore::LayerStack* preview = paint.GetLayerStack(previewStack);
    const auto shown = [&] { return pixel(preview->GetCurrentLayer()->GetColorImage(), 32, 32); };
    colour.showAll = false;
    ZnImageColorPreviewRenderer renderer(64, 64, previewStack, &colour);
    renderer.update();
    // Shows that the first update did draw, so the empty pixel at the end is the effect of the
    // second.
    ASSERT_NE(shown(), 0u);
    // Refused page memory is short only when no layer's page can be
    // evicted to give its own.
    std::vector<SmartPage*> pinned;
    // Pins the resident pages of both stacks. Each pin needs the Unpin further down, or the pages
    // would stay locked in memory.
    for (paintcore::LayerStack* stack : {paint.GetLayerStack(document), preview})
        for (paintcore::Layer* layer = stack->GetBottomLayer(); layer; layer = layer->GetAbove())
            for (SmartPage* page : PinResidentPages(*ilSmartImage::isSmartImage(layer->GetColorImage())))
                pinned.push_back(page);
    // A changed value puts the picture out of date, so the second update has to draw anew and runs
    // into the refused memory.
    colour.fields[ZnImageColorController::kBrightness] = 60;
    SmartPageMemoryFailAfter(0, 1 << 30);
    renderer.update();
    SmartPageMemoryFailAfter(0, 0);
    for (SmartPage* page : pinned)
        page->Unpin();
    EXPECT_EQ(shown(), 0u) << "the picture from before the change is not shown";
}

TEST_F(PreviewRenderer, ALayerAboveInAnotherModeIsDrawnWithItsOwnMode)
{
    freshCanvas(64, 64);
    addSolidLayer(0xFF0000FFu);
    addSolidLayer(0xFF808080u);
    const int stack = controller->canvas()->stackId();
    // The handle is taken while the grey layer is current; the next call steps down to the red
    // one, which leaves the grey layer above it.
    const int above = paint.GetLayerHandle(paint.GetCurrentLayerPosition(stack), stack);
    paint.SetCurrentLayer(paint.GetCurrentLayerPosition(stack) - 1, stack, 0, 1);
    colour.preview = false;
    {
        ZnImageColorPreviewRenderer normal(64, 64, -1, &colour);
        EXPECT_TRUE(normal.allAboveNormal());
        normal.update();
        EXPECT_EQ(pixel(normal.outputImage(), 32, 32), 0xFF808080u);
    }
    paint.SetLayerBlendMode(1, above, stack);
    // A new renderer, built after the mode change. Multiplying red (255, 0, 0) by grey 128 leaves
    // about 128 in red and 0 in green; a normal blend would show 128 in both.
    ZnImageColorPreviewRenderer multiplied(64, 64, -1, &colour);
    EXPECT_FALSE(multiplied.allAboveNormal());
    multiplied.update();
    const std::uint32_t word = pixel(multiplied.outputImage(), 32, 32);
    EXPECT_NEAR(int(channel(word, 0)), 128, 2) << std::hex << word;
    EXPECT_LE(channel(word, 8), 2u) << std::hex << word;
    // Again, from the kept preview-size layers.
    multiplied.update();
    EXPECT_EQ(pixel(multiplied.outputImage(), 32, 32), word);
}

TEST_F(PreviewRenderer, ThePreviewIsTheScaledLayerAdjustedByThePaintCore)
{
    freshCanvas(300, 200);
    addSolidLayer(0xFF406080u);
    colour.fields[ZnImageColorController::kBrightness] = 60;
    colour.fields[ZnImageColorController::kContrast] = -20;
    colour.showAll = false;
    ZnImageColorPreviewRenderer renderer(150, 150, -1, &colour);
    renderer.update();
    EXPECT_EQ(renderer.outputImage(), nullptr);
    // The layer at preview size through the same resampler, adjusted once.
    ilImageRef canvasCopy(new ilMBMemoryImg(ilSize(300, 200, 1, 4), ilUInt8, ilInterleaved));
    // The same flat colour as the layer, at canvas size. It goes through the renderer's own
    // scaling and then one adjustment by the paint core, so a difference would come from how
    // update combines the two.
    std::vector<std::uint32_t> words(300u * 200u, 0xFF406080u);
    const ilTile whole(0, 0, 0, 300, 200, 1);
    canvasCopy->writeTile(whole, words.data(), whole);
    ilImageRef expected = renderer.scaledToPreview(static_cast<ilMBMemoryImg*>(canvasCopy.get()));
    const paintcore::ColorAdjustParm parm = colour.currentAdjustment();
    paint.ApplyColorAdjustPreview(expected.get(), &parm, nullptr);
    // Samples every seventh pixel in both directions, the empty rows included: 300 x 200 at 0.5 is
    // 100 rows high in a preview of 150.
    for (int y = 0; y < 150; y += 7)
        for (int x = 0; x < 150; x += 7)
            ASSERT_EQ(pixel(renderer.workImage(), x, y), pixel(expected.get(), x, y)) << x << "," << y;
    // Guards against both pictures being equal because neither was adjusted.
    EXPECT_NE(pixel(renderer.workImage(), 75, 75), 0xFF406080u);
}

// Layers that cannot be drawn for want of page memory (each drawn through a
// render of its opacity) are drawn at the next update, so the preview then
// shows what it shows with memory enough.
TEST_F(PreviewRenderer, LayersNotDrawnForWantOfMemoryAreDrawnAtTheNextUpdate)
{
    freshCanvas(64, 64);
    // The opacity of 0.5 makes each layer need a render of its own, and so page memory; the
    // different colours let a missing layer show in the result.
    const auto translucent = [&](std::uint32_t word) {
        addSolidLayer(word);
        paint.GetLayerStack(controller->canvas()->stackId())->GetCurrentLayer()->SetOpacity(0.5f);
    };
    translucent(0xFF0000FFu);
    translucent(0xFF00FF00u);
    translucent(0xFFFF0000u);
    paint.SetCurrentLayer(2, controller->canvas()->stackId(), 1, 0);
    colour.preview = false;
    ZnImageColorPreviewRenderer whole(64, 64, -1, &colour);
    whole.update();
    ASSERT_NE(whole.outputImage(), nullptr);
    const ilTile all(0, 0, 0, 64, 64, 1);
    const std::vector<std::uint32_t> shown = paintcore::PixelsOf(whole.outputImage(), all);

    // Every page out, so that none can be evicted to give a render its own.
    paintcore::SwapAllPagesOut();
    SmartPageMemoryFailAfter(0, 1 << 30);
    ZnImageColorPreviewRenderer refused(64, 64, -1, &colour);
    refused.update();
    SmartPageMemoryFailAfter(0, 0);
    ASSERT_NE(refused.outputImage(), nullptr);
    // Proves that the refusal did leave something out; without it the last check would also pass
    // on a renderer that had drawn everything at once.
    ASSERT_NE(paintcore::PixelsOf(refused.outputImage(), all), shown);
    // No layer has changed since, so the renderer has to know by itself that its picture is
    // incomplete.
    refused.update();
    EXPECT_EQ(paintcore::PixelsOf(refused.outputImage(), all), shown);
}

}  // namespace

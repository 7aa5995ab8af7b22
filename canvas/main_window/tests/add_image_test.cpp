// Adding an image file to the sketch, the image dialogs' entries, and
// screen captures opened as documents.
#include "canvas/main_window/snapshot_image.h"
#include "controller_fixture.h"
#include "fileformats/clipboard/clipboard_image_blocks.h"
#include "fileformats/manager/image_file_manager.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "platform/w32/core/backend.h"
#include "platform/w32/core/process.h"

#include <cstring>

namespace {

// Pixel words hold red in the lowest byte and alpha in the highest, so blue sits in the third
// byte.
constexpr std::uint32_t kOpaqueRed = 0xFF0000FFu;
constexpr std::uint32_t kOpaqueBlue = 0xFFFF0000u;

// Reads one pixel by canvas position. The layer's image has its own origin, so the layer's offset
// is subtracted first: with an offset of 3, canvas column 12 is image column 9. Without an image
// the answer stays 0, which matches neither opaque colour.
std::uint32_t layerPixel(int position, int stackId, int x, int y)
{
    PaintManager& paint = PaintManager::Instance();
    int ox = 0, oy = 0;
    ilImage* image = paint.GetLayerImageAndOffset(&ox, &oy, paint.GetLayerHandle(position, stackId));
    std::uint32_t word = 0;
    if (image)
        image->readTile(ilTile(x - ox, y - oy, 0, 1, 1, 1), &word, ilTile(x - ox, y - oy, 0, 1, 1, 1));
    return word;
}

class AddImage : public ControllerTest {
protected:
    const std::string layeredPsd = std::string(QM_MAIN_WINDOW_DATA) + "/two_layers.psd";
};

TEST_F(AddImage, ALayeredPsdAddsOneMergedPicture)
{
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    // The answer has to be queued before the call, because the scripted file dialog answers Cancel
    // once its queue is empty.
    dialogAnswers.push_back(wide(layeredPsd).c_str());
    ASSERT_EQ(layerCount(), 1);
    EXPECT_TRUE(controller->addImage());
    actions.stopRecording();
    ASSERT_EQ(dialogs.size(), 1u);
    ASSERT_EQ(layerCount(), 2) << "one picture, not the file's two layers";
    // The file's own composite is green: these pixels come from its layers.
    EXPECT_EQ(layerPixel(2, stack(), 2, 5), kOpaqueBlue);
    EXPECT_EQ(layerPixel(2, stack(), 12, 5), kOpaqueRed);
    // The whole import is recorded as a single action, with no separate entry for a layer it made.
    EXPECT_EQ(recordedNames(), std::vector<std::string>{"AddImage"});
    // The preference keeps the folder alone, without the file name.
    EXPECT_EQ(narrow(*kyUserPreferenceString::registerOrGet(u"Last Add Image Directory", kyString::IString())),
              QM_MAIN_WINDOW_DATA);
    EXPECT_TRUE(boxes.empty());
    // The action manager outlives the fixture, so a recording left in it would reach the next
    // test.
    actions.clearRecording();
}

// Short of memory at any page of the reading or the merge of its layers,
// a layered file adds its whole picture or nothing, and says why.
TEST_F(AddImage, ALayeredFileShortOfMemoryAddsItsWholePictureOrNothingAndSaysWhy)
{
    // Each round lets one more page through before memory is refused, so the failure moves step by
    // step through the reading and the merge until a round gets by. The bound of 1000 keeps an
    // import that never succeeds from looping for ever.
    for (int refusals = 0;; ++refusals) {
        ASSERT_LT(refusals, 1000);
        boxes.clear();
        ZnAddImageAction add(wide(layeredPsd));
        SmartPageMemoryFailAfter(refusals, 1 << 30);
        const bool added = add.perform();
        // Refusals end before anything is checked, so that reading the layers back cannot run
        // short itself.
        SmartPageMemoryFailAfter(0, 0);
        if (added) {
            ASSERT_EQ(layerCount(), 2);
            EXPECT_EQ(layerPixel(2, stack(), 2, 5), kOpaqueBlue);
            EXPECT_EQ(layerPixel(2, stack(), 12, 5), kOpaqueRed);
            // Success with no page granted would mean that the refusals never took hold and the
            // loop had tested nothing.
            EXPECT_GT(refusals, 0);
            break;
        }
        // A failed round must leave the original single layer, which is also what the next round
        // starts from.
        ASSERT_EQ(layerCount(), 1) << "after " << refusals << " pages";
        EXPECT_TRUE(askedContaining("Couldn't add the image file \"" + layeredPsd + "\"."))
            << "after " << refusals << " pages";
    }
}

TEST_F(AddImage, ALockedOrHiddenLayerTakesNothingAndSaysNothing)
{
    for (bool locked : {true, false}) {
        if (locked)
            paint.SetLayerLocked(1, -2, stack());
        else {
            // Unlocked again first, so that in the second round being hidden is the only reason
            // for the refusal.
            paint.SetLayerLocked(0, -2, stack());
            paint.SetLayerVisible(0, -2, stack(), 0);
        }
        ZnAddImageAction add(wide(layeredPsd));
        EXPECT_FALSE(add.perform()) << locked;
        EXPECT_EQ(layerCount(), 1);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AddImage, AnUnreadableFileIsReportedButNotDuringPlayback)
{
    const std::string broken = file("broken.png");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // action reads the file.
    std::ofstream(broken) << "no picture";
    ZnAddImageAction add(wide(broken));
    EXPECT_FALSE(add.perform());
    EXPECT_TRUE(askedContaining("Couldn't add the image file \"" + broken + "\"."));
    EXPECT_TRUE(askedContaining("Not a valid PNG file")) << "the reader's reason";

    // Empties the list of the first part's messages, so that the last check speaks for playback
    // alone.
    boxes.clear();
    kyActionManager& actions = kyActionManager::instance();
    actions.appendToRecording(new ZnAddImageAction(wide(broken)));
    kyActionPlaybackResult result;
    EXPECT_FALSE(actions.play(result)) << "playback counts it as a failed action";
    EXPECT_EQ(result.failureCount(), 1);
    EXPECT_TRUE(boxes.empty());
    actions.clearRecording();
}

// The image dialogs' stand-in: answers OK with the values it is told.
struct ScriptedImageDialogs : ZnImageDialogs {
    // Installs itself for its own lifetime and takes itself out again, so the controller is not
    // left with a pointer to a dead object. A local variable in a test is enough.
    ScriptedImageDialogs() { ZnSketchWindowController::setImageDialogs(this); }
    ~ScriptedImageDialogs() override { ZnSketchWindowController::setImageDialogs(nullptr); }
    bool runCanvasSize(ZnCanvasSizeChoice&) override { return false; }
    bool runImageSize(ZnImageSizeChoice& choice) override
    {
        // Copied before the resolution is changed, so a test sees the values the controller
        // offered and not the answer.
        given = choice;
        // Zero stands for OK with everything left as it was offered.
        if (newResolution > 0.0f)
            choice.resolution = newResolution;
        return true;
    }
    bool runImageColor(int, ZnImageColorChoice& choice) override
    {
        choice = colour;
        return true;
    }
    ZnImageSizeChoice given;
    float newResolution = 0.0f;
    ZnImageColorChoice colour;
};

TEST_F(AddImage, TheImageSizeDialogSubmitsOnlyAChange)
{
    ScriptedImageDialogs dialogs;
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    // True although nothing changed: the result tells that the user chose OK, not that an action
    // was submitted.
    EXPECT_TRUE(controller->runImageSizeDialog());
    // The fixture's canvas is 64 by 48, so the dialog is offered the real size of the canvas.
    EXPECT_EQ(dialogs.given.width, 64);
    EXPECT_EQ(dialogs.given.unitIndex, 5) << "pixels/inch is the dialog's unit 5";
    EXPECT_TRUE(recordedNames().empty()) << "unchanged values submit nothing";

    dialogs.newResolution = dialogs.given.resolution * 2.0f;
    EXPECT_TRUE(controller->runImageSizeDialog());
    EXPECT_EQ(recordedNames(), (std::vector<std::string>{"ImageSize", "ZoomToFit"}))
        << "a new resolution alone is a change, and the picture is fitted to the view";

    // The colour balance's flag alone is no change either.
    dialogs.colour.flag = true;
    // The flag is set but the three values are still 0, so the recording stays at the two entries
    // from the size change.
    EXPECT_TRUE(controller->runImageColorDialog(2));
    EXPECT_EQ(recordedNames().size(), 2u);
    // One value other than 0 is enough to make the same answer a change that gets recorded.
    dialogs.colour.values[2] = 10.0f;
    EXPECT_TRUE(controller->runImageColorDialog(2));
    EXPECT_EQ(recordedNames().back(), "ImageColor");
    actions.stopRecording();
    actions.clearRecording();
}

class Snapshots : public ControllerTest {
protected:
    // A capture of a 10 x 8 red picture as the capture program hands it.
    w32::HGLOBAL captureBlock()
    {
        ilImageRef picture(new ilMBMemoryImg(ilSize(10, 8, 1, 4), ilUInt8, ilInterleaved));
        // 80 pixels are 10 times 8, one word each.
        const std::vector<std::uint32_t> pixels(80, kOpaqueRed);
        const ilTile whole(0, 0, 0, 10, 8, 1);
        picture->writeTile(whole, pixels.data(), whole);
        // The caller gets the block and passes it to a wrapper, which frees it.
        return ilImageToDibGlobal(picture.get());
    }
};

TEST_F(Snapshots, ACaptureOpensLockedUnderAnEmptyAnnotationLayer)
{
    ZnWinSketchSnapshotImage capture(ZnWinSketchSnapshotImage::kClipboardDib, captureBlock());
    EXPECT_TRUE(controller->openSnapshot(capture));
    ASSERT_NE(document(), nullptr);
    // The capture comes from no file, so its document has no path and counts as modified from the
    // start.
    EXPECT_TRUE(document()->path().isEmpty());
    EXPECT_TRUE(document()->isModified());
    ASSERT_EQ(layerCount(), 2);
    // Positions count from 1 at the bottom: the capture is 1 and the annotation layer above it is
    // 2.
    EXPECT_STREQ(paint.GetLayerName(1, stack()), "Quillmarch Snapshot Layer");
    EXPECT_TRUE(paint.IsLayerLocked(1, stack()));
    EXPECT_STREQ(paint.GetLayerName(2, stack()), "Annotation Layer");
    int width = 0, height = 0;
    // The canvas takes the capture's 10 by 8, not the 64 by 48 set for new documents.
    canvasSize(width, height);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 8);
}

TEST_F(Snapshots, ACaptureTheUserDoesNotMakeRoomForGoesToTheClipboard)
{
    // Unsaved changes are what bring up the save question that the queued Cancel answers.
    document()->setModified(true);
    ZnSketchDocument* kept = document();
    const w32::HGLOBAL block = captureBlock();
    const std::size_t size = w32::GlobalSize(block);
    // The expected bytes are taken while the test still holds the block itself, before the wrapper
    // that will free it exists.
    std::vector<unsigned char> expected(size);
    std::memcpy(expected.data(), w32::GlobalLock(block), size);
    w32::GlobalUnlock(block);
    // Emptied first, so that bytes found afterwards can only come from this capture.
    w32::activeBackend().clearClipboard();

    boxAnswers.push_back(w32::IDCANCEL);
    ZnWinSketchSnapshotImage capture(ZnWinSketchSnapshotImage::kClipboardDib, block);
    EXPECT_FALSE(controller->openSnapshot(capture));
    EXPECT_TRUE(askedContaining("A screen capture image is being opened."));
    // The same pointer as before: cancelling neither closed nor replaced the document.
    EXPECT_EQ(document(), kept);
    std::vector<unsigned char> pasted;
    ASSERT_TRUE(w32::activeBackend().clipboard(ZnWinSketchSnapshotImage::kClipboardDib, &pasted));
    EXPECT_EQ(pasted, expected);
}

TEST_F(Snapshots, ACaptureIsRefusedWhileTheViewIsDisabledOrNotABitmap)
{
    ZnSketchDocument* kept = document();
    {
        // The inner braces end this scope before the second capture is tried. Otherwise the
        // disabled view could be the reason for that refusal too, and the format would go
        // untested.
        ZnViewDisableScope stroke;
        ZnWinSketchSnapshotImage capture(ZnWinSketchSnapshotImage::kClipboardDib, captureBlock());
        EXPECT_FALSE(controller->openSnapshot(capture));
    }
    // The block is a proper bitmap and only the format number differs: hasImage goes by the format
    // and does not look into the bytes.
    ZnWinSketchSnapshotImage text(1, captureBlock());
    EXPECT_FALSE(text.hasImage());
    EXPECT_FALSE(controller->openSnapshot(text));
    EXPECT_EQ(document(), kept);
    // Both refusals are silent, unlike the case where the user is asked about the open document.
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(launchSnapshotProgram()) << "no capture program is installed";
}

}  // namespace

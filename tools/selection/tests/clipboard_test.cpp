// The selection's clipboard commands on the headless canvas, with a
// clipboard that keeps what it is given: paste placement and the floating
// selection it makes, copy of the floating pixels, copy merged of the
// selection box clipped to the picture, and a cut whose copy fails.
#include "tools/selection/tests/select_fixture.h"

#include "paintcore/layers/layer_images.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"
#include "platform/w32/core/message_beep.h"
#include "tools/selection/affine_2d.h"
#include "tools/selection/selection_clipboard.h"

using namespace select_test;

namespace {

ilImageRef filledImage(int w, int h, std::uint32_t value)
{
    ilImageRef image(new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved));
    std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h), value);
    const ilTile whole(0, 0, 0, w, h, 1);
    image->writeTile(whole, pixels.data(), whole);
    return image;
}

std::uint32_t imagePixel(ilImage* image, int x, int y)
{
    std::uint32_t value = 0;
    const ilTile one(x, y, 0, 1, 1, 1);
    image->readTile(one, &value, one);
    return value;
}

class Clipboard : public SelectFixture {
protected:
    Clipboard()
    {
        setSelectionClipboard(&clipboard);
        paintRedSquare();
    }
    ~Clipboard() override { setSelectionClipboard(nullptr); }
    std::uint32_t layerPixel(int position, int x, int y) const
    {
        int ox = 0, oy = 0;
        ilImage* image = paint.GetLayerImageAndOffset(&ox, &oy, paint.GetLayerHandle(position, stack));
        return imagePixel(image, x - ox, y - oy);
    }
    void selectImageBox(float x0, float y0, float x1, float y1)
    {
        imageToView(x0, y0);
        imageToView(x1, y1);
        select(x0, y0, x1, y1);
    }
    int groups() const { return kyUndo::Manager::global()->groupCount(false); }
    KeptClipboard clipboard;
};

TEST_F(Clipboard, APasteIsCentredInTheViewOrOnTheCanvasWhenWider)
{
    struct Case {
        int w, h;
        int x;  // expected left edge
    } const cases[] = {{20, 10, 90}, {200, 10, 0}, {300, 10, -50}};
    for (const Case& c : cases) {
        ilImageRef image = filledImage(c.w, c.h, kRed);
        int x = 0, y = 0;
        tool()->pastePosition(image.get(), true, &x, &y);
        EXPECT_EQ(x, c.x) << c.w;
        EXPECT_GE(y, 0) << "kept on the canvas";
        EXPECT_LE(y + c.h, kSide);
    }
}

TEST_F(Clipboard, PasteMakesATransformedFloatingSelectionThatMergesUnmoved)
{
    clipboard.kept = filledImage(20, 10, kRed);
    const int before = groups();
    ASSERT_TRUE(tool()->paste(nullptr));
    EXPECT_EQ(groups(), before + 1);
    EXPECT_EQ(std::string(kyUndo::Manager::global()->groupAt(-1)->name()), "Paste");
    EXPECT_EQ(tool()->selectionState(), 4);
    EXPECT_TRUE(tool()->wasTransformed());
    ilTile box;
    ASSERT_TRUE(tool()->selectionBox(&box));
    EXPECT_EQ(box.nx, 20);
    EXPECT_EQ(box.ny, 10);
    ASSERT_EQ(paint.GetLayerCount(stack), 2);
    EXPECT_EQ(layerPixel(2, box.x + 5, box.y + 5), kRed);
    EXPECT_FALSE(paint.IsSelectionActive(stack)) << "the paint core's mask is not left showing";
    // Committed without a move it merges (nothing to restore).
    ASSERT_TRUE(tool()->commitFloating());
    ASSERT_EQ(paint.GetLayerCount(stack), 1);
    EXPECT_EQ(layerPixel(1, box.x + 5, box.y + 5), kRed);
    EXPECT_EQ(layerPixel(1, box.x - 2, box.y + 5), kWhite);
}

// Nothing on the clipboard, or a picture larger than a layer may be.
TEST_F(Clipboard, NothingUsableToPasteChangesNothing)
{
    const int before = groups();
    EXPECT_FALSE(tool()->paste(nullptr));
    paint.SetImageSizeLimits(250, 250 * 250);
    clipboard.kept = filledImage(300, 20, kRed);
    EXPECT_FALSE(tool()->paste(nullptr));
    ASSERT_EQ(messages.size(), 2u);
    for (const std::u16string& message : messages)
        EXPECT_EQ(message, u"The image you are pasting from the clipboard does not have a compatible format.");
    EXPECT_EQ(groups(), before);
    EXPECT_EQ(tool()->selectionState(), 0);
    EXPECT_EQ(paint.GetLayerCount(stack), 1);
    EXPECT_EQ(layerPixel(1, 65, 65), kRed);
}

// A paste whose copy cannot get page memory says so and leaves neither a
// floating selection, an undo group nor a changed layer behind.
TEST_F(Clipboard, APasteWithoutMemoryChangesNothing)
{
    clipboard.kept = filledImage(300, 260, kRed);
    int ox = 0, oy = 0;
    ilImage* layer = paint.GetLayerImageAndOffset(&ox, &oy, paint.GetLayerHandle(1, stack));
    const std::vector<SmartPage*> pinned = PinResidentPages(*ilSmartImage::isSmartImage(layer));
    const int before = groups();
    const std::uint32_t inside = layerPixel(1, 65, 65), outside = layerPixel(1, 5, 5);

    SmartPageMemoryFailAfter(0, 1 << 30);
    const bool pasted = tool()->paste(nullptr);
    SmartPageMemoryFailAfter(0, 0);
    for (SmartPage* page : pinned)
        page->Unpin();
    EXPECT_FALSE(pasted);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], u"There is not enough memory to paste the image.");
    EXPECT_EQ(groups(), before);
    EXPECT_EQ(tool()->selectionState(), 0);
    EXPECT_EQ(paint.GetLayerCount(stack), 1);
    EXPECT_EQ(layerPixel(1, 65, 65), inside);
    EXPECT_EQ(layerPixel(1, 5, 5), outside);
}

// A paste refused page memory from each allocation on in turn, with no page
// of the layers or the selection free to make room, is taken back whole or
// floats with the paint core's selection committed and out of play.
TEST_F(Clipboard, APasteRefusedAnywhereFloatsWholeOrNotAtAll)
{
    clipboard.kept = filledImage(60, 50, kRed);
    const int before = groups();
    const std::uint32_t inside = layerPixel(1, 65, 65), outside = layerPixel(1, 5, 5);
    bool pasted = false;
    int refusals = 0;
    for (; refusals < 400 && !pasted; ++refusals) {
        SCOPED_TRACE(refusals);
        w32::detail::forgetBeeps();
        refusingFrom(refusals, [&] { pasted = tool()->paste(nullptr); });
        if (pasted) {
            // Nothing it needed was refused: a mask the paint core could
            // not make would have been told of.
            EXPECT_TRUE(w32::detail::beepsSoFar().empty());
            EXPECT_TRUE(messages.empty());
            break;
        }
        ASSERT_EQ(tool()->selectionState(), 0);
        ASSERT_EQ(paint.GetLayerCount(stack), 1);
        EXPECT_EQ(groups(), before);
        EXPECT_EQ(layerPixel(1, 65, 65), inside);
        EXPECT_EQ(layerPixel(1, 5, 5), outside);
        if (HasFailure())
            return;
        messages.clear();
    }
    ASSERT_TRUE(pasted);
    EXPECT_GT(refusals, 0);
    EXPECT_EQ(tool()->selectionState(), 4);
    EXPECT_TRUE(selectionCommitted());
    EXPECT_FALSE(paint.IsSelectionActive(stack));
    ASSERT_EQ(paint.GetLayerCount(stack), 2);
}

TEST_F(Clipboard, CopyTakesTheFloatingPixels)
{
    selectImageBox(50, 50, 90, 90);
    ASSERT_EQ(tool()->selectionState(), 4);
    ASSERT_TRUE(tool()->copySelection());
    ASSERT_TRUE(clipboard.kept);
    const ilTile b = paintcore::ImageBox(clipboard.kept.get());
    EXPECT_EQ(b.nx, 40);
    EXPECT_EQ(b.ny, 40);
    EXPECT_EQ(imagePixel(clipboard.kept.get(), 15, 15), kRed);  // image 65, 65
    EXPECT_EQ(imagePixel(clipboard.kept.get(), 5, 5), kWhite);
    EXPECT_EQ(paint.GetLayerCount(stack), 2) << "still floating";
}

TEST_F(Clipboard, ACopyOfAScaledFloatingSelectionIsDrawnAtItsScale)
{
    selectImageBox(50, 50, 90, 90);
    ASSERT_EQ(tool()->selectionState(), 4);
    const tools::Affine2D doubled = tools::Affine2D::scaleAbout(70, 70, 2, 2);
    const tools::Affine2D halved = tools::Affine2D::scaleAbout(70, 70, 0.5f, 0.5f);
    tool()->setTransforms(doubled, halved);
    EXPECT_TRUE(tool()->applyFloatTransformToLayer());
    ASSERT_TRUE(tool()->copySelection());
    ASSERT_TRUE(clipboard.kept);
    EXPECT_EQ(clipboard.kept->getWidth(), 80);
    EXPECT_EQ(clipboard.kept->getHeight(), 80);
    EXPECT_EQ(imagePixel(clipboard.kept.get(), 40, 40), kRed) << "the square's middle";
    EXPECT_EQ(imagePixel(clipboard.kept.get(), 4, 4), kWhite);
    EXPECT_TRUE(paint.IsInProxy(stack)) << "the preview shows again";
}

TEST_F(Clipboard, CopyMergedTakesTheVisiblePictureClippedToIt)
{
    selectImageBox(50, 50, 90, 90);
    ASSERT_TRUE(tool()->copyMerged());
    const ilTile b = paintcore::ImageBox(clipboard.kept.get());
    EXPECT_EQ(b.nx, 40);
    EXPECT_EQ(imagePixel(clipboard.kept.get(), 15, 15), kRed);
    // A region reaching past the canvas edge copies only what is there.
    ASSERT_TRUE(tool()->copyViewRegion(kSide - 10, 60, 40, 20));
    const ilTile clipped = paintcore::ImageBox(clipboard.kept.get());
    EXPECT_EQ(clipped.nx, 10);
    EXPECT_EQ(clipped.ny, 20);
}

TEST_F(Clipboard, ACutWhoseCopyFailsKeepsThePixels)
{
    selectImageBox(50, 50, 90, 90);
    clipboard.refuse = true;
    tool()->cut();
    ASSERT_EQ(messages.size(), 1u) << "the failure is told";
    EXPECT_EQ(messages[0], u"The current selection cannot be copied. Check the amount of available memory.");
    EXPECT_EQ(tool()->selectionState(), 4) << "the selection stays";
    ASSERT_EQ(paint.GetLayerCount(stack), 2);
    EXPECT_EQ(layerPixel(2, 65, 65), kRed);

    clipboard.refuse = false;
    tool()->cut();
    EXPECT_EQ(paint.GetLayerCount(stack), 1);
    EXPECT_EQ(layerPixel(1, 65, 65), 0u) << "cleared once copied";
    EXPECT_EQ(imagePixel(clipboard.kept.get(), 15, 15), kRed);
}

// A cut whose pixels cannot be read back for want of memory puts nothing on
// the clipboard and clears nothing.
TEST_F(Clipboard, ACutWhosePixelsCannotBeReadKeepsThem)
{
    selectImageBox(50, 50, 90, 90);
    ASSERT_EQ(paint.GetLayerCount(stack), 2);
    // No page can be read back while the cut copies.
    SwapEverythingOut();
    SmartPageMemoryFailAfter(0, 1 << 30);
    tool()->cut();
    SmartPageMemoryFailAfter(0, 0);
    ASSERT_EQ(messages.size(), 1u) << "the failure is told";
    EXPECT_EQ(messages[0], u"The current selection cannot be copied. Check the amount of available memory.");
    EXPECT_FALSE(bool(clipboard.kept));
    EXPECT_EQ(tool()->selectionState(), 4) << "the selection stays";
    ASSERT_EQ(paint.GetLayerCount(stack), 2);

    // With memory back the same cut takes every floating pixel.
    tool()->cut();
    EXPECT_EQ(paint.GetLayerCount(stack), 1);
    ASSERT_TRUE(bool(clipboard.kept));
    EXPECT_EQ(imagePixel(clipboard.kept.get(), 15, 15), kRed);
    EXPECT_EQ(imagePixel(clipboard.kept.get(), 2, 2), kWhite);
}

}  // namespace

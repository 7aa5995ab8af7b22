// updateTextLayerImage on a layer of the paint core: the text's picture, or
// an undrawn canvas-sized one for a layer without text; a copy the memory
// refuses keeps the old picture and tells the user.
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "text_obj_support.h"
#include "windows/drawing/text_layer_image.h"

namespace {

using namespace paintcore;

// Gives each test a current layer of 8 by 8 opaque white pixels with no text object set. The host
// is declared before the manager, so it already exists when the constructor asks for the manager.
class UpdateTextLayerImage : public ::testing::Test {
protected:
    UpdateTextLayerImage() : manager(PaintManager::Instance())
    {
        PaintManagerServices::install(&manager);
        const int index = manager.CreateLayerStack(nullptr);
        manager.SetCurrentLayerStack(index);
        stack = manager.GetLayerStack(index);
        ilImageRef image(new ilMBMemoryImg(ilSize(8, 8, 1, 4), ilUInt8, ilInterleaved));
        // With all bits set, no pixel equals the zero of a cleared image, so reading one pixel
        // tells the old picture from a blank one.
        const uint32_t opaque = 0xFFFFFFFFu;
        image->fillTile(0, 0, 0, 8, 8, 1, &opaque);
        stack->AddLayer(image.get(), nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        handle = stack->GetCurrentLayer()->GetHandle();
    }
    paintcore_testing::FakePaintCoreHost host;
    PaintManager& manager;
    LayerStack* stack = nullptr;
    int handle = 0;
};

TEST_F(UpdateTextLayerImage, TextLayerGetsTheRenderedPicture)
{
    TextObjPtr text = makeTextObj({{"Layer text", plainStyle("Arial", 30)}});
    manager.SetLayerTextObj(text.get(), handle);
    updateTextLayerImage(handle);
    // Rendered again through the function the update itself uses, so the expected size follows
    // whatever font this machine matches instead of being written down as numbers.
    ilImageRef expected = makeTextLayerImage(*text);
    int x = 0, y = 0;
    ilImage* image = manager.GetLayerImageAndOffset(&x, &y, handle);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), expected->getWidth());
    EXPECT_EQ(image->getHeight(), expected->getHeight());
}

TEST_F(UpdateTextLayerImage, LayerWithoutTextGetsAnUndrawnImage)
{
    int x = 0, y = 0;
    ilImage* before = manager.GetLayerImageAndOffset(&x, &y, handle);
    uint32_t pixel = 0;
    before->readTile(0, 0, 0, 1, 1, 1, &pixel, 0, 0, 0, 1, 1, 1);
    // Proves the layer was not zero beforehand; otherwise the last check could pass without any
    // replacement.
    ASSERT_EQ(pixel, 0xFFFFFFFFu);
    updateTextLayerImage(handle);
    ilImage* image = manager.GetLayerImageAndOffset(&x, &y, handle);
    ASSERT_NE(image, nullptr);
    image->readTile(0, 0, 0, 1, 1, 1, &pixel, 0, 0, 0, 1, 1, 1);
    EXPECT_EQ(pixel, 0u);
}

// A refused update must leave both the image pointer and its pixels alone. Whether the drawing or
// the layer's copy is refused, updateTextLayerImage ends in just one reporting branch, hence a
// single message.
TEST_F(UpdateTextLayerImage, APictureTheMemoryRefusesKeepsTheOldOneAndSaysWhyOnce)
{
    TextObjPtr text = makeTextObj({{"Layer text", plainStyle("Arial", 30)}});
    manager.SetLayerTextObj(text.get(), handle);
    int x = 0, y = 0;
    ilImage* before = manager.GetLayerImageAndOffset(&x, &y, handle);
    // The result of isSmartImage is dereferenced, so the layer's picture has to be a smart image
    // here.
    const std::vector<SmartPage*> pinned = PinResidentPages(*ilSmartImage::isSmartImage(before));
    // Drops the calls recorded during set-up, so that only reports from the update are counted.
    host.clearCalls();
    SmartPageMemoryFailAfter(0, 1 << 30);
    updateTextLayerImage(handle);
    // Ends the refusal before the pages are unpinned and the old picture is read back.
    SmartPageMemoryFailAfter(0, 0);
    for (SmartPage* page : pinned)
        page->Unpin();
    EXPECT_EQ(manager.GetLayerImageAndOffset(&x, &y, handle), before);
    uint32_t pixel = 0;
    before->readTile(0, 0, 0, 1, 1, 1, &pixel, 0, 0, 0, 1, 1, 1);
    EXPECT_EQ(pixel, 0xFFFFFFFFu);
    std::vector<std::string> reports;
    for (const std::string& call : host.calls())
        if (call.rfind("reportMessage", 0) == 0)
            reports.push_back(call);
    EXPECT_EQ(reports, std::vector<std::string>{
                           "reportMessage(-1, -1, 16, There is not enough memory to draw the text of this layer.\n)"});
}

}  // namespace

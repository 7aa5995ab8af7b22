// updateTextLayerImage on a layer of the paint core: the text's picture, or
// an undrawn canvas-sized one for a layer without text.
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "text_obj_support.h"
#include "windows/drawing/text_layer_image.h"

namespace {

using namespace paintcore;

class UpdateTextLayerImage : public ::testing::Test {
protected:
    UpdateTextLayerImage() : manager(PaintManager::Instance())
    {
        PaintManagerServices::install(&manager);
        const int index = manager.CreateLayerStack(nullptr);
        manager.SetCurrentLayerStack(index);
        stack = manager.GetLayerStack(index);
        ilImageRef image(new ilMBMemoryImg(ilSize(8, 8, 1, 4), ilUInt8, ilInterleaved));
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
    ASSERT_EQ(pixel, 0xFFFFFFFFu);
    updateTextLayerImage(handle);
    ilImage* image = manager.GetLayerImageAndOffset(&x, &y, handle);
    ASSERT_NE(image, nullptr);
    image->readTile(0, 0, 0, 1, 1, 1, &pixel, 0, 0, 0, 1, 1, 1);
    EXPECT_EQ(pixel, 0u);
}

}  // namespace

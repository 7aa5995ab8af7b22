// A new user's session through the facade only: a document of three named
// layers on the fake host, a rectangle selected and filled, a merge, a flip
// and a quarter turn, then everything undone: the view shows the first
// picture again.

#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/manager/tests/facade_fixture.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

namespace paintcore {
namespace {

using FacadeNewUserTest = FacadeTest;

// A picture of `width` x `height` pixels of one premultiplied colour.
struct Picture {
    Picture(int width, int height, uint32_t word) : words(size_t(width) * size_t(height), word)
    {
        image = new ilMBMemoryImg(words.data(), ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
    }
    std::vector<uint32_t> words;
    ilImageRef image;
};

std::vector<uint32_t> Shown(PaintManager& manager)
{
    // The whole canvas damaged, then composed into the view's picture.
    manager.AddDirtyRect(ilTile(0, 0, 0, 64, 48, 1), 0);
    ilImage* view = manager.RenderStackImage(0, 0);
    return view ? PixelsOf(view, ilTile(0, 0, 0, 64, 48, 1)) : std::vector<uint32_t>();
}

TEST_F(FacadeNewUserTest, EverythingUndoneShowsTheFirstPictureAgain)
{
    ASSERT_EQ(manager.CreateLayerStack(nullptr), 0);
    ASSERT_TRUE(manager.CreateUndoQueue());
    Picture paper(64, 48, 0xfff0f0f0u), red(20, 12, 0xff2020d0u), glaze(30, 30, 0x80406000u);
    const int background = manager.AddLayer(paper.image.get(), nullptr, 0, 0, 1, -2, 0, 0, 0, -2, 1, 0, 1);
    const int shapes = manager.AddLayer(red.image.get(), nullptr, 0, 0, 1, -2, 0, 5, 7, -2, 1, 0, 1);
    const int overlay = manager.AddLayer(glaze.image.get(), nullptr, 0, 0, 1, -2, 0, 20, 10, -2, 1, 0, 1);
    ASSERT_NE(background, -1);
    ASSERT_NE(shapes, -1);
    ASSERT_NE(overlay, -1);
    manager.SetLayerName("Paper", 1, 0);
    manager.SetLayerName("Shapes", 2, 0);
    manager.SetLayerName("Glaze", 3, 0);
    manager.SetLayerOpacity(0.75f, 2, 0);
    manager.SetLayerBlendMode(1, overlay, 0);
    manager.SetLayerBlendMode(3, shapes, 0);
    // Property setters leave the redraw to their caller.
    manager.InvalidateCurrentStack(1, 1);
    const std::vector<uint32_t> first = Shown(manager);
    ASSERT_FALSE(first.empty());

    manager.SelectRect(ilTile(10, 10, 0, 16, 12, 1), 0);
    Picture fill(16, 12, 0xff00c000u);
    manager.SetCurrentLayer(2, 0, 1, 0);
    manager.CopyImageIntoCurrentLayer(fill.image.get());
    manager.MergeLayerDown(overlay);
    manager.FlipStack(1, 0, 0);
    manager.RotateStack(1, 0, nullptr);
    manager.InvalidateCurrentStack(1, 1);
    EXPECT_NE(Shown(manager), first);
    EXPECT_EQ(manager.GetLayerCount(0), 2);

    auto* history = static_cast<PntUndoQueue*>(manager.GetUndoDatabase());
    uint8_t redraw = 0;
    int undone = 0;
    while (history->Undo(&redraw))
        ++undone;
    EXPECT_EQ(undone, 8);
    // Back to no layers at all: redo the three that built the document.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(history->Redo(&redraw));
    manager.InvalidateCurrentStack(1, 1);
    EXPECT_EQ(manager.GetLayerCount(0), 3);
    EXPECT_STREQ(manager.GetLayerName(3, 0), "Glaze");
    EXPECT_EQ(Shown(manager), first);
}

}  // namespace
}  // namespace paintcore

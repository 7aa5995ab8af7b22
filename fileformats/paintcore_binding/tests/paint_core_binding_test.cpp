// A facade stack saved as a layered file and opened into another stack comes
// back as it was: layer order, properties, texts and pixels on the canvas.

#include "fileformats/paintcore_binding/paint_core_binding.h"

#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/document/layered_document.h"
#include "fileformats/manager/image_file_manager.h"
#include "fileformats/tiff/image_rows.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/layer_text_obj.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <string>
#include <vector>

using namespace paintcore;

namespace {

// Gives each test the paint manager with a fake host, the installed binding, a GDI+ session and a
// scratch folder. The manager is one shared instance, so tests create their own stacks and use the
// returned index, not a fixed number.
class PaintCoreBindingTest : public ::testing::Test {
protected:
    PaintCoreBindingTest() : manager(PaintManager::Instance())
    {
        PaintManagerServices::install(&manager);
        installPaintCoreBinding();
        gdiplusAcquire();
        const char* tmp = std::getenv("TMPDIR");
        // mkdtemp replaces the six X characters in place, so it needs a writable string; the
        // pattern then holds the real folder name.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/binding.XXXXXX";
        folder = ::mkdtemp(&pattern[0]) ? pattern : std::string();
    }
    ~PaintCoreBindingTest() override
    {
        gdiplusRelease();
        // Undoes installPaintCoreBinding, so that the registration does not last beyond the
        // fixture.
        setLayerStackBinding(nullptr);
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    // A layer above the current one holding an opaque box in the colour.
    Layer* AddBox(LayerStack* stack, int x, int y, int w, int h, std::uint32_t colour)
    {
        ilImageRef image(new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved));
        std::vector<std::uint32_t> words(std::size_t(w) * std::size_t(h), colour);
        writeImageBox(image.get(), PixelBox{0, 0, w, h}, words.data());
        // Adds at the current layer, as importDocument does, so successive boxes stack upwards and
        // the newest is current.
        stack->AddLayer(image.get(), nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        Layer* layer = stack->GetCurrentLayer();
        layer->SetOffset(float(x), float(y));
        return layer;
    }

    // What a layer shows on the canvas, bottom row first.
    static std::vector<std::uint32_t> OnCanvas(const kyLayerRecord& layer, int width, int height)
    {
        std::vector<std::uint32_t> words(std::size_t(width) * std::size_t(height));
        // The box is in the image's own coordinates, where the canvas origin lies at minus the
        // layer's offset. For a layer at (5, 3) it starts at (-5, -3), so canvas pixel (5, 3) is
        // image pixel (0, 0).
        readImageBox(layer.image.get(), PixelBox{-layer.x, -layer.y, width, height}, words.data());
        return words;
    }

    // Members are initialised in the order of declaration: the host must stay above the manager so
    // that it exists before Instance() is first called here.
    paintcore_testing::FakePaintCoreHost host;
    PaintManager& manager;
    std::string folder;
};

// Takes a record of the first stack, saves that stack as TIFF, opens the file into the second and
// compares the two records. Since both records come from exportDocument, the test covers export,
// file and import together.
TEST_F(PaintCoreBindingTest, ASavedStackOpensIntoAnotherStackAsItWas)
{
    const int first = manager.CreateLayerStack(nullptr);
    const int second = manager.CreateLayerStack(nullptr);
    LayerStack* stack = manager.GetLayerStack(first);
    ASSERT_NE(stack, nullptr);
    const ilTile canvas = stack->GetCanvasBox();
    // The boxes below reach at most x = 15 (5 + 10) and y = 16 (12 + 4), so a canvas larger than
    // 20 each way holds them whole.
    ASSERT_GT(canvas.nx, 20);
    ASSERT_GT(canvas.ny, 20);

    Layer* paper = AddBox(stack, 0, 0, canvas.nx, canvas.ny, 0xFFFFFFFFu);
    paper->SetName("Paper");
    // Every property set here is meant to differ from a plain layer's, so that one lost on the way
    // shows up in the comparison.
    Layer* middle = AddBox(stack, 5, 3, 10, 6, 0x80402010u);
    middle->SetName("Glaze");
    middle->SetOpacity(0.5f);
    middle->SetVisible(false);
    middle->SetLocked(true);
    middle->SetBlendMode(2);
    middle->SetColorTag(3);
    middle->SetXmlMetadata("<glaze strength=\"2\"/>");
    Layer* text = AddBox(stack, 2, 12, 8, 4, 0xFF0000FFu);
    text->SetName("Title");
    // The flag is added to the existing ones, so the layer keeps the flags it was created with.
    text->SetFlags(text->GetFlags() | Layer::kTextLayerFlag);
    LayerTextStyle style;
    style.SetFontName("Sans");
    style.fontSize = 18.0f;
    style.color = kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f);
    const char* run = "Hello";
    const float position[2] = {2.0f, 12.0f};
    text->SetTextObj(new LayerTextObj(&run, &style, 1, 1.0f, 1.0f, 0.0f, position));
    stack->SetXmlMetadata("<document/>");
    // Position 2 of 3 from the bottom is 3 - 2 + 1 = 2 in the record, the value expected after
    // opening.
    stack->SetCurrentLayer(2, false, true);

    kyLayeredDocument before;
    kyPaintCoreBinding binding;
    ASSERT_TRUE(binding.exportDocument(first, before));
    ASSERT_EQ(before.layers.size(), 3u);

    kyWinImageFileManager& files = kyImageFileManager::get();
    const kyOS::Filename path((folder + "/picture.tif").c_str());
    // Only the canvas-sized flat picture that writeImage asks for; the layers are found through
    // the stack index passed with it.
    ilImageRef composite(new ilMBMemoryImg(ilSize(canvas.nx, canvas.ny, 1, 4), ilUInt8, ilInterleaved));
    ASSERT_TRUE(files.writeImage(composite.get(), first, nullptr, path, "", 0, nullptr));

    std::string format;
    // Starts as true so that the check below proves openDocument cleared it.
    bool saveAs = true;
    ilImageRef opened = files.openDocument(path, second, format, saveAs, nullptr, nullptr);
    ASSERT_TRUE(opened);
    EXPECT_FALSE(saveAs);
    kyLayeredDocument after;
    ASSERT_TRUE(binding.exportDocument(second, after));
    ASSERT_EQ(after.layers.size(), 3u);
    EXPECT_EQ(after.currentLayer, 2);
    EXPECT_EQ(after.xml, "<document/>");
    for (std::size_t i = 0; i < 3; ++i) {
        const kyLayerRecord& a = before.layers[i];
        const kyLayerRecord& b = after.layers[i];
        SCOPED_TRACE(a.name);
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.opacity, a.opacity);
        EXPECT_EQ(b.visible, a.visible);
        EXPECT_EQ(b.locked, a.locked);
        EXPECT_EQ(b.flags, a.flags);
        EXPECT_EQ(b.blendMode, a.blendMode);
        EXPECT_EQ(b.colorTag, a.colorTag);
        EXPECT_EQ(b.hasXml, a.hasXml);
        EXPECT_EQ(b.xml, a.xml);
        EXPECT_EQ(b.hasTextObject, a.hasTextObject);
        // Compares what each layer shows on the canvas, not its image and offset, so a layer that
        // returns with another image box but the same look still passes.
        EXPECT_EQ(OnCanvas(b, canvas.nx, canvas.ny), OnCanvas(a, canvas.nx, canvas.ny));
    }
    // The text box was added last, so it is the top layer and record 0. Opaque red packs to
    // 0xFF0000FF, with red in the low byte.
    ASSERT_EQ(after.layers[0].textObject.runs.size(), 1u);
    EXPECT_EQ(after.layers[0].textObject.runs[0].text, "Hello");
    EXPECT_EQ(after.layers[0].textObject.runs[0].fontName, "Sans");
    EXPECT_EQ(after.layers[0].textObject.runs[0].color, 0xFF0000FFu);
}

// Mode 4 is known to the stack and stays; 5 and -1 lie on either side of the known range and both
// come back as 0, Normal.
TEST_F(PaintCoreBindingTest, ABlendModeTheStackDoesNotKnowBecomesNormal)
{
    const int index = manager.CreateLayerStack(nullptr);
    kyLayeredDocument document;
    for (int mode : {4, 5, -1}) {
        // These layers have no image, so the test also shows that a record without one is imported
        // and still counts as a layer.
        kyLayerRecord layer;
        layer.blendMode = mode;
        layer.flags = 0;
        document.layers.push_back(layer);
    }
    kyPaintCoreBinding binding;
    ASSERT_TRUE(binding.importDocument(index, document));
    kyLayeredDocument back;
    ASSERT_TRUE(binding.exportDocument(index, back));
    ASSERT_EQ(back.layers.size(), 3u);
    EXPECT_EQ(back.layers[0].blendMode, 4);
    EXPECT_EQ(back.layers[1].blendMode, 0);
    EXPECT_EQ(back.layers[2].blendMode, 0);
    EXPECT_EQ(back.layers[0].flags, 1) << "a flag word of 0 is stored as 1";
}

// The layer list builds an opened layer's row from the display preferences
// (thumbnail and name) only when its editor byte is clear.
TEST_F(PaintCoreBindingTest, OpenedLayersAreNewToTheLayerList)
{
    const int index = manager.CreateLayerStack(nullptr);
    LayerStack* stack = manager.GetLayerStack(index);
    kyLayeredDocument document;
    document.layers.resize(2);
    kyPaintCoreBinding binding;
    ASSERT_TRUE(binding.importDocument(index, document));
    // Editor flags are asked for by stack position, counted from 1 at the bottom: the two imported
    // layers are 1 and 2, and the one from addLayer lands above them as 3.
    EXPECT_FALSE(stack->GetLayerEditorFlag(1));
    EXPECT_FALSE(stack->GetLayerEditorFlag(2));
    ilImageRef image(new ilMBMemoryImg(ilSize(3, 3, 1, 4), ilUInt8, ilInterleaved));
    // addLayer clears the flag by its own call, apart from applyRecord, so it needs its own check.
    ASSERT_TRUE(binding.addLayer(index, image.get()));
    EXPECT_FALSE(stack->GetLayerEditorFlag(3));
}

// A reader may deliver a document of no layers (a GLD of 0 or -1 layers
// opened as an empty stack): it is refused and the stack keeps its layers.
TEST_F(PaintCoreBindingTest, ADocumentWithoutLayersIsRefusedAndTheStackKept)
{
    const int index = manager.CreateLayerStack(nullptr);
    LayerStack* stack = manager.GetLayerStack(index);
    AddBox(stack, 0, 0, 4, 4, 0xFF00FF00u);
    // The count is read here, not assumed, so the test holds whatever number of layers a new stack
    // starts with.
    const int before = stack->GetLayerCount();
    ASSERT_GE(before, 1);
    kyPaintCoreBinding binding;
    EXPECT_FALSE(binding.importDocument(index, kyLayeredDocument()));
    EXPECT_EQ(stack->GetLayerCount(), before);
}

// Two layers are put in first, so a count of 1 after opening shows that the old ones were removed
// and not merely covered.
TEST_F(PaintCoreBindingTest, AFlatImageOpensAsTheOnlyLayer)
{
    const int index = manager.CreateLayerStack(nullptr);
    LayerStack* stack = manager.GetLayerStack(index);
    AddBox(stack, 0, 0, 4, 4, 0xFF00FF00u);
    AddBox(stack, 0, 0, 4, 4, 0xFF0000FFu);
    kyWinImageFileManager& files = kyImageFileManager::get();
    ilImageRef image(new ilMBMemoryImg(ilSize(9, 5, 1, 4), ilUInt8, ilInterleaved));
    // One word for each of the 9 x 5 pixels.
    std::vector<std::uint32_t> words(45, 0xFF336699u);
    writeImageBox(image.get(), PixelBox{0, 0, 9, 5}, words.data());
    const kyOS::Filename path((folder + "/flat.png").c_str());
    ASSERT_TRUE(files.writeImage(image.get(), index, nullptr, path, "PNG", 0, nullptr));
    std::string format;
    bool saveAs = false;
    ASSERT_TRUE(files.openDocument(path, index, format, saveAs, nullptr, nullptr));
    EXPECT_EQ(stack->GetLayerCount(), 1);
    kyLayeredDocument back;
    kyPaintCoreBinding binding;
    ASSERT_TRUE(binding.exportDocument(index, back));
    // Starts at 0, which differs from the expected colour, so a read that stores nothing fails the
    // check. Pixel (4, 2) is the centre of the 9 x 5 picture.
    std::uint32_t pixel = 0;
    readImageBox(back.layers[0].image.get(), PixelBox{4, 2, 1, 1}, &pixel);
    EXPECT_EQ(pixel, 0xFF336699u);
}

}  // namespace

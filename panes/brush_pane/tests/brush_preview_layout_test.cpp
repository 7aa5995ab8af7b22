// The pane's brush preview: its own stack, the rendering it shows, and no
// stack at all (and no layer on the document) when the paint core has no
// free slot.
#include "panes/brush_pane/brush_preview_layout.h"

#include "brush_editor/preview/brush_preview_renderer.h"
#include "brushes/library/brush_library.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <vector>

using paintcore::PaintManager;

namespace {

// Gives each test a current document stack holding one layer, the state that is compared again
// once a preview has been built or has rendered.
class PreviewLayoutTest : public ::testing::Test {
protected:
    PreviewLayoutTest()
    {
        document = paint.CreateLayerStack(nullptr);
        paint.SetCurrentLayerStack(document);
        paint.AddLayer(nullptr, nullptr, 0, 0, 0, -2, 0, 0, 0, -2, 1, 0, 1);
        // The library is a singleton that can outlast one test, so the default groups are built
        // only while its command map is empty.
        if (ZnBrushLibrary::instance().commandMap().empty())
            ZnBrushLibrary::instance().buildDefaultGroups();
    }

    // Members are initialised in declaration order, so the host exists before
    // PaintManager::Instance() is called and before the constructor body creates a stack.
    paintcore_testing::FakePaintCoreHost host;
    PaintManager& paint = PaintManager::Instance();
    int document = -1;
};

}  // namespace

TEST_F(PreviewLayoutTest, ThePreviewRendersOnItsOwnStackAndHandsTheDocumentBack)
{
    paint.SetUndoSuspended(false);
    // Zero for both sizes selects the default, seen below as a 254 by 93 picture and a row path of
    // 254 entries.
    ZnBrushPreviewLayout preview(0, 0);
    ASSERT_GE(preview.stackIndex(), 0);
    EXPECT_NE(preview.stackIndex(), document);
    EXPECT_EQ(paint.GetLayerCount(preview.stackIndex()), 1);
    EXPECT_EQ(paint.GetCurrentStackIndex(), document);
    EXPECT_EQ(preview.renderer()->rowPath().size(), 254u) << "the default size";

    preview.requestRender();
    ASSERT_NE(preview.picture(), nullptr);
    EXPECT_EQ(preview.picture()->getXsize(), 254);
    EXPECT_EQ(preview.picture()->getYsize(), 93);
    EXPECT_FALSE(preview.isDirty());
    EXPECT_EQ(paint.GetCurrentStackIndex(), document);
    EXPECT_EQ(paint.GetLayerCount(document), 1);
    // The setter returns the state it replaces, so false here shows that rendering did not leave
    // undo suspended.
    EXPECT_FALSE(paint.SetUndoSuspended(false)) << "undo runs again";
}

TEST_F(PreviewLayoutTest, WithoutAFreeStackSlotThePreviewStaysEmptyAndTheDocumentKeepsItsLayers)
{
    std::vector<int> filler;
    ViewerParms fillerParms;
    fillerParms.viewImage = new ilMBMemoryImg(ilSize(4, 4, 1, 4), ilUInt8, ilInterleaved);
    fillerParms.viewImage->ref();
    // Takes slots until CreateLayerStack returns a negative index.
    for (int index; (index = paint.CreateLayerStack(&fillerParms)) >= 0;)
        filler.push_back(index);
    paint.SetCurrentLayerStack(document);
    {
        // The inner block destroys the preview before the document's slot is checked, so that
        // check covers the destructor with a stack index of -1 too.
        ZnBrushPreviewLayout preview(306, 118);
        EXPECT_EQ(preview.stackIndex(), -1);
        EXPECT_EQ(paint.GetLayerCount(document), 1) << "no layer was added to the document";
        preview.requestRender();
        EXPECT_EQ(preview.picture(), nullptr);
        EXPECT_EQ(paint.GetCurrentStackIndex(), document);
        EXPECT_EQ(paint.GetLayerCount(document), 1);
    }
    EXPECT_TRUE(paint.IsStackSlotUsed(document)) << "the document's stack is not given back for the preview";
    for (int index : filler)
        paint.DeleteLayerStack(index);
}

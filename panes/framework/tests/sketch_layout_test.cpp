// The sketch surface: built at the first update with a stack of its own, a
// stroke painted into it with the document's stack and undo state given
// back, and nothing done to a document when no stack slot is free.

#include "panes/framework/sketch_layout.h"
#include "brushes/apply/brush_application.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "pane_fixture.h"
#include "ui/rep.h"

#include <vector>

using namespace panes_test;
using paintcore::PaintManager;

namespace {

// The sketch is 60 by 40 at (10, 20) in a 120 by 80 pane, so it covers x from 10 to 70 and y from
// 20 to 60. The mouse points in the tests, from (20, 30) to (60, 40), all lie inside it.
class SketchLayoutTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        PaintManager::Instance().Startup();
        documentParms.viewImage = new ilMBMemoryImg(ilSize(64, 64, 1, 4), ilUInt8, ilInterleaved);
        documentParms.viewImage->ref();
        PaintManager& manager = PaintManager::Instance();
        document = manager.CreateLayerStack(&documentParms);
        // A negative index means that no stack slot was free. The assertion then ends SetUp early
        // and GoogleTest skips the test body, while TearDown still runs with pane and sketch null.
        ASSERT_GE(document, 0);
        manager.AddLayer(nullptr, nullptr, 0, 0, 0, document, 0, 0, 0, -2, 0, 0, 0);
        pane = new ZnPane;
        pane->rootLayout()->setFrame(kyUI::Rectangle(0, 0, 120, 80));
        sketch = new ZnSketchLayout("sketch", pane.get(), 60, 40);
        sketch->setPosition(10, 20);
        pane->rootLayout()->appendItem(sketch.get());
    }
    void TearDown() override
    {
        // The sketch was built with the pane's raw pointer, so its reference is dropped while the
        // pane is still held.
        sketch.reset();
        pane.reset();
        PaneTest::TearDown();
    }
    // Runs one update pass over the pane's items. The surface is built in such a pass, so a test
    // calls this before it reads stackIndex() or sends a stroke.
    void update()
    {
        ky::RefPtr<kyUI::WindowUpdateContext> context(new kyUI::WindowUpdateContext(pane.get()));
        pane->traverse(*context);
    }
    // As the pane that holds the surface hands it the events over it.
    void toSketch(kyUI::MouseEvent event) { sketch->handleMouseEvent(event); }
    // Counts the pixels whose 32-bit word is not zero, which needs an image of four 8-bit
    // channels. Opaque black still counts as painted because its alpha byte is set.
    static int paintedPixels(ilImage* image)
    {
        const int w = image->getWidth(), h = image->getHeight();
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
        image->readTile(0, 0, 0, w, h, 1, pixels.data(), 0, 0, 0, w, h, 1);
        return static_cast<int>(w * h - std::count(pixels.begin(), pixels.end(), 0u));
    }

    paintcore_testing::FakePaintCoreHost host;
    ViewerParms documentParms;
    int document = -1;
    ky::RefPtr<ZnPane> pane;
    ky::RefPtr<ZnSketchLayout> sketch;
};

TEST_F(SketchLayoutTest, AStrokeGoesIntoTheSurfacesOwnStackAndTheDocumentsStateComesBack)
{
    PaintManager& manager = PaintManager::Instance();
    update();
    ASSERT_TRUE(sketch->isBuilt());
    EXPECT_NE(sketch->stackIndex(), document);
    EXPECT_EQ(manager.GetLayerCount(sketch->stackIndex()), 1);
    EXPECT_EQ(manager.GetCurrentStackIndex(), document);
    ASSERT_NE(sketch->rep(), nullptr);
    EXPECT_EQ(sketch->rep()->name(), "SketchRep");

    setPaintCoreBrush(guideLineBrushParameters());
    manager.SetPaintColor(kyColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), true);
    // SetUndoSuspended hands back the earlier value, so this sets a known false and keeps what to
    // restore. The same call after the release both checks that false came back and puts the kept
    // value in place.
    const bool undoBefore = manager.SetUndoSuspended(false);
    toSketch(mouse(pane.get(), 20, 30, kyUI::ButtonLeft, kyUI::ButtonLeft));
    EXPECT_EQ(manager.GetCurrentStackIndex(), sketch->stackIndex()) << "the surface is current while it strokes";
    for (int x = 20; x <= 60; x += 5)
        toSketch(mouse(pane.get(), x, 40, 0, kyUI::ButtonLeft));
    toSketch(mouse(pane.get(), 60, 40, kyUI::ButtonLeft, 0));
    EXPECT_EQ(manager.GetCurrentStackIndex(), document);
    EXPECT_FALSE(manager.SetUndoSuspended(undoBefore)) << "undo is as it was before the stroke";
    EXPECT_GT(paintedPixels(manager.GetCurrentLayerImage(sketch->stackIndex())), 0);
    auto* rep = static_cast<kyUI::GenericLayoutItemRep*>(sketch->rep());
    ASSERT_NE(rep->stateImage(), nullptr);
    EXPECT_GT(paintedPixels(rep->stateImage()->image()), 0) << "the rep shows the stroke";
    EXPECT_EQ(manager.GetLayerCount(document), 1);

    sketch->clear();
    EXPECT_EQ(paintedPixels(manager.GetCurrentLayerImage(sketch->stackIndex())), 0);
}

TEST_F(SketchLayoutTest, ANewScaleFactorRebuildsTheSurfaceAtItsSize)
{
    update();
    ASSERT_TRUE(sketch->isBuilt());
    const int stack = sketch->stackIndex();
    pane->setScaleFactor(2.0f);
    update();
    // The surface is 60 by 40 units, so a factor of 2 gives 120 by 80 pixels. One layer in the
    // same stack shows that layers do not pile up over rebuilds.
    EXPECT_EQ(sketch->stackIndex(), stack) << "the same stack";
    int w = 0, h = 0;
    sketch->surfaceSize(w, h);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 80);
    EXPECT_EQ(PaintManager::Instance().GetLayerCount(stack), 1);
    auto* rep = static_cast<kyUI::GenericLayoutItemRep*>(sketch->rep());
    ASSERT_NE(rep->stateImage(), nullptr);
    EXPECT_EQ(rep->stateImage()->pixelWidth(), 120);
}

TEST_F(SketchLayoutTest, WithoutAFreeStackSlotNothingIsDrawnAndTheDocumentKeepsItsLayers)
{
    PaintManager& manager = PaintManager::Instance();
    std::vector<int> filler;
    ViewerParms fillerParms;
    fillerParms.viewImage = new ilMBMemoryImg(ilSize(4, 4, 1, 4), ilUInt8, ilInterleaved);
    fillerParms.viewImage->ref();
    // Takes slots until CreateLayerStack answers with a negative index, and keeps the indexes so
    // that the stacks can be deleted at the end.
    for (int index; (index = manager.CreateLayerStack(&fillerParms)) >= 0;)
        filler.push_back(index);
    // Makes the document current whatever the filling left current, so that the check after
    // update() speaks only of the sketch.
    manager.SetCurrentLayerStack(document);
    update();
    EXPECT_FALSE(sketch->isBuilt());
    EXPECT_EQ(manager.GetCurrentStackIndex(), document);
    EXPECT_EQ(manager.GetLayerCount(document), 1) << "no layer was added to the document";
    toSketch(mouse(pane.get(), 20, 30, kyUI::ButtonLeft, kyUI::ButtonLeft));
    toSketch(mouse(pane.get(), 40, 30, 0, kyUI::ButtonLeft));
    toSketch(mouse(pane.get(), 40, 30, kyUI::ButtonLeft, 0));
    EXPECT_FALSE(manager.IsStrokeActive());
    EXPECT_EQ(manager.GetLayerCount(document), 1);
    // PaintManager is one instance for the whole process, so stacks left here would still hold
    // their slots when a later test asks for one.
    for (int index : filler)
        manager.DeleteLayerStack(index);
}

}  // namespace

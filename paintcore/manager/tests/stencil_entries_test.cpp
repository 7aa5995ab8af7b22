// Stencil edits and the layer edits that bake or reset a stencil on the way,
// through the facade, with page memory refused at each allocation in turn.

#include "paintcore/manager/tests/layer_ops_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace paintcore {
namespace {

constexpr uint32_t kRed = 0xff0000ffu;
constexpr uint32_t kGreen = 0xff00ff00u;

class StencilEntriesTest : public LayerOpsTest {
protected:
    // Boxes that reach over page corners, so that every write needs pages of
    // its own.
    static ilTile Wide() { return ilTile(-12, -10, 0, 90, 64, 1); }
    static ilTile Corner() { return ilTile(-8, -6, 0, 40, 30, 1); }
    // What the current layer's own stencil holds. Resetting a stencil whose
    // content fills whole pages needs no page memory, so only the other
    // writes of an edit can fail; with no content only the composite can.
    enum class Own { Ragged, WholePage, None };
    void FillStencil(Layer* layer, Own own)
    {
        layer->EnsureStencil();
        ilImage* stencil = layer->GetStencilImage();
        if (own == Own::Ragged) {
            FillBoxWith(stencil, Corner(), 0x40);
            FillBoxWith(stencil, ilTile(40, 30, 0, 30, 30, 1), 0);
        } else if (own == Own::WholePage) {
            FillBoxWith(stencil, ilTile(0, 0, 0, 128, 128, 1), 0x40);
        }
    }
};

TEST_F(StencilEntriesTest, AStencilEditWithoutMemoryChangesNothingAndTellsOnce)
{
    int lower = 0, upper = 0, stencilLayer = 0;
    // Two paint layers, the lower one with a stencil half hiding it, and a
    // stencil layer over the lower one for the composite.
    const auto build = [&](Own own, bool withStencilLayer, bool upperCurrent) {
        // The last layer of a stack is emptied rather than taken out.
        while (Stack().GetLayerCount() > 1)
            manager.DeleteLayer(-2);
        if (Stack().GetLayerCount() == 0)
            Add(0);
        else
            manager.DeleteLayer(-2);
        lower = Stack().GetLayerHandle(1);
        Paint(lower, Wide(), kRed);
        Layer* layer = LayerOf(lower);
        FillStencil(layer, own);
        stencilLayer = 0;
        if (withStencilLayer) {
            manager.SetCurrentLayer(1, -2, 1, 0);
            ASSERT_GT(manager.AddLayerOfKind(-2, 2), 0);
            stencilLayer = Stack().GetCurrentLayerHandle();
            ASSERT_TRUE(LayerOf(stencilLayer)->IsStencil());
            FillBoxWith(LayerOf(stencilLayer)->GetColorImage(), ilTile(10, 4, 0, 70, 50, 1), 0x80);
        }
        manager.SetCurrentLayer(Stack().GetLayerCount(), -2, 1, 0);
        upper = Add(0);
        Paint(upper, ilTile(20, -4, 0, 60, 20, 1), kGreen);
        manager.SetCurrentLayer(upperCurrent ? Stack().GetLayerCount() : 1, -2, 1, 0);
        ASSERT_EQ(Stack().GetCurrentLayerHandle(), upperCurrent ? upper : lower);
        layer->SetModified(1);
        SetUndoDatabase(nullptr);
        queue.reset(new PntUndoQueue(queueLength));
        SetUndoDatabase(queue.get());
    };
    const std::string stencilText = "There is not enough memory to change the stencil of the layer.\n";
    const std::string applyText = "There is not enough memory to apply the stencil to the layer.\n";
    const std::string clearText = "There is not enough memory to clear the layer.\n";
    const std::string cropText = "There is not enough memory to crop the layer.\n";
    const std::string mergeText = "There is not enough memory to merge the layers.\n";
    struct Case {
        const char* name;
        std::function<bool()> run;
        std::string told;
        Own own;
        bool withStencilLayer;
        // A merge down starts from the upper layer, as its undo does.
        bool upperCurrent;
        // What the edit that went through did (after its redo).
        std::function<bool()> done = [] { return true; };
    };
    const auto stencilAt = [&](int x, int y) { return PixelAt(LayerOf(lower)->GetStencilImage(), x, y); };
    const Case cases[] = {
        {"open", [&] { return manager.OpenLayerStencil(1, -2); }, stencilText, Own::Ragged, false, false,
         [&] { return stencilAt(0, 0) == 255u && stencilAt(50, 40) == 255u; }},
        {"close", [&] { return manager.CloseLayerStencil(1, -2); }, stencilText, Own::Ragged, false, false,
         [&] { return stencilAt(0, 0) == 0u && stencilAt(70, 50) == 0u; }},
        {"apply", [&] { return manager.ApplyLayerStencil(1, 0, -2); }, applyText, Own::WholePage, false, false,
         [&] { return Pixel(lower, 10, 10) == 0x3f00003fu && stencilAt(10, 10) == 255u; }},
        // Half hidden by the stencil layer: neither the colour nor nothing.
        {"apply with the stencil layers", [&] { return manager.ApplyLayerStencil(1, 1, -2); }, applyText, Own::None,
         true, false, [&] { return Pixel(lower, 20, 10) != kRed && Pixel(lower, 20, 10) != 0u; }},
        {"clear",
         [&] {
             manager.ClearLayer(-2);
             return Calls({"reportMessage"}).empty();
         },
         clearText, Own::Ragged, false, false},
        {"clear a box",
         [&] {
             manager.ClearLayerRect(ilTile(4, 4, 0, 30, 20, 1), lower);
             return Calls({"reportMessage"}).empty();
         },
         clearText, Own::Ragged, false, false,
         [&] { return Pixel(lower, 10, 10) == 0u && Pixel(lower, 40, 10) == kRed; }},
        // An empty box clears nothing: only the reset of the current layer's
        // stencil can fail.
        {"clear an empty box",
         [&] {
             manager.ClearLayerRect(ilTile(4, 4, 0, 0, 0, 1), lower);
             return Calls({"reportMessage"}).empty();
         },
         clearText, Own::Ragged, false, false},
        {"delete the contents",
         [&] {
             manager.DeleteLayerContents(lower);
             return Calls({"reportMessage"}).empty();
         },
         clearText, Own::Ragged, false, false, [&] { return Pixel(lower, 40, 10) == 0u; }},
        {"crop",
         [&] {
             manager.CropLayer(ilTile(4, 4, 0, 30, 20, 1), lower, 1);
             return Calls({"reportMessage"}).empty();
         },
         cropText, Own::Ragged, false, false,
         [&] { return Pixel(lower, 10, 10) == kRed && Pixel(lower, 40, 10) == 0u; }},
        {"merge down",
         [&] {
             manager.MergeLayerDown(upper);
             return Calls({"reportMessage"}).empty();
         },
         mergeText, Own::Ragged, false, true, [&] { return Stack().GetLayerCount() == 1; }},
        {"merge all",
         [&] {
             manager.MergeAllLayers(-2);
             return Calls({"reportMessage"}).empty();
         },
         mergeText, Own::Ragged, false, false, [&] { return Stack().GetLayerCount() == 1; }},
    };
    for (const bool undo : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (undo ? " with undo" : " without undo"));
            manager.SetUndoSuspended(!undo);
            build(c.own, c.withStencilLayer, c.upperCurrent);
            ExpectWholeOrUntouched(c.run, c.told, undo, 0);
            EXPECT_TRUE(c.done());
        }
}

// An erase keeps no copy of the layer (a guide picture is erased at every
// redraw): one that stops tells the user once, and the next one finishes it.
TEST_F(StencilEntriesTest, AnEraseWithoutMemoryTellsOnceAndTheNextOneFinishesIt)
{
    const int handle = Add(0);
    Paint(handle, Wide(), kRed);
    Layer* layer = LayerOf(handle);
    FillStencil(layer, Own::Ragged);
    // Pictures seeded by the ones a stroke's record keeps, as a recorded
    // stroke leaves them: each write needs pages of their own.
    layer->SetColorImage(SeededCopy(layer->GetColorImage()).get());
    layer->SetStencilImage(SeededCopy(layer->GetStencilImage()).get());
    std::vector<SmartPage*> pinned = PinEveryLayer();
    host.clearCalls();
    SmartPageMemoryFailAfter(0, 1 << 30);
    manager.EraseCurrentLayer(-2);
    SmartPageMemoryFailAfter(0, 0);
    for (SmartPage* page : pinned)
        page->Unpin();
    EXPECT_EQ(Calls({"reportMessage"}),
              std::vector<std::string>{"reportMessage(-1, -1, 16, There is not enough memory to clear the layer.\n)"});
    host.clearCalls();
    manager.EraseCurrentLayer(-2);
    EXPECT_TRUE(Calls({"reportMessage"}).empty());
    EXPECT_EQ(PixelsOf(layer->GetColorImage(), Wide()), std::vector<uint32_t>(90 * 64, 0u));
    EXPECT_EQ(PixelAt(layer->GetStencilImage(), 0, 0), 255u);
}

}  // namespace
}  // namespace paintcore

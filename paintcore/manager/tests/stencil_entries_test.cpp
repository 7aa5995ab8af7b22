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
};

TEST_F(StencilEntriesTest, AStencilEditWithoutMemoryChangesNothingAndTellsOnce)
{
    int lower = 0, upper = 0, stencilLayer = 0;
    // Two paint layers, the lower one current with a stencil half hiding
    // it, and a stencil layer over the lower one for the composite.
    const auto build = [&](bool withStencilLayer, bool upperCurrent) {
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
        layer->EnsureStencil();
        FillBoxWith(layer->GetStencilImage(), Corner(), 0x40);
        FillBoxWith(layer->GetStencilImage(), ilTile(40, 30, 0, 30, 30, 1), 0);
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
        bool withStencilLayer;
        // A merge down starts from the upper layer, as its undo does.
        bool upperCurrent;
        // Erasing is recorded by the stroke that asks for it.
        bool records = true;
    };
    const Case cases[] = {
        {"open", [&] { return manager.OpenLayerStencil(1, -2); }, stencilText, false, false},
        {"close", [&] { return manager.CloseLayerStencil(1, -2); }, stencilText, false, false},
        {"apply", [&] { return manager.ApplyLayerStencil(1, 0, -2); }, applyText, false, false},
        {"apply with the stencil layers", [&] { return manager.ApplyLayerStencil(1, 1, -2); }, applyText, true, false},
        {"clear",
         [&] {
             manager.ClearLayer(-2);
             return Calls({"reportMessage"}).empty();
         },
         clearText, false, false},
        {"clear a box",
         [&] {
             manager.ClearLayerRect(ilTile(4, 4, 0, 30, 20, 1), lower);
             return Calls({"reportMessage"}).empty();
         },
         clearText, false, false},
        {"delete the contents",
         [&] {
             manager.DeleteLayerContents(lower);
             return Calls({"reportMessage"}).empty();
         },
         clearText, false, false},
        {"erase",
         [&] {
             manager.EraseCurrentLayer(-2);
             return Calls({"reportMessage"}).empty();
         },
         clearText, false, false, false},
        {"crop",
         [&] {
             manager.CropLayer(ilTile(4, 4, 0, 30, 20, 1), lower, 1);
             return Calls({"reportMessage"}).empty();
         },
         cropText, false, false},
        {"merge down",
         [&] {
             manager.MergeLayerDown(upper);
             return Calls({"reportMessage"}).empty();
         },
         mergeText, false, true},
        {"merge all",
         [&] {
             manager.MergeAllLayers(-2);
             return Calls({"reportMessage"}).empty();
         },
         mergeText, false, false},
    };
    for (const bool undo : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (undo ? " with undo" : " without undo"));
            manager.SetUndoSuspended(!undo);
            build(c.withStencilLayer, c.upperCurrent);
            ExpectWholeOrUntouched(c.run, c.told, undo && c.records, 0);
        }
}

}  // namespace
}  // namespace paintcore

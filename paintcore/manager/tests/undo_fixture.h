#pragma once

// Stroke records on layers of a facade stack, "painted" by filling boxes of
// the layer's colour image, and read back pixel by pixel.

#include "paintcore/layers/layer.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/manager/tests/facade_fixture.h"
#include "paintcore/manager/undo/pnt_undo_combo.h"
#include "paintcore/manager/undo/pnt_undo_database.h"
#include "paintcore/manager/undo/pnt_undo_layer_stack.h"
#include "paintcore/manager/undo/pnt_undo_stroke.h"
#include "paintcore/memory/smart/smart_image_cache.h"

namespace paintcore {

class UndoTest : public FacadeTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(manager.CreateLayerStack(nullptr), 0);
        layerA = AddLayer();
    }

    LayerStack& Stack() { return *manager.GetCurrentLayerStack(); }
    Layer* LayerOf(int handle) { return Stack().FindLayerByHandle(handle); }

    // A record of the layer's pixels before a change; the caller holds it.
    ky::RefPtr<PntUndoStroke> Record(int handle)
    {
        Layer* layer = LayerOf(handle);
        return ky::RefPtr<PntUndoStroke>(new PntUndoStroke(&manager, -2, Stack().GetLayerPosition(layer), &Stack(),
                                                           layer, layer->GetColorImage(), layer->GetStencilImage(),
                                                           "SidStroke"));
    }

    // Records the layer and then paints a 10 x 10 box of `word` at (x, 0).
    ky::RefPtr<PntUndoStroke> Stroke(int handle, int x, uint32_t word)
    {
        ky::RefPtr<PntUndoStroke> record = Record(handle);
        FillBoxWith(LayerOf(handle)->GetColorImage(), ilTile(x, 0, 0, 10, 10, 1), word);
        return record;
    }

    uint32_t Pixel(int handle, int x, int y) { return PixelAt(LayerOf(handle)->GetColorImage(), x, y); }

    static int ResidentPages()
    {
        SmartImageCache* cache = SmartImageCache::Instance();
        return cache->bigPageCount() + cache->smallPageCount();
    }

    int layerA = -1;
};

}  // namespace paintcore

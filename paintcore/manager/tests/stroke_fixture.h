#pragma once

// A stack with one layer on the fake host, a small round brush applied
// through the facade, an undo queue, and helpers that paint and read back.

#include "paintcore/layers/layer.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/manager/tests/facade_fixture.h"
#include "paintcore/manager/undo/pnt_undo_database.h"

#include <utility>
#include <vector>

namespace paintcore {

class StrokeTest : public FacadeTest {
protected:
    void SetUp() override
    {
        manager.Startup();
        ASSERT_EQ(manager.CreateLayerStack(nullptr), 0);
        layer = AddLayer();
        ApplyBrush(4.0f);
    }

    // An opaque red round brush of the radius; straight lines between
    // samples unless told otherwise.
    void ApplyBrush(float radius, int interpolator = StrokeParms::kStraight)
    {
        ApplyRoundBrush(radius, kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f), interpolator);
    }

    // A stroke through the points with the brush radius.
    void Paint(const std::vector<std::pair<float, float>>& points, float radius = 4.0f)
    {
        manager.BeginStroke();
        for (const auto& point : points)
            manager.StrokeTo(point.first, point.second, radius, 1.0f, 1.0f, 0.0f);
        manager.EndStroke();
    }

    // Takes back the newest step of the undo queue CreateUndoQueue made.
    bool Undo()
    {
        uint8_t redraw = 0;
        return static_cast<PntUndoQueue*>(manager.GetUndoDatabase())->Undo(&redraw);
    }

    LayerStack& Stack() { return *manager.GetCurrentLayerStack(); }
    ilImage* Image() { return Stack().FindLayerByHandle(layer)->GetColorImage(); }
    uint32_t Pixel(int x, int y) { return PixelAt(Image(), x, y); }
    std::vector<uint32_t> Pixels() { return PixelsOf(Image(), ilTile(0, 0, 0, 64, 48, 1)); }
    static int PaintedCount(const std::vector<uint32_t>& pixels)
    {
        int count = 0;
        for (uint32_t word : pixels)
            count += (word >> 24) != 0;
        return count;
    }

    int layer = -1;
};

}  // namespace paintcore

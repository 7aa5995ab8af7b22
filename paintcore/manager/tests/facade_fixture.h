#pragma once

// Every facade test runs in its own process: the paint manager is the
// process-wide instance, driven over the fake host, which records each
// callback.

#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace paintcore {

// A view placement: pan and uniform scale.
inline ViewTransform Placement(float panX, float panY, float scale = 1.0f)
{
    ViewTransform transform;
    transform.panX = panX;
    transform.panY = panY;
    transform.scaleX = transform.scaleY = scale;
    transform.Update();
    return transform;
}

class FacadeTest : public ::testing::Test {
protected:
    FacadeTest() : manager(PaintManager::Instance())
    {
        // The fake host installs itself as the services; the facade is them.
        PaintManagerServices::install(&manager);
    }

    // Adds an ordinary, mask or stencil layer above the current one of the
    // current stack; returns its handle.
    int AddLayer(bool mask = false, bool stencil = false)
    {
        LayerStack* stack = manager.GetCurrentLayerStack();
        stack->AddLayer(nullptr, nullptr, mask, stencil, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        return stack->GetCurrentLayerHandle();
    }

    // A round brush of the radius and colour at full opacity, the
    // interpolator joining samples.
    void ApplyRoundBrush(float radius, const kyColorRGBA& color, int interpolator = StrokeParms::kStraight)
    {
        StrokeParms stroke;
        stroke.interpolator = interpolator;
        stroke.maxRadius = radius;
        PaintParms paint;
        paint.color = color;
        paint.minRadius = paint.maxRadius = radius;
        paint.minOpacity = paint.maxOpacity = 1.0f;
        ASSERT_EQ(manager.ApplyBrushParms(stroke, paint), 0);
    }

    // The calls recorded since the last clear whose names are in `names`.
    std::vector<std::string> Calls(std::initializer_list<const char*> names) const
    {
        std::vector<std::string> picked;
        for (const std::string& line : host.calls())
            for (const char* name : names)
                if (line.compare(0, std::string(name).size() + 1, std::string(name) + "(") == 0)
                    picked.push_back(line);
        return picked;
    }

    paintcore_testing::FakePaintCoreHost host;
    PaintManager& manager;
};

}  // namespace paintcore

#pragma once
// The transform-layer tool current on the headless canvas of the brush
// tests, with a puck whose region the test sets and a program-wide undo
// manager of its own.
#include "foundation/undo/undo.h"
#include "tools/brush/tests/brush_fixture.h"
#include "tools/pads/puck.h"
#include "tools/transform/transform_layer_tool.h"
#include "tools/transform/transform_tools.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace transform_test {

inline const int kRings[3] = {23, 47, 62};

// A puck whose region the test sets.
class TestPuck : public ZnPuck {
public:
    TestPuck() : ZnPuck(3, 70, kRings, nullptr) {}
    void showRegion(int) override {}
    bool isDisabled() const override { return false; }
    void onDisplayScaleChanged() override {}
};

struct TransformRegistrations {
    TransformRegistrations()
    {
        registerTransformTools();
        ZnTransformLayerTool::puckMaker() = [] { return new TestPuck; };
    }
};

class TransformTool : private TransformRegistrations, public brush_test::BrushFixture {
protected:
    TransformTool()
    {
        kyUndo::Manager::setGlobal(kyUndo::Manager::create());
        tools->setCurrentTool(kTransformLayerToolId);
    }
    ~TransformTool() override
    {
        tools->setCurrentTool(kBrushToolId);
        kyUndo::Manager::setGlobal(nullptr);
    }

    ZnTransformLayerTool* tool() const
    {
        return dynamic_cast<ZnTransformLayerTool*>(tools->toolById(kTransformLayerToolId));
    }
    static ZnPenEvent at(float x, float y) { return ZnPenEvent(x, y, 1.0f, 0, ZnPenEvent::kMouse, 1.0f); }
    // One gesture from a puck region, as the compressor hands it on.
    void gesture(int region, float x0, float y0, std::initializer_list<std::pair<float, float>> path)
    {
        ZnTransformLayerTool* t = tool();
        t->puck->setRegion(region);
        t->onPenPressed(at(x0, y0));
        float x = x0, y = y0;
        for (const auto& p : path) {
            x = p.first;
            y = p.second;
            t->onPenDragged(at(x, y));
        }
        t->onPenReleased(at(x, y));
    }
    // A turn by `degrees` from the middle ring, about a layer centred on
    // (100, 100).
    void turn(float degrees)
    {
        const float r = 50.0f, a = (90.0f - degrees) * 3.14159265f / 180.0f;
        gesture(2, 150, 100, {{100 + r * std::sin(a), 100 + r * std::cos(a)}});
    }
    std::vector<std::string> groupNames() const
    {
        std::vector<std::string> names;
        kyUndo::Manager* undo = kyUndo::Manager::global();
        for (int i = 0; i < undo->groupCount(false); ++i)
            names.push_back(undo->groupAt(i)->name());
        return names;
    }
    void layerOffset(float& x, float& y) { paint.GetLayerOffsetF(&x, &y, -2, -2); }
    // A black square in the white layer, 80..120 on both axes.
    void paintSquare()
    {
        ilImage* image = paint.GetCurrentLayerImage(stack);
        const std::vector<std::uint32_t> black(40 * 40, 0xFF000000u);
        const ilTile box(80, 80, 0, 40, 40, 1);
        image->writeTile(box, black.data(), box);
    }
};

}  // namespace transform_test

#pragma once
// The pads' tools on the headless canvas of the brush tests, the
// brush-resize tool among them, with the brush editor's parameters standing
// in as a table that notes every change.
#include "tools/actions/user_actions.h"
#include "tools/brush/tests/brush_fixture.h"
#include "tools/pads/brush_editor_parameters.h"
#include "tools/pads/brush_resize_pad.h"
#include "tools/pads/brush_resize_tool.h"
#include "tools/pads/pad_tools.h"

#include <utility>
#include <vector>

namespace pads_test {

// Before the brush fixture makes the tool manager.
struct PadRegistrations {
    PadRegistrations()
    {
        registerPadTools();
        registerUserActions();
    }
};

class TableParameters : public ZnBrushEditorParameters {
public:
    float parameterValue(int index) const override { return values[index]; }
    float parameterRange(int index) const override { return ranges[index]; }
    void setParameterValue(int index, float value, bool) override
    {
        values[index] = value;
        changes.emplace_back(index, value);
    }
    void beginProportionalEdit() override { ++begins; }
    void endProportionalEdit() override { ++ends; }

    float values[6] = {2, 0.5f, 0.5f, 0, 0, 0};
    float ranges[6] = {100, 1, 1, 1, 1, 360};
    std::vector<std::pair<int, float>> changes;
    int begins = 0, ends = 0;
};

class PadsFixture : private PadRegistrations, public brush_test::BrushFixture {
protected:
    PadsFixture() { setBrushEditorParameters(&parameters); }
    ~PadsFixture() override
    {
        setBrushEditorParameters(nullptr);
        setHeldHotkeyTypeSource(nullptr);
    }

    ZnBrushResizeTool* resizeTool() const
    {
        return dynamic_cast<ZnBrushResizeTool*>(tools->toolById(kBrushResizeToolId));
    }
    static ZnPenEvent at(float x, float y) { return ZnPenEvent(x, y, 1.0f, 0, ZnPenEvent::kMouse, 1.0f); }

    // A resize drag as the canvas routes it: the pad first, then the tool
    // manager's signals; the compressor's forwarded moves straight to the
    // tool (its timer does not run here).
    void padPress(float x, float y)
    {
        ZnBrushResizePad::instance().onPenPressed(at(x, y));
        press(x, y);
    }
    void resizeDrag(float x, float y)
    {
        clock.advanceMilliseconds(20);
        ZnBrushResizePad::instance().onPenDragged(at(x, y));
        if (ZnBrushResizeTool* tool = resizeTool())
            tool->onCompressedDrag(at(x, y));
    }
    void padRelease(float x, float y)
    {
        ZnBrushResizePad::instance().onPenReleased(at(x, y));
        release(x, y);
    }
    // The pad's centre: its position plus (46, 49).
    float centreX() const { return float(ZnBrushResizePad::instance().x() + 46); }
    float centreY() const { return float(ZnBrushResizePad::instance().y() + 49); }

    TableParameters parameters;
};

}  // namespace pads_test

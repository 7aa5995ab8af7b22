#pragma once
// ZnEyeDropperTool: picks the paint colour from the screen. A press on the
// canvas hands over to the screen colour picker; the colour read last at
// the release becomes the current colour through a colour-change action (so
// the pick is undone, recorded and replayed like any change of colour), and
// the tool then leaves the user in the tool the brush needs. Held Alt
// spring-loads it over the current tool.
#include "tools/core/tool.h"

class ZnPenEvent;

class ZnEyeDropperTool : public ZnTool {
public:
    explicit ZnEyeDropperTool(ZnSketchToolManager* manager);

    bool activate() override;
    bool deactivate() override;
    int id() const override { return 9; }
    kyString::CString typeName() const override { return "EyeDropperTool"; }
    kyString::IString modeIndicatorImage() const override;

    virtual void onHover(const ZnPenEvent& event);
    virtual void onPress(const ZnPenEvent& event);
    virtual void onDrag(const ZnPenEvent& event);
    virtual void onRelease(const ZnPenEvent& event);
    // The canvas gives presses straight to onPress while this is true.
    virtual bool isActive() const { return m_active; }

private:
    bool m_active = false;
};

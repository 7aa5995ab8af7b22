#pragma once
// ZnFloodFillTool: a press on the canvas fills at that point with the
// brush's colour, through a flood-fill action (undoable and recorded). It
// is current while a flood-fill brush is: tool 6 ("FloodFillTool") fills
// within the current layer, tool 7 ("FloodFillAllTool") over the region all
// visible layers together bound. The colour pad, shown at full opacity
// meanwhile, takes the tool's pen events first.
#include "foundation/maths/color_rgba.h"
#include "tools/core/tool.h"

class ZnPenEvent;

class ZnFloodFillTool : public ZnTool {
public:
    ZnFloodFillTool(ZnSketchToolManager* manager, bool allLayers);

    bool activate() override;
    // Leaves proxy mode (which commits) before anything else.
    bool deactivate() override;
    // Not allowed (13) over a locked, hidden or text layer, else the fill
    // cursor (14).
    void updateCursor(float x = 0, float y = 0) override;
    int id() const override { return 6 + (m_allLayers ? 1 : 0); }
    kyString::CString typeName() const override { return m_allLayers ? "FloodFillAllTool" : "FloodFillTool"; }
    kyString::IString modeIndicatorImage() const override;

    void onPress(const ZnPenEvent& event);
    void onRelease(const ZnPenEvent& event);
    void onHover(const ZnPenEvent& event);
    void onDrag(const ZnPenEvent& event);

    // The fill point of a press: device pixels rounded half up.
    static void fillPoint(const ZnPenEvent& event, int& x, int& y);
    // Each channel rounded to 8 bits.
    static kyColorRGBA fillColor(const kyColorRGBA& brushColour);
    // The current layer is visible, not locked and not a text layer.
    static bool canFillCurrentLayer();

    bool allLayers() const { return m_allLayers; }

private:
    bool m_allLayers;
};

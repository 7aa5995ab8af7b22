#pragma once
// ZnSymmetryTool: the on-canvas side of stroke symmetry. The paint core
// mirrors every stamp while one of its two symmetry switches is on; this
// tool shows the axes of the switches that are on as lines over the canvas
// (the X switch's horizontal centre line, the Y switch's vertical one) with
// a close button near the top-right corner, fades them while the pen is
// down, and turns symmetry off when the button is pressed. It is switched on
// beside the current tool and is no snap guide: strokes are mirrored, not
// moved.
#include "guides/snap/guide_picture.h"
#include "guides/snap/guide_view.h"
#include "guides/snap/symmetry_manipulator.h"
#include "tools/core/tool.h"

#include <memory>

class ZnSymmetryTool : public ZnTool {
public:
    explicit ZnSymmetryTool(ZnSketchToolManager* manager);
    ~ZnSymmetryTool() override;

    bool activate() override;
    bool deactivate() override;
    int id() const override { return 15; }
    kyString::CString typeName() const override { return "SymmetryTool"; }

    // While the tool is engaged: the axes shown or hidden (the close button
    // stays), and the axes drawn again for the switches and the canvas as
    // they now are (both switches off turns the tool off).
    virtual void setAxesVisible(bool visible);
    virtual void updateAxes(bool refresh);

    // Offered by the view controller after the active snap guide: a press
    // on the close button turns symmetry off and is taken; any other press
    // fades the axes and goes on to paint (mirrored).
    bool penDown(const ZnPenEvent& event);
    bool penDrag(const ZnPenEvent&) { return false; }

    void onReleased(const ZnPenEvent& event);
    void onHovered(const ZnPenEvent& event);
    void onViewResized();
    void onDisplayScaleChanged();

    ilImage* axesImage() const { return m_axes.image(); }
    ZnSymmetryCloseManipulator* closeHandle() const { return m_close.get(); }
    float axesOpacity() const { return m_axesOpacity; }

    // The paint core's two symmetry switches.
    static bool symmetryX();
    static bool symmetryY();
    static void setSymmetry(bool x, bool y);

private:
    void captureBrushModes();
    void restoreBrushModes();
    void placeCloseHandle();
    void drawAxes();
    void setAxesOpacity(float opacity);
    void refreshView();

    int m_axesX = 0, m_axesY = 0;
    bool m_savedBlur = false, m_savedSharpen = false;
    bool m_modesRestored = true;
    ZnGuideSignals m_signals;
    ZnGuidePicture m_axes;
    std::unique_ptr<ZnSymmetryCloseManipulator> m_close;
    float m_axesOpacity = 1.0f;
};

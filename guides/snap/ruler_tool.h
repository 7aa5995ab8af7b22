#pragma once
// ZnRulerTool: the straight drawing guide. A line across the whole view
// with a ruler's picture beside it, four handles (move, a rotate handle at
// each end, close) and a readout of the ruler's position and angle. While
// it is on it is the active snap guide and every brush stroke is drawn
// along its line. It is switched on beside the current tool, never becoming
// the current tool itself.
//
// Everything lives in view pixels (x from the left, y from the bottom), so
// panning or zooming the canvas leaves the ruler where it is on the screen;
// its geometry lasts for the program's life.
#include "guides/snap/guide_picture.h"
#include "guides/snap/guide_view.h"
#include "guides/snap/laid_rows.h"
#include "guides/snap/ruler_line.h"
#include "guides/snap/ruler_manipulator.h"
#include "guides/snap/snap_tool.h"
#include "tools/core/tool.h"

#include <vector>

class EventCompressHelper;
class ZnDrawImage;

class ZnRulerTool : public ZnTool, public ZnSnapTool, public IRulerManipulatorHandler {
public:
    static constexpr int kNoHandle = 4;

    explicit ZnRulerTool(ZnSketchToolManager* manager);
    ~ZnRulerTool() override;

    bool activate() override;
    bool deactivate() override;
    int id() const override { return 13; }
    kyString::CString typeName() const override { return "RulerTool"; }

    // The snap guide.
    int interpolationMode() const override { return 0; }
    void snapPoint(float& x, float& y) const override;
    void close() override { deactivate(); }
    bool penDown(const ZnPenEvent& event) override;
    bool penDrag(const ZnPenEvent& event) override;

    // The handles' calls.
    void centre(float& x, float& y) const override;
    void beginDrag() override;
    void endDrag() override;
    void moveTo(int x, int y) override;
    void rotateTo(int x, int y) override;
    void straighten() override;
    void recentre() override;

    // The view controller's calls while the ruler is on: the readout shows
    // the midpoint's image position after a change of the view, and hides
    // during a gesture.
    void showRulerReadout();
    void setReadoutVisible(bool visible);
    void setGuideOpacity(float opacity);
    // The handle pictures are loaded again for a new display scale.
    void onDisplayScaleChanged();

    // The pen handlers (press, drag and release come through the event
    // compressor).
    void onHover(const ZnPenEvent& event);
    void onPress(const ZnPenEvent& event);
    void onDrag(const ZnPenEvent& event);
    void onRelease(const ZnPenEvent& event);
    void onViewResized();

    const ZnRulerLine& line() const { return m_line; }
    void setLine(const ZnRulerLine& line);
    float slope() const { return m_slope; }
    int minimumLength() const { return m_minimumLength; }
    IRulerManipulator* handle(int index) const { return m_handles[index]; }
    ilImage* guideImage() const { return m_guide.image(); }
    ilImage* lineImage() const { return m_lineImage.get(); }
    ilImage* shownImage() const { return m_shown.get(); }
    ilImage* readoutImage() const;
    const kyString::IString& readoutText() const { return m_readoutText; }
    void readoutPosition(int& x, int& y) const;
    EventCompressHelper* eventCompressor() const { return m_compressor; }
    bool lineOnly() const { return m_lineOnly; }

private:
    void recompute();
    void placeHandles();
    void redraw();
    void drawGuide();
    void buildStrip(int width, int height);
    void layBody(int width, int height);
    // The picture of the line alone, taken from the guide's before the body.
    void updateLineImage();
    void refreshView();
    void releaseHandles();

    IRulerManipulator* m_handles[4] = {};
    int m_activeHandle = kNoHandle;
    ZnRulerLine m_line{{400, 400}, {700, 700}};
    ZnRulerPoint m_closeAnchor{570, 530};
    ZnRulerPoint m_midpoint{550, 550};
    int m_minimumLength = 0;
    float m_slope = 1.0f;
    int m_readoutX = 0, m_readoutY = 0;
    int m_anchorX = 0, m_anchorY = 0;
    int m_pressX = 0, m_pressY = 0;
    bool m_firstActivation = true;
    bool m_handleEngaged = false;
    ZnGuideSignals m_signals;
    ZnGuidePicture m_guide;
    ilImageRef m_lineImage;
    ZnGuideCells m_lineCells;  // where the line image holds paint
    ilImageRef m_strip;
    ilImageRef m_body;
    float m_bodyDegrees = 0.0f;
    // The turned body's rows' runs of paint, and where they were laid.
    std::vector<ZnRowRun> m_bodyRuns;
    ZnLaidRows m_laidBody;
    ilImageRef m_readout;
    ilImageRef m_shown;
    kyString::IString m_readoutText;
    EventCompressHelper* m_compressor;
    ilTile m_lastViewBox{0, 0, 0, 0, 0, 1};
    bool m_dragInProgress = false;
    bool m_lineOnly = false;
    double m_lastHandlePress;
    bool m_doubleTap = false;
};

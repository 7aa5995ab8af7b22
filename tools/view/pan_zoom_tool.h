#pragma once
// ZnPanZoomTool: moves the view of the canvas. It shows a pan/zoom puck
// under the pen; a drag that starts in the inner disc zooms about the press
// point, one in the outer band pans, one in the rotate segment turns the
// view about its centre, and the close button leaves the tool. Every pen
// event reaches the gestures only through the tool's pan/zoom action, which
// records it and applies it by calling the tool back, so a replayed
// recording repeats the same view changes.
#include "tools/core/tool.h"
#include "tools/view/pan_zoom_puck.h"

#include <functional>
#include <memory>

class EventCompressHelper;
class ZnPanZoomAction;
class ZnPenEvent;

class ZnPanZoomTool : public ZnTool {
public:
    explicit ZnPanZoomTool(ZnSketchToolManager* manager);
    ~ZnPanZoomTool() override;

    bool activate() override;
    bool deactivate() override;
    // Zoom, pan or rotate cursor by the region of a running gesture; the
    // arrow otherwise.
    void updateCursor(float x = 0, float y = 0) override;
    int id() const override { return 5; }
    kyString::CString typeName() const override { return "PanZoomTool"; }
    kyString::IString modeIndicatorImage() const override;

    virtual void onCompressedPress(const ZnPenEvent& event);
    virtual void onCompressedDrag(const ZnPenEvent& event);
    virtual void onCompressedRelease(const ZnPenEvent& event);
    virtual bool connectCompressor(bool on);

    // The manager's signals while active.
    void onPenPressed(const ZnPenEvent& event);
    void onPenReleased(const ZnPenEvent& event);
    void onPenDragged(const ZnPenEvent& event);
    void onPenHovered(const ZnPenEvent& event);
    void onPenOverRondel(const ZnPenEvent& event);

    // What the action applies, live and in playback (view coordinates).
    void setupPuck(const ZnPanZoomAction& action);
    void hidePuck();
    void press(float x, float y);
    void move(float x, float y);
    void release(float x, float y);

    // Four decimals, 0.05 to 30, exactly 1 strictly between 0.999 and 1.001.
    static void snapZoomScale(float& scale);
    // Never during playback; else while the pointer is over the Rondel.
    bool puckDisabled() const;
    // Degrees from the +y axis toward +x about the rotation centre; 0
    // within 5 pixels of it.
    float angleFromCentre(float x, float y) const;
    // 5 times the nearest integer of the value / 5 near a multiple of 90
    // degrees, then wrapped below 360 in magnitude.
    static float snapRotation(float rotation);

    // What steps aside while a pan, zoom or rotate gesture runs (the
    // drawing guides' axes and readout): called with true when one starts
    // and false when it ends; empty until they exist.
    static std::function<void(bool hidden)>& guidesDuringGesture();

    ZnPanZoomPuck& puck() { return m_puck; }
    ZnPanZoomAction* action() const { return m_action; }
    ilImage* rotationMarker() const { return m_rotationMarker.get(); }
    int zoomAxis() const { return m_zoomAxis; }
    float rotation() const { return m_rotation; }

private:
    void recordMove(const ZnPenEvent& event);
    void beginZoom(float x, float y);
    void dragZoom(float x, float y);
    void endZoom();
    void beginPan(float x, float y);
    void dragPan(float x, float y);
    void endPan();
    void beginRotate(float x, float y);
    void dragRotate(float x, float y);
    void endRotate();
    void afterViewChange();
    void afterGesture();
    void showZoomReadout(bool on);
    void buildRotationMarker();
    void showRotationMarker(bool on);
    void setSymmetryGuideHidden(bool hidden);

    std::unique_ptr<EventCompressHelper> m_compressor;
    ZnPanZoomPuck m_puck;
    ZnPanZoomAction* m_action = nullptr;
    bool m_puckDisabledFlag = false;
    float m_lastX = 0, m_lastY = 0;
    float m_pressX = 0, m_pressY = 0;
    float m_zoomPressX = 0, m_zoomPressY = 0;
    float m_panAtPressX = 0, m_panAtPressY = 0;
    float m_rotationAtPress = 0;
    float m_rotation = 0;
    float m_rotationCentreX = 0, m_rotationCentreY = 0;
    float m_scaleAtPress = 1.0f;
    int m_zoomAxis = 0;
    ilImageRef m_rotationMarker;
    bool m_markerShown = false;
};

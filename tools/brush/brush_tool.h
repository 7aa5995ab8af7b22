#pragma once
// ZnBrush: the painting tool. Its pen handlers do not paint: they hand the
// pen data to the tool's stroke action, which records each step and applies
// it at once through the four stroke operations below, so live painting and
// a replayed recording run the same code. The tool shapes the samples
// (steady stroke, Shift and D constraints, the start taper of a mouse
// stroke, the end taper, a dot for a tap), chooses the stroke's colour, and
// shows an outline of brushes whose stamp would not be seen while hovering.
#include "foundation/maths/color_rgba.h"
#include "paintcore/memory/image/il_image.h"
#include "services/preferences/preference_reset_handler.h"
#include "tools/core/tool.h"

#include <functional>

class ZnBrushAction;
class ZnDrawImage;
class ZnPenEvent;
class ZnLSVBase;

namespace kyUI {
class Timer;
}
namespace paintcore {
struct StrokeParms;
}

class ZnBrush : public ZnTool, public kyPreferenceResetEventHandler {
public:
    // What the tool asks of the program around it; each answers no until
    // its owner fills it in.
    struct Surroundings {
        // The steady-stroke tool is on.
        std::function<bool()> steadyStrokeActive;
        // The D key (diagonal constraint) is held.
        std::function<bool()> dKeyHeld;
        // The brush-resize pad or the colour pad takes a press, or claims a
        // hover, at a view position.
        std::function<bool(float x, float y)> padTakesPress;
        std::function<bool(float x, float y)> padClaimsHover;
        // The pads show active or dimmed.
        std::function<void(bool active)> setPadsActive;
        // The brush editor's capture messages: a locked or hidden layer, an
        // empty capture, a finished one.
        std::function<void(int message)> captureMessage;
        // The active drawing guide: how the paint core interpolates a new
        // stroke along it and the curve it follows (false without a guide),
        // and a pen position (view pixels) moved onto it (unchanged without
        // a guide).
        std::function<bool(int& interpolation, void*& curve)> guideInterpolation;
        std::function<void(float& x, float& y)> snapToGuide;
    };
    // Inline: the pen handlers ask on every sample.
    static Surroundings& surroundings()
    {
        static Surroundings s;
        return s;
    }
    enum CaptureMessage { kCaptureLockedLayer = 0, kCaptureEmpty = 1, kCaptureFinished = 2 };

    explicit ZnBrush(ZnSketchToolManager* manager);
    ~ZnBrush() override;

    bool activate() override;
    bool deactivate() override;
    void suspend() override;
    // Cursor 13 over a layer the brush cannot paint on, else 0.
    void updateCursor(float x, float y) override;
    int id() const override { return 0; }
    kyString::CString typeName() const override { return "BrushTool"; }
    kyString::IString modeIndicatorImage() const override;
    // Bit 0 resets the five outline preferences.
    void beforeReset(int kind) override;

    // Pen handlers, connected to the tool manager's signals while active.
    void onPenPressed(const ZnPenEvent& event);
    void onPenDragged(const ZnPenEvent& event);
    void onPenReleased(const ZnPenEvent& event);
    void onPenHovered(const ZnPenEvent& event);
    void onViewAboutToChange();
    void onPointerLeftView();
    void onPointerHoverTimeout();
    void onPenOverRondel(const ZnPenEvent& event);
    void onEraserEndEntered();
    void onEraserEndLeft();

    // The stroke operations, in view coordinates.
    void strokeDown(float x, float y, unsigned modifiers);
    void strokeTo(float x, float y, float pressure);
    void strokeUp();
    void hover(float x, float y);

    // The current layer is visible, not locked and not a text layer.
    bool canPaintOnCurrentLayer() const;
    // Returns the previous value; switching it off removes an outline that
    // is no longer wanted.
    bool setOutlineForced(bool forced);
    void removeOutline();
    void removeSteadyOverlay();
    // The brush editor's stamp capture at a view position.
    void captureStamp(float x, float y);
    // After the brush colour changed: an eraser gives way to the last
    // painting brush.
    void onColorChanged();

    // The per-stroke colour jitter of stroke-record words 4, 5 and 6 (hue
    // degrees, saturation and lightness percent), with a random source of
    // non-negative integers.
    static kyColorRGBA jitterColor(const kyColorRGBA& colour, const paintcore::StrokeParms& stroke,
                                   const std::function<int()>& random);

    ZnBrushAction* recorder() const { return m_recorder; }
    bool steadyTimerRunning() const { return m_steadyTimer != nullptr; }
    ilImage* outlineImage() const;
    ilImage* steadyOverlayImage() const;

    // The brush colour, written by the colour action before onColorChanged.
    kyColorRGBA color{0.0f, 0.0f, 0.0f, 1.0f};

protected:
    // One sample of the paint core's stroke, in view coordinates.
    virtual void strokeSample(float x, float y, float radius, float opacity, float squish, float angle);

private:
    bool prepareStrokeAt(float x, float y);
    void paintSample(float x, float y, float pressure);
    // The steady stroke's pull of a sample towards the pen: none while the
    // pen stays in its pixel, nothing painted while it is within the trail.
    enum SteadyPull { kSamePixel, kWithinTrail, kPulled };
    SteadyPull pullSteadily(float& x, float& y);
    void showSteadyOverlay();
    bool constrainSample(float& x, float& y);
    // The texture a stroke of the paint core's style starts with (none for
    // most); false when it cannot be made.
    bool takeStrokeTexture(float x, float y, ilImageRef& texture);
    void refuseStroke(void (*warn)());
    void updateOutline();
    bool isOutlineWanted() const;
    void updateSteadyOverlay();
    void placeOverlay(ilImage* image, float x, float y, float scale, bool force);
    void connectHandlers();
    void disconnectHandlers();
    void stopSteadyTimer();
    float viewScale() const;

    kyRTB::Connection* m_connections[10] = {};
    ZnBrushAction* m_recorder = nullptr;
    int m_sampleCount = 0;
    float m_pointX[2] = {0, 0}, m_pointY[2] = {0, 0};  // previous, current (image)
    bool m_taperActive = false;
    float m_lastPressure = 0;
    ilImageRef m_outline;
    float m_outlineRadius = 0, m_outlineSquish = 1.0f, m_outlineAngle = 0;
    ilImageRef m_steadyOverlay;
    bool m_steadyStroke = false;
    float m_penPosition[2] = {0, 0};
    kyUI::Timer* m_steadyTimer = nullptr;
    bool m_overlayRefreshDue = false;
    bool m_constrained = false;
    bool m_guided = false;
    bool m_constraintOrigin = false;
    int m_constraintMode = 0;
    float m_pending[3] = {0, 0, 0};
    bool m_pendingValid = false;
    bool m_outlineForced = false;
    bool* m_outlinePreferences[5] = {};
    float* m_smoothness = nullptr;
    bool m_penDown = false;
    bool m_eraserEndConnected = false;
    bool m_blenderTextureValid = false;
    ilImageRef m_blenderTexture;
};

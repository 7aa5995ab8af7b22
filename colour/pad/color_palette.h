#pragma once
// ZnColorPalette: the picker that opens over the colour pad when its disc is
// tapped: a hue ring (the wheel's angle maps to hue through a fixed 13-knot
// table), a saturation/luminance diamond painted in the pure hue inside it,
// and a picker button that switches to the eyedropper. While the pen drags,
// the background shows the previous and the new colour side by side; when
// the pen leaves, it waits a quarter of a second, fades out and closes.
#include "canvas/views/image_view.h"
#include "canvas/views/view_group.h"
#include "canvas/views/view_surface.h"
#include "foundation/core/callback_signal.h"
#include "foundation/maths/color_rgba.h"

#include <memory>

class kyTimer;

class IColorPaletteListener {
public:
    virtual ~IColorPaletteListener() = default;
    // The picked colour, at the end of a press.
    virtual void colorChanged(const kyColorRGBA& colour) = 0;
    // The palette closed itself.
    virtual void paletteDismissed() = 0;
};

struct ZnPaletteVector {
    float x = 0, y = 0;
};

class ZnColorPalette : public ZnViewGroup {
public:
    ZnColorPalette(ZnViewPoint position, int id);
    ~ZnColorPalette() override;

    // Inside radius 65 about the centre, or on the picker.
    bool hitTest(const ZnPenEvent& event) override;
    bool onHover(const ZnPenEvent& event) override;
    bool onPress(const ZnPenEvent& event) override;
    bool onDrag(const ZnPenEvent& event) override;
    bool onRelease(const ZnPenEvent& event) override;
    void reloadImages() override;
    // The picker goes along, centred across the palette at its origin edge.
    void moveTo(ZnViewPoint position) override;
    int width() override;
    int height() override;
    void draw() override;

    void setListener(IColorPaletteListener* listener) { m_listener = listener; }
    void setPickerClickListener(OnClickListener* listener) { m_picker->setOnClickListener(listener); }
    // Takes hue, saturation and luminance of the colour and recomposes; no
    // redraw.
    void setColor(const kyColorRGBA& colour);
    kyColorRGBA color() const;
    kyColorRGBA pureHueColor() const;
    void setHue(float hue) { m_hue = hue; }
    void setSaturationLuminance(float saturation, float luminance);
    void setCenter(ZnViewPoint center) { m_center = center; }
    float hue() const { return m_hue; }
    float saturation() const { return m_saturation; }
    float luminance() const { return m_luminance; }
    ZnImageView* picker() const { return m_picker; }

    // The wheel: angles in radians from the positive x axis toward positive
    // y, points relative to the centre.
    static float angleAt(ZnPaletteVector p);
    static float angleToHue(float angle);
    static float hueToAngle(float hue);
    // (saturation, luminance) of a diamond point.
    static ZnPaletteVector diamondToSaturationLuminance(ZnPaletteVector p);
    static ZnPaletteVector clampToDiamond(ZnPaletteVector p);
    // The hue marker and the diamond marker, in the composite's pixels.
    void markerPositions(ZnPaletteVector* hueMarker, ZnPaletteVector* diamondMarker);

    void compose(const kyColorRGBA& colour);
    void composeSplit(const kyColorRGBA& previous, const kyColorRGBA& next);
    bool loadImages();
    ilImage* composite() const { return m_composite.get(); }

    bool isFading() const { return m_fade > 0.0f; }
    void startFade();
    // Every 10 ms of the fade timer.
    void fadeTick();
    void stopFade(bool show);
    void setFadeOpacity(float opacity);
    float fadeOpacity() const { return m_fadeOpacity; }
    void dismissIfFading();
    bool isFadeTimerRunning() const;

private:
    // The pen relative to the wheel's centre.
    ZnPaletteVector wheelPoint(const ZnPenEvent& event);
    void composeMarkers();
    void dropComponents();

    kyRTB::Signal m_connectionTracker;
    ZnImageView* m_picker;
    IColorPaletteListener* m_listener = nullptr;
    kyColorRGBA m_previousColor;
    float m_hue = 0, m_saturation = 0, m_luminance = 0;
    ZnViewPoint m_center;
    ZnPaletteVector m_localPen;
    ilImageRef m_bkgMask, m_composite, m_background, m_currentFill, m_lastFill, m_currentMask, m_lastMask;
    ilImageRef m_diamondMask, m_diamondFill, m_hueRing, m_marker;
    ZnStateImages m_images;
    bool m_hueDragging = false, m_diamondDragging = false;
    float m_fade = 0.0f;
    std::unique_ptr<kyTimer> m_fadeTimer;
    float m_fadeOpacity = 1.0f;
};

#pragma once
// ZnColorIndicator: the colour disc in the middle of the colour pad. A tap
// opens the hue palette (through its click listener, the pad); a drag
// beyond the scale's threshold changes the luminance (mostly vertical) or
// the saturation (mostly horizontal) of the current colour, showing the
// previous and the new colour side by side in the disc and the value in the
// canvas read-out. It adds no overlay of its own: the pad paints the disc.
#include "canvas/views/view.h"
#include "canvas/views/view_surface.h"
#include "colour/pad/color_changed_listener.h"
#include "foundation/maths/color_conversion.h"

class ZnColorIndicator : public ZnView {
public:
    ZnColorIndicator(ZnViewPoint position, int id) : ZnView(position, id) {}

    // A disc of radius 25 about (47, 47).
    bool hitTest(const ZnPenEvent& event) override;
    bool onPress(const ZnPenEvent& event) override;
    bool onDrag(const ZnPenEvent& event) override;
    bool onRelease(const ZnPenEvent& event) override;
    void reloadImages() override;
    void draw() override { loadImages(); }
    void performClick(const ZnPenEvent& event) override;

    // The same colour again changes nothing, the previous colour included.
    void setColor(const kyColorRGBA& colour);
    const kyColorRGBA& currentColor() const { return m_currentColor; }
    const kyColorRGBA& previousColor() const { return m_previousColor; }
    // The working colour of a drag.
    kyColorRGBA color() const;
    // The disc, loaded first when it is not.
    ilImageRef discImage();
    bool loadImages();
    void setOnClickListener(OnClickListener* listener) { m_clickListener = listener; }
    void setColorChangedListener(IColorChangedListener* listener) { m_colorListener = listener; }

    void adjustLuminance(float a, float b);
    void adjustSaturation(float a, float b);
    // The disc split between the two colours.
    void showChange(const kyColorRGBA& previous, const kyColorRGBA& next);
    bool isDragging() const { return m_dragging; }
    bool isLuminanceMode() const { return m_luminanceMode; }
    bool isSaturationMode() const { return m_saturationMode; }

private:
    void chooseMode(int dx, int dy);
    void showReadout(const char16_t* format, float value);

    ilImageRef m_discImage, m_discMask;
    ilImageRef m_currentHalf, m_lastHalf, m_currentMask, m_lastMask, m_upMask, m_downMask;
    kyLinear::Color3f m_hsl;
    kyColorRGBA m_previousColor{0.0f, 0.0f, 0.0f, 1.0f};
    kyColorRGBA m_currentColor{0.0f, 0.0f, 0.0f, 1.0f};
    OnClickListener* m_clickListener = nullptr;
    IColorChangedListener* m_colorListener = nullptr;
    ZnViewPoint m_lastPen;
    bool m_dragging = false;
    bool m_luminanceMode = false;
    bool m_saturationMode = false;
    bool m_modeChosen = false;
};

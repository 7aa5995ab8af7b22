#pragma once
// ZnColorPad: the on-canvas puck for choosing the paint colour. Its face
// shows the current colour as a disc inside a ring: a tap on the disc opens
// the hue palette, a drag on it changes luminance or saturation; the ring
// moves the pad and the small button closes it. Picked colours go to its
// listener (the colour pad controller); colour changes made elsewhere come
// back through setColor. Its place and visibility are the preferences
// "Color Pad Position" and "Color Pad Visibility".
#include "canvas/views/pad_view.h"
#include "colour/pad/color_changed_listener.h"
#include "colour/pad/color_indicator.h"
#include "colour/pad/color_palette.h"

namespace w32 {
struct POINT;
}

// Told of the colours picked on the pad.
class IColorPadListener {
public:
    virtual ~IColorPadListener() = default;
    virtual void colorPicked(const kyColorRGBA& colour) = 0;
};

class ZnColorPad : public ZnPadView,
                   public OnClickListener,
                   public IColorPaletteListener,
                   public IColorChangedListener {
public:
    ZnColorPad();
    ~ZnColorPad() override;

    // The process-wide pad, made on first use; null from exists() before.
    static ZnColorPad* instance();
    static bool exists();
    // The process-wide pad goes (at shutdown, and between tests).
    static void destroyInstance();

    // Reset kinds with bit 2 or 16 restore the two preferences' defaults;
    // the pad itself stays where it is.
    void beforeReset(int kind) override;
    bool onPress(const ZnPenEvent& event) override;
    void reloadImages() override;
    // Takes the indicator and the open palette along and stores the place.
    void moveTo(ZnViewPoint position) override;
    void onVisibilityChanged(bool visible) override;
    void updateStateImage(int state) override;
    std::vector<kyString::IString> imageNames() override;

    void onClick(ZnView* view) override;
    void colorChanged(const kyColorRGBA& colour) override;
    void paletteDismissed() override;
    void colorChanging(const kyColorRGBA& colour) override;

    // At start-up: drawn, listened to by the controller, shown or hidden as
    // the preference says.
    void restoreFromPreferences();
    void setColor(const kyColorRGBA& colour);
    void setColorPadListener(IColorPadListener* listener) { m_colorPadListener = listener; }
    ilImageRef indicatorImage() { return m_indicator->discImage(); }
    ZnColorIndicator* indicator() const { return m_indicator; }
    ZnColorPalette* palette() const { return m_palette; }

private:
    ZnColorIndicator* m_indicator;
    ZnColorPalette* m_palette;
    IColorPadListener* m_colorPadListener = nullptr;
    ilImageRef m_ringImage, m_ringOverImage;
    w32::POINT* m_positionPreference;
    bool* m_visibilityPreference;
};

#pragma once
// The layer opacity popup: one slider that sets the current layer's
// opacity live while it moves, shows the value in the caption, and closes
// with one recorded change as soon as it is released. Nothing in the
// program opens it: the layer rows change opacity by dragging.
#include "windows/dialog/win32_dialog.h"

#include "foundation/strings/istring.h"

// Reads and applies the opacity through the layer list in use: the palette's
// layers editor when the palette interface is forced, the layer pane's model
// when the pane interface is on, both when both are.
class ZnLayerOpacityTarget {
public:
    virtual ~ZnLayerOpacityTarget() = default;
    virtual float currentOpacity();
    virtual void setOpacity(float value, bool final);
    virtual void commit();
    // "Layer Opacity - %d%%" (localised) of (int)((value + 0.005) x 100).
    kyString::IString captionText(float value);
};

class ZnWin32LayerTransparencyDialog : public ZnWin32Dialog {
public:
    static constexpr int kTemplate = 2005;
    static constexpr int kSlider = 2006;

    ZnWin32LayerTransparencyDialog(int x, int y, w32::HWND owner, ZnLayerOpacityTarget& target);

    w32::INT_PTR run();
    int onInitDialog() override;
    int onHScroll(int code, int position, w32::HWND control) override;
    int onClose() override;

    float opacity() const { return m_opacity; }

private:
    int m_x, m_y;
    w32::HWND m_owner;
    float m_opacity = 1.0f;
    ZnLayerOpacityTarget& m_target;
};

// Runs the popup at the screen point over the program's main window;
// nothing without one.
void runLayerOpacityDialog(int x, int y, w32::HWND owner);

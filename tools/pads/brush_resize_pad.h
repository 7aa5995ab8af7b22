#pragma once
// ZnBrushResizePad: the small round pad floating over the canvas from whose
// centre a drag resizes the brush. A press on the centre (or anywhere while
// B, O or / is held with the brush tool active) starts the brush-resize tool
// as a temporary tool and hands it the drag; a drag on the ring or the
// corner moves the pad; a click on its close button hides it. It is drawn as
// an overlay of the current stack view, its opacity the product of its fade
// and its activity (1 while the brush tool is active, 0.3 otherwise), and
// keeps its place and visibility in the preferences.
#include "canvas/controller/pen_routing_clients.h"
#include "paintcore/memory/image/il_image.h"
#include "services/preferences/preference_reset_handler.h"
#include "windows/records/pen_event.h"

class ZnLSVBase;

class ZnBrushResizePad : public kyPreferenceResetEventHandler {
public:
    enum State { kHidden = 0, kShown = 1, kCentrePressed = 3, kMoving = 4 };
    enum Region { kCentre = 0, kRing = 1, kOutside = 2, kCloseButton = 3 };

    // Made on first use; registers its two preferences.
    static ZnBrushResizePad& instance();
    // The normal and the pressed picture.
    static const char16_t* imageName(bool pressed);

    // The canvas offers each event here before the tools; true: taken.
    bool onPenPressed(const ZnPenEvent& event);
    bool onPenDragged(const ZnPenEvent& event);
    bool onPenReleased(const ZnPenEvent& event);
    // The resize starts: the brush-resize tool becomes the temporary tool
    // and gets the press.
    void onCentrePressed();

    // Region of a view point (pad coordinates are the rounded point minus
    // the pad's position).
    int hitRegion(float x, float y) const;
    // Shown and the point on the pad's square: the brush tool paints nothing
    // there.
    bool contains(float x, float y) const;

    // Stored in the preference, then moved.
    void setPosition(int x, int y);
    int x() const { return m_x; }
    int y() const { return m_y; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int state() const { return m_state; }
    bool isShown() const { return m_state != kHidden; }
    bool isResizing() const { return m_resizing; }
    bool closePending() const { return m_closePending; }
    const ZnPenEvent& pressEvent() const { return m_pressEvent; }

    // Shows or hides the pad and stores the visibility.
    void toggleVisible();
    void onVisibilityChanged();
    // Bits 0 or 4: position and visibility from the preferences.
    void onPreferencesLoaded(int flags);
    // Bits 0 or 4: both preferences back to their defaults.
    void beforeReset(int kind) override;
    // At start-up: drawn, then shown or hidden as the preference says.
    void applyStoredVisibility();
    // Keeps the pad inside the current view.
    void placeOnScreen();

    // The hotkey adjustment: while B, O or / is held with the brush tool
    // active, a press anywhere resizes.
    void hotkeyDown();
    void hotkeyUp();
    bool hotkeyAdjustment() const { return m_hotkeyAdjustment; }

    // A repeating 10 ms host timer adds the step to the fade until it
    // reaches 0 or 1; a step of magnitude below 0.001 does nothing.
    void startPadFade(float step);
    static void padFadeTick(void* pad);
    bool isFading() const { return m_fadeTimer != 0; }
    float fade() const { return m_fade; }
    void setFade(float fade);
    // 1.0 while the brush tool is active, 0.3 otherwise.
    void setActive(bool active);
    float activeFactor() const { return m_activeFactor; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Draws the pad's picture over the current stack view (or removes it).
    void redraw();

    // The pad as the canvas's pen routing sees it.
    ZnPenClient& penClient() { return m_client; }

private:
    ZnBrushResizePad();
    ~ZnBrushResizePad() override;
    void moveView(int x, int y);
    void stopFade();
    void removePicture();

    class Client : public ZnPenClient {
    public:
        explicit Client(ZnBrushResizePad& pad) : m_pad(pad) {}
        bool onPenDown(const ZnPenEvent& e) override { return m_pad.onPenPressed(e); }
        bool onPenDrag(const ZnPenEvent& e) override { return m_pad.onPenDragged(e); }
        bool onPenUp(const ZnPenEvent& e) override { return m_pad.onPenReleased(e); }

    private:
        ZnBrushResizePad& m_pad;
    };

    int m_x = 92, m_y = 92;
    int m_width = 92, m_height = 94;
    bool m_enabled = true;
    int m_state = kShown;
    int m_lastRegion = kOutside;
    int m_lastPointX = 0, m_lastPointY = 0;
    bool m_closePending = false;
    bool m_hotkeyAdjustment = false;
    float m_fade = 1.0f;
    float m_activeFactor = 1.0f;
    float m_fadeStep = 0.0f;
    int m_fadeTimer = 0;
    void* m_position;  // w32::POINT of "Brush Resize Pad Position"
    bool* m_visible;
    ZnPenEvent m_pressEvent;
    bool m_resizing = false;
    ilImageRef m_images[2];
    ilImage* m_shownImage = nullptr;
    ZnLSVBase* m_shownOn = nullptr;
    Client m_client{*this};
};

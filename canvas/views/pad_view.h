#pragma once
// ZnPadView: the round, draggable pad floating over the canvas. Its face is
// split into fixed regions: a centre disc that starts the subclass's own
// operation, a ring (with the square's corner near (92, 94)) by which the
// pad is dragged, and a small close button. Children get every pen event
// first. Presses, drags and releases pass through a pen-event compressor, so
// that dragging the pad does not redraw once per pen sample. The pad keeps
// itself inside the canvas view and finds a default place when it is shown
// lying mostly outside it.
#include "canvas/views/pad_event_compressor.h"
#include "canvas/views/view_group.h"
#include "canvas/views/view_surface.h"
#include "foundation/strings/istring.h"

#include <functional>
#include <memory>
#include <vector>

class ZnPadView : public ZnViewGroup {
public:
    enum Region { kCentre = 0, kRing = 1, kOutside = 2, kCloseButton = 3 };

    ZnPadView(ZnViewPoint position, int id);
    explicit ZnPadView(ZnViewPoint position) : ZnPadView(position, -1) {}
    ~ZnPadView() override;

    bool hitTest(const ZnPenEvent& event) override;
    bool onHover(const ZnPenEvent& event) override;
    // Through the compressor; the verdict on the last forwarded event.
    bool onDrag(const ZnPenEvent& event) override;
    bool onPress(const ZnPenEvent& event) override;
    bool onRelease(const ZnPenEvent& event) override;
    // With the brush tool active, a press anywhere starts the centre's
    // operation until hotkeyUp.
    bool hotkeyDown() override;
    void hotkeyUp() override { m_hotkeyMode = false; }
    void reloadImages() override;
    int width() override;
    int height() override;
    void draw() override;
    void applyOpacity(float opacity) override;

    virtual bool contains(const ZnPenEvent& event) { return hitTest(event); }
    virtual bool handlePress(const ZnPenEvent& event);
    virtual bool handleDrag(const ZnPenEvent& event);
    virtual bool handleRelease(const ZnPenEvent& event);
    virtual void connectPenSignals(bool connect);
    virtual void toggleShown();
    virtual void beginDrag(const ZnPenEvent&) { m_dragging = true; }
    virtual void dragMoved(const ZnPenEvent& event);
    virtual void endDrag(const ZnPenEvent& event);
    // Told which image is now in the overlay list (null: none).
    virtual void setOverlayImage(ilImage*) {}
    // The names of the two base images.
    virtual std::vector<kyString::IString> imageNames() = 0;
    virtual void onCenterPressed() {}
    // Recomposes the image of a state.
    virtual void updateStateImage(int) {}

    // Clamps the position into the view, moves and draws the pad there.
    ZnViewPoint keepInsideView();
    // Where the pad goes when shown: its position, unless more than half of
    // it lies outside the view.
    ZnViewPoint defaultPosition();
    ZnViewPoint clampToView(ZnViewPoint position);
    // The face's regions in pad pixels: the close disc about (82, 84), radius
    // 10; the square's corner (x < 92, y < 94, x + y >= 152) as ring; about
    // (46, 49) the centre within a squared distance of 675 and the ring below
    // 2210. Every round pad of the canvas shares this face.
    static int regionAt(int x, int y);
    bool loadImages();
    void refresh() { draw(); }
    // Ends a drag whose release never came (the pointer left the view or
    // the capture was taken away).
    void cancelDrag();
    bool isDragging() const { return m_dragging; }
    ilImageRef currentImage() const { return ilImageRef(m_images.current(m_state)); }
    bool isHotkeyMode() const { return m_hotkeyMode; }
    bool isButtonClickPending() const { return m_pendingButtonClick; }
    int drawnState() const { return m_images.drawnState; }
    void setPositionListener(std::function<void(float, float)> listener) { m_positionListener = std::move(listener); }

    // Whether the brush tool is active; the tools install the query.
    static void setBrushToolQuery(std::function<bool()> query);

protected:
    void setState(int state);
    ilImage* baseImageA() const { return m_baseImageA.get(); }
    ilImage* baseImageB() const { return m_baseImageB.get(); }
    ZnStateImages& stateImages() { return m_images; }

private:
    void onDisplayScaleChanged() { reloadImages(); }

    ilImageRef m_baseImageA, m_baseImageB;
    int m_pressRegion = kOutside;
    ZnViewPoint m_lastPen{-1, -1};
    bool m_hotkeyMode = false;
    bool m_pendingButtonClick = false;
    bool m_handled = false;
    ZnStateImages m_images;
    std::unique_ptr<ZnPadEventCompressor> m_compressor;
    bool m_dragging = false;
    std::function<void(float, float)> m_positionListener;
    // Lets the display-scale listener outlive the pad harmlessly: the
    // controller's listener list has no disconnect.
    std::shared_ptr<ZnPadView*> m_alive;
};

#pragma once
// The ruler's handles: a small picture on the canvas view that the pen
// hovers, presses, drags, releases or double-taps. The handle tells the
// ruler what happened through IRulerManipulatorHandler; each kind of handle
// (move, rotate, close) names its pictures and chooses the calls. Handles
// work in view pixels, x from the left and y from the bottom of the view.
#include "guides/snap/guide_handle_look.h"

class ZnPenEvent;

// The ruler's side of its handles.
class IRulerManipulatorHandler {
public:
    virtual ~IRulerManipulatorHandler() = default;
    virtual void centre(float& x, float& y) const = 0;
    virtual void beginDrag() = 0;
    virtual void endDrag() = 0;
    virtual void moveTo(int x, int y) = 0;
    virtual void rotateTo(int x, int y) = 0;
    virtual void close() = 0;
    virtual void straighten() = 0;
    virtual void recentre() = 0;
};

class IRulerManipulator {
public:
    virtual ~IRulerManipulator() = default;
    // False when the handle's picture is missing: the handle is then left
    // out (never shown, never hit).
    virtual bool create() = 0;
    virtual void destroyImages() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void setPosition(int x, int y) = 0;
    virtual void position(int& x, int& y) const = 0;
    virtual bool hitTest(const ZnPenEvent& event) const = 0;
    virtual void penDown(const ZnPenEvent& event) = 0;
    virtual void penDrag(const ZnPenEvent& event) = 0;
    virtual void penUp(const ZnPenEvent& event) = 0;
    virtual void doubleTap() = 0;
    virtual void setImageState(int state) = 0;
    virtual int width() const = 0;
};

// A pen position in view pixels rounded to whole pixels (+0.5, truncated).
int roundedViewPixel(float coordinate, float scale);

class ZnRulerManipulator : public IRulerManipulator {
public:
    explicit ZnRulerManipulator(IRulerManipulatorHandler* handler) : m_handler(handler) {}
    ~ZnRulerManipulator() override { destroyImages(); }

    bool create() override { return m_look.create(normalImageName(), overImageName(), pressedImageName()); }
    void destroyImages() override { m_look.destroy(); }
    void show() override { m_look.setOpacity(1.0f, false); }
    void hide() override { m_look.setOpacity(0.0f, false); }
    void setPosition(int x, int y) override { m_look.setCentre(x, y); }
    void position(int& x, int& y) const override { m_look.centre(x, y); }
    bool hitTest(const ZnPenEvent& event) const override { return m_look.hitTest(event); }
    void penDown(const ZnPenEvent& event) override;
    void penDrag(const ZnPenEvent& event) override;
    void penUp(const ZnPenEvent& event) override { onReleased(event); }
    void doubleTap() override {}
    void setImageState(int state) override { m_look.setImageState(state); }
    int width() const override { return m_look.width(); }
    int height() const { return m_look.height(); }
    int imageState() const { return m_look.imageState(); }
    const ZnGuideHandleLook& look() const { return m_look; }

protected:
    // Lower-left corner of the picture.
    void imageOrigin(int& x, int& y) const { m_look.origin(x, y); }
    virtual const char16_t* normalImageName() const = 0;
    virtual const char16_t* overImageName() const = 0;
    virtual const char16_t* pressedImageName() const = 0;
    virtual void onPressed() {}
    virtual void onDragged() {}
    virtual void onReleased(const ZnPenEvent&) {}

    // The rounded drag point kept inside the view, a handle size plus one
    // pixel from each edge.
    void clampedDragPoint(int& x, int& y) const;

    IRulerManipulatorHandler* m_handler;
    ZnGuideHandleLook m_look;
    int m_pressX = 0, m_pressY = 0;
    int m_lastX = 0, m_lastY = 0;
};

class ZnRulerMoveManipulator : public ZnRulerManipulator {
public:
    using ZnRulerManipulator::ZnRulerManipulator;
    void doubleTap() override { m_handler->recentre(); }

protected:
    const char16_t* normalImageName() const override { return u"Ellipse_Drag_Handle.png"; }
    const char16_t* overImageName() const override { return u"Ellipse_Drag_Handle_over.png"; }
    const char16_t* pressedImageName() const override { return u"Ellipse_Drag_Handle_over.png"; }
    void onPressed() override { m_handler->beginDrag(); }
    void onDragged() override;
    void onReleased(const ZnPenEvent&) override { m_handler->endDrag(); }
};

class ZnRulerRotateManipulator : public ZnRulerManipulator {
public:
    using ZnRulerManipulator::ZnRulerManipulator;
    void doubleTap() override;

protected:
    const char16_t* normalImageName() const override { return u"Ruler_Handle.png"; }
    const char16_t* overImageName() const override { return u"Ruler_Handle_over.png"; }
    const char16_t* pressedImageName() const override { return u"Ruler_Handle_over.png"; }
    void onPressed() override { m_handler->beginDrag(); }
    // Clamped, and pushed a handle size off the ruler's midpoint so it never
    // lands on the move handle.
    void onDragged() override;
    void onReleased(const ZnPenEvent&) override { m_handler->endDrag(); }
};

class ZnRulerCloseManipulator : public ZnRulerManipulator {
public:
    using ZnRulerManipulator::ZnRulerManipulator;

protected:
    const char16_t* normalImageName() const override { return u"CloseTool.png"; }
    const char16_t* overImageName() const override { return u"CloseTool_over.png"; }
    const char16_t* pressedImageName() const override { return u"CloseTool_over.png"; }
    // Closes only when the pen is still on the button.
    void onReleased(const ZnPenEvent& event) override;
};

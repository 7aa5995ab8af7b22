#pragma once
// The ellipse guide's five handles (move, rotate, scale, proportion,
// close): small pictures on the canvas view that the pen hovers, presses,
// drags, releases or double-taps. A handle tells the tool what happened
// through IEllipseManipulatorHandler. Handles work in view pixels, x from
// the left and y from the bottom, and never leave the view.
#include "guides/ellipse/ellipse_definition.h"
#include "guides/snap/guide_handle_look.h"

class ZnPenEvent;

// (x, y) kept inside the view for a handle of size w x h with the margin:
// the centre stays w + margin from the left and right edges, h + margin from
// the bottom and top. Shared by the ellipse's and the french curve's handles.
ZnEllipseIntPoint clampHandleIntoView(int x, int y, int w, int h, int margin);

// The tool's side of its handles.
class IEllipseManipulatorHandler {
public:
    virtual ~IEllipseManipulatorHandler() = default;
    virtual ZnEllipsePoint centre() const = 0;
    virtual void beginDrag() = 0;
    virtual void endDrag() = 0;
    virtual void moveTo(ZnEllipseIntPoint p) = 0;
    virtual void showOutlineOnly() = 0;
    virtual void showFullGuide() = 0;
    virtual float rotation() const = 0;
    virtual float scale() const = 0;
    // The right axis end points at theta radians (from +x towards +y).
    virtual void rotateTo(float theta) = 0;
    virtual void scaleTo(float s) = 0;
    virtual void stretchTo(float p) = 0;
    virtual void circleFromHeight() = 0;
    virtual void circleFromWidth() = 0;
    virtual void recentre() = 0;
    virtual void straighten() = 0;
    virtual void close() = 0;
};

class IEllipseManipulator {
public:
    virtual ~IEllipseManipulator() = default;
    // False when the handle's picture is missing: it is then never shown
    // nor hit.
    virtual bool create() = 0;
    virtual void destroyImages() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void setPosition(int x, int y) = 0;
    virtual ZnEllipseIntPoint position() const = 0;
    virtual void setAngle(float degrees) = 0;
    virtual bool hitTest(const ZnPenEvent& event) const = 0;
    virtual void penDown(const ZnPenEvent& event) = 0;
    virtual void penDrag(const ZnPenEvent& event) = 0;
    virtual void penUp(const ZnPenEvent& event) = 0;
    virtual void doubleTap() = 0;
    virtual void setImageState(int state) = 0;
};

class ZnEllipseManipulator : public IEllipseManipulator {
public:
    explicit ZnEllipseManipulator(IEllipseManipulatorHandler* handler) : m_handler(handler) {}
    ~ZnEllipseManipulator() override { destroyImages(); }

    bool create() override;
    void destroyImages() override { m_look.destroy(); }
    void show() override { m_look.setOpacity(1.0f, false); }
    void hide() override { m_look.setOpacity(0.0f, false); }
    // Kept inside the view, the handle's size and its margin from each edge.
    void setPosition(int x, int y) override;
    ZnEllipseIntPoint position() const override;
    void setAngle(float degrees) override;
    bool hitTest(const ZnPenEvent& event) const override { return m_look.hitTest(event); }
    void penDown(const ZnPenEvent& event) override;
    void penDrag(const ZnPenEvent& event) override { onDragged(event); }
    void penUp(const ZnPenEvent& event) override { onReleased(event); }
    void doubleTap() override {}
    void setImageState(int state) override { m_look.setImageState(state); }
    int imageState() const { return m_look.imageState(); }
    float angle() const { return m_angle; }

protected:
    virtual const char16_t* normalImageName() const = 0;
    virtual const char16_t* overImageName() const = 0;
    virtual const char16_t* pressedImageName() const = 0;
    virtual void onPressed() { m_handler->beginDrag(); }
    virtual void onDragged(const ZnPenEvent&) {}
    virtual void onReleased(const ZnPenEvent&) { m_handler->endDrag(); }
    // The point kept inside the view as setPosition keeps the handle.
    ZnEllipseIntPoint clamped(int x, int y) const;

    IEllipseManipulatorHandler* m_handler;
    ZnGuideHandleLook m_look;
    ZnEllipseIntPoint m_press, m_last;
    int m_margin = 1;
    float m_angle = 0.0f;
};

class ZnEllipseMoveManipulator : public ZnEllipseManipulator {
public:
    using ZnEllipseManipulator::ZnEllipseManipulator;
    bool create() override;
    void doubleTap() override { m_handler->recentre(); }

protected:
    const char16_t* normalImageName() const override { return u"Ellipse_Drag_Handle.png"; }
    const char16_t* overImageName() const override { return u"Ellipse_Drag_Handle_over.png"; }
    const char16_t* pressedImageName() const override { return u"Ellipse_Drag_Handle_over.png"; }
    void onPressed() override;
    void onDragged(const ZnPenEvent& event) override;
    void onReleased(const ZnPenEvent& event) override;

private:
    bool m_moved = false;
};

class ZnEllipseRotateManipulator : public ZnEllipseManipulator {
public:
    using ZnEllipseManipulator::ZnEllipseManipulator;
    void doubleTap() override { m_handler->straighten(); }

protected:
    const char16_t* normalImageName() const override { return u"Ellipse_Rotate_Handle.png"; }
    const char16_t* overImageName() const override { return u"Ellipse_Rotate_Handle_over.png"; }
    const char16_t* pressedImageName() const override { return u"Ellipse_Rotate_Handle_over.png"; }
    void onDragged(const ZnPenEvent& event) override;
};

// The scale and proportion handles: a drag applies the ratio of the
// pointer's distance from the centre to the press's.
class ZnEllipseAxisManipulator : public ZnEllipseManipulator {
public:
    using ZnEllipseManipulator::ZnEllipseManipulator;
    void penDown(const ZnPenEvent& event) override;

protected:
    void onDragged(const ZnPenEvent& event) override;
    virtual void applyFactor(float factor) = 0;

private:
    float m_startFactor = 1.0f;
};

class ZnEllipseScaleManipulator : public ZnEllipseAxisManipulator {
public:
    using ZnEllipseAxisManipulator::ZnEllipseAxisManipulator;
    void doubleTap() override { m_handler->circleFromWidth(); }

protected:
    const char16_t* normalImageName() const override { return u"Ellipse_Handle.png"; }
    const char16_t* overImageName() const override { return u"Ellipse_Handle_over.png"; }
    const char16_t* pressedImageName() const override { return u"Ellipse_Handle_over.png"; }
    void applyFactor(float factor) override { m_handler->scaleTo(factor); }
};

class ZnEllipseProportionManipulator : public ZnEllipseAxisManipulator {
public:
    using ZnEllipseAxisManipulator::ZnEllipseAxisManipulator;
    void doubleTap() override { m_handler->circleFromHeight(); }

protected:
    const char16_t* normalImageName() const override { return u"Ellipse_NP_Handle.png"; }
    const char16_t* overImageName() const override { return u"Ellipse_NP_Handle_over.png"; }
    const char16_t* pressedImageName() const override { return u"Ellipse_NP_Handle_over.png"; }
    void applyFactor(float factor) override { m_handler->stretchTo(factor); }
};

class ZnEllipseCloseManipulator : public ZnEllipseManipulator {
public:
    using ZnEllipseManipulator::ZnEllipseManipulator;
    bool create() override;

protected:
    const char16_t* normalImageName() const override { return u"CloseTool.png"; }
    const char16_t* overImageName() const override { return u"CloseTool_over.png"; }
    const char16_t* pressedImageName() const override { return u"CloseTool_over.png"; }
    void onPressed() override {}
    // Closes only when the pen is still on the button.
    void onReleased(const ZnPenEvent& event) override;
};

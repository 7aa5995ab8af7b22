#pragma once
// The french curve guide's six handles (move, rotate, scale, switch, flip,
// close): small pictures on the canvas view that the pen hovers, presses,
// drags, releases or double-taps. A handle tells the tool what happened
// through IFrenchCurveManipulatorHandler. Handles work in view pixels, x from
// the left and y from the bottom, and never leave the view.
#include "guides/ellipse/ellipse_definition.h"
#include "guides/snap/guide_handle_look.h"

class ZnPenEvent;

// The tool's side of its handles.
class IFrenchCurveManipulatorHandler {
public:
    virtual ~IFrenchCurveManipulatorHandler() = default;
    virtual ZnEllipseIntPoint centre() const = 0;
    virtual void beginDrag() = 0;
    virtual void endDrag() = 0;
    virtual void moveTo(ZnEllipseIntPoint p) = 0;
    virtual void showOutline() = 0;
    virtual void showFullPicture() = 0;
    virtual float curveRotation() const = 0;
    virtual float curveScale() const = 0;
    virtual void rotateTo(float radians) = 0;
    virtual void resetRotation() = 0;
    virtual void scaleTo(float factor) = 0;
    virtual void resetScale() = 0;
    virtual void nextCurve() = 0;
    virtual void flipCurve() = 0;
    virtual void close() = 0;
};

class ZnFrenchCurveManipulator {
public:
    explicit ZnFrenchCurveManipulator(IFrenchCurveManipulatorHandler* handler) : m_handler(handler) {}
    virtual ~ZnFrenchCurveManipulator() { destroyImages(); }

    virtual bool create();
    // The pictures go with their turn; loaded again they stand upright.
    void destroyImages()
    {
        m_look.destroy();
        for (ilImageRef& picture : m_upright)
            picture = ilImageRef();
        m_angle = 0.0f;
    }
    void show() { m_look.setOpacity(1.0f, false); }
    void hide() { m_look.setOpacity(0.0f, false); }
    // Kept inside the view, the handle's size and its margin from each edge.
    void setPosition(int x, int y);
    void setAngle(float degrees);
    ZnEllipseIntPoint position() const;
    bool hitTest(const ZnPenEvent& event) const { return m_look.hitTest(event); }
    virtual void penDown(const ZnPenEvent& event);
    void penDrag(const ZnPenEvent& event) { onDragged(event); }
    void penUp(const ZnPenEvent& event) { onReleased(event); }
    virtual void doubleTap() {}
    void setImageState(int state) { m_look.setImageState(state); }
    int imageState() const { return m_look.imageState(); }
    float angle() const { return m_angle; }
    // The picture shown now.
    ilImage* shownPicture() const { return m_look.picture(m_look.imageState()); }

protected:
    virtual const char16_t* normalImageName() const = 0;
    virtual const char16_t* overImageName() const = 0;
    virtual const char16_t* pressedImageName() const { return overImageName(); }
    virtual void onPressed() {}
    virtual void onDragged(const ZnPenEvent&) {}
    virtual void onReleased(const ZnPenEvent&) {}
    // The point kept inside the view as setPosition keeps the handle.
    ZnEllipseIntPoint clamped(int x, int y) const;
    // Loads the pictures and sets the margin from the loaded width.
    bool createWithMargin(int (*margin)(int width));

    IFrenchCurveManipulatorHandler* m_handler;
    ZnGuideHandleLook m_look;
    // The pictures as loaded, before any turn.
    ilImageRef m_upright[3];
    ZnEllipseIntPoint m_press, m_last;
    int m_margin = 1;
    float m_angle = 0.0f;
};

class ZnFrenchCurveMoveManipulator : public ZnFrenchCurveManipulator {
public:
    using ZnFrenchCurveManipulator::ZnFrenchCurveManipulator;
    bool create() override;

protected:
    const char16_t* normalImageName() const override { return u"Ellipse_Drag_Handle.png"; }
    const char16_t* overImageName() const override { return u"Ellipse_Drag_Handle_over.png"; }
    void onPressed() override;
    void onDragged(const ZnPenEvent& event) override;
    void onReleased(const ZnPenEvent& event) override;

private:
    bool m_started = false;
};

class ZnFrenchCurveRotateManipulator : public ZnFrenchCurveManipulator {
public:
    using ZnFrenchCurveManipulator::ZnFrenchCurveManipulator;
    void doubleTap() override { m_handler->resetRotation(); }

protected:
    const char16_t* normalImageName() const override { return u"Ellipse_Rotate_Handle.png"; }
    const char16_t* overImageName() const override { return u"Ellipse_Rotate_Handle_over.png"; }
    void onPressed() override { m_handler->beginDrag(); }
    void onDragged(const ZnPenEvent& event) override;
    void onReleased(const ZnPenEvent&) override { m_handler->endDrag(); }
};

class ZnFrenchCurveScaleManipulator : public ZnFrenchCurveManipulator {
public:
    using ZnFrenchCurveManipulator::ZnFrenchCurveManipulator;
    void penDown(const ZnPenEvent& event) override;
    void doubleTap() override { m_handler->resetScale(); }

protected:
    const char16_t* normalImageName() const override { return u"Ellipse_Handle.png"; }
    const char16_t* overImageName() const override { return u"Ellipse_Handle_over.png"; }
    void onPressed() override { m_handler->beginDrag(); }
    void onDragged(const ZnPenEvent& event) override;
    void onReleased(const ZnPenEvent&) override { m_handler->endDrag(); }

private:
    float m_scaleAtPress = 1.0f;
};

// Shows the picture of the template in use; a tap moves to the next.
class ZnFrenchCurveSwitchManipulator : public ZnFrenchCurveManipulator {
public:
    using ZnFrenchCurveManipulator::ZnFrenchCurveManipulator;
    void setCurveIndex(int index);
    int curveIndex() const { return m_index; }

protected:
    const char16_t* normalImageName() const override;
    const char16_t* overImageName() const override;
    void onReleased(const ZnPenEvent& event) override;

private:
    int m_index = 1;
};

class ZnFrenchCurveFlipManipulator : public ZnFrenchCurveManipulator {
public:
    using ZnFrenchCurveManipulator::ZnFrenchCurveManipulator;
    bool create() override;

protected:
    const char16_t* normalImageName() const override { return u"French_Curve_Flip.png"; }
    const char16_t* overImageName() const override { return u"French_Curve_Flip_over.png"; }
    void onReleased(const ZnPenEvent& event) override;
};

class ZnFrenchCurveCloseManipulator : public ZnFrenchCurveManipulator {
public:
    using ZnFrenchCurveManipulator::ZnFrenchCurveManipulator;
    bool create() override;

protected:
    const char16_t* normalImageName() const override { return u"CloseTool.png"; }
    const char16_t* overImageName() const override { return u"CloseTool_over.png"; }
    // Closes only when the pen is still on the button.
    void onReleased(const ZnPenEvent& event) override;
};

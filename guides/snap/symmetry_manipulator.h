/*
 * Layers a handle as an interface, a base that passes all picture work to one ZnGuideHandleLook,
 * and a button that supplies just picture names and a starting centre. The base's create() gets
 * the names through virtual calls, so it must be called on a finished object, not from a base
 * constructor.
 */
#pragma once
// The symmetry guide's handles: a reduced family without a handler (the
// symmetry tool calls them directly) whose one member is the close button.
// Showing and hiding always refresh the view.
#include "guides/snap/guide_handle_look.h"

class ZnPenEvent;

class ISymmetryManipulator {
public:
    virtual ~ISymmetryManipulator() = default;
    virtual bool create() = 0;
    virtual void destroyImages() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void setPosition(int x, int y) = 0;
    virtual void position(int& x, int& y) const = 0;
    virtual bool hitTest(const ZnPenEvent& event) const = 0;
    // The pen calls do nothing by default and the close button overrides none of them, so closing
    // the guide is up to whoever finds the hit.
    virtual void penDown(const ZnPenEvent&) {}
    virtual void penDrag(const ZnPenEvent&) {}
    virtual void penUp(const ZnPenEvent&) {}
    virtual void doubleTap() {}
    virtual void setImageState(int state) = 0;
};

class ZnSymmetryManipulator : public ISymmetryManipulator {
public:
    // Inside a destructor the call resolves to this class's destroyImages(); a subclass's override
    // would not run here.
    ~ZnSymmetryManipulator() override { destroyImages(); }

    bool create() override { return m_look.create(normalImageName(), overImageName(), pressedImageName()); }
    void destroyImages() override { m_look.destroy(); }
    void show() override { m_look.setOpacity(1.0f, true); }
    // Hiding changes just the opacity; the pictures are released by destroyImages().
    void hide() override { m_look.setOpacity(0.0f, true); }
    void setPosition(int x, int y) override { m_look.setCentre(x, y); }
    void position(int& x, int& y) const override { m_look.centre(x, y); }
    bool hitTest(const ZnPenEvent& event) const override { return m_look.hitTest(event); }
    void setImageState(int state) override { m_look.setImageState(state); }
    const ZnGuideHandleLook& look() const { return m_look; }

protected:
    virtual const char16_t* normalImageName() const = 0;
    virtual const char16_t* overImageName() const = 0;
    virtual const char16_t* pressedImageName() const = 0;
    // Lower-left corner of the picture.
    void imageOrigin(int& x, int& y) const { m_look.origin(x, y); }

    ZnGuideHandleLook m_look;
};

class ZnSymmetryCloseManipulator : public ZnSymmetryManipulator {
public:
    // The centre is set before any picture is loaded, so create() need not be given a position.
    ZnSymmetryCloseManipulator() { m_look.setCentre(570, 530); }

protected:
    const char16_t* normalImageName() const override { return u"CloseTool.png"; }
    const char16_t* overImageName() const override { return u"CloseTool_over.png"; }
    // Same picture as for hovering, so a press brings no further change of look.
    const char16_t* pressedImageName() const override { return u"CloseTool_over.png"; }
};

#pragma once
// One rectangular element of a window's layout tree. Positions are
// relative to the parent layout; y points up. Setting geometry sends a
// Geometry message; a changed label sends a Label message.

#include "foundation/core/reference_count.h"
#include "ui/entity.h"
#include "ui/geometry.h"
#include "ui/interaction_handler.h"
#include "ui/visit_context.h"

#include <string>

namespace kyUI {

class WindowLayoutItemRep;

class WindowLayoutItem : public Entity, public IWindowInteractionHandler {
public:
    explicit WindowLayoutItem(const std::string& name);
    ~WindowLayoutItem() override;

    // The entry point of every visit.
    virtual void accept(ILayoutItemVisitContext& context);
    virtual bool hitTest(WindowHitContext& context);
    virtual bool isLayout() const { return false; }
    virtual bool visitSelf(ILayoutItemVisitContext& context);
    virtual bool hasNativeRep() const;
    virtual void traverse(ILayoutItemVisitContext& context);
    // A hook that returns true has handled the visit itself.
    virtual bool drawHook(WindowDrawContext&) { return false; }
    virtual bool updateHook(WindowUpdateContext&) { return false; }
    virtual bool hitHook(WindowHitContext&) { return false; }
    virtual bool customHook(IWindowCustomVisitContext&) { return false; }

    const std::string& name() const { return m_name; }

    WindowLayoutItem* setPosition(double x, double y);
    WindowLayoutItem* setPosition(int x, int y);
    WindowLayoutItem* setSize(double width, double height);
    WindowLayoutItem* setSize(int width, int height);
    WindowLayoutItem* setFrame(const Rectangle& frame);
    // False, outputs untouched, while unset; integers round half away from zero.
    bool getPosition(double& x, double& y) const;
    bool getPosition(int& x, int& y) const;
    bool getSize(double& width, double& height) const;
    bool getSize(int& width, int& height) const;
    WindowLayoutItem* clearPosition();
    WindowLayoutItem* clearSize();
    bool hasPosition() const { return m_positionSet; }
    bool hasSize() const { return m_sizeSet; }
    const Point& position() const { return m_position; }
    const Size& size() const { return m_size; }
    // Position and size, whatever the flags say.
    Rectangle frame() const { return Rectangle(m_position, m_size); }
    // Stores the size without a message or the flag.
    WindowLayoutItem* storeSize(int width, int height);

    WindowLayoutItem* setMargins(int left, int top, int right, int bottom);
    void getMargins(int& left, int& top, int& right, int& bottom) const;
    int marginLeft() const { return m_margins[0]; }
    int marginTop() const { return m_margins[1]; }
    int marginRight() const { return m_margins[2]; }
    int marginBottom() const { return m_margins[3]; }

    WindowLayoutItem* setRep(WindowLayoutItemRep* rep);
    WindowLayoutItemRep* rep() const { return m_rep.get(); }
    WindowLayoutItem* setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    WindowLayoutItem* setHitTestable(bool hitTestable);
    bool isHitTestable() const { return m_hitTestable; }
    WindowLayoutItem* setLabel(const std::string& label);
    const std::string& label() const { return m_label; }

private:
    void sendGeometry();

    std::string m_name;
    Point m_position;
    Size m_size;
    ky::RefPtr<WindowLayoutItemRep> m_rep;
    int m_margins[4] = {0, 0, 0, 0};
    std::string m_label;
    bool m_hitTestable = true;
    bool m_visible = true;
    bool m_positionSet = false;
    bool m_sizeSet = false;
};

// (x + 0.5) truncated toward zero, per coordinate: how hit points are read.
Point roundHitPoint(const Point& p);

}  // namespace kyUI

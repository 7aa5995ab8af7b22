#pragma once
// An item that holds an ordered list of children and places them one after
// another along x (kind 0) or y. The root layout of a window treats its
// margins as inner spacing and is hit-tested at its own origin.

#include "ui/layout_item.h"

#include <vector>

namespace kyUI {

class WindowLayout : public WindowLayoutItem {
public:
    WindowLayout(const std::string& name, int kind);
    ~WindowLayout() override;

    bool isLayout() const override { return true; }
    void traverse(ILayoutItemVisitContext& context) override;
    virtual bool isRoot() const { return false; }
    // True when the hit point lies outside the layout's frame.
    virtual bool rejectsHit(WindowHitContext& context);

    WindowLayoutItem* appendItem(WindowLayoutItem* item);
    WindowLayoutItem* prependItem(WindowLayoutItem* item);
    // Removes every entry of the item; false when it is not a child.
    bool removeItem(WindowLayoutItem* item);
    const std::vector<WindowLayoutItem*>& children() const { return m_children; }

    void setKind(int kind) { m_kind = kind; }
    int kind() const { return m_kind; }
    bool isAlongX() const { return m_kind == 0; }
    bool isAlongY() const { return m_kind == 1; }

    void doLayout();
    // Measures the visible content and stores it as this layout's size.
    Size computeContentSize();
    void arrangeChildren();

private:
    std::vector<WindowLayoutItem*> m_children;  // each retained
    int m_kind;
};

class Entity;

class RootWindowLayout : public WindowLayout {
public:
    RootWindowLayout();
    ~RootWindowLayout() override;
    bool isRoot() const override { return true; }

    void addNativeControl(Entity* control);
    const std::vector<ky::RefPtr<Entity>>& nativeControls() const { return m_nativeControls; }

private:
    std::vector<ky::RefPtr<Entity>> m_nativeControls;
};

}  // namespace kyUI

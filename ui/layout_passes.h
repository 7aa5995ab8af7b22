#pragma once
// Passes that keep a window's top-level items where the user expects them
// when its frame changes: by which edge or corner stayed in place, or by a
// scroll offset.

#include "ui/geometry.h"
#include "ui/visit_context.h"

namespace kyUI {

class WindowLayout;

// Which edge or corner of old stayed in place in new:
// 1/2 centres aligned in x (bottom kept or not), 4/3 the same in y,
// 7 bottom-left, 6 top-right, 8 top-left, 5 bottom-right, 0 none.
int relationCode(const Rectangle& oldFrame, const Rectangle& newFrame);

class ResizeVisitContext : public IWindowCustomVisitContext {
public:
    ResizeVisitContext(WindowLayoutItem* excluded, int code, double dx, double dy);
    void visit(WindowLayoutItem* item) override;

private:
    WindowLayoutItem* m_excluded;
    int m_code;
    double m_dx, m_dy;
};

class ScrollVisitContext : public IWindowCustomVisitContext {
public:
    ScrollVisitContext(WindowLayoutItem* excluded, double dx, double dy);
    void visit(WindowLayoutItem* item) override;

private:
    WindowLayoutItem* m_excluded;
    double m_dx, m_dy;
};

class WindowLayoutResizeAlg {
public:
    virtual ~WindowLayoutResizeAlg() = default;
    bool resizeFromFrames(WindowLayout* layout, const Rectangle& oldFrame, const Rectangle& newFrame);
    bool resizeTo(WindowLayout* layout, int code, double width, double height);
    // Moves the direct children by the code, then grows the layout.
    bool resizeBy(WindowLayout* layout, int code, double dx, double dy);
};

class WindowLayoutScrollAlg {
public:
    virtual ~WindowLayoutScrollAlg() = default;
    bool scrollFromFrames(WindowLayout* layout, const Rectangle& oldFrame, const Rectangle& newFrame);
    // Shifts the direct children back by (dx, dy).
    bool scrollBy(WindowLayout* layout, double dx, double dy);
};

}  // namespace kyUI

/*
 * Shifts a layout's direct children when its frame changes. relationCode finds which side stayed
 * put, and a custom visit, started at the layout, moves the children by an offset that the code
 * selects. Scrolling uses the same kind of visit with a plain offset.
 */
#include "ui/layout_passes.h"

#include "ui/layout.h"

#include <cmath>

namespace kyUI {

namespace {

bool near(double a, double b) { return std::fabs(a - b) < 1e-12; }

// The walk starts at the layout, so its direct children are visited with
// a path of two entries.
bool isDirectChild(const ILayoutItemVisitContext& context, WindowLayoutItem* item, WindowLayoutItem* excluded)
{
    // The layout itself is visited first, with a path of one, and must not move. Hidden items are
    // filtered here because custom visits reach them.
    return item != excluded && item->isVisible() && context.path.size() < 3;
}

}  // namespace

int relationCode(const Rectangle& o, const Rectangle& n)
{
    const double ocx = o.x() + o.width() / 2, ocy = o.y() + o.height() / 2;
    const double ncx = n.x() + n.width() / 2, ncy = n.y() + n.height() / 2;
    // The centres are compared before the corners, so equal frames give 1. From (0, 0, 100, 50) to
    // (-20, 0, 120, 50) the y centres match and x differs, which gives 3.
    if (near(ocx, ncx))
        return near(o.y(), n.y()) ? 1 : 2;
    if (near(ocy, ncy))
        return near(o.x(), n.x()) ? 4 : 3;
    if (near(o.x(), n.x()) && near(o.y(), n.y()))
        return 7;
    if (near(o.right(), n.right()) && near(o.top(), n.top()))
        return 6;
    if (near(o.x(), n.x()) && near(o.top(), n.top()))
        return 8;
    if (near(o.right(), n.right()) && near(o.y(), n.y()))
        return 5;
    return 0;
}

ResizeVisitContext::ResizeVisitContext(WindowLayoutItem* excluded, int code, double dx, double dy)
    : IWindowCustomVisitContext(nullptr, "com.vrnt.qmp.layout.resizeVisitContext"),
      m_excluded(excluded),
      m_code(code),
      m_dx(dx),
      m_dy(dy)
{}

void ResizeVisitContext::visit(WindowLayoutItem* item)
{
    if (!isDirectChild(*this, item, m_excluded))
        return;
    double x = 0, y = 0;
    // An unset position leaves the zeros, so such an item counts as being at (0, 0) and has a
    // position afterwards.
    item->getPosition(x, y);
    // The codes for a left edge that moved. When it goes from 0 to -20, dx is 20: a child at 10
    // goes to 30, and -20 + 30 is its old place.
    if (m_code == 3 || m_code == 5 || m_code == 6)
        x += m_dx;
    if (m_code == 2 || m_code == 6 || m_code == 8)
        y += m_dy;
    item->setPosition(x, y);
}

ScrollVisitContext::ScrollVisitContext(WindowLayoutItem* excluded, double dx, double dy)
    : IWindowCustomVisitContext(nullptr, "com.vrnt.qmp.layout.scrollVisitContext"),
      m_excluded(excluded),
      m_dx(dx),
      m_dy(dy)
{}

void ScrollVisitContext::visit(WindowLayoutItem* item)
{
    if (!isDirectChild(*this, item, m_excluded))
        return;
    double x = 0, y = 0;
    item->getPosition(x, y);
    item->setPosition(x - m_dx, y - m_dy);
}

bool WindowLayoutResizeAlg::resizeFromFrames(WindowLayout* layout, const Rectangle& oldFrame, const Rectangle& newFrame)
{
    return resizeTo(layout, relationCode(oldFrame, newFrame), newFrame.width(), newFrame.height());
}

bool WindowLayoutResizeAlg::resizeTo(WindowLayout* layout, int code, double width, double height)
{
    double w = 0, h = 0;
    layout->getSize(w, h);
    return resizeBy(layout, code, width - w, height - h);
}

bool WindowLayoutResizeAlg::resizeBy(WindowLayout* layout, int code, double dx, double dy)
{
    ky::RefPtr<ResizeVisitContext> context(new ResizeVisitContext(layout, code, dx, dy));
    layout->accept(*context);
    double w = 0, h = 0;
    layout->getSize(w, h);
    layout->setSize(w + dx, h + dy);
    return true;
}

bool WindowLayoutScrollAlg::scrollFromFrames(WindowLayout* layout, const Rectangle& oldFrame, const Rectangle& newFrame)
{
    // A frame that moves 5 to the right gives dx = 5, and the children go 5 to the left inside it,
    // which cancels the move.
    return scrollBy(layout, newFrame.x() - oldFrame.x(), newFrame.y() - oldFrame.y());
}

bool WindowLayoutScrollAlg::scrollBy(WindowLayout* layout, double dx, double dy)
{
    ky::RefPtr<ScrollVisitContext> context(new ScrollVisitContext(layout, dx, dy));
    layout->accept(*context);
    return true;
}

}  // namespace kyUI

/*
 * Corrects proposed window moves and carries docked windows along. Before a move, adjustPosition
 * rewrites dx and dy in place, to keep the window inside limits or snap it to a dock zone; false
 * refuses the move. After it, windowMoved renews the window's dock records and then places its
 * followers by theirs.
 */
#include "ui/position_algorithms.h"

#include "ui/docking.h"
#include "ui/factory.h"
#include "ui/window.h"
#include "ui/window_manager.h"

#include <cmath>

namespace kyUI {

namespace {

bool near(double a, double b) { return std::fabs(a - b) < 1e-12; }

// Holds while the corner constants are numbered from DockTopLeft up and the sides lie below it.
bool isCorner(int edge) { return edge >= DockTopLeft; }

// The point of a frame that a dock edge tests and snaps.
Point dockReference(const Rectangle& frame, int edge)
{
    switch (edge) {
    case DockTop:
    case DockTopLeft:
        return Point(frame.x(), frame.top());
    case DockRight:
    case DockBottomRight:
        return Point(frame.right(), frame.y());
    case DockTopRight:
        return Point(frame.right(), frame.top());
    default:
        return frame.origin();
    }
}

Rectangle zoneAround(const Rectangle& t, int edge, double b)
{
    // Each zone is centred on the line or corner to snap to, and tryDock takes its goal from that
    // centre. A top at 150 with b = 10 gives 140 to 160, centre 150.
    switch (edge) {
    case DockTop:
        return Rectangle(t.x(), t.top() - b, t.width(), 2 * b);
    case DockBottom:
        return Rectangle(t.x(), t.y() - b, t.width(), 2 * b);
    case DockLeft:
        return Rectangle(t.x() - b, t.y(), 2 * b, t.height());
    case DockRight:
        return Rectangle(t.right() - b, t.y(), 2 * b, t.height());
    case DockTopLeft:
        return Rectangle(t.x() - b, t.top() - b, 2 * b, 2 * b);
    case DockBottomLeft:
        return Rectangle(t.x() - b, t.y() - b, 2 * b, 2 * b);
    case DockTopRight:
        return Rectangle(t.right() - b, t.top() - b, 2 * b, 2 * b);
    default:
        return Rectangle(t.right() - b, t.y() - b, 2 * b, 2 * b);
    }
}

bool zoneTest(const Rectangle& zone, int edge, const Point& p)
{
    switch (edge) {
    case DockTop:
    case DockBottom:
        // A side tests one coordinate, so a window also snaps to the edge's line beyond the
        // target's ends.
        return zone.y() <= p.y && p.y <= zone.top();
    case DockLeft:
    case DockRight:
        return zone.x() <= p.x && p.x <= zone.right();
    default:
        return zone.contains(p);
    }
}

}  // namespace

bool positionGuardPasses(Window* window) { return window && !window->mode() && window->isShown(); }

bool mainWindowLimits(Rectangle& out)
{
    Window* main = Factory::instance() ? Factory::instance()->mainWindow() : nullptr;
    auto* measures = dynamic_cast<FakeMainWindow*>(main);
    if (!main)
        return false;
    const Rectangle f = main->frame();
    if (f.height() < 51)
        return false;
    const int fw = measures ? measures->frameWidth : 0;
    const int fh = measures ? measures->frameHeight : 0;
    const int caption = measures ? measures->captionHeight : 50;
    // Without measures, a frame (0, 0, 800, 600) gives (0, 0, 800, 551): the height loses the
    // caption of 50 and gains 1.
    out.set(f.x() + fw, f.y() + fh, f.width() - 2 * fw, f.height() - caption - fh + 1);
    return true;
}

bool WindowPosLimitedAlg::adjustPosition(Window* window, double& dx, double& dy)
{
    if (!positionGuardPasses(window))
        return false;
    Rectangle limits;
    // Secondary limits count just when there are no first ones; with neither, the move passes
    // unchanged.
    if (limitsRect(limits))
        return fitIntoLimits(limits, window->frame(), dx, dy);
    if (secondaryLimitsRect(limits))
        return fitIntoSecondaryLimits(limits, window->frame(), dx, dy);
    return true;
}

bool WindowPosLimitedAlg::fitIntoLimits(const Rectangle& L, const Rectangle& F, double& dx, double& dy)
{
    if (F.width() > L.width() || F.height() > L.height())
        return false;
    const Rectangle P = F.moved(dx, dy);
    const auto inside = [&L](const Rectangle& r) {
        return L.x() <= r.x() && r.right() <= L.right() && L.y() <= r.y() && r.top() <= L.top();
    };
    if (inside(P))
        return true;
    if (inside(F)) {
        // The move is cut at the edge it would cross, each axis by itself. With limits 0 to 800, x
        // = 700, width 80 and dx = 50, the right edge would reach 830, so dx becomes 800 - 80 -
        // 700 = 20.
        if (P.x() < L.x() || P.right() > L.right())
            dx = L.x() < P.x() ? L.right() - F.width() - F.x() : L.x() - F.x();
        if (P.y() < L.y() || P.top() > L.top())
            dy = L.y() < P.y() ? L.top() - F.height() - F.y() : L.y() - F.y();
        return true;
    }
    // The window was outside already, so on an axis where it sticks out the proposal gives way to
    // the exact distance back: x = -30 with a limit at 0 gives dx = 30.
    if (L.x() > F.x())
        dx = L.x() - F.x();
    else if (L.right() < F.right())
        dx = L.right() - F.width() - F.x();
    if (L.y() > F.y())
        dy = L.y() - F.y();
    else if (L.top() < F.top())
        dy = L.top() - F.height() - F.y();
    return true;
}

bool WindowPosDockAlg::targetFrame(Window* target, int mode, int, Rectangle& out)
{
    Window* main = Factory::instance() ? Factory::instance()->mainWindow() : nullptr;
    // The main window offers the area inside its borders and, unlike other windows, just for mode
    // 0.
    if (target && target == main)
        return mode == 0 && mainWindowLimits(out);
    // Any other window offers its own frame.
    if (!target)
        return false;
    out = target->frame();
    return true;
}

std::vector<DockZone> WindowPosDockAlg::buildZones(Window* window, int distance)
{
    std::vector<DockZone> zones;
    for (const auto& entry : window->dockStyle()->attributes()) {
        const DockAttribute& attribute = *entry.second;
        if (attribute.mode() != 0 && attribute.mode() != 2)
            continue;
        // Edges are tried from the lowest bit up, and where zones of one target overlap this
        // decides the winner, because adjustPosition stops at the first match.
        for (int edge = 1; edge <= 128; edge <<= 1) {
            if (!(attribute.edges() & edge))
                continue;
            Rectangle frame;
            if (targetFrame(entry.first, attribute.mode(), edge, frame))
                zones.push_back(DockZone{zoneAround(frame, edge, distance), edge, 0, entry.first});
        }
    }
    return zones;
}

bool WindowPosDockAlg::tryDock(const DockZone& zone, const Rectangle& F, double& dx, double& dy, bool force)
{
    // The moved frame is tested, but the new offset is measured from the unmoved one, since it
    // replaces the proposal. With the window's top at 100, dy = 45 and a zone of 140 to 160, 145
    // lies inside and dy becomes 50. A side changes one axis, so the window can still slide along
    // it.
    const Point moved = dockReference(F.moved(dx, dy), zone.edge);
    if (!force && !zoneTest(zone.zone, zone.edge, moved))
        return false;
    const Point c(zone.zone.x() + zone.zone.width() / 2, zone.zone.y() + zone.zone.height() / 2);
    const Point r = dockReference(F, zone.edge);
    if (isCorner(zone.edge)) {
        if (near(r.x, c.x) && near(r.y, c.y))
            dx = dy = 0;
        else {
            dx = c.x - r.x;
            dy = c.y - r.y;
        }
    } else if (zone.edge == DockTop || zone.edge == DockBottom) {
        dy = near(r.y, c.y) ? 0 : c.y - r.y;
    } else {
        dx = near(r.x, c.x) ? 0 : c.x - r.x;
    }
    return true;
}

bool WindowPosDockAlg::adjustPosition(Window* window, double& dx, double& dy)
{
    if (!positionGuardPasses(window))
        return false;
    if (!window->dockStyle()->hasTargets())
        return true;
    const Rectangle frame = window->frame();
    for (const DockZone& zone : buildZones(window, window->dockStyle()->distance()))
        if (tryDock(zone, frame, dx, dy, false))
            break;
    return true;
}

bool WindowPosDockAlg::dockWindow(Window* window, Window* target, int mode, int edgeMask)
{
    if (window->mode())
        return false;
    if (!window->dockStyle()->hasTargets())
        return true;
    for (const DockZone& zone : buildZones(window, window->dockStyle()->distance())) {
        if (zone.target != target || zone.mode != mode || !(zone.edge & edgeMask))
            continue;
        double dx = 0, dy = 0;
        // Forced with a zero move, so dx and dy become the distance from where the window stands,
        // however far that is.
        if (!tryDock(zone, window->frame(), dx, dy, true))
            return false;
        window->setFrame(window->frame().moved(dx, dy));
        return true;
    }
    return false;
}

bool WindowPosDockAlg::windowMoved(Window* window)
{
    // m_busy ends a nested call on this object, which a follower's setFrame could bring about.
    if (!positionGuardPasses(window) || m_busy)
        return false;
    Window* mover = window->positionAlgorithms().mover();
    // A window that another one is dragging along keeps its leaders as they are; it renews them
    // when it moves by itself.
    const bool mayRedock = mover == nullptr || mover == window;
    m_busy = true;

    if (window->dockStyle()->hasTargets() && mayRedock) {
        std::vector<Window*> leaders;
        std::vector<DockAttribute*> records;
        window->dockLeaders()->list(leaders, records);
        // The old entries leave the leaders' side first; below, the touching targets get new ones,
        // and the window's own list is set to match.
        for (Window* leader : leaders)
            leader->dockFollowers()->remove(window);

        // Registration takes only windows flush with the target's edge.
        WindowDockStyle* style = window->dockStyle();
        const int distance = style->distance();
        style->setDistance(1);
        const std::vector<DockZone> zones = buildZones(window, 1);
        style->setDistance(distance);

        std::vector<Window*> targets;
        std::vector<int> modes, edges;
        const Rectangle frame = window->frame();
        for (const DockZone& zone : zones) {
            // A zero move tests where the window stands now; the snap offset is not used.
            double dx = 0, dy = 0;
            if (!tryDock(zone, frame, dx, dy, false))
                continue;
            DockAttribute* record = zone.target->dockFollowers()->set(window, 0, zone.edge);
            record->storeOffset(zone.target->frame(), frame);
            targets.push_back(zone.target);
            modes.push_back(0);
            edges.push_back(zone.edge);
        }
        window->dockLeaders()->setAll(targets, modes, edges);
    }

    std::vector<Window*> followers;
    std::vector<DockAttribute*> records;
    window->dockFollowers()->list(followers, records);
    for (size_t i = 0; i < followers.size(); ++i) {
        Window* follower = followers[i];
        // The list was taken before any follower moved, and moving one can change the records, so
        // each is looked up again.
        const DockAttribute* record = window->dockFollowers()->get(follower);
        if (!record)
            continue;
        Rectangle placed = record->placeFollower(window->frame(), follower->frame());
        // A follower on a monitor of another height keeps its place on it.
        Point own, theirs;
        window->flipToNative(own);
        follower->flipToNative(theirs);
        placed = placed.moved(0, roundToInt(theirs.y - own.y));
        if (placed != follower->frame()) {
            WindowPosAlgs& algorithms = follower->positionAlgorithms();
            Window* previous = algorithms.mover();
            // Marks this window as the mover while setFrame runs, so that a windowMoved of the
            // follower passes the move on to its own followers but leaves its leaders alone. The
            // earlier mover is put back afterwards.
            algorithms.setMover(window);
            follower->setFrame(placed);
            algorithms.setMover(previous);
        }
    }
    m_busy = false;
    return true;
}

bool WindowResizeLimitedAlg::adjustSize(Window* window, double, double)
{
    if (!positionGuardPasses(window))
        return false;
    return true;
}

}  // namespace kyUI

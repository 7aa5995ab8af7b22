#pragma once
// The toolkit's window position algorithms: docking panes onto the main
// window's client area and dragging docked windows along, keeping a window
// inside the main window, and a resize check.

#include "ui/geometry.h"
#include "ui/position_algorithm.h"

#include <vector>

namespace kyUI {

class Window;

// The minimised or hidden window is left alone by every algorithm.
bool positionGuardPasses(Window* window);
// The main window's client area; false while the main window is shorter
// than 51 units (or missing).
bool mainWindowLimits(Rectangle& out);

class WindowPosLimitedAlg : public IWindowPosAlg {
public:
    bool adjustPosition(Window* window, double& dx, double& dy) override;
    virtual bool adjustFrame(Window*, double, double, double, double) { return false; }
    virtual bool limitsRect(Rectangle& out) { return mainWindowLimits(out); }
    virtual bool secondaryLimitsRect(Rectangle&) { return false; }
    // False when the frame cannot fit; else a move that keeps it inside.
    virtual bool fitIntoLimits(const Rectangle& limits, const Rectangle& frame, double& dx, double& dy);
    virtual bool fitIntoSecondaryLimits(const Rectangle&, const Rectangle&, double&, double&) { return true; }
};

// One candidate docking place, built for one call.
struct DockZone {
    Rectangle zone;
    int edge;
    int mode;
    Window* target;
};

class WindowPosDockAlg : public IWindowPosAlg {
public:
    bool adjustPosition(Window* window, double& dx, double& dy) override;
    bool windowMoved(Window* window) override;
    virtual bool dockWindow(Window* window, Window* target, int mode, int edgeMask);
    virtual bool targetFrame(Window* target, int mode, int edge, Rectangle& out);

    std::vector<DockZone> buildZones(Window* window, int distance);
    // Snaps the deltas so that the frame's reference point sits at the
    // zone's centre, when the moved frame lies in the zone or force is set.
    static bool tryDock(const DockZone& zone, const Rectangle& frame, double& dx, double& dy, bool force);

private:
    bool m_busy = false;
};

class WindowResizeLimitedAlg : public ky::ReferenceCount {
public:
    virtual bool adjustSize(Window* window, double width, double height);
};

}  // namespace kyUI

#pragma once
// Docking records: one relation between two windows, a window's wish where
// to dock, and the registries of actual relations that the position
// algorithms keep.

#include "foundation/core/callback_signal.h"
#include "foundation/core/reference_count.h"
#include "ui/geometry.h"

#include <map>
#include <vector>

namespace kyUI {

class Window;

// The side or corner of the target at which a window docks, inside it.
enum DockEdge {
    DockTop = 1,
    DockBottom = 2,
    DockLeft = 4,
    DockRight = 8,
    DockTopLeft = 16,
    DockBottomLeft = 32,
    DockTopRight = 64,
    DockBottomRight = 128,
};

class DockAttribute : public ky::ReferenceCount {
public:
    DockAttribute(Window* target, int mode, int edges);

    // Moves the follower's origin so that its reference corner sits at the
    // leader's plus the offsets; stores the offsets of the current placing.
    Rectangle placeFollower(const Rectangle& leader, const Rectangle& follower) const;
    void storeOffset(const Rectangle& leader, const Rectangle& follower);

    Window* target() const { return m_target; }
    int mode() const { return m_mode; }
    int edges() const { return m_edges; }
    int targetKind() const { return m_targetKind; }
    double offsetX() const { return m_offsetX; }
    double offsetY() const { return m_offsetY; }
    void set(Window* target, int mode, int edges);
    bool isMainWindowTarget() const { return m_targetKind == 0; }
    bool isDesktopTarget() const { return m_targetKind == 1; }

    // 0 the factory's main window, 1 its desktop window, 2 any other.
    static int targetKindOf(Window* window);

private:
    Window* m_target;
    int m_mode;
    int m_edges;
    int m_targetKind;
    double m_offsetX = 0, m_offsetY = 0;
};

class WindowDockStyle : public ky::ReferenceCount {
public:
    using Attributes = std::map<Window*, ky::RefPtr<DockAttribute>>;

    void setTarget(Window* window, int mode, int edges);
    void setMainTarget(int mode, int edges);
    void setDesktopTarget(int mode, int edges);
    bool hasTarget(Window* window) const { return m_attributes.count(window) != 0; }
    bool hasMainTarget() const;
    bool hasDesktopTarget() const;
    bool hasTargets() const { return !m_attributes.empty(); }
    const Attributes& attributes() const { return m_attributes; }

    // -1 for a window without an attribute.
    int mode(Window* window) const;
    int edges(Window* window) const;
    bool modeMatches(Window* window, int mode) const;
    bool edgeMatches(Window* window, int edges) const;

    int distance() const { return m_distance; }
    void setDistance(int distance) { m_distance = distance; }

private:
    Attributes m_attributes;
    int m_distance = 8;
};

class WindowDockTargets : public ky::ReferenceCount {
public:
    ~WindowDockTargets() override;

    DockAttribute* set(Window* window, int mode, int edge);
    DockAttribute* setMain(int mode, int edge);
    DockAttribute* setDesktop(int mode, int edge);
    int remove(Window* window);
    int removeMain();
    int removeDesktop();
    // Sets each relation in order, then removes every other window.
    void setAll(const std::vector<Window*>& windows, const std::vector<int>& modes, const std::vector<int>& edges);
    DockAttribute* get(Window* window) const;
    int count() const { return static_cast<int>(m_records.size()); }
    int list(std::vector<Window*>& windows, std::vector<DockAttribute*>& records) const;

    kyRTB::Signal changedSignal;  // DockAttribute*, bool

private:
    std::map<Window*, ky::RefPtr<DockAttribute>> m_records;
};

}  // namespace kyUI

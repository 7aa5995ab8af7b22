#pragma once
// A window's position algorithms: each may change a proposed move of the
// window's frame and react once the window has moved.

#include "foundation/core/reference_count.h"

#include <vector>

namespace kyUI {

class Window;

class IWindowPosAlg : public ky::ReferenceCount {
public:
    // (dx, dy) is the proposed move; false refuses it.
    virtual bool adjustPosition(Window* window, double& dx, double& dy) = 0;
    virtual bool windowMoved(Window*) { return false; }
};

class WindowPosAlgs {
public:
    WindowPosAlgs() = default;
    WindowPosAlgs(const WindowPosAlgs&) = delete;
    WindowPosAlgs& operator=(const WindowPosAlgs&) = delete;
    virtual ~WindowPosAlgs() = default;

    // False as soon as one algorithm refuses.
    virtual bool adjustPosition(Window* window, double& dx, double& dy);
    // True as soon as one algorithm answers true.
    virtual bool windowMoved(Window* window);

    void add(IWindowPosAlg* algorithm) { m_algorithms.emplace_back(algorithm); }
    int count() const { return static_cast<int>(m_algorithms.size()); }
    void clear() { m_algorithms.clear(); }
    // The window whose docking is moving this one along, or none.
    void setMover(Window* mover) { m_mover = mover; }
    Window* mover() const { return m_mover; }

private:
    std::vector<ky::RefPtr<IWindowPosAlg>> m_algorithms;
    Window* m_mover = nullptr;
};

}  // namespace kyUI

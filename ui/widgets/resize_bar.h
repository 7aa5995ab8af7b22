#pragma once
// A thin handle that the user drags to change the size of a layout along
// one axis. It reports sizes within its limits; the connected code resizes
// the layout. One drag at a time exists in the whole toolkit.

#include "foundation/core/callback_signal.h"
#include "ui/layout.h"

namespace kyUI {

class Message;
class Window;

class ResizeBar : public WindowLayoutItem {
public:
    // Edge 0 is a handle on the layout's bottom side, 1 its top, 2 its
    // left, 3 its right.
    ResizeBar(Window* window, WindowLayout* target, int edge, int thickness);
    ~ResizeBar() override;

    bool onMouseEvent(MouseEvent& event) override;
    bool onMouseLeave() override;

    void setLimits(int minimum, int maximum);
    int minimumSize() const { return m_minimum; }
    int maximumSize() const { return m_maximum; }
    int edge() const { return m_edge; }
    bool isDragging() const { return m_dragging; }

    kyRTB::Signal dragStarted;  // no arguments
    kyRTB::Signal resized;      // int, the new size
    kyRTB::Signal dragEnded;    // no arguments

private:
    void onTargetMessage(const Message& message);
    void onTargetDestroyed(Entity* entity);
    bool isHorizontalEdge() const { return m_edge == 0 || m_edge == 1; }
    Point nativePoint(const MouseEvent& event) const;

    Window* m_window;
    int m_edge;
    WindowLayout* m_target;
    int m_thickness;
    int m_minimum = 0;
    int m_maximum = 0;
    bool m_dragging = false;
};

}  // namespace kyUI

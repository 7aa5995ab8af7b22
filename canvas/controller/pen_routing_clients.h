#pragma once
// What the view controller offers pen events to before the tools see them:
// the Rondel, the eyedropper, the guides, the pads and the shape tools, and
// the tool manager's signals that the active tool listens to. Each client
// answers whether it took the event. They are interfaces here, left empty
// (null) until their owners exist; an empty client takes nothing.

#include "windows/records/pen_event.h"
#include "windows/records/scroll_bar_message.h"

#include <functional>
#include <vector>

// A list of listeners called in connection order.
template <class... Args>
class ZnSignal {
public:
    void connect(std::function<void(Args...)> listener) { m_listeners.push_back(std::move(listener)); }
    void emit(Args... args) const
    {
        for (const auto& listener : m_listeners)
            listener(args...);
    }
    void disconnectAll() { m_listeners.clear(); }
    bool empty() const { return m_listeners.empty(); }

private:
    std::vector<std::function<void(Args...)>> m_listeners;
};

// One on-canvas receiver of pen events; every handler answers "taken".
class ZnPenClient {
public:
    virtual ~ZnPenClient() = default;
    virtual bool onPenDown(const ZnPenEvent&) { return false; }
    virtual bool onPenDrag(const ZnPenEvent&) { return false; }
    virtual bool onPenHover(const ZnPenEvent&) { return false; }
    virtual bool onPenUp(const ZnPenEvent&) { return false; }
};

class ZnRondelClient : public ZnPenClient {
public:
    // In the middle of a press of its own: drags are swallowed.
    virtual bool isPressed() const { return false; }
};

class ZnEyedropperClient : public ZnPenClient {
public:
    virtual bool isPicking() const { return false; }
};

class ZnShapeToolClient : public ZnPenClient {
public:
    virtual bool isActive() const { return false; }
};

// The marking menu tool: shows menu `index` at a screen point.
class ZnMarkingMenuClient {
public:
    virtual ~ZnMarkingMenuClient() = default;
    virtual void showMenuAt(int index, float screenX, float screenY) = 0;
};

// The tool manager as the routing sees it: what it answers and the signals
// the active tool is connected to.
class ZnToolManagerPort {
public:
    virtual ~ZnToolManagerPort() = default;
    virtual bool isStrokeShapeModeActive() const { return false; }
    virtual bool isFloodFillCurrent() const { return false; }
    // The brush-resize tool is the temporary tool.
    virtual bool isBrushResizeTemporary() const { return false; }
    // No stroke, no temporary tool, and a current tool that allows menus.
    virtual bool canOpenMarkingMenu() const { return true; }

    ZnSignal<const ZnPenEvent&> penPressed;
    ZnSignal<const ZnPenEvent&> penDragged;
    ZnSignal<const ZnPenEvent&> penHovered;
    ZnSignal<const ZnPenEvent&> penReleased;
    ZnSignal<> pointerLeftView;
    ZnSignal<> pointerHoverTimeout;
    ZnSignal<> eraserEndEntered;
    ZnSignal<> eraserEndLeft;
    ZnSignal<const ZnScrollBarMessage&> scrollBarMoved;
    ZnSignal<> viewAboutToChange;
    ZnSignal<> canvasSizeChanged;
    ZnSignal<> viewResized;
    ZnSignal<> penOverRondel;
};

// Everything the routing reaches; a null member is a client not yet there.
struct ZnPenRoutingClients {
    ZnRondelClient* rondel = nullptr;
    ZnEyedropperClient* eyedropper = nullptr;
    ZnPenClient* snapGuide = nullptr;
    ZnShapeToolClient* symmetryTool = nullptr;
    ZnPenClient* brushResizePad = nullptr;
    ZnPenClient* colourPad = nullptr;
    // Line, rectangle, oval and polyline, in that order.
    ZnShapeToolClient* shapeTools[4] = {nullptr, nullptr, nullptr, nullptr};
    ZnMarkingMenuClient* markingMenu = nullptr;
};

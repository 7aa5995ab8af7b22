#pragma once
// The pen routing of the canvas view controller: each event is offered in a
// fixed order to the Rondel, the eyedropper, an armed marking menu, the
// guides, the pads and the shape tools, and only when none takes it goes to
// the tool manager's signals. A press on the Rondel never paints; a
// stroke-shape tool on a text layer reaches no tool at all.

#include "canvas/controller/pen_routing_clients.h"

class ZnPenRouter {
public:
    // Whether the current layer is a text layer; the paint core's answer by
    // default.
    using TextLayerQuery = bool (*)();

    ZnPenRouter(ZnToolManagerPort& tools, ZnPenRoutingClients& clients);

    // The tool manager's port the events go to from now on.
    void setTools(ZnToolManagerPort& tools) { m_tools = &tools; }
    ZnToolManagerPort& tools() const { return *m_tools; }

    void onPenDown(const ZnPenEvent& event);
    void onPenDrag(const ZnPenEvent& event);
    void onPenHover(const ZnPenEvent& event);
    void onPenUp(const ZnPenEvent& event);
    void onPointerLeave();
    void onHoverTimeout();
    void onEraserEnd();
    void onTipEnd();
    void onScrollBar(const ZnScrollBarMessage& message);
    // Opens the armed (or right-button) marking menu at the pen.
    void openMarkingMenuAt(const ZnPenEvent& event);

    void setMarkingMenuIndex(int index);
    void setMarkingMenuArmed(bool armed) { m_markingMenuArmed = armed; }
    int markingMenuIndex() const { return m_markingMenuIndex; }
    bool markingMenuArmed() const { return m_markingMenuArmed; }
    bool penDown() const { return m_penDown; }
    bool eraserEnd() const { return m_eraserEnd; }

    // Tools ask for cursors; with the pen down an unchanged id is not shown
    // again.
    void setCursor(int id);
    int cursorId() const { return m_cursorId; }

    void setDisabled(bool disabled) { m_disabled = disabled; }
    void setTextLayerQuery(TextLayerQuery query);

    // Hooks of the controller: the cursor shown, view points to the screen.
    std::function<void()> refreshCursor;
    std::function<void(float*, float*)> clientToScreen;

private:
    bool onTextLayer() const;
    bool refusedOnTextLayer(bool onText) const;
    bool offerPressToPads(const ZnPenEvent& event, bool onText);
    bool offerDragToPads(const ZnPenEvent& event, bool onText);
    void offerReleaseToPads(const ZnPenEvent& event);
    void showCursor();

    ZnToolManagerPort* m_tools;
    ZnPenRoutingClients& m_clients;
    TextLayerQuery m_textLayer;
    bool m_disabled = false;
    bool m_penDown = false;
    bool m_eraserEnd = false;
    int m_markingMenuIndex = 0;
    bool m_markingMenuArmed = false;
    int m_cursorId = 0;
};

#pragma once
// ZnSketchToolManager: the program's one tool manager. Beside the tools it
// owns the signals through which the canvas's view controller hands pen and
// view events to the active tools, answers the routing's questions about the
// tools, and does what concerns several tools at once: committing what a
// tool still holds before a command changes the document, suspending the
// stroke-shape tools while another tool is spring-loaded, synthetic hovers.
//
// Tools join the map as they exist; an id without a tool is ignored by every
// operation.
#include "canvas/controller/pen_routing_clients.h"
#include "tools/core/tool_manager.h"

#include <functional>

class ZnSketchViewController;

class ZnSketchToolManager : public kyToolManager {
public:
    // The process-wide manager, made on first call (after the canvas's view
    // controller exists); every call notes that it exists.
    static ZnSketchToolManager* instance();
    static bool exists();

    // The tools of the libraries above this one join through makers, each
    // called by every manager made afterwards; adding one twice adds it once.
    using ToolMaker = kyTool* (*)(ZnSketchToolManager* manager);
    static void addToolMaker(ToolMaker maker);
    // What a tool of those libraries still holds is committed by an
    // operation it adds here, run by finishPendingOperations; adding one
    // twice adds it once.
    using PendingOperation = void (*)(ZnSketchToolManager& manager);
    static void addPendingOperation(PendingOperation operation);

    // Makes the tools, activates the scroll tool for good and makes the
    // brush current. Tests make managers of their own.
    ZnSketchToolManager();
    ~ZnSketchToolManager() override;

    // The signals, each with its argument: P a ZnPenEvent, S a
    // ZnScrollBarMessage (both by constant reference), or none.
    kyRTB::Signal penDragged;           // P
    kyRTB::Signal penHovered;           // P
    kyRTB::Signal viewAboutToChange;    //
    kyRTB::Signal penPressed;           // P
    kyRTB::Signal penReleased;          // P
    kyRTB::Signal pointerLeftView;      //
    kyRTB::Signal pointerHoverTimeout;  //
    kyRTB::Signal eraserEndEntered;     //
    kyRTB::Signal eraserEndLeft;        //
    kyRTB::Signal scrollBarMoved;       // S
    kyRTB::Signal canvasSizeChanged;    //
    kyRTB::Signal penOverRondel;        // P
    kyRTB::Signal viewResized;          //

    // The port the view controller's routing emits on and asks: its signals
    // are passed on to the manager's.
    ZnToolManagerPort& port() { return m_port; }

    // Commits what a tool still holds (a selection, a crop, a layer
    // transform, a polyline, a warp); the argument is ignored.
    void finishPendingOperations(int ignored);
    void cancelShapeAndCrop();
    // The layer panel's frame around a press on a layer row, applied to the
    // current tool: its selection remembered before, then restored from the
    // new current layer when that takes paint (else forgotten).
    void rememberSelection();
    void restoreRememberedSelection();
    void discardRememberedSelection();
    bool isFloodFillCurrent() const;
    // 6 or 7 when the current brush command is a flood fill, else 0.
    int defaultToolForBrush() const;
    void selectDefaultToolForBrush();
    // The drawing guide that is on closes; then both symmetry switches go
    // off and the symmetry tool with them.
    void closeActiveSnapTool();
    void closeSymmetryAndGuides();
    bool isStrokeShapeModeActive() const;
    bool isStrokeShapeModeBusy() const;
    // Deactivates every engaged stroke-shape tool and remembers the highest
    // id; the resume (only with the brush current) activates that tool again.
    void suspendStrokeShapeMode();
    void resumeStrokeShapeMode();
    // A hover at the cursor on penOverRondel or penHovered, so a tool that
    // just came shows its cursor preview at once.
    void refreshHover();
    // After an undo or redo: brings back a tool whose operation is pending.
    bool resumePendingOperation();

    int suspendedStrokeShapeTool = -1;

    // What the manager asks of its surroundings. cursorPosition answers the
    // cursor in view coordinates (false when unknown); rondelContains
    // whether the Rondel covers a view pixel; redrawViewBox redraws a box of
    // the current stack's view. The program fills them; a manager without
    // them (as in tests) takes the cursor as unknown and the Rondel as
    // covering nothing.
    std::function<bool(float* x, float* y)> cursorPosition;
    std::function<bool(int x, int y)> rondelContains;
    std::function<void(const ilTile& box)> redrawViewBox;
    // The Rondel's tool indicator and the tool palette's or pane's button
    // highlight; empty ones show nothing.
    std::function<void(const kyString::IString& name)> showModeIndicator;
    std::function<void(int id, bool on)> highlightTool;

private:
    class Port : public ZnToolManagerPort {
    public:
        explicit Port(ZnSketchToolManager& manager);
        bool isStrokeShapeModeActive() const override { return m_manager.isStrokeShapeModeActive(); }
        bool isFloodFillCurrent() const override { return m_manager.isFloodFillCurrent(); }
        bool isBrushResizeTemporary() const override;
        bool canOpenMarkingMenu() const override;

    private:
        ZnSketchToolManager& m_manager;
    };

    Port m_port;
};

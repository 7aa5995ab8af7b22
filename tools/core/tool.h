#pragma once
// kyTool and ZnTool: the base of every canvas tool. A tool is owned by the
// tool manager under its id and sees pen events only while it is active:
// it connects its handlers to the manager's signals in activate (tracked by
// its connections list, so destroying the tool disconnects them all) and
// disconnects them in deactivate.
#include "foundation/core/callback_signal.h"
#include "foundation/strings/cstring.h"
#include "foundation/strings/istring.h"
#include "paintcore/memory/image/il_tile.h"

class kyToolManager;
class ZnSketchToolManager;
class ZnTool;

class kyTool {
public:
    explicit kyTool(kyToolManager* manager) : manager(manager) {}
    virtual ~kyTool();
    kyTool(const kyTool&) = delete;
    kyTool& operator=(const kyTool&) = delete;

    // False refuses: a refused temporary tool gives the current tool back.
    virtual bool activate() { return true; }
    virtual bool deactivate() { return true; }
    virtual void suspend() { deactivate(); }
    virtual void resume() { activate(); }
    // Chooses the canvas cursor for a view position.
    virtual void updateCursor(float /*x*/, float /*y*/) {}
    // Emits changed with the tool.
    virtual void notifyChanged();
    virtual int id() const = 0;
    virtual kyString::CString typeName() const = 0;
    // The picture the Rondel's indicator shows while the tool is current.
    virtual kyString::IString modeIndicatorImage() const { return kyString::IString(); }
    // What dynamic_cast<ZnTool*> answers, without its cost: the manager asks
    // every tool on each pen sample.
    virtual ZnTool* asZnTool() { return nullptr; }

    void setEngaged() { engaged = true; }
    void clearEngaged() { engaged = false; }
    bool isEngaged() const { return engaged; }
    bool isConnected() const { return connected; }
    void setConnected(bool on) { connected = on; }

    kyRTB::Signal connections;  // tracking partner of the tool's connections
    kyRTB::Signal changed;      // kyTool*
    kyToolManager* manager;
    bool engaged = false;
    bool connected = false;
    // The held-hotkey kind that spring-loads the tool (1 Alt, 2 Space, 3 V);
    // 0 for none.
    int commandId = 0;
    bool temporary = false;
};

class ZnTool : public kyTool {
public:
    explicit ZnTool(ZnSketchToolManager* manager);

    ZnTool* asZnTool() final { return this; }

    // Engaged with a shape under way.
    virtual bool isBusy() const { return engaged && busy; }
    // Runs beside the brush (line, rectangle, oval, polyline, smooth).
    virtual bool isStrokeShapeMode() const { return false; }
    // Moves the point so that it and strokeOrigin span a square: the larger
    // offset wins, each keeps its sign, and a zero offset counts as positive.
    virtual void constrainToSquare(float& x, float& y) const;
    // Redraws what the tool's preview covered before and covers now: the
    // whole view on the first call of the process, then the union of the
    // previous and the new box grown by 3 pixels. The previous box is shared
    // by every tool.
    virtual void redrawDirtyRect(const ilTile& box);
    // The pen hovers over the Rondel; a tool's puck shows no active region
    // meanwhile.
    virtual bool isOverRondel() const { return false; }
    // What the tool manager's cancelShapeAndCrop asks of the tools that hold
    // an open shape or crop: end it. Nothing in the base.
    virtual void endOpenShape() {}
    // A selection kept across an operation of the layer panel: remembered
    // before it, lifted again from the new current layer after it, or
    // forgotten. Nothing in the base.
    virtual void rememberSelection() {}
    virtual void restoreRememberedSelection() {}
    virtual void discardRememberedSelection() {}
    // An operation left open across an undo or redo (a floating selection,
    // a crop rectangle, an uncommitted transform), which the manager brings
    // back by making the tool current; then resumePendingOperation shows it
    // again. Nothing pending in the base.
    virtual bool hasPendingOperation() const { return false; }
    virtual void resumePendingOperation() {}

    ZnSketchToolManager* managerAsSketchToolManager() const;
    // The Rondel's tool indicator shows the named picture.
    void setModeIndicatorText(const kyString::IString& name);
    // The tool's button in the tool palette or pane shows pressed (on).
    void highlightInToolUI(bool on);
    // The system tick count in seconds; it wraps with the tick count.
    static double currentTime();

    bool busy = false;
    // The stroke state of the tools that draw shapes: the start and the
    // moving end of the shape, where the pen was released, the last pen
    // position that moved a pixel, and whether the press was a double click.
    float strokeOrigin[2] = {0.0f, 0.0f};
    float strokeEnd[2] = {0.0f, 0.0f};
    float releasePoint[2] = {0.0f, 0.0f};
    float lastPenPoint[2] = {0.0f, 0.0f};
    bool doubleClick = false;
};

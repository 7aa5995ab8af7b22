#pragma once
// ZnBrushResizeTool: changes the brush's size, opacity or slant by a drag
// on the canvas, as a temporary tool over the brush. The brush-resize pad
// starts it with a press on its centre, or anywhere while B, O or / is held;
// the tool turns the drag into parameter changes of the brush editor, shows
// the value in the canvas readout, keeps the brush outline at the press
// point, and does all of it through its brush-resize action, so that a
// recording replays the same resize drags. The [ and ] keys step the size.
#include "tools/core/tool.h"

#include <memory>

class EventCompressHelper;
class ZnBrushResizeAction;
class ZnPenEvent;
class kyTimer;

class ZnBrushResizeTool : public ZnTool {
public:
    explicit ZnBrushResizeTool(ZnSketchToolManager* manager);
    ~ZnBrushResizeTool() override;

    bool activate() override;
    bool deactivate() override;
    // Deactivates; a release then ends the temporary tool.
    void suspend() override;
    void resume() override;
    int id() const override { return 11; }
    kyString::CString typeName() const override { return "BrushResizeTool"; }

    virtual bool wantsPen() const;
    virtual void onCompressedPress(const ZnPenEvent& event);
    virtual void onCompressedDrag(const ZnPenEvent& event);
    virtual void onCompressedRelease(const ZnPenEvent& event);
    virtual void connectCompressHelper(bool on);

    // The pen, handed to the compressor.
    void feedPress(const ZnPenEvent& event);
    void feedDrag(const ZnPenEvent& event);
    void feedRelease(const ZnPenEvent& event);
    void onPenHovered(const ZnPenEvent& event);
    void onPenOverRondel(const ZnPenEvent& event);
    // While engaged: a recorded move.
    void forwardMove(float x, float y);

    // What the action applies, live and in playback (view coordinates).
    void clearHoverFlag() { m_hoverCursorFlag = false; }
    void startResize(float x, float y);
    void moveTo(float x, float y);
    void finishResize(float x, float y);

    // One size step of the [ (smaller) and ] (larger) keys.
    void stepSize(bool larger);
    // The step's readout hidden and its timer stopped, for the canvas that
    // goes: the tool outlives the timers' table at exit.
    void endStepReadout();

    // Brush types with an opacity or a slant parameter.
    static bool hasOpacity(int brushType);
    static bool hasSlant(int brushType);
    static int opacityIndex(int brushType);
    static int slantIndex(int brushType);

    // The readout's text for the current modes; false hides the readout.
    void showReadout(bool show);

    ZnBrushResizeAction* recorder() const { return m_recorder; }
    bool sizeMode() const { return m_sizeMode; }
    bool opacityMode() const { return m_opacityMode; }
    bool opacityAllowed() const { return m_opacityAllowed; }
    bool eraserSwapped() const { return m_eraserSwapped; }
    float readoutValue() const { return m_readoutValue; }
    int brushType() const { return m_brushType; }
    bool readoutTimerRunning() const;

private:
    void beginResize(float x, float y);
    void endResize();
    void resetCursor();
    void resizeTo(float x, float y);
    void applyDelta(float a, float b);
    void changeSize(float c);
    void changeOpacity(float c);
    void changeSlant(float c);
    void startReadoutTimer();
    void onSuspendedRelease(const ZnPenEvent& event);
    void takeBrushType();

    float m_moveFilterPoint[2] = {0, 0};
    float m_startPoint[2] = {0, 0};
    float m_anchor[2] = {0, 0};
    float m_lastPoint[2] = {0, 0};
    int m_appliedBrushCommand = 0;
    int m_brushType = 0;
    ZnBrushResizeAction* m_recorder = nullptr;
    bool m_hoverCursorFlag = false;
    bool m_overRondel = false;
    bool m_eraserSwapped = false;
    bool m_sizeMode = false;
    bool m_opacityMode = false;
    bool m_directionChosen = false;
    bool m_opacityAllowed = false;
    float m_readoutValue = 0;
    std::unique_ptr<kyTimer> m_readoutTimer;
    std::unique_ptr<EventCompressHelper> m_compressor;
    bool m_suspendedConnected = false;
    bool m_penDown = false;
};

// The held hotkey type the resize follows (13 opacity, 14 slant, else size):
// the hotkey handler's, once it installs its source; -1 before.
int heldHotkeyType();
void setHeldHotkeyTypeSource(int (*source)());

#pragma once
// ZnWarpTool (id 23, "WarpTool"): bends the current layer with the on-canvas
// mesh warp. The tool owns the manipulator, feeds it the pen through its
// compressor and its recorded warp action, chooses the cursor, opens the
// warp when it is activated and closes it when it is left: committed unless
// the cancel button chose otherwise.
#include "guides/warp/warp_manip.h"

#include "tools/core/tool.h"

#include <memory>

class EventCompressHelper;
class ZnPenEvent;
class ZnWarpAction;
class ZnWarpCommand;
class kyTimer;

class ZnWarpTool : public ZnTool {
public:
    // The warp tool of the program's tool manager, null when there is none.
    static ZnWarpTool* ofToolManager();

    explicit ZnWarpTool(ZnSketchToolManager* manager);
    ~ZnWarpTool() override;

    bool activate() override;
    bool deactivate() override;
    void suspend() override;
    void resume() override;
    void updateCursor(float x = 0, float y = 0) override;
    int id() const override { return 23; }
    kyString::CString typeName() const override { return "WarpTool"; }

    virtual void onPenPressed(const ZnPenEvent& event);
    virtual void onPenDragged(const ZnPenEvent& event);
    virtual void onPenHovered(const ZnPenEvent& event);
    virtual void onPenOverRondel(const ZnPenEvent& event);
    virtual void onPenReleased(const ZnPenEvent& event);

    // The steps of the warp action's hooks (view coordinates).
    bool beginWarp();
    void endWarp();
    void press(float x, float y);
    void drag(float x, float y);
    void release(float x, float y);

    bool isWarpOpen() const { return manip && manip->isActive(); }
    // Commits an open warp without recording anything; the tool stays.
    void commitOpenWarp();
    // False when the layer could not take the command's state.
    bool undoFromCommand(const ZnWarpCommand& command);
    bool redoFromCommand(const ZnWarpCommand& command);
    // The ok (true) and cancel (false) buttons: the choice is kept and,
    // after the current pen event, the previous tool comes back.
    void finishLater(bool commit, bool deferred);
    void returnToPreviousTool();

    WarpManip* manipulator() const { return manip.get(); }
    bool commitsOnEnd() const { return commitOnEnd; }
    static bool isLayerEditable();

private:
    void connectPenSignals(bool on);
    void connectCompressor(bool on);
    void refreshCursor();
    void onCompressedPress(const ZnPenEvent& event);
    void onCompressedDrag(const ZnPenEvent& event);
    void onCompressedRelease(const ZnPenEvent& event);

    std::unique_ptr<WarpManip> manip;
    ZnWarpAction* action = nullptr;
    std::unique_ptr<kyTimer> finishTimer;
    std::unique_ptr<EventCompressHelper> compressor;
    bool commitOnEnd = true;
    bool overRondel = false;
    bool deactivated = true;
};

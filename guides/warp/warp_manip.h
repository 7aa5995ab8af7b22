#pragma once

// The on-canvas manipulator of the warp tool. While a warp is open it frames
// the current layer with a quadrilateral: a grip at each corner, a bias grip
// inside, ok and cancel buttons beside the frame, the outline, and a centre
// marker while the quad is moved or turned. Drags change the corners or the
// bias of a warp engine, which previews the warped layer after every step;
// each finished drag that changed the layer is one step of the undo group
// "WarpLayer", merged into one command when the warp is committed.
//
// Positions are view pixels (pen position times scale, y up) unless named
// image positions.

#include "guides/warp/warp_command.h"
#include "guides/warp/warp_engine.h"
#include "guides/warp/warp_frame.h"
#include "guides/warp/warp_handle.h"

#include "foundation/core/callback_signal.h"
#include "foundation/maths/linear_matrix.h"

#include <map>
#include <memory>

class ZnLSVBase;
class ZnSketchToolManager;
class ZnWarpTool;

// What a point hits and what is dragged.
enum WarpHandleType {
    kWarpNone = -1,
    kWarpLeftBottom = 0,
    kWarpLeftTop = 1,
    kWarpRightBottom = 2,
    kWarpRightTop = 3,
    kWarpBias = 4,
    kWarpOkButton = 6,
    kWarpCancelButton = 7,
    kWarpLeftEdge = 10,
    kWarpTopEdge = 11,
    kWarpRightEdge = 12,
    kWarpBottomEdge = 13,
    kWarpInside = 15,
    kWarpOutside = 16,
};

class WarpManip {
public:
    WarpManip(ZnWarpTool* tool, ZnSketchToolManager* manager);
    ~WarpManip();
    WarpManip(const WarpManip&) = delete;
    WarpManip& operator=(const WarpManip&) = delete;

    // Opens a warp on the current layer; false without a layer with content
    // (the warp then ends inactive).
    bool begin();
    // Closes the warp, committing or discarding a modified layer.
    bool end(bool commit);
    // True for a handle or an edge; inside and outside answer false.
    bool hitTest(float x, float y, int& type);
    void setActive(int type, int state);
    bool penDown(float x, float y, bool rehit);
    bool penDrag(float x, float y);
    bool penUp(float x, float y);
    // Shift holds the drag on the axis its first movement chose.
    void constrainToAxis(bool shift, float& x, float& y);
    void hide();
    void show();
    // Undo or redo of one warp step; false when a closed warp's layer
    // could not take the state (the layer is as it was).
    bool applyState(const ZnWarpCommandState& state);
    void dumpParameters();

    void onViewChanged();
    void onViewResized();
    void onDisplayScaleChanged();

    bool isActive() const { return active; }
    bool isLive() const { return active && !handles.empty(); }
    int handleCount() const { return int(handles.size()); }
    int getActiveType() const { return activeType; }
    const WarpEngine* getEngine() const { return engine.get(); }
    const WarpFrame& getFrame() const { return frame; }
    const WarpHandle* findHandle(int type) const;
    kyUndo::Group* getUndoGroup() const { return undoGroup; }
    // The manipulator of the open warp, for the view's notifications.
    static WarpManip* live();

    // Turns the corners about a pivot by the angle from p to c (image
    // pixels); identity for coinciding points.
    static kyLinear::Matrix4x3 rotationAbout(const kyLinear::Vec3f& p, const kyLinear::Vec3f& c,
                                             const kyLinear::Vec3f& pivot);

private:
    static bool isControlPoint(int type) { return type >= 0 && type <= 4; }
    static bool isButton(int type) { return type == kWarpOkButton || type == kWarpCancelButton; }
    static bool hasHandle(int type) { return isControlPoint(type) || isButton(type); }
    static bool isEdge(int type) { return type >= kWarpLeftEdge && type <= kWarpBottomEdge; }

    void loadImages();
    WarpHandle& handle(int type);
    void applyActiveState(int state);
    bool beginDrag(int type);
    bool dragTo(int type, float x, float y);
    void imageDelta(float x, float y, float& dx, float& dy) const;
    bool transformCorners(const kyLinear::Matrix4x3& m);
    bool moveHandle(int type, float dx, float dy);
    bool setControlPoint(int type, const kyLinear::Vec3f* point);
    bool cornersFromHandles(kyLinear::Vec3f& lt, kyLinear::Vec3f& lb, kyLinear::Vec3f& rb, kyLinear::Vec3f& rt);
    bool syncHandlesFromEngine(int type, bool force);
    void updateBiasHandle();
    void setHandlePosition(int type, const kyLinear::Vec3f& p, bool updateFrame, bool force);
    void updateFrameFromHandles(bool force);
    void setFrameCorners(const kyLinear::Vec3f& lt, const kyLinear::Vec3f& lb, const kyLinear::Vec3f& rb,
                         const kyLinear::Vec3f& rt, bool force);
    void placeButtons(bool force);
    void commitDrag();
    ZnWarpCommand* addWarpCommand();
    void closeUndoGroup();
    void deleteUndoGroup();
    bool finishEngine(int type, bool commit, bool skipSync, bool noUndo);
    void removeAllHandles();
    void showGrips(bool on, bool force);
    void showButtons(bool on, bool force);
    void refresh();
    void ensureView();

    kyRTB::Signal tracker;
    ZnWarpTool* tool;
    ZnLSVBase* view = nullptr;
    ZnSketchToolManager* toolManager;
    std::unique_ptr<WarpEngine> engine;
    WarpHandle::Images images[4];
    int activeType = kWarpNone;
    WarpFrame frame;
    std::map<int, WarpHandle> handles;
    kyRTB::Connection* resizeConnection = nullptr;
    float biasU = 0.5f, biasV = 0.5f;
    kyLinear::Vec3f pressPoint;
    ky::RefPtr<ZnWarpCommandState> before, after;
    int axisLock = 0;
    kyUndo::Group* undoGroup = nullptr;
    bool imagesLoaded = false, active = false, pendingCommand = false, layerModified = false;
    // Overlay changes inside a batch are drawn once, at its end.
    int deferred = 0;
};

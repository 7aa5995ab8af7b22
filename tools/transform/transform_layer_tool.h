#pragma once
// ZnTransformLayerTool: moves, rotates and scales the current layer from a
// puck under the pen (inner disc: proportional scale; middle ring: rotate;
// its upper sector: one-axis scale; outer band: move; close button: leave).
// The gestures add up to one open transform shown live (moves shift the
// layer, rotations and scales go through the paint core's proxy images)
// and applied to the pixels once, when the tool ends or pending work is
// finished. Each gesture is one undo step and the application one more.
//
// Every pen event is recorded into the tool's transform-layer action in
// image coordinates and reaches the transform only through it, live or in
// a replay: the five entry points beginTransform, press, drag, release and
// endTransform take view coordinates.
#include "paintcore/memory/image/il_image.h"
#include "tools/core/tool.h"
#include "tools/selection/affine_2d.h"

#include <functional>
#include <memory>

class EventCompressHelper;
class ZnPenEvent;
class ZnPuck;
class ZnTransformLayerAction;
class ZnTransformLayerCommand;
namespace paintcore {
class LayerTextObj;
struct ViewTransform;
}  // namespace paintcore

class ZnTransformLayerTool : public ZnTool {
public:
    // The puck the tool shows; the program installs the transform puck's
    // maker. Without one the tool has no puck and presses do nothing.
    using PuckMaker = std::function<ZnPuck*()>;
    static PuckMaker& puckMaker();

    enum Mode { kNone = 0, kMove = 1, kRotate = 2, kScale = 3, kAxisScale = 4 };

    explicit ZnTransformLayerTool(ZnSketchToolManager* manager);
    ~ZnTransformLayerTool() override;

    bool activate() override;
    bool deactivate() override;
    void updateCursor(float x, float y) override;
    bool isOverRondel() const override { return overRondel; }
    int id() const override { return 4; }
    kyString::CString typeName() const override { return "TransformLayerTool"; }
    kyString::IString modeIndicatorImage() const override;
    // Asked by the tool manager's finishPendingOperations.
    void commitPendingOperation();

    // The compressor's handlers and those connected to the manager.
    virtual void onPenPressed(const ZnPenEvent& event);
    virtual void onPenDragged(const ZnPenEvent& event);
    virtual void onPenReleased(const ZnPenEvent& event);
    virtual void connectCompressor(bool connect);
    virtual void receivePenPressed(const ZnPenEvent& event);
    virtual void receivePenDragged(const ZnPenEvent& event);
    virtual void onPenHovered(const ZnPenEvent& event);
    virtual void onPenOverRondel(const ZnPenEvent& event);
    virtual void receivePenReleased(const ZnPenEvent& event);

    // The five entry points, view coordinates.
    virtual void beginTransform(ZnTransformLayerAction* action);
    virtual void press(float x, float y);
    virtual void drag(float x, float y);
    virtual void release(float x, float y);
    virtual void endTransform();

    bool hasPendingTransform() const;
    bool hasPendingOperation() const override { return hasPendingTransform(); }
    void commitPending();

    // Undo and redo of the tool's commands.
    void redoFromCommand(ZnTransformLayerCommand& command);
    void undoFromCommand(ZnTransformLayerCommand& command);

    // The readout's text for the gesture in progress ("-30°", "100%").
    kyString::IString readoutText() const;
    // degrees from the +y axis toward +x about the layer's pivot; 0 within
    // 5 canvas pixels of it (image coordinates).
    float angleAt(float x, float y) const;
    float rotationDegrees() const { return rotationDelta > 0 ? rotationDelta : rotationDelta + 360.0f; }
    void computeScale(float x, float y);
    void clampScale();
    void computeRotation(float x, float y);
    // The filters the commit resamples with: for reducing, for enlarging.
    static void commitFilters(float scaleX, int& reduce, int& enlarge);

    ZnTransformLayerAction* action = nullptr;
    std::unique_ptr<ZnPuck> puck;
    bool overRondel = false;
    int mode = kNone;
    int scaleAxis = 0;
    bool restorePending = false;
    int restoreLayerPosition = -2;
    bool inProxy = false;
    bool dragging = false;
    tools::Affine2D openMatrix, shownMatrix, rotationMatrix, scaleMatrix;
    float pressX = 0, pressY = 0, lastX = 0, lastY = 0;
    float rotationDelta = 0, rotationBase = 0;
    float moveDeltaX = 0, moveDeltaY = 0;
    float centreX = 0, centreY = 0;
    float pressCanvasX = 0, pressCanvasY = 0;
    float scaleDeltaX = 1, scaleDeltaY = 1, scaleBaseX = 1, scaleBaseY = 1;
    float layerWidth = 0, layerHeight = 0;
    float translationX = 0, translationY = 0;
    bool originCaptured = false;
    float originX = 0, originY = 0, pivotX = 0, pivotY = 0;
    bool savedBlurMode = false, savedSharpenMode = false;
    std::unique_ptr<EventCompressHelper> compressor;
    ilImageRef snapshot;
    float snapshotX = 0, snapshotY = 0;
    ilImageRef pivotMarker;
    float textX = 0, textY = 0, textDeltaX = 0, textDeltaY = 0;
    paintcore::LayerTextObj* textBefore = nullptr;
    paintcore::LayerTextObj* textAfter = nullptr;

private:
    // The snapshot of the open transform, kept beside the one the first
    // step's command takes over, for a transform that ends where it began.
    ilImageRef m_openSnapshot;
    float m_openSnapshotX = 0, m_openSnapshotY = 0;
    // A give-back of the open snapshot failed: the layer still lacks the
    // pixels the crop cut off, and the open snapshot is the one that holds
    // them.
    bool m_giveBackOwed = false;
    // The last preview's transform, and whether it drew only what the view
    // showed.
    paintcore::ViewTransform m_previewTransform;
    bool m_previewPartial = false;

public:
protected:
    virtual void recordMove(float x, float y);
    virtual void updateCursorForState();
    virtual void hover(float x, float y);
    virtual bool canTransform() const;
    virtual void beginMove(float x, float y);
    virtual void dragMove(float x, float y);
    virtual void endMove(float x, float y);
    virtual void beginRotate(float x, float y);
    virtual void dragRotate(float x, float y);
    virtual void endRotate(float x, float y);
    virtual void beginScale(float x, float y);
    virtual void dragScale(float x, float y);
    virtual void endScale(float x, float y);
    // The open transform: preview, undo steps, commit.
    virtual void prepareGesture(bool withSnapshot);
    virtual void endDrag();
    virtual void enterProxy();
    virtual void applyPreview(const tools::Affine2D& matrix);
    virtual void exitProxy(bool commit);
    virtual void commitToPixels();
    virtual void restoreTransform(const tools::Affine2D& matrix, float tx, float ty);
    // False when the snapshot could not be copied whole (none is kept).
    virtual bool takeLayerSnapshot();
    virtual void restoreLayerSnapshot();
    virtual void captureOrigin();
    virtual void computeCentre();
    virtual void moveChanged() {}
    virtual void setMoveDelta(float x, float y);
    virtual void applyOpenMatrix();
    virtual void rotatePreview();
    virtual void wrapRotation();
    virtual void scalePreview();

    void updatePivotMarker(bool show);
    void updateReadout(bool show);
    void applyTextTransform();

    // Refreshes the layer lists after an undo or redo changed the current
    // layer; empty until the layer pane or editor fills it.
    static std::function<void()>& layerListsRefresh();

private:
    // Draws the whole layer through the last preview's transform when that
    // preview drew only the view's part.
    void completePreview();
    // True, with a message, for a preview status that says failure.
    static bool previewFailed(int status);
    void panBeyondPivot(const tools::Affine2D& matrix, paintcore::ViewTransform& vt) const;
    bool isActiveTool() const;
    void leaveTool();
    void releaseTexts();
    void redrawCanvas();
    void refreshCurrentLayer(int position);
    bool onTextLayer() const;
};

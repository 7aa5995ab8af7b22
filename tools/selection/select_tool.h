#pragma once

// ZnSelect: the base of the selection tools. It owns the selection polygon
// (image coordinates, held inline so drawing allocates nothing per point)
// and its integer box, the state machine of drawing and keeping a
// selection, the paint core's selection mask filled from the polygon, and
// one "Drag" undo step per press and release that restores the selection
// as it was.
//
// States: 0 none, 1 drawing, 2 plain selection, 3 plain selection under a
// transform gesture, 4 floating selection, 5 floating selection under a
// transform gesture. Pen handlers take view coordinates.

#include "paintcore/memory/image/il_image.h"
#include "tools/core/tool.h"
#include "tools/pads/selection_puck.h"
#include "tools/pads/transform_puck.h"
#include "tools/selection/affine_2d.h"
#include "tools/selection/selection_snapshot.h"

#include <memory>

class EventCompressHelper;
class ZnPenEvent;
class ZnSelectActionBase;
class ZnXFormSelection;
class ilSmartImage;
namespace kyUndo {
class Group;
}

class ZnSelect : public ZnTool {
public:
    static constexpr int kPointCapacity = 16384;
    // A drawn selection whose view box covers at most this many square
    // pixels is dropped as a click.
    static constexpr int kTooSmallArea = 64;

    explicit ZnSelect(ZnSketchToolManager* manager);
    ~ZnSelect() override;

    bool activate() override;
    bool deactivate() override;
    void suspend() override;
    void resume() override;
    void updateCursor(float x, float y) override;
    bool isOverRondel() const override { return overRondel; }

    // The action that records this activation: a new one, registered as in
    // progress with the action manager.
    virtual ZnSelectActionBase* createAction() = 0;
    ZnSelectActionBase* recordingAction() const { return action; }
    // The pen moves wait in the compressor for its timer; null while the
    // tool is inactive.
    EventCompressHelper* penCompressor() const { return compressor.get(); }

    virtual void beginSession();
    virtual void endSession();
    virtual void press(float x, float y);
    virtual void drag(float x, float y);
    virtual void release(float x, float y);
    // False when the floating pixels could not be baked: they then stay
    // afloat as they were, and the caller goes no further.
    virtual bool commitFloating();
    virtual void endSelection();
    virtual void placeHandle() {}
    // The paint core's selection mask, in play, made from the outline;
    // false when it could not be made (the paint core told the user why;
    // the mask then holds no part of the outline).
    virtual bool fillMaskFromOutline();
    virtual bool hitsHandle(float /*x*/, float /*y*/) { return false; }
    // Hover in states 2 and 4 (view coordinates): the puck appears when
    // the pen enters the selection, follows it within the near zone and
    // flashes where it was when the pen leaves.
    virtual void trackPuck(float x, float y);
    // Image coordinates in, view coordinates for the subclass's first point.
    virtual void startSelection(float imageX, float imageY, float viewX, float viewY);
    virtual void extendSelection(float viewX, float viewY) = 0;
    virtual void enterSelectionMode(float hintX, float hintY, float testX, float testY, bool withHint);
    virtual void enterFloatingMode(float hintX, float hintY, float testX, float testY, bool withHint);
    // Fills the mask, saves the layer's content and copies the selected
    // pixels; (x, y) is where the floating layer goes. Answers 0, or the
    // status of the copy that failed (the layer is as it was then).
    virtual int liftSelection(ilImageRef& image, int* x, int* y);
    // The selected pixels of the current layer and where they go. Answers
    // 0, or the status of the copy that failed.
    virtual int copyLiftedImage(ilImageRef& image, int* x, int* y) = 0;
    // A new current layer above the source holding the image at (x, y).
    // False when the paint core refused the layer (nothing was added).
    virtual bool placeFloatingLayer(ilImage* image, int x, int y);
    // Clears the selected area of the source layer (the one below) and
    // commits the paint core's selection, out of play after; false when the
    // commit was refused (the paint core told the user).
    virtual bool clearLiftedArea();
    // Keeps a copy of the current layer's content (an undoable step of the
    // open group); 0, or the status of the copy that failed (nothing kept).
    virtual int saveOrigLayerImage();

    // The name of the temporary layer that holds floating pixels.
    static const char* const kFloatingLayerName;

    // The main window's select all, paste and crop, recorded as selection
    // events whose handling runs selectAll, paste and cropToSelection. They
    // do nothing without an action or while a recording plays back (the
    // recording holds the event then).
    void requestSelectAll();
    void requestPaste();
    void requestCropToSelection();
    // Before another command: the selection is committed (or ended)
    // through a recorded commit event, also during playback.
    void finishPending();
    // The commit event's work: in one "Commit" step the floating selection
    // is committed (the plain one ended), and the selection is over.
    void commitPendingSelection();

    // The whole canvas becomes the selection, in one "SelectAll" step.
    void selectAll();
    // Clears the selected pixels of the current layer, or the whole layer
    // without a selection, in one "Clear" step; the selection ends.
    void clear();

    // A new floating selection holding the image (the clipboard's when
    // null), in one "Paste" step; false with a message when there is none.
    bool paste(ilImage* image);
    // The top-left image position of a pasted image: centred in the visible
    // part of the view and kept on the canvas, or centred on the canvas
    // when larger than it.
    void pastePosition(ilImage* image, bool centreInView, int* x, int* y) const;
    // The selected pixels, as shown, to the clipboard; a message when it
    // fails.
    bool copySelection();
    // The visible picture inside the selection box to the clipboard.
    bool copyMerged();
    bool copyViewRegion(int x, int y, int w, int h);
    // Copy, then clear; nothing is cleared when the copy failed.
    void cut();

    // Floating ↔ plain in one "changeMode" step; without a selection only
    // the mode of the next selection flips.
    void toggleTransformMode(float x, float y);

    // Kept across an operation of the layer panel: remembered before it
    // (the selection is then committed on the old layer), lifted again from
    // the new current layer after it, the operation and the restore one
    // undo step; or forgotten.
    void rememberSelection() override;
    void restoreRememberedSelection() override;
    void discardRememberedSelection() override;
    bool hasRememberedSelection() const { return bool(rememberedSnapshot); }

    // The canvas is cropped to the selection box, in one "Crop" step.
    void cropToSelection();

    bool hasSelection() const;
    bool isFloating() const { return state == 4; }
    // A floating selection is pending; made current again, the tool shows
    // it through the paint core's preview once more.
    bool hasPendingOperation() const override { return isFloating(); }
    // A preview that fails has told the user so; there is nothing to undo.
    void resumePendingOperation() override { static_cast<void>(applyFloatTransformToLayer()); }
    bool isPlainSelection() const { return state == 2; }
    bool isInteracting() const { return state == 1 || state == 3 || state == 5; }
    bool selectionBox(ilTile* out) const;
    void reset();
    std::unique_ptr<tools::ZnSelectionSnapshot> takeSnapshot() const;
    void restoreSnapshot(const tools::ZnSelectionSnapshot& snapshot);
    void transforms(tools::Affine2D* floating, tools::Affine2D* inverse) const;
    void setTransforms(const tools::Affine2D& floating, const tools::Affine2D& inverse);
    void offsetSelection(float dx, float dy);
    void setPivot(float x, float y);
    void pivot(float* x, float* y) const;
    bool hasPivot() const { return pivotValid; }
    // A finished selection is lifted into a floating selection at once.
    bool isTransformMode() const { return transformMode; }
    // Floating pixels exist (states 4 and 5).
    bool carriesFloatingLayer() const { return state == 4 || state == 5; }
    // The floating layer shown through the matrix in the paint core's
    // preview (proxy) mode. False, with a message, when the paint core
    // answered the preview with a failure status.
    [[nodiscard]] bool applyTransformToLayer(const tools::Affine2D& matrix);
    [[nodiscard]] bool applyFloatTransformToLayer() { return applyTransformToLayer(floatTransform); }

    // The selection puck in state 2, the transform puck in state 4, else
    // none.
    ZnPuck* currentPuck() const;
    ZnSelectionPuck& selectionPuckNow() const { return *selectionPuck; }
    ZnTransformPuck& transformPuckNow() const { return *transformPuck; }
    void reloadPuckImages();
    // The running transform gesture, or null.
    ZnXFormSelection* gesture() const { return transformGesture.get(); }
    bool wasTransformed() const { return transformed; }
    bool isTooSmall() const;

    // The polygon as drawn.
    const tools::SelectionPoint* points(int* n) const;
    int selectionState() const { return state; }

    // Hit tests in image coordinates. Inside the box; inside it grown by
    // the near margin trunc(64 / s).
    bool boxContains(float x, float y) const;
    bool grownBoxContains(float x, float y) const;
    // An image point of the current (possibly moved or turned) selection
    // where it was when the mask was filled.
    void maskPoint(float& x, float& y) const;
    // Inside the selection: the mask copy below 128, else the box.
    virtual bool containsPoint(float x, float y) const;
    // Inside or within 64 / s units of the selection. Axis and diagonal
    // probes first; only then a mask neighbourhood (radius <= 512) is read.
    virtual bool isNearSelection(float x, float y) const;
    // s, the main window's scale factor; it only scales the near zone.
    static void setNearZoneScale(float scale);
    static float windowScale();

    // The outline for the canvas (points nudged inside the canvas edge,
    // y from the top), also in the view first; false below two points. The
    // caller frees the array with delete[].
    bool outlineForCanvas(float** points, int* n) const;
    bool outlineInView(float** points, int* n) const;
    bool outlineViewBounds(ilTile* box) const;
    // The points' box in image coordinates, rounded; zero without points.
    ilTile outlineBounds() const;
    static void nudgeToCanvas(float& x, float& y);

    // The marching ants: a repeating 60 ms host timer while a selection
    // exists (none without the host's timer service).
    static constexpr int kAntsIntervalMs = 60;
    void startAntsTimer();
    void stopAntsTimer();
    bool antsRunning() const { return antsTimerRunning; }
    static void antsTick(void* tool);
    // Redraws what the outline covered and covers now: the whole view the
    // first time in the process, then the union of the two boxes.
    void refreshSelectionArea(bool throughStackView);

    // The copy of the selection mask taken after it was filled; hit tests
    // read it, within the selection's box of this moment. Null clears.
    void setMaskImage(ilImage* image);
    ilImage* maskImageNow() const { return maskImage.get(); }
    // The copy of the layer's content taken before pixels were lifted.
    void setOrigLayerImage(ilImage* image);
    ilImage* origLayerImageNow() const { return origLayerImage.get(); }

protected:
    void withdrawClear();
    // The current layer takes pen input: visible, unlocked, no text layer.
    static bool currentLayerEditable();
    // Clamps an image point into the canvas rectangle.
    static void clampToCanvas(float& x, float& y);
    void openGroup(const char* name);
    void closeGroup();
    void redrawAll();

    // The outline points nudged for the canvas, first into the view when
    // asked; false below two points.
    bool outlinePoints(bool inView, float** out, int* n) const;
    void flashPuck(ZnPuck& puck, float x, float y);
    bool copyFloatingContent(const char16_t** message);
    // Blocks or releases the canvas's redraws, as a step of the group when
    // there is one.
    static void frameRedraws(kyUndo::Group* group, bool block, const char* name);
    // Enters or leaves the paint core's proxy, as a step of the group when
    // there is one. False when the entry failed (the paint core has told
    // the user why); a group then holds a failed step.
    static bool switchProxy(kyUndo::Group* group, bool enter);
    // Undoes the commands of `group` from index `first` on, the newest
    // first, as an Undo does (the document counts their marks back), and
    // removes them: a step that could not be finished leaves no trace.
    static void takeBackCommands(kyUndo::Group* group, int first);
    // An empty paged image of transparent RGBA pixels.
    static ilSmartImage* newTransparentImage();
    // The layer below becomes current; the old current position.
    static int selectLayerBelow();
    // The floating transform made the floating layer's own pixels; false
    // when it could not be drawn whole (the layer is then as it was).
    // `revertible` tells whether taking back the group's commands gives
    // the layer its pixels back: nothing was resampled, or the paint core's
    // record of it joined the group.
    bool bakeFloatingTransform(bool* revertible);
    // The float, resampled for good, goes on from its resampled pixels
    // (the layer's content box and offset) with no transform.
    void keepBakedFloat(const ilTile& content, int x, int y);
    // Merges the floating layer into its source, or deletes it and puts
    // the source back when nothing changed. False, with nothing merged,
    // when the bake or the merge failed: the pixels are then afloat as
    // before, or (resampled for good, without a record to take it back)
    // afloat as the preview showed them, with no transform pending.
    bool commitFloatingLayer();
    // The gesture a press on the shown puck's region starts (null for a
    // region that starts none).
    std::unique_ptr<ZnXFormSelection> gestureForRegion(int region, bool floating);
    void endGesture(float x, float y);
    // Appends a point while there is room; false when full.
    bool appendPoint(float x, float y);

    // The manager's pen signals into the compressor; its output into the
    // action, which hands each event back to press, drag and release.
    void receivePenPressed(const ZnPenEvent& event);
    void receivePenDragged(const ZnPenEvent& event);
    void receivePenReleased(const ZnPenEvent& event);
    void onPenPressed(const ZnPenEvent& event);
    void onPenDragged(const ZnPenEvent& event);
    void onPenReleased(const ZnPenEvent& event);
    void onPenHovered(const ZnPenEvent& event);
    void onPenOverRondel(const ZnPenEvent& event);
    void onViewResized();
    void connectSignals();
    void disconnectSignals();
    void connectCompressor(bool connect);
    // The action manager takes the action back, without performing it.
    void submitAction();

    ZnSelectActionBase* action = nullptr;
    std::unique_ptr<EventCompressHelper> compressor;

    bool overRondel = false;
    ilTile box{0, 0, 0, 0, 0, 1};
    float originX = 0.0f, originY = 0.0f;
    int state = 0;
    bool transformed = false;
    bool lastWasResize = false;
    std::unique_ptr<tools::ZnSelectionSnapshot> beforeSnapshot;
    std::unique_ptr<tools::ZnSelectionSnapshot> rememberedSnapshot;
    int rememberedGroupId = -1;
    tools::Affine2D floatTransform, inverseTransform;
    int count = 0;
    tools::SelectionPoint pointBuffer[kPointCapacity];
    std::unique_ptr<ZnXFormSelection> transformGesture;
    kyUndo::Group* group = nullptr;
    float pivotX = 0.0f, pivotY = 0.0f;
    bool pivotValid = false;
    bool transformMode = true;
    bool keepSelection = false;
    float lastX = 0.0f, lastY = 0.0f;
    ilImageRef maskImage;
    ilImageRef origLayerImage;
    // Where the floating layer was placed: its pixels are shown and baked
    // through the floating matrix from there.
    float floatLayerX = 0.0f, floatLayerY = 0.0f;
    // The centre of the placed content, about which the preview scales and
    // turns.
    float floatPivotX = 0.0f, floatPivotY = 0.0f;
    // The selection's box when the mask was filled: the mask's extent.
    ilTile maskBox{0, 0, 0, 0, 0, 1};
    int maskOffsetX = 0, maskOffsetY = 0;
    std::unique_ptr<ZnTransformPuck> transformPuck;
    std::unique_ptr<ZnSelectionPuck> selectionPuck;
    int antsTimerId = 0;
    bool antsTimerRunning = false;
};

// Rectangle selection: the press point is the anchor, the pen the opposite
// corner; both clamped to the canvas.
class ZnRectSelect : public ZnSelect {
public:
    explicit ZnRectSelect(ZnSketchToolManager* manager) : ZnSelect(manager) {}
    int id() const override;
    kyString::CString typeName() const override { return kyString::CString("SelectTool"); }
    kyString::IString modeIndicatorImage() const override;
    ZnSelectActionBase* createAction() override;
    void extendSelection(float viewX, float viewY) override;
    // The box's pixels, at their place in the layer.
    int copyLiftedImage(ilImageRef& image, int* x, int* y) override;
};

// Lasso selection: the pen's points, smoothed by the paint core, clamped
// to the canvas; at most kLassoCapacity points, the outline closed
// implicitly.
class ZnLassoSelect : public ZnSelect {
public:
    static constexpr int kLassoCapacity = 16382;

    explicit ZnLassoSelect(ZnSketchToolManager* manager) : ZnSelect(manager) {}
    int id() const override;
    kyString::CString typeName() const override { return kyString::CString("LassoTool"); }
    kyString::IString modeIndicatorImage() const override;
    ZnSelectActionBase* createAction() override;
    void extendSelection(float viewX, float viewY) override;
    // Only the pixels inside the mask, at their own coordinates; the
    // selection box shrinks to their data box.
    int copyLiftedImage(ilImageRef& image, int* x, int* y) override;
};

// The rectangle and lasso selection tools join every tool manager made
// afterwards, and answer the clear, copy and cut edits.
void registerSelectionTools();

// Tells the user `text` (localised) in an information box, as the
// selection tools' messages are told.
void showSelectionMessage(const char16_t* text);

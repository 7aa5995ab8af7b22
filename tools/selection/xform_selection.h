#pragma once
// ZnXFormSelection: one transform gesture on a selection, from the press on
// a puck region to the release. It moves, scales, turns or resizes one side
// of the selection's outline at every drag (and, in transform mode, shows
// the floating pixels through the same matrix), keeps a value readout on
// the canvas, and at the end records the change as one undo command in the
// tool's open group. The selection tool owns one at a time.
//
// Press points are view coordinates (y up); the outline and the pivot are
// image coordinates; the floating matrices act on image coordinates moved
// by the canvas origin.
#include "paintcore/memory/image/il_image.h"
#include "tools/selection/affine_2d.h"
#include "tools/selection/selection_snapshot.h"

#include <memory>

class ZnSelect;
namespace kyUndo {
class Group;
}

class ZnXFormSelection {
public:
    enum Kind { kNone = 0, kMove = 1, kRotate = 2, kScaleProportional = 3, kScaleOneAxis = 4 };
    enum Side { kTop = 8, kBottom = 9, kLeft = 10, kRight = 11 };

    explicit ZnXFormSelection(ZnSelect* owner);
    virtual ~ZnXFormSelection();
    ZnXFormSelection(const ZnXFormSelection&) = delete;
    ZnXFormSelection& operator=(const ZnXFormSelection&) = delete;

    virtual void begin(float /*x*/, float /*y*/) {}
    // True when the selection changed.
    virtual bool drag(float /*x*/, float /*y*/) { return false; }
    virtual void end(float /*x*/, float /*y*/) {}
    virtual void record(kyUndo::Group* /*group*/) {}
    virtual int kind() const { return kNone; }

    // The outline as it is now becomes the gesture's start; the pivot is
    // the owner's (kept unless the box's centre moved off it on an axis) or
    // the box's centre.
    void setupPivot();

    float pivotXNow() const { return pivotX; }
    float pivotYNow() const { return pivotY; }

protected:
    // (dx, dy): the pen's motion from the press point in the unturned view
    // axes.
    void viewDelta(float x, float y, float* dx, float* dy) const;
    // The owner's floating matrices are shown with the layer only in
    // transform mode.
    bool carriesPixels() const;
    // A new undo command in the group: start pair to the end pair.
    void recordMatrices(kyUndo::Group* group, const char* name, const tools::Affine2D& endMatrix,
                        const tools::Affine2D& endInverse, bool applyToLayer) const;

    ZnSelect* owner;
    tools::Affine2D startMatrix, startInverse;
    float pressX = 0.0f, pressY = 0.0f;
    float pressCanvasX = 0.0f, pressCanvasY = 0.0f;
    float deltaX = 0.0f, deltaY = 0.0f;
    float scaleX = 0.0f, scaleY = 0.0f;
    float boxWidth = 0.0f, boxHeight = 0.0f;
    float pivotX = 0.0f, pivotY = 0.0f;
    int axis = 0;
    std::unique_ptr<tools::ZnSelectionSnapshot> outline;
    float rotationDelta = 0.0f, rotationBase = 0.0f;
};

// Moves the selection with the pen, never past the canvas edges.
class ZnXFormMoveSelection : public ZnXFormSelection {
public:
    explicit ZnXFormMoveSelection(ZnSelect* owner) : ZnXFormSelection(owner) {}
    void begin(float x, float y) override;
    bool drag(float x, float y) override;
    void record(kyUndo::Group* group) override;
    int kind() const override { return kMove; }
};

// Scales about the pivot by 1.005 per view pixel: proportionally (kind 3,
// the dominant axis once the pen went more than 10 pixels) or along one
// axis (kind 4, decided after 2 pixels). Kept within 10 % to 400 % of the
// start and 6400 pixels a side.
class ZnXFormScaleSelection : public ZnXFormSelection {
public:
    ZnXFormScaleSelection(ZnSelect* owner, int scaleKind) : ZnXFormSelection(owner), m_kind(scaleKind) {}
    void begin(float x, float y) override;
    bool drag(float x, float y) override;
    void end(float x, float y) override;
    void record(kyUndo::Group* group) override;
    int kind() const override { return m_kind; }

    float scaleXNow() const { return scaleX; }
    float scaleYNow() const { return scaleY; }
    int axisNow() const { return axis; }

private:
    void clampScale();
    // The percentage the readout shows.
    int percent() const;
    void updateScaleReadout(bool show);
    tools::Affine2D endMatrix() const;
    int m_kind;
};

// Turns about the pivot by the change of the pen's direction, snapping
// within one degree of the quarter turns.
class ZnXFormRotateSelection : public ZnXFormSelection {
public:
    explicit ZnXFormRotateSelection(ZnSelect* owner) : ZnXFormSelection(owner) {}
    ~ZnXFormRotateSelection() override;
    void begin(float x, float y) override;
    bool drag(float x, float y) override;
    void end(float x, float y) override;
    void record(kyUndo::Group* group) override;
    int kind() const override { return kRotate; }

    float rotationNow() const { return rotationDelta; }
    // The pivot's marker over the view while the turn lasts, else null.
    ilImage* pivotMarkerImage() const { return m_pivotMarker.get(); }

private:
    // The pen's direction about the pivot in degrees; 0 within 5 window
    // pixels of it.
    float angleAt(float canvasX, float canvasY) const;
    void updateRotationReadout(bool show);
    // The pivot's marker over the view, from begin to end.
    void updatePivotMarker(bool show);

    ilImageRef m_pivotMarker;
};

// Moves one side of the outline with the pen, the opposite side fixed. The
// outline only: lifted pixels stay.
class ZnXFormResizeSelection : public ZnXFormSelection {
public:
    ZnXFormResizeSelection(ZnSelect* owner, int side) : ZnXFormSelection(owner), m_side(side) {}
    void begin(float x, float y) override;
    bool drag(float x, float y) override;
    void end(float x, float y) override;
    void record(kyUndo::Group* group) override;
    int kind() const override { return m_side; }

    float scaleXNow() const { return scaleX; }
    float scaleYNow() const { return scaleY; }

private:
    void computeResize();
    void updateSizeReadout(bool show);
    int m_side;
};

#pragma once
// Operations on the canvas as a whole or on every layer at once: crop
// (canvas size), grow, scale (image size), a quarter turn, flips and the
// colour adjustments of the current layer. Each is one undo group: a canvas
// command that restores the geometry and the view, then the paint-core
// records the per-layer work makes while the group is open. Scaling and
// turning do their per-layer work on the worker thread.
//
// Every operation answers false and does nothing without a global undo
// manager. All work on the current stack.
#include "foundation/threads/task_status.h"
#include "foundation/undo/undo.h"
#include "paintcore/layers/color_adjust/color_adjust_parm.h"
#include "paintcore/memory/image/il_tile.h"

// The canvas box of the current stack: (x, y, 0, width, height, 1).
ilTile currentCanvasBox();

// The new box (cut to the old one unless keepWhole) becomes the canvas;
// every layer is cut to it. In the given group, else "CropCommand".
bool performCrop(const ilTile& oldBox, const ilTile& newBox, bool keepWhole, kyUndo::Group* group);
// Every layer cut to the old box, then the canvas grows to the new one
// and is shown at 100 %. Group "GrowCanvasCommand".
bool performGrowCanvas(const ilTile& oldBox, const ilTile& newBox);
// The layers scaled from the old box to the new one on the worker and the
// document given the new resolution; with equal boxes only the resolution
// changes. In the given group, else "ScaleCanvasCommand". False also
// without a current view controller.
bool performScaleCanvas(const ilTile& oldBox, float oldResolution, int oldUnit, const ilTile& newBox,
                        float newResolution, int newUnit, kyUndo::Group* group);
// A quarter turn of the whole picture on the worker. Group "Rotate"; false
// when the turn failed (the group is closed all the same).
bool performRotateCanvas(bool rotateRight);

struct FlipCommand {
    // Direction 0 horizontal, 1 vertical; the current layer only or every
    // layer. Group "FlipCommand".
    static bool performCommand(int direction, bool layerOnly);
};

// Type 0 brightness and contrast, 1 hue, saturation and lightness, 2 colour
// balance, 3 grayscale, 4 invert, on the current layer. Group "AdjustColor".
bool performAdjustColor(int type, float parm1, float parm2, float parm3, float parm4);
// The adjustment record of a type and its four numbers (a lightness of
// exactly 0 is taken as 0.01; grayscale is saturation -1, lightness 0.1).
paintcore::ColorAdjustParm colorAdjustParameters(int type, float parm1, float parm2, float parm3, float parm4);

// The stack's canvas becomes the box, without undo (an opened image cut to
// or centred on the canvas); the stack becomes current.
void setCanvasBoxWithoutUndo(const ilTile& box, int stack);

// Every layer but the stencils cut to the canvas box, with a record each;
// the current layer stays current.
void cropLayersToCanvas(int stack);

// The worker's part of scaling: every layer scaled by (scaleX, scaleY)
// about the canvas centre, one record per layer; the status, when given,
// reports the scaled size and one step per layer.
void scaleStackWork(float scaleX, float scaleY, int stack, kyUtil::TaskStatus* status);
// The worker's part of a quarter turn; false when the paint core refuses
// the turned size.
bool rotateStackWork(bool rotateRight, kyUtil::TaskStatus* status);

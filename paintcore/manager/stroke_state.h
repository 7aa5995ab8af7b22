#pragma once

// What the facade keeps of the stroke in progress: the samples, the renderer
// that turns them into dabs, the undo record made at its start, and the
// hooks a client may hang on strokes.

#include "foundation/core/reference_count.h"
#include "foundation/maths/color_rgba.h"
#include "paintcore/manager/undo/pnt_undo_stroke.h"
#include "paintcore/memory/image/il_image.h"
#include "paintcore/ops/paint_ops.h"
#include "paintcore/stamps/stamp_stroke_impl.h"

#include <cstdint>

namespace paintcore {

class Stroke;

// A recorded pen sample: position in view coordinates and pen pressure 0..1.
struct StrokePointData {
    float x = 0.0f, y = 0.0f;
    float pressure = 0.0f;
};

// Called at the start and the end of every stroke with the hooks' switch.
using StrokeHook = void (*)(uint8_t enabled);

struct StrokeState {
    Stroke* stroke = nullptr;
    StampStrokeImpl* renderer = nullptr;
    ky::RefPtr<PntUndoStroke> pendingUndo;
    // Set at the start of a stroke; the first sample places the symmetry
    // bands.
    uint8_t firstSample = 0;
    uint8_t feedbackOpen = 0;
    // The previous sample in layer pixels for the debug marker; -1 when none.
    int32_t markerX = -1, markerY = -1;
    // The paint colour before the colour jitter of this stroke.
    kyColorRGBA savedColor;
    StrokeHook beginHook = nullptr;
    StrokeHook endHook = nullptr;
    DabRecorder dabRecorder = nullptr;
    // The small scratch picture a feedback stroke paints into.
    ilImageRef feedbackTarget;
    ResourceRef<PaintOps> feedbackOps;
};

}  // namespace paintcore

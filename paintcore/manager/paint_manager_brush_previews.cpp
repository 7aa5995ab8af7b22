// Strokes that paint no layer: the feedback stroke, whose dabs are reported
// to a callback, and the two brush previews (a single dab, and a sample
// stroke on graph paper).

#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/stroke_values.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/ops/soft_paint_ops.h"
#include "paintcore/stamps/smooth_interpolate_2d.h"
#include "paintcore/stamps/stamp.h"
#include "paintcore/stamps/stroke.h"
#include "paintcore/stamps/stroke_jitter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace paintcore {

namespace {

// Paints strokes with the manager's own stamp and stroke state, but through a separate PaintOps on
// a separate picture. A feedback stroke spans calls: begin claims strokeActive, each further call
// adds a sample and runs the renderer, and end finishes the renderer, deletes the stroke and gives
// the flag back. A preview does all of this in one call: it fills the target, sets up the stamp,
// paints its samples, deletes the stroke and then fills again with other blend factors. Since the
// stamp and strokeState are shared, feedback and preview strokes are refused while strokeActive is
// set.
constexpr int kFeedbackSide = 64;

// A new interpolator for each stroke, with the same three values for feedback and both previews,
// so that all of them are smoothed alike.
Interpolate2D* SmoothedWalk() { return new SmoothInterpolate2D(0.9f, 0.921f, 6); }

// Each answers 0, or the status of the first fill of the preview picture
// that failed.
int FillWith(PaintOps& ops, int x, int y, int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    // Alpha is fixed at 255, so callers choose only the colour.
    const uint8_t colour[4] = {r, g, b, 255};
    return ops.fill_rect(x, y, width, height, colour, nullptr);
}

// One-pixel lines every `step` pixels from the given start, across the
// whole picture.
int DrawGraphLines(PaintOps& ops, int width, int height, int step, const uint8_t (&colour)[3])
{
    // The start decides where the lines fall: from -10, a step of 5 gives x = 0, 5, 10 and a step
    // of 35 gives 25, 60, 95. Each coarse line thus lands on a fine one, and has to be drawn after
    // it to show.
    for (int x = -10; x < width; x += step)
        if (x >= 0)
            if (const int status = FillWith(ops, x, 0, 1, height, colour[0], colour[1], colour[2]))
                return status;
    // From -7 the fine lines are at y = 3, 8, 13 and the coarse ones at 28, 63, which again
    // coincide with fine ones.
    for (int y = -7; y < height; y += step)
        if (y >= 0)
            if (const int status = FillWith(ops, 0, y, width, 1, colour[0], colour[1], colour[2]))
                return status;
    return 0;
}

int DrawCheckerboard(PaintOps& ops, int width, int height)
{
    constexpr int kSquare = 16;
    // Rounded up so that a partly covered square counts: a width of 40 gives 3, the number of
    // passes the inner loop makes. Three flips leave the next row starting on the other colour; a
    // width of 64 gives 4 flips and needs the extra one below.
    const int perRow = (width + kSquare - 1) / kSquare;
    bool light = true;
    for (int y = 0; y < height; y += kSquare) {
        for (int x = 0; x < width; x += kSquare) {
            const uint8_t grey = light ? 203 : 119;
            if (const int status = FillWith(ops, x, y, kSquare, kSquare, grey, grey, grey))
                return status;
            light = !light;
        }
        // Rows of an even count would otherwise line their colours up.
        if (perRow % 2 == 0)
            light = !light;
    }
    return 0;
}

}  // namespace

// Returns -1 if a stroke is already open, otherwise the status of begin_batch. A successful start
// must be matched by EndFeedbackStroke, which frees the stroke and clears both flags.
int PaintManager::BeginFeedbackStroke(DabCallback callback)
{
    if (strokeActive || strokeState.feedbackOpen)
        return -1;
    simpleStampFlag = 0;
    if (!strokeState.feedbackTarget) {
        strokeState.feedbackTarget =
            new ilMemoryImg(ilSize(kFeedbackSide, kFeedbackSide, 1, 4), ilUInt8, ilInterleaved);
        strokeState.feedbackOps = new SoftPaintOps(strokeState.feedbackTarget.get());
    }
    PaintOps* ops = strokeState.feedbackOps.get();
    // The stamp is the one used for ordinary painting, so its radius limit, source, offset, flags
    // and option are all set here rather than taken from the last user.
    ops->set_stamp(stamp, nullptr);
    stamp->SetMaxRadius(paintParms.maxRadius + 1.0f);
    stamp->SetPaintSource(nullptr);
    SetPaintColor(paintParms.color, true);
    stamp->SetOffset(0, 0);
    stamp->SetFlags(0);
    stamp->SetOption1(false);
    SetUpStroke(ops, SmoothedWalk(), callback);
    strokeActive = 1;
    strokeState.feedbackOpen = 1;
    return ops->begin_batch();
}

// Adds one sample and renders at once, so dabs are reported while the stroke is still going on.
// Calls outside an open feedback stroke are ignored.
void PaintManager::FeedbackStrokeTo(float x, float y, float radius, float opacity, float squish, float angle)
{
    if (!strokeActive || !strokeState.feedbackOpen || !strokeState.stroke)
        return;
    // The radius is raised first because LimitSquish works from it: a radius of 0.4 is limited as
    // 1.
    radius = std::max(radius, 1.0f);
    squish = LimitSquish(squish, radius);
    stamp->SetOpacity(opacity);
    // The half pixel moves whole coordinates to pixel centres: (10, 20) becomes (10.5, 20.5).
    strokeState.stroke->AddPoint(x + 0.5f, y + 0.5f, radius, opacity, squish, angle);
    // The feedback renderer draws nothing (its dabs go to the callback) into
    // a memory picture of its own: nothing it does can fail.
    if (strokeState.renderer)
        strokeState.renderer->Process();
}

// Does nothing unless a feedback stroke is open, so a second call is harmless.
void PaintManager::EndFeedbackStroke()
{
    if (!strokeState.feedbackOpen || !strokeState.stroke)
        return;
    strokeState.stroke->RemoveLastPoint();
    // Nothing the feedback stroke does can fail (FeedbackStrokeTo).
    FinishStrokeRenderer(*strokeState.feedbackOps.get(), nullptr);
    // The stroke is deleted only after the renderer has finished with it. The null pointer then
    // makes later samples return early.
    delete strokeState.stroke;
    strokeState.stroke = nullptr;
    strokeActive = 0;
    strokeState.feedbackOpen = 0;
    // BeginFeedbackStroke zeroed simpleStampFlag and turned option 1 off; both are dealt with here
    // for the strokes that follow.
    UpdateSimpleStampFlag();
    stamp->SetOption1(true);
    // The ops were built on the target picture, so they are let go before it.
    strokeState.feedbackOps = nullptr;
    strokeState.feedbackTarget = nullptr;
}

// The samples of a preview stroke, added and drawn in one batch.
// 0, or the status of the dab that could not be drawn.
template <typename AddSamples>
static int PaintPreviewSamples(StrokeState& state, PaintOps& ops, AddSamples addSamples)
{
    // The samples are all added before the single Process call, and the end is marked even if that
    // call fails; its status is kept for the caller.
    ops.begin_batch();
    addSamples(*state.stroke);
    const int status = state.renderer->Process();
    state.stroke->MarkEnd();
    return status;
}

// Paints one dab on the preview's background and returns 0, -1 when refused, or the first failing
// status. The preview's stroke and paint parameters replace the manager's, and are not put back
// here.
int PaintManager::RenderBrushDab(const BrushPreview& preview)
{
    if (strokeActive || !preview.target)
        return -1;
    SetStrokeParms(preview.strokeParms);
    SetPaintParms(preview.paintParms, true);
    const int width = preview.target->getWidth(), height = preview.target->getHeight();
    ResourceRef<PaintOps> owned(new PaintOps(preview.target, true));
    PaintOps* ops = owned.get();
    if (const int status =
            FillWith(*ops, 0, 0, width, height, preview.background[0], preview.background[1], preview.background[2]))
        return status;

    ops->set_stamp(stamp, nullptr);
    stamp->SetMaxRadius(paintParms.maxRadius + 1.0f);
    // A paint source takes the place of the brush colour, so the colour is set only when there is
    // none.
    if (preview.paintSource) {
        stamp->SetPaintSource(preview.paintSource);
    } else {
        stamp->SetPaintSource(nullptr);
        SetPaintColor(paintParms.color, true);
    }
    stamp->SetOffset(0, 0);
    stamp->SetFlags(0);
    SetUpStroke(ops, SmoothedWalk(), nullptr);
    const int painted = PaintPreviewSamples(strokeState, *ops, [&](Stroke& stroke) {
        // The offset is subtracted from the centre: a width of 100 with offsetX 10 puts the dab at
        // x = 40.
        const float x = float(width) / 2.0f - preview.offsetX, y = float(height) / 2.0f - preview.offsetY;
        // Two identical samples make a stroke of no length, which keeps the dab on one spot.
        for (int i = 0; i < 2; ++i)
            stroke.AddPoint(x, y, preview.radius, preview.opacity, preview.squish, preview.angle);
    });
    // Runs even after a painting failure, so that the stroke is always finished and deleted before
    // returning. The painting status has precedence over this one.
    const int finished = FinishStrokeRenderer(*ops, nullptr);
    delete strokeState.stroke;
    strokeState.stroke = nullptr;
    if (painted != 0 || finished != 0)
        return painted != 0 ? painted : finished;

    // The background goes behind the dab.
    ops->set_blend_factors(9, 1);
    const int status =
        FillWith(*ops, 0, 0, width, height, preview.background[0], preview.background[1], preview.background[2]);
    ops->set_blend_factors(1, 0);
    return status;
}

// Paints a wave-shaped sample stroke over graph paper. It needs a current stack as well as a
// target, and like RenderBrushDab leaves the preview's parameters set.
int PaintManager::RenderBrushStrokePreview(const BrushPreview& preview)
{
    if (strokeActive || !preview.target || !currentStack)
        return -1;
    SetStrokeParms(preview.strokeParms);
    SetPaintParms(preview.paintParms, true);
    const int width = preview.target->getWidth(), height = preview.target->getHeight();
    ResourceRef<PaintOps> owned(new PaintOps(preview.target, true));
    PaintOps* ops = owned.get();
    int status = FillWith(*ops, 0, 0, width, height, 255, 255, 255);
    if (status == 0)
        status = DrawGraphLines(*ops, width, height, 5, {196, 212, 211});
    if (status == 0)
        status = DrawGraphLines(*ops, width, height, 35, {117, 122, 125});
    if (status != 0)
        return status;

    ops->set_stamp(stamp, nullptr);
    stamp->SetMaxRadius(paintParms.maxRadius + 1.0f);
    // The jitter state outlives this call, so smearFollow is set only for a smearing brush and
    // cleared again once the stroke is done, before the failure return.
    GetStrokeJitter().smearFollow = 0;
    if (paintParms.smear) {
        // A smearing brush picks its paint up from the preview picture itself, which is why the
        // graph lines must be drawn before the stroke: they are what it drags.
        stamp->SetPaintSource(new ImagePaintObj(preview.target));
        stamp->SetFlags(2);
        GetStrokeJitter().smearFollow = 1;
    } else {
        if (preview.paintSource) {
            stamp->SetPaintSource(preview.paintSource);
        } else {
            stamp->SetPaintSource(nullptr);
            SetPaintColor(paintParms.color, true);
        }
        stamp->SetFlags(0);
    }
    stamp->SetOffset(0, 0);
    SetUpStroke(ops, SmoothedWalk(), nullptr);
    const int painted = PaintPreviewSamples(strokeState, *ops, [&](Stroke& stroke) {
        // Leaves 10 pixels at each side: a width of 220 gives a span of 200 and samples from x =
        // 10 to 210. Below a width of 20 the span is negative and no sample is added; at exactly
        // 20 there is one, and the tests on half and span avoid dividing by zero.
        const int span = width - 20;
        const float half = float(span) / 2.0f;
        for (int j = 0; j <= span; ++j) {
            // Rises from 0 at the ends to 1 in the middle: with a span of 200, j = 0, 50, 100 and
            // 200 give 0, 0.5, 1 and 0. Radius and opacity therefore run from their first range
            // value to the second and back.
            const float t = half > 0.0f ? 1.0f - std::fabs(half - float(j)) / half : 1.0f;
            const float radius = preview.radiusRange[0] + t * (preview.radiusRange[1] - preview.radiusRange[0]);
            const float opacity = preview.opacityRange[0] + t * (preview.opacityRange[1] - preview.opacityRange[0]);
            // One full sine period across the span, 30 pixels to either side of mid-height: for a
            // height of 100 and a span of 200, j = 50 gives y = 80.
            const float wave = span > 0 ? std::sin(float(j) * 2.0f * 3.14159265f / float(span)) : 0.0f;
            stroke.AddPoint(float(j + 10), float(int(wave * 30.0f + float(height) / 2.0f)), radius, opacity,
                            preview.squish, preview.angle);
        }
    });
    const int finished = FinishStrokeRenderer(*ops, nullptr);
    delete strokeState.stroke;
    strokeState.stroke = nullptr;
    GetStrokeJitter().smearFollow = 0;
    if (painted != 0 || finished != 0)
        return painted != 0 ? painted : finished;

    ops->set_blend_factors(9, 1);
    status = DrawCheckerboard(*ops, width, height);
    ops->set_blend_factors(1, 0);
    return status;
}

}  // namespace paintcore

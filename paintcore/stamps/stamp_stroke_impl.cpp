/*
 * Turns recorded pen samples into dabs by pull. Process hands each unseen sample to ProcessSample,
 * which feeds its position to the interpolator, prepares a ramp for each value that changes and
 * calls draw_stroke with this object as the point source. The ops then pull positions through
 * NextPoint, which also sets the stamp up for the dab about to be drawn. The stamp therefore
 * carries state between the two, and its values after draw_stroke are where the next ramps begin.
 * Jitter settings come from one program-wide object, not from the stroke.
 */
#include "paintcore/stamps/stamp_stroke_impl.h"

#include "paintcore/stamps/stroke_jitter.h"

#include <cmath>

namespace paintcore {

namespace {

float CurrentOpacity(const Stamp& s) { return s.GetRangeActive() ? s.GetPendingOpacity() : s.GetOpacity(); }

// Starts a ramp from the last value when the sample carries a new one.
int StartRamp(bool carried, float value, float last, Poly1D& ramp)
{
    if (!carried || value == last)
        return 0;
    // The ramp is last + (value - last) * t: from 4 to 10, t = 0.5 gives 7.
    const float coefficients[Poly1D::kCoefficients] = {last, value - last};
    ramp.SetCoefficients(coefficients);
    return 1;
}

}  // namespace

StampStrokeImpl::StampStrokeImpl(Stroke* s, PaintOps* o, Stamp* st, Interpolate2D* interp, double spacingScale)
    : StrokeImpl(s, o), stamp(st), interpolator(interp)
{
    // Must precede ComputeSpacing, which reads the scale back from the shared settings.
    // Constructing another stroke replaces it for this one too.
    GetStrokeJitter().spacingScale = spacingScale;
    stamp->Ref();
    interpolator->Ref();
    if (ops) {
        ops->set_stamp(stamp, nullptr);
        ComputeSpacing(*stamp);
    }
    lastRadius = stamp->GetRadius();
    lastOpacity = CurrentOpacity(*stamp);
    lastRotation = stamp->GetRotation();
    lastAspect = stamp->GetAspect();
    tOut = &t;
}

StampStrokeImpl::~StampStrokeImpl()
{
    // NextPoint leaves the last dab's angle on the stamp in these modes, so the unturned rotation
    // is put back.
    const StrokeJitter& j = GetStrokeJitter();
    if (j.rotateAlongStroke || j.rotationJitter > 0)
        stamp->SetRotation(baseRotation);
    // Hands over the last, partly filled batch while the buffer still exists.
    if (recordCount > 0 && dabRecorder)
        dabRecorder(recordCount, recordBuffer);
    recordCount = 0;
    delete[] recordBuffer;
    stamp->Unref();
    interpolator->Unref();
}

void StampStrokeImpl::ComputeSpacing(Stamp& s)
{
    const StrokeJitter& j = GetStrokeJitter();
    // Under spacing jitter a non-zero spacing is kept, so that extra calls draw no new random
    // value. NextPoint zeroes the spacing first when it wants a fresh one.
    if (j.spacingJitter > 0 && spacing != 0)
        return;
    float r = s.GetRadius();
    const float v = s.GetAspect();
    // A flattened stamp counts with its radius times the aspect squared: radius 20 at aspect 0.5
    // is spaced like radius 5.
    if (v < 1)
        r = r * v * v;
    float f;
    // f is the spacing in percent of the radius. It falls linearly from 75 at radius 1.05 to 30 at
    // radius 20, so the branches meet without a jump.
    if (r <= 1.05f) {
        r = 1.05f;
        f = 75;
    } else if (r >= 20) {
        f = 30;
    } else {
        f = 75 - 2.37467f * (r - 1.05f);
    }
    f = f * static_cast<float>(j.spacingScale);
    // Small stamps are packed closer: half the spacing below radius 4, rising to the full spacing
    // at 20. With scale 1, radius 20 gives 20 * 30% = 6.
    if (r < 4)
        f = f * 0.5f;
    else if (r < 20)
        f = f * (0.5f + (r - 4) * 0.03125f);
    spacing = r * f * 0.01f;
    if (j.spacingJitter > 0) {
        // The 16-bit draw spreads the spacing over about -m to +m: spacing 6 with jitter 0.5 has m
        // = 3 and lands between 3 and 9.
        const double u = JitterRandom16();
        const double m = j.spacingJitter * spacing;
        spacing = static_cast<float>(spacing + u * m / 32767.0 - m);
    }
    // The lower bound keeps the walk advancing, also when jitter pushes the spacing to zero or
    // below.
    if (spacing < 0.125f)
        spacing = 0.125f;
}

int StampStrokeImpl::Process()
{
    if (!stroke)
        return -1;
    int result = 0;
    while (next < stroke->GetCount() && result == 0) {
        result = ProcessSample(stroke->GetSample(next));
        // Advances only after the call, because ProcessSample reads next as the index of its own
        // sample. A sample that failed is passed too, so a later Process does not repeat it.
        ++next;
    }
    // The end may be marked on a sample that was drawn already.
    if (result == 0 && !walkFinished && next > 0 && next == stroke->GetCount() &&
        stroke->GetSample(next - 1).GetKind() == kLastSample)
        result = FinishWalk();
    return result;
}

int StampStrokeImpl::FinishWalk()
{
    // Set even when nothing is left to draw, so that further Process calls do not finish the walk
    // again.
    walkFinished = true;
    interpolator->Finish();
    // Before the second sample there is no walk and no ramp to end.
    if (!ops || next < 2)
        return 0;
    const int result = ops->draw_stroke(this, 0);
    lastRadius = stamp->GetRadius();
    lastOpacity = CurrentOpacity(*stamp);
    lastRotation = stamp->GetRotation();
    lastAspect = stamp->GetAspect();
    return result;
}

int StampStrokeImpl::ProcessSample(const StrokeSample& sample)
{
    if (!ops)
        return 0;
    // What the ops answer at the stroke's start and end (a masked stroke
    // keeps and applies its region there) counts as a dab's answer.
    int begun = 0;
    if (sample.GetKind() == kFirstSample)
        begun = ops->begin_stroke();
    interpolator->AddPoint(StrokePoint{sample.x, sample.y});
    ComputeSpacing(*stamp);
    float value = 0;
    int result = begun;
    // The first sample sets the stamp directly and draws nothing, as a segment needs two
    // positions.
    if (next < 1) {
        if (sample.GetRadius(value)) {
            lastRadius = value;
            stamp->SetSize(value);
        }
        if (sample.GetOpacity(value)) {
            lastOpacity = value;
            stamp->SetOpacity(value);
        }
        if (sample.GetRotation(value)) {
            lastRotation = value;
            stamp->SetRotation(value);
        }
        if (sample.GetAspect(value)) {
            lastAspect = value;
            stamp->SetAspect(value);
        }
        lastX = sample.x;
        lastY = sample.y;
        baseRotation = stamp->GetRotation();
    } else {
        bool carried = sample.GetRadius(value);
        radiusChanging = StartRamp(carried, value, lastRadius, radiusRamp);
        carried = sample.GetOpacity(value);
        opacityChanging = StartRamp(carried, value, lastOpacity, opacityRamp);
        carried = sample.GetRotation(value);
        rotationChanging = StartRamp(carried, value, lastRotation, rotationRamp);
        // The base jumps to the sample's rotation at once. Rotation jitter and following turn
        // around this base and override the ramp in NextPoint.
        if (rotationChanging)
            baseRotation = value;
        carried = sample.GetAspect(value);
        aspectChanging = StartRamp(carried, value, lastAspect, aspectRamp);
        // Without a ramp nobody needs the position along the segment, and a null pointer tells the
        // interpolator so.
        tOut = (radiusChanging || opacityChanging || rotationChanging || aspectChanging) ? &t : nullptr;
        if (sample.GetKind() == kLastSample) {
            // Finishing must come before draw_stroke, so that this draw already covers the way to
            // the last sample.
            walkFinished = true;
            interpolator->Finish();
        }
        if (result == 0)
            result = ops->draw_stroke(this, 0);
        // Read back from the stamp, not the sample, because the last dab may fall short of it. If
        // a ramp from 4 to 10 stops at t = 0.9, the next one starts at 9.4.
        lastRadius = stamp->GetRadius();
        lastOpacity = CurrentOpacity(*stamp);
        lastRotation = stamp->GetRotation();
        lastAspect = stamp->GetAspect();
    }
    if (sample.GetKind() == kLastSample) {
        // Runs even after a failure, so a stroke's end reaches the ops; the earlier error is the
        // one returned.
        const int ended = ops->end_stroke();
        if (result == 0)
            result = ended;
    }
    return result;
}

bool StampStrokeImpl::NextPoint(float& x, float& y)
{
    StrokePoint p;
    const bool ok = useFinalPoints ? interpolator->NextFinalPoint(p, tOut) : interpolator->NextPoint(spacing, p, tOut);
    if (!ok)
        return false;
    const StrokeJitter& j = GetStrokeJitter();
    // The point above was already placed, so this spacing applies to the next one. It is computed
    // from the stamp as the previous dab left it.
    if (aspectChanging || radiusChanging || j.spacingJitter > 0) {
        spacing = 0;
        ComputeSpacing(*stamp);
    }
    if (radiusChanging)
        stamp->SetSize(radiusRamp.Evaluate(t));
    if (opacityChanging)
        stamp->SetOpacity(opacityRamp.Evaluate(t));
    if (rotationChanging)
        stamp->SetRotation(rotationRamp.Evaluate(t));
    if (aspectChanging)
        stamp->SetAspect(aspectRamp.Evaluate(t));
    // Records the values before this dab's jitter is applied.
    if (dabRecorder)
        RecordDab(p.x, p.y, stamp->GetRadius(), stamp->GetOpacity());
    if (j.opacityJitter > 0)
        ApplyOpacityJitter();
    if (j.radiusJitter > 0)
        ApplyRadiusJitter();
    float dx = 0, dy = 0;
    if (j.smearFollow || j.rotateAlongStroke) {
        if (!interpolator->GetDirection(dx, dy))
            dx = dy = 0;
    }
    double angle = 0;
    if (j.rotateAlongStroke && (dx != 0 || dy != 0))
        angle = std::atan2(dy, dx) * 180.0 / M_PI + 270.0;
    if (j.rotationJitter > 0) {
        const int r = JitterRandom();
        // Maps 0..32767 onto -rotationJitter..+rotationJitter degrees, added to the stroke's
        // direction if that is followed.
        angle = angle + 2 * j.rotationJitter * r / 32767.0 - j.rotationJitter;
        if (angle > -0.001 && angle < 0.001)
            angle = 0;
    }
    if (j.rotateAlongStroke || j.rotationJitter > 0) {
        // Rounds to the nearest 3 degrees, 100 becoming 99. The base rotation is added afterwards
        // and is not rounded.
        if (stamp->GetQuantised())
            angle = std::floor(angle / 3 + 0.5) * 3;
        stamp->SetRotation(static_cast<float>(angle + baseRotation));
    }
    if (j.smearFollow && (p.x != lastX || p.y != lastY)) {
        // The offset points back along the stroke, rounded to whole pixels: dx = 0.7 gives -1. A
        // dab at an unchanged position keeps the earlier offset.
        stamp->SetOffset(-static_cast<int32_t>(std::floor(dx + 0.5f)), -static_cast<int32_t>(std::floor(dy + 0.5f)));
        lastX = p.x;
        lastY = p.y;
    }
    x = p.x;
    y = p.y;
    return true;
}

bool StampStrokeImpl::QuietPoints()
{
    const StrokeJitter& j = GetStrokeJitter();
    return !radiusChanging && !opacityChanging && !rotationChanging && !aspectChanging && !dabRecorder &&
           j.spacingJitter <= 0 && j.rotationJitter <= 0 && j.opacityJitter <= 0 && j.radiusJitter <= 0 &&
           !j.rotateAlongStroke && !j.smearFollow;
}

void StampStrokeImpl::RecordDab(float x, float y, float radius, float opacity)
{
    if (!recordBuffer)
        recordBuffer = new DabRecord[kRecordBatch];
    recordBuffer[recordCount++] = DabRecord{x, y, radius, opacity};
    // Flushing as soon as the buffer is full keeps the next write inside it.
    if (recordCount == kRecordBatch) {
        dabRecorder(kRecordBatch, recordBuffer);
        recordCount = 0;
    }
}

void StampStrokeImpl::ApplyOpacityJitter()
{
    // Starts from the ramp or the last sample's result, not from the stamp, which still holds the
    // previous dab's jitter; otherwise the reductions would pile up within a segment.
    const float base = opacityChanging ? opacityRamp.Evaluate(t) : lastOpacity;
    const double u = JitterRandom16() / 65535.0;
    stamp->SetOpacity(static_cast<float>(base - base * u * (GetStrokeJitter().opacityJitter / 20)));
}

void StampStrokeImpl::ApplyRadiusJitter()
{
    const float base = radiusChanging ? radiusRamp.Evaluate(t) : lastRadius;
    const double u = JitterRandom16() / 65535.0;
    // Jitter only shrinks the dab: radius 20 with jitter 5 ends between 15 and 20.
    stamp->SetSize(static_cast<float>(base - base * u * (GetStrokeJitter().radiusJitter / 20)));
}

}  // namespace paintcore

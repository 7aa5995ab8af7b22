#pragma once

// The stroke renderer used everywhere: dab positions one spacing apart from
// an interpolator, the dab values ramped linearly between samples, the
// stroke jitter applied, each dab drawn through the ops' stamp renderer.
// The last sample finishes the interpolator's walk, so the stroke reaches
// it also when the end is marked after the sample was drawn.

#include "paintcore/stamps/interpolate_2d.h"
#include "paintcore/stamps/poly1d.h"
#include "paintcore/stamps/stamp.h"
#include "paintcore/stamps/stroke_impl.h"

namespace paintcore {

struct DabRecord {
    float x, y, radius, opacity;
};

using DabRecorder = void (*)(int count, DabRecord* records);

class StampStrokeImpl : public StrokeImpl, public PointStream {
public:
    static constexpr int kRecordBatch = 4096;

    StampStrokeImpl(Stroke* stroke, PaintOps* ops, Stamp* stamp, Interpolate2D* interpolator, double spacingScale);
    ~StampStrokeImpl() override;

    int Process() override;
    // The dab producer the ops pull from.
    bool NextPoint(float& x, float& y) override;
    // Quiet unless a ramp, a jitter, the smear or a dab recorder has
    // NextPoint change the stamp or call out.
    bool QuietPoints() override;

    void ComputeSpacing(Stamp& s);
    float GetSpacing() const { return spacing; }
    void SetDabRecorder(DabRecorder recorder) { dabRecorder = recorder; }

protected:
    int ProcessSample(const StrokeSample& sample);
    // The interpolator's remaining way to the last sample, drawn with the
    // last sample's values.
    int FinishWalk();
    void RecordDab(float x, float y, float radius, float opacity);
    void ApplyOpacityJitter();
    void ApplyRadiusJitter();

    Stamp* stamp;
    Interpolate2D* interpolator;
    int useFinalPoints = 0;
    bool walkFinished = false;
    float lastRadius = 0, lastOpacity = 0;
    int radiusChanging = 1, opacityChanging = 1;
    float lastRotation = 0, lastAspect = 0;
    int rotationChanging = 1, aspectChanging = 1;
    float* tOut = nullptr;
    float t = 0.001f;
    float spacing = 0;
    Poly1D radiusRamp, opacityRamp, rotationRamp, aspectRamp;
    float lastX = 0, lastY = 0;
    float baseRotation = 0;
    DabRecorder dabRecorder = nullptr;
    int recordCount = 0;
    DabRecord* recordBuffer = nullptr;
};

}  // namespace paintcore

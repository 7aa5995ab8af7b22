#pragma once

// The pen samples of one drag: a position and up to four dab values each.

#include "paintcore/stamps/gap_list.h"

#include <cstdint>

namespace paintcore {

enum StrokeSampleKind : int32_t { kInnerSample = 0, kFirstSample = 1, kLastSample = 2 };

struct StrokeSample {
    enum : int32_t { kRadius = 1, kOpacity = 2, kAspect = 4, kRotation = 8 };

    float x = 0, y = 0;
    float radius = 0, opacity = 0, aspect = 0, rotation = 0;
    int32_t present = 0;
    int32_t kind = kInnerSample;

    StrokeSample() = default;
    StrokeSample(float x_, float y_) : x(x_), y(y_) {}

    void GetPosition(float& outX, float& outY) const
    {
        outX = x;
        outY = y;
    }
    int32_t GetKind() const { return kind; }
    void SetKind(int32_t k) { kind = k; }
    bool GetRadius(float& v) const { return Get(kRadius, radius, v); }
    bool GetOpacity(float& v) const { return Get(kOpacity, opacity, v); }
    bool GetAspect(float& v) const { return Get(kAspect, aspect, v); }
    bool GetRotation(float& v) const { return Get(kRotation, rotation, v); }
    void SetRadius(float v) { Set(kRadius, radius, v); }
    void SetOpacity(float v) { Set(kOpacity, opacity, v); }
    void SetAspect(float v) { Set(kAspect, aspect, v); }
    void SetRotation(float v) { Set(kRotation, rotation, v); }

private:
    bool Get(int32_t bit, float value, float& out) const
    {
        if (!(present & bit))
            return false;
        out = value;
        return true;
    }
    void Set(int32_t bit, float& slot, float value)
    {
        slot = value;
        present |= bit;
    }
};

class Stroke {
public:
    Stroke() : samples(500) {}
    virtual ~Stroke() = default;

    // Values whose ignore flag is set are left out of the sample. Returns 1.
    int AddPoint(float x, float y, float radius, float opacity, float aspect, float rotation);
    // The next sample starts a stroke.
    void MarkStart() { startPending = 1; }
    // The latest sample ends the stroke.
    void MarkEnd();
    // Drops the latest sample.
    void RemoveLastPoint();
    int GetCount() const { return samples.Count(); }
    // An index outside the samples ends the program.
    const StrokeSample& GetSample(int index) const { return samples.Get(index); }
    int Capacity() const { return samples.Capacity(); }

    bool ignoreRadius = true, ignoreOpacity = true, ignoreAspect = true, ignoreRotation = true;

private:
    GapList<StrokeSample> samples;
    int startPending = 0;
};

}  // namespace paintcore

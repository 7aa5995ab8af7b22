#include "paintcore/manager/pressure/pressure_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace paintcore {

namespace {

// An unset variable keeps the built-in value; any other text is taken as a
// number without validation (text that is no number reads as 0).
void ReadOverride(const char* name, float& value)
{
    if (const char* text = std::getenv(name))
        value = static_cast<float>(std::strtod(text, nullptr));
}

}  // namespace

const PressureDefaults& PressureDefaults::Get()
{
    static const PressureDefaults defaults = [] {
        PressureDefaults d;
        ReadOverride("SID_PRESSURE_HARDNESS", d.hardness);
        ReadOverride("SID_PRESSURE_THRESHOLD", d.threshold);
        ReadOverride("SID_PRESSURE_SMOOTHNESS", d.smoothness);
        return d;
    }();
    return defaults;
}

PressureCurve::PressureCurve(uint16_t rawMinimum, uint16_t rawMaximum) : rawMin(rawMinimum), rawMax(rawMaximum)
{
    PressureDefaults::Get();
}

void PressureCurve::AllocTable()
{
    if (!table.empty())
        return;
    steps = rawMax - rawMin;
    // Equal ends stand for 0..1024. A reversed range or one a single step
    // wide has no usable table (its step would divide by zero) and is taken
    // the same way.
    if (steps < 2) {
        rawMin = 0;
        rawMax = 1024;
        steps = 1024;
    }
    table.assign(static_cast<size_t>(steps) + 1, 0.0f);
    stepsF = static_cast<float>(steps);
    inverseSteps = 1.0f / stepsF;
    lastIndex = static_cast<float>(steps - 1);
}

void PressureCurve::SetHardness(float h)
{
    if (hardnessSet && h == hardness)
        return;
    if (h < 0.0f || h > 1.0f)
        h = PressureDefaults::Get().hardness;
    AllocTable();
    hardness = h;
    const float exponent = static_cast<float>(8.0 * h * h + 0.1);
    const float step = 1.0f / static_cast<float>(steps - 1);
    for (int i = 0; i < steps; ++i) {
        const float base = static_cast<float>(i) * step;
        table[size_t(i)] = static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
    }
    hardnessSet = true;
}

void PressureCurve::SetThreshold(float t)
{
    if (thresholdSet && t == threshold)
        return;
    if (t < 0.0f || t > 1.0f)
        t = PressureDefaults::Get().threshold;
    AllocTable();
    const float a = 1.0f / stepsF;
    if (t >= 1.0f - a)
        t = 1.0f - a;
    if (t <= 3.0f * a)
        t = 3.0f * a;
    threshold = t;
    thresholdScale = t == 1.0f ? 0.0f : 1.0f / (1.0f - t);
    thresholdSet = true;
}

void PressureCurve::SetSmoothness(float s)
{
    if (s >= 0.95f)
        s = 0.95f;
    else if (s < 0.0f)
        s = 0.0f;
    smoothness = s;
    smoothnessSet = true;
}

void PressureCurve::ApplyDefaults()
{
    AllocTable();
    const PressureDefaults& d = PressureDefaults::Get();
    if (!hardnessSet)
        SetHardness(d.hardness);
    if (!thresholdSet)
        SetThreshold(d.threshold);
    if (!smoothnessSet)
        SetSmoothness(d.smoothness);
    initialized = true;
}

float PressureCurve::Map(int32_t raw)
{
    if (!initialized)
        ApplyDefaults();
    const int32_t v = std::min(std::max(raw, rawMin), rawMax) - rawMin;
    const float p = static_cast<float>(v) * inverseSteps;
    float out;
    if (p >= threshold) {
        const float q = (p - threshold) * thresholdScale;
        const float y = table[static_cast<size_t>(static_cast<int32_t>(q * lastIndex))];
        out = y + (previous - y) * smoothness;
    } else {
        // Below the threshold the output decays rather than dropping at once.
        out = previous * smoothness;
        if (out < threshold)
            out = 0.0f;
    }
    previous = out;
    return out;
}

}  // namespace paintcore

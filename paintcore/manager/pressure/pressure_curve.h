#pragma once

// Turns the raw pressure number a tablet reports into the 0..1 pressure of a
// pen sample: a dead zone below a threshold, a power-law response whose
// exponent follows a hardness setting, and smoothing against the previous
// output. Every curve falls back to one set of process-wide defaults, which
// the environment may override.

#include <cstdint>
#include <vector>

namespace paintcore {

// The tuning values every curve starts from; made on first use and kept to
// the end of the process.
struct PressureDefaults {
    float hardness = 0.5f;
    float threshold = 0.15f;
    float smoothness = 0.2f;

    // Read from SID_PRESSURE_HARDNESS, SID_PRESSURE_THRESHOLD and
    // SID_PRESSURE_SMOOTHNESS the first time.
    static const PressureDefaults& Get();
};

class PressureCurve {
public:
    // A range of equal ends stands for 0..1024.
    PressureCurve(uint16_t rawMinimum, uint16_t rawMaximum);

    void SetHardness(float hardness);
    void SetThreshold(float threshold);
    void SetSmoothness(float smoothness);
    // Runs for every pen sample: a clamp, a table lookup and a blend.
    float Map(int32_t raw);

    int32_t GetRawMinimum() const { return rawMin; }
    int32_t GetRawMaximum() const { return rawMax; }
    float GetHardness() const { return hardness; }
    float GetThreshold() const { return threshold; }
    float GetSmoothness() const { return smoothness; }

private:
    void AllocTable();
    void ApplyDefaults();

    float hardness = 0.0f;
    float threshold = 0.0f;
    float smoothness = 0.0f;
    // The response for `steps` evenly spaced inputs above the threshold.
    std::vector<float> table;
    bool initialized = false;
    bool hardnessSet = false;
    bool thresholdSet = false;
    bool smoothnessSet = false;
    float previous = 0.0f;
    int32_t rawMin;
    int32_t rawMax;
    int32_t steps = 0;
    float lastIndex = 0.0f;
    float stepsF = 0.0f;
    float inverseSteps = 0.0f;
    float thresholdScale = 0.0f;
};

}  // namespace paintcore

#pragma once

// The per-pixel kernels of the colour adjustments. Each reads the picture's
// premultiplied pixels and stores its results into `result` at the same
// positions; it answers false when its parameters change nothing (and then
// stores nothing). Transparent pixels are stored unchanged.

#include "paintcore/layers/color_adjust/color_adjust_parm.h"

#include <cstdint>

class SmartPageDirectory;

namespace paintcore {

class ColorAnalysisCache;
class ilColorAdjustImg;

struct ColorAdjustJob {
    const uint32_t* pixels;
    int width;
    int height;
    SmartPageDirectory* result;
};

bool AdjustBrightnessContrast(const ColorAdjustJob& job, const ColorAdjustParm& parm);
bool AdjustColorBalance(const ColorAdjustJob& job, const ColorAdjustParm& parm, const ColorAnalysisCache& cache);
bool AdjustHueSaturationLightness(const ColorAdjustJob& job, const ColorAdjustParm& parm);
bool InvertColors(const ColorAdjustJob& job);

// Weights of highlights, midtones and shadows by the colour's luma; they sum
// to 1. Channels in 0..255.
void ToneWeights(float r, float g, float b, float& highlight, float& midtone, float& shadow);

}  // namespace paintcore

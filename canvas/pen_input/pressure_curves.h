#pragma once
// The pressure curve of each pen path (Ink, Wintab, the pen pointer
// messages): one per process and path, rebuilt when the device's range or
// the "Pen Pressure Multiplier" may have changed. A multiplier above 1
// reaches full pressure with a lighter touch.
#include "paintcore/manager/pressure/pressure_curve.h"

#include <cstdint>

enum class ZnPressurePath { Ink, Wintab, Pointer };

// A multiplier that is not a finite number above 0 counts as 1.
float sanePressureMultiplier(float multiplier);
// The top of the curve's range: the device's maximum divided by the
// multiplier, truncated toward zero.
std::uint32_t dividedPressureMaximum(std::uint32_t maximum, float multiplier);
// Replaces the path's curve by one over minimum .. maximum / the current
// multiplier (each end taken as its low 16 bits).
void rebuildPressureCurve(ZnPressurePath path, std::int32_t minimum, std::uint32_t maximum);
// The path's curve; one over 0..1024 until the path first rebuilds it.
paintcore::PressureCurve& pressureCurve(ZnPressurePath path);

#include "paintcore/manager/paint_manager.h"

namespace paintcore {

void PaintManager::SetPressureRange(uint16_t rawMinimum, uint16_t rawMaximum)
{
    // Rebuilding would also forget the smoothing state of the pen.
    if (pressureCurve && pressureRange[0] == rawMinimum && pressureRange[1] == rawMaximum)
        return;
    pressureCurve.reset(new PressureCurve(rawMinimum, rawMaximum));
    pressureRange[0] = rawMinimum;
    pressureRange[1] = rawMaximum;
}

float PaintManager::MapPressure(int raw) { return pressureCurve ? pressureCurve->Map(raw) : 0.0f; }

}  // namespace paintcore

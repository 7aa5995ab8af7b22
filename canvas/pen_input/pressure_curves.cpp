/*
 * Keeps one curve for each path in a function-local table and fills a slot on first use or on a
 * rebuild. A rebuild destroys the old curve, so a reference from pressureCurve must not be kept
 * across it.
 */
#include "canvas/pen_input/pressure_curves.h"

#include "canvas/pen_input/pen_input_services.h"

#include <cmath>
#include <memory>

namespace {

std::unique_ptr<paintcore::PressureCurve>& slot(ZnPressurePath path)
{
    static std::unique_ptr<paintcore::PressureCurve> curves[3];
    return curves[static_cast<int>(path)];
}

}  // namespace

float sanePressureMultiplier(float multiplier)
{
    return std::isfinite(multiplier) && multiplier > 0.0f ? multiplier : 1.0f;
}

std::uint32_t dividedPressureMaximum(std::uint32_t maximum, float multiplier)
{
    const double divided = double(maximum) / double(sanePressureMultiplier(multiplier));
    // The limit is tested before the cast because a double beyond 32 bits has no defined
    // conversion: 1024 / 0.0000001 gives 0xFFFFFFFF.
    return divided >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(divided);
}

void rebuildPressureCurve(ZnPressurePath path, std::int32_t minimum, std::uint32_t maximum)
{
    const std::uint32_t top = dividedPressureMaximum(maximum, penPressureMultiplier());
    slot(path) = std::make_unique<paintcore::PressureCurve>(static_cast<std::uint16_t>(minimum & 0xFFFF),
                                                            static_cast<std::uint16_t>(top & 0xFFFF));
}

paintcore::PressureCurve& pressureCurve(ZnPressurePath path)
{
    if (!slot(path))
        slot(path) = std::make_unique<paintcore::PressureCurve>(0, 1024);
    return *slot(path);
}

/*
 * Wraps four integer components in a value array and reads them back either singly or packed into
 * one 32-bit pixel.
 */
#include "ui/color.h"

namespace kyUI {

Color::Color(int red, int green, int blue, int alpha)
{
    const int values[4] = {red, green, blue, alpha};
    m_components = new IntValueArray(values, 4);
}

Color::~Color() { delete m_components; }

void Color::getComponents(int* out) const
{
    // Arrays of fractions give their components in 0-1.
    const bool integral = dynamic_cast<const IntValueArray*>(m_components) != nullptr;
    m_components->getInts(out, integral ? 1.0 : 255.0);
}

uint32_t Color::toPixel() const
{
    int c[4];
    getComponents(c);
    // Widened before shifting, as 255 << 24 does not fit a signed int. Red 255, green 128, blue 0,
    // alpha 255 gives 0xFFFF8000.
    return uint32_t(c[3]) << 24 | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | uint32_t(c[2]);
}

void makeColor(ky::RefPtr<Color>& out, int red, int green, int blue, int alpha)
{
    out = new Color(red, green, blue, alpha);
}

}  // namespace kyUI

#pragma once
// A reference-counted colour of four 0-255 components.

#include "foundation/core/reference_count.h"
#include "ui/value_array.h"

#include <cstdint>

namespace kyUI {

class Color : public ky::ReferenceCount {
public:
    Color(int red, int green, int blue, int alpha);
    ~Color() override;
    Color(const Color&) = delete;
    Color& operator=(const Color&) = delete;

    // Red, green, blue, alpha in 0-255.
    void getComponents(int* out) const;
    // alpha << 24 | red << 16 | green << 8 | blue.
    uint32_t toPixel() const;

private:
    IValueArray* m_components;
};

void makeColor(ky::RefPtr<Color>& out, int red, int green, int blue, int alpha);

}  // namespace kyUI

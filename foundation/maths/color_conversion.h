#pragma once
// Conversions between RGB and the hue-based models HSV and HSL, in float.
// Each RGB-to-model conversion remembers the last hue it computed (one memory
// per model, shared by the whole process) and gives it to a grey colour, so
// a colour that turns grey keeps the hue the user last saw.
#include "foundation/maths/color_rgba.h"

namespace kyLinear {

// Three floats: red, green, blue in 0..1; or hue in degrees, saturation and
// value/lightness in 0..1.
struct Color3f {
    float c0 = 0, c1 = 0, c2 = 0;

    Color3f() = default;
    Color3f(float a, float b, float c) : c0(a), c1(b), c2(c) {}
    Color3f(const Color3f&) = default;
    Color3f& operator=(const Color3f& o)
    {
        if (this != &o) {
            c0 = o.c0;
            c1 = o.c1;
            c2 = o.c2;
        }
        return *this;
    }
    void setZero() { c0 = c1 = c2 = 0; }
    void set(float a, float b, float c)
    {
        c0 = a;
        c1 = b;
        c2 = c;
    }

    // Inputs are read before the output is written, so in and out may be one
    // object.
    static void rgbToHsv(const Color3f& rgb, Color3f& hsv);
    // Alpha 1, snapped.
    static void hsvToRgb(const Color3f& hsv, kyColorRGBA& rgba);
    static void rgbToHsl(const Color3f& rgb, Color3f& hsl);
    static void hslToRgb(const Color3f& hsl, Color3f& rgb);
    // One channel of hslToRgb.
    static float hueToRgb(float p, float q, float t);
};

}  // namespace kyLinear

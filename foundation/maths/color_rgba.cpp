/*
 * Keeps colour channels snapped to the ends of 0..1 and packs them into 32 bits. The constructor
 * goes through set, so both ways of storing four channels end in snap.
 */
#include "foundation/maths/color_rgba.h"

namespace {
// Also clamps, since anything below 0 or above 1 passes these tests; a NaN fails both and stays.
void snapChannel(float& c)
{
    if (c < 0.0001f)
        c = 0;
    if (c > 0.9999f)
        c = 1;
}

// Rounds to the nearest step, then wraps: 0.5 gives 128, while 2.0 gives 510, which packs as 254.
uint32_t packChannel(float c)
{
    float v = c * 255.0f + 0.5f;
    // Out of the int range (or NaN) the conversion has no value; such a
    // channel packs as 0, the low byte of the processor's "invalid" integer.
    if (!(v > -2147483648.0f && v < 2147483648.0f))
        return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xffu;
}
}  // namespace

kyColorRGBA::kyColorRGBA(float red, float green, float blue, float alpha) { set(red, green, blue, alpha); }

kyColorRGBA& kyColorRGBA::set(float red, float green, float blue, float alpha)
{
    r = red;
    g = green;
    b = blue;
    a = alpha;
    snap();
    return *this;
}

void kyColorRGBA::getRGBA(float& red, float& green, float& blue, float& alpha) const
{
    red = r;
    green = g;
    blue = b;
    alpha = a;
}

bool kyColorRGBA::operator==(const kyColorRGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

void kyColorRGBA::snap()
{
    snapChannel(r);
    snapChannel(g);
    snapChannel(b);
    snapChannel(a);
}

void kyColorRGBA::toPackedRGBA(uint32_t* out) const
{
    *out = packChannel(r) | packChannel(g) << 8 | packChannel(b) << 16 | packChannel(a) << 24;
}

// With alpha 0.5, red 1 exceeds 0.502 and becomes 0.5; a second call then changes nothing.
void kyColorRGBA::premultiplyIfStraight()
{
    const float limit = a + 0.002f;
    if (r > limit || g > limit || b > limit) {
        r *= a;
        g *= a;
        b *= a;
        snap();
    }
}

/*
 * Checks whether a buffer of 32-bit pixels, alpha in the top byte, keeps the premultiplied rule
 * that no colour channel exceeds alpha, and repairs it in place. One pass over the pixels picks a
 * single repair for the whole buffer.
 */
#include "paintcore/memory/image/premultiplied_repair.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t largestChannel(uint32_t p) { return std::max({p & 0xff, (p >> 8) & 0xff, (p >> 16) & 0xff}); }

}  // namespace

int classifyPremultiplied(const uint32_t* pixels, size_t n)
{
    int excess = 0;
    bool anyAlpha = false;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = pixels[i];
        const int a = int(p >> 24);
        excess = std::max(excess, int(largestChannel(p)) - a);
        anyAlpha = anyAlpha || a != 0;
    }
    if (excess <= 0)
        return 0;
    // An excess of 1 or 2 is class 1: 0x10121110 has largest channel 0x12 against alpha 0x10.
    if (excess <= 2)
        return 1;
    return anyAlpha ? 2 : 3;
}

void raiseAlphaToColor(uint32_t* pixels, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const uint32_t top = largestChannel(pixels[i]);
        if ((pixels[i] >> 24) < top)
            pixels[i] = (pixels[i] & 0x00ffffffu) | (top << 24);
    }
}

// Alpha stays as it is; colour is truncated, not rounded, and becomes 0 where alpha is 0.
void premultiplyByAlpha(uint32_t* pixels, size_t n)
{
    const uint32_t kBits = 0x3B808081u;
    float k;
    std::memcpy(&k, &kBits, sizeof k);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = pixels[i];
        const float a = float(p >> 24) * k;
        uint32_t out = p & 0xff000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const float c = float((p >> shift) & 0xff) * k;
            const float product = c * a;
            const float scaled = product * 255.0f;
            out |= uint32_t(scaled) << shift;
        }
        pixels[i] = out;
    }
}

void setOpaque(uint32_t* pixels, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        pixels[i] |= 0xff000000u;
}

void applyAlphaRepair(int kind, uint32_t* pixels, size_t n)
{
    if (kind == 1)
        setOpaque(pixels, n);
    else if (kind == 2)
        raiseAlphaToColor(pixels, n);
    else if (kind == 3)
        premultiplyByAlpha(pixels, n);
}

void repairPremultiplied(uint32_t* pixels, size_t n)
{
    const int cls = classifyPremultiplied(pixels, n);
    // Class 1 raises alpha (0x10121110 becomes 0x12121110), class 2 multiplies colour by alpha and
    // class 3 sets alpha to 255; class 0, also the answer for an empty buffer, changes nothing.
    static const int kindForClass[] = {0, 2, 3, 1};
    applyAlphaRepair(kindForClass[cls], pixels, n);
}

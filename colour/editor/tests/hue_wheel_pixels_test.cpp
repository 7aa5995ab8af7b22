// The wheel's picture against an independent rendering of the same
// sixteen-sample rule (make_hue_wheel_reference.py, numpy and colorsys).
#include "colour/editor/hue_wheel_pixels.h"

#include "foundation/maths/color_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace w32;

namespace {

constexpr int kSize = 132;

std::vector<unsigned char> referencePixels()
{
    std::ifstream file(QM_HUE_WHEEL_REFERENCE, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, depth = 0;
    file >> magic >> width >> height >> depth;
    file.get();
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(width, kSize);
    EXPECT_EQ(height, kSize);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The picture's defining rule, sample by sample with an angle for each: the
// renderer takes shortcuts and must still give exactly these pixels.
namespace plain {

COLORREF hueColor(float angle)
{
    kyColorRGBA rgb;
    kyLinear::Color3f::hsvToRgb(kyLinear::Color3f(angle, 1.0f, 1.0f), rgb);
    return RGB(int(rgb.r * 255.0f + 0.5f), int(rgb.g * 255.0f + 0.5f), int(rgb.b * 255.0f + 0.5f));
}

COLORREF sectorColor(float l)
{
    if (l < 60.0f || l > 360.0f)
        return RGB(255, 0, 0);
    if (l < 120.0f)
        return RGB(255, 255, 0);
    if (l < 180.0f)
        return RGB(0, 255, 0);
    if (l < 240.0f)
        return RGB(0, 255, 255);
    if (l < 300.0f)
        return RGB(0, 0, 255);
    return RGB(255, 0, 255);
}

COLORREF sample(int px, int py, int outer2, int inner2, COLORREF face)
{
    const int f = px * px + py * py;
    if (f >= outer2)
        return face;
    float angle = std::atan2(float(py), float(px)) * 57.29578f;
    if (py < 0)
        angle += 360.0f;
    if (f >= inner2)
        return hueColor(angle);
    if (f + 800 > inner2)
        return face;
    const int m = int(angle + 30.0f) % 60;
    if (m > 2 || (m == 2 && f >= (inner2 >> 2)))
        return sectorColor(angle + 30.0f);
    return face;
}

std::vector<COLORREF> render(int width, int height, COLORREF face)
{
    const int hw = width / 2, hh = height / 2;
    const int outer2 = (4 * hw) * (4 * hw), inner2 = (2 * hw) * (2 * hw);
    std::vector<COLORREF> pixels;
    for (int j = -hh; j < hh; ++j)
        for (int k = -hw; k < hw; ++k) {
            unsigned r = 0, g = 0, b = 0;
            for (int py = 4 * j; py < 4 * j + 4; ++py)
                for (int px = 4 * k; px < 4 * k + 4; ++px) {
                    const COLORREF c = sample(px, py, outer2, inner2, face);
                    r += GetRValue(c);
                    g += GetGValue(c);
                    b += GetBValue(c);
                }
            pixels.push_back(RGB(int(r / 16), int(g / 16), int(b / 16)));
        }
    return pixels;
}

}  // namespace plain

}  // namespace

TEST(HueWheelPixels, EqualThePlainRuleBitForBit)
{
    struct Case {
        int width, height;
        COLORREF face;
    };
    // The wheel's size at scale 1, 2 and 4 (where the face line inside the
    // disc's edge can fall between samples), odd and uneven sizes (rows of
    // width / 2 * 2), a tiny wheel, and faces that coincide with a sector's
    // colour or with nothing.
    const Case cases[] = {{132, 132, RGB(240, 240, 240)}, {264, 264, RGB(240, 240, 240)},
                          {528, 528, RGB(240, 240, 240)}, {132, 132, RGB(1, 2, 3)},
                          {133, 131, RGB(255, 0, 0)},     {131, 200, RGB(0, 0, 0)},
                          {6, 6, RGB(9, 99, 199)}};
    for (const Case& c : cases) {
        const std::vector<COLORREF> expected = plain::render(c.width, c.height, c.face);
        std::vector<COLORREF> pixels(expected.size() + 1, RGB(7, 7, 7));
        renderHueWheelPixels(pixels.data(), c.width, c.height, c.face);
        int differing = 0;
        for (std::size_t i = 0; i < expected.size(); ++i)
            differing += pixels[i] != expected[i];
        EXPECT_EQ(differing, 0) << c.width << " x " << c.height;
        EXPECT_EQ(pixels.back(), RGB(7, 7, 7)) << "wrote past the picture at " << c.width << " x " << c.height;
    }
}

TEST(HueWheelPixels, MatchTheIndependentRenderingWithinOnePerChannel)
{
    const std::vector<unsigned char> reference = referencePixels();
    ASSERT_EQ(reference.size(), std::size_t(kSize) * kSize * 3);
    std::vector<COLORREF> pixels(std::size_t(kSize) * kSize);
    renderHueWheelPixels(pixels.data(), kSize, kSize, RGB(240, 240, 240));
    int worst = 0, differing = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int ours[3] = {GetRValue(pixels[i]), GetGValue(pixels[i]), GetBValue(pixels[i])};
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(ours[c] - reference[3 * i + std::size_t(c)]);
            worst = std::max(worst, d);
            differing += d > 0;
        }
    }
    EXPECT_LE(worst, 1) << differing << " channels differ";
}

TEST(HueWheelPixels, SectorsRingSpokesAndFace)
{
    std::vector<COLORREF> pixels(std::size_t(kSize) * kSize);
    renderHueWheelPixels(pixels.data(), kSize, kSize, RGB(1, 2, 3));
    // Buffer row j counts from the bottom; the centre is (66, 66).
    auto at = [&](int k, int j) { return pixels[std::size_t(j) * kSize + std::size_t(k)]; };
    EXPECT_EQ(at(0, 0), RGB(1, 2, 3)) << "outside the ring";
    EXPECT_EQ(at(66 + 20, 66 + 2), RGB(255, 0, 0)) << "the sector around 0 degrees";
    EXPECT_EQ(at(66 + 10, 66 + 17), RGB(255, 255, 0)) << "around 60 degrees, up";
    EXPECT_EQ(at(66 - 20, 66 - 2), RGB(0, 255, 255)) << "around 180 degrees";
    // The ring just above 0 degrees: red with a trace of green.
    EXPECT_EQ(GetRValue(at(66 + 60, 66)), 255);
    EXPECT_LE(GetGValue(at(66 + 60, 66)), 4);
    EXPECT_EQ(GetBValue(at(66 + 60, 66)), 0);
    // The spoke that starts at 90 degrees, near the disc's edge: all its
    // samples lie between 90 and 92 degrees.
    EXPECT_EQ(at(65, 66 + 29), RGB(1, 2, 3));
}

// The wheel's picture against an independent rendering of the same
// sixteen-sample rule (make_hue_wheel_reference.py, numpy and colorsys).
#include "colour/editor/hue_wheel_pixels.h"

#include <gtest/gtest.h>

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

}  // namespace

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

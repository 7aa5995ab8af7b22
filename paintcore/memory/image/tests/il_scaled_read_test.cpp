// Scaled reads of the picture image: the weight table, the special cases of
// the placement, and the kernels against a reference written here from the
// arithmetic they are meant to follow.

#include "external_tool.h"
#include "paintcore/host/paint_core_host.h"
#include "paintcore/memory/image/il_bspline_table.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {

// Draws random and hand-made pictures at many scales through resampleRect and compares each buffer
// with one built here by slow, plain arithmetic. The path of a comparison is extentOf, which
// clamps the source rectangle and sizes the output, then one of two references: a 16.16 walk for
// four-channel bilinear, or per-axis position tables for one-channel bilinear and for cubic. The
// remaining tests pin the cases that bypass or surround those kernels: plain copies, huge scales,
// colour transforms, clipping, refused input, draw offsets and drawBufferPlaced. Marker bytes show
// which pixels were left alone.
constexpr uint8_t kUntouched = 0xEE;

struct Picture {
    int w, h, c;
    // Rows follow each other without padding, w * h * c bytes in all.
    std::vector<uint8_t> bytes;
    // Clamps to the picture, so column -1 reads column 0 and column w reads column w - 1. The
    // references rely on this to ask for neighbours past an edge without testing first.
    uint32_t at(int x, int y) const
    {
        x = std::min(std::max(x, 0), w - 1);
        y = std::min(std::max(y, 0), h - 1);
        uint32_t v = 0;
        std::memcpy(&v, &bytes[(static_cast<size_t>(y) * w + x) * c], static_cast<size_t>(c));
        return v;
    }
};

Picture randomPicture(int w, int h, int c, unsigned seed)
{
    std::mt19937 random(seed);
    Picture p{w, h, c, std::vector<uint8_t>(static_cast<size_t>(w * h * c))};
    for (uint8_t& b : p.bytes)
        b = static_cast<uint8_t>(random());
    return p;
}

// A picture image working on a copy of the picture's bytes.
struct Image {
    // Declared before image, whose constructor takes bytes.data(). The image works on this copy,
    // so the Picture stays as it was for the comparison.
    std::vector<uint8_t> bytes;
    ilMBMemoryImg image;
    explicit Image(const Picture& p)
        : bytes(p.bytes), image(bytes.data(), ilSize(p.w, p.h, 1, p.c), ilUInt8, ilInterleaved)
    {}
};

// Channel 0 is the lowest byte: channel(0x44332211, 2) is 0x33.
uint32_t channel(uint32_t v, int k) { return (v >> (8 * k)) & 0xFF; }

// ---- the reference ----

int roundAway(double v) { return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// Packs the four cubic B-spline weights for fraction i, leftmost neighbour in the low byte. The
// weights are scaled to 256 and rounded one by one, so their sum can miss 256 and has to be
// repaired.
uint32_t referenceWeights(int i)
{
    const float k = 0.16666667f;
    auto nearW = [&](float t) { return ((3 * t - 6) * t * t + 4) * k; };
    auto farW = [&](float t) { return (((-t + 6) * t - 12) * t + 8) * k; };
    // The middle of slot i, (2i + 1) / 512, so no slot sits exactly on a pixel: i = 0 gives 1/512.
    const float t = static_cast<float>(2 * i + 1) * 0.001953125f;
    const float w[4] = {farW(t + 1), nearW(t), nearW(1 - t), farW(2 - t)};
    int b[4];
    for (int j = 0; j < 4; ++j)
        b[j] = static_cast<int>(w[j] * 256 + 0.5f);
    // The mask lets one addition serve both ways: a sum of 255 gives 1, while a sum of 257 gives
    // 255, which under the second mask takes 1 away. The repair goes to the smaller middle weight,
    // or to b[2] when they are equal.
    const int r = (256 - b[0] - b[1] - b[2] - b[3]) & 255;
    if (r != 0)
        (b[1] < b[2] ? b[1] : b[2]) = (b[1] < b[2] ? b[1] + r : b[2] + r) & 255;
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

struct Extent {
    float x, y, w, h;
    // outX and outY are the rectangle's start in the whole scaled picture, not in the buffer; outW
    // and outH count the pixels that still fit the buffer after dx and dy.
    int outX, outY, outW, outH;
};

// Clamps the corner before the size, so the room left, W - x, is at least one pixel. The rectangle
// (20.5, 1, 9, 30) of a 23 x 17 picture becomes (20.5, 1, 2.5, 16); at scale 0.5 it starts at
// column 10, row 1 and covers 2 x 8 pixels.
Extent extentOf(float x, float y, float w, float h, float sx, float sy, int dx, int dy, int dw, int dh, int W, int H)
{
    x = std::min(std::max(x, 0.0f), float(W - 1));
    y = std::min(std::max(y, 0.0f), float(H - 1));
    w = std::min(std::max(w, 0.0f), float(W) - x);
    h = std::min(std::max(h, 0.0f), float(H) - y);
    Extent e{x, y, w, h, roundAway(sx * x), roundAway(sy * y), 0, 0};
    e.outW = std::min(static_cast<int>(std::ceil(w * sx)), dw - dx);
    e.outH = std::min(static_cast<int>(std::ceil(h * sy)), dh - dy);
    return e;
}

// Source positions (24.8) of destination indices first..last of one axis.
struct AxisTable {
    int first;
    std::vector<int> entries;
    // The checked at() makes an index outside first..last throw, also one below first, whose
    // difference becomes a huge size_t.
    int operator[](int i) const { return entries.at(static_cast<size_t>(i - first)); }
};

// Index i reads position i / factor - 0.5, held between 0 and size - 2 so that the right neighbour
// exists. With factor 2 and size 4 the entries begin 0, 0, 128, 256 and never pass 512, which is
// column 2 with no fraction.
AxisTable axisTable(float factor, int s0, int s1, int size)
{
    AxisTable t{roundAway(double(factor) * s0), {}};
    const int last = roundAway(double(factor) * s1);
    // The position is carried on by adding 1 / factor; computing it afresh for each index could
    // round differently in the last bits.
    double u = t.first / double(factor) - 0.5;
    for (int i = t.first; i <= last; ++i, u += 1.0 / factor)
        t.entries.push_back(static_cast<int>(std::min(std::max(u, 0.0), double(size - 2)) * 256 + 0.5));
    return t;
}

// Writes the low c bytes of v without any bounds check, so callers keep x and y inside the buffer.
void put(std::vector<uint8_t>& out, int c, int dw, int x, int y, uint32_t v)
{
    std::memcpy(&out[(static_cast<size_t>(y) * dw + x) * c], &v, static_cast<size_t>(c));
}

// Each row is cut to 8 bits before the rows are blended, so the result can be one below a blend
// with a single shift. For 10, 20, 30, 40 with fx = 64 and fy = 200 the rows give 12 and 32 and
// the result is 27; one shift by 16 at the end would give 28.
uint32_t blend4(uint32_t a, uint32_t b, uint32_t c, uint32_t d, int fx, int fy)
{
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
        const uint32_t t = (channel(a, k) * (256 - fx) + channel(b, k) * fx) >> 8;
        const uint32_t u = (channel(c, k) * (256 - fx) + channel(d, k) * fx) >> 8;
        out |= ((t * (256 - fy) + u * fy) >> 8) << (8 * k);
    }
    return out;
}

void referenceBilinear4(const Picture& p, const Extent& e, float sx, float sy, int dx, int dy, int dw,
                        std::vector<uint8_t>& out)
{
    const float rx = 1.0f / sx, ry = 1.0f / sy;
    const int64_t stepX = int64_t(65536.0f * rx + 0.5f), stepY = int64_t(65536.0f * ry + 0.5f);
    // No half-pixel shift here, unlike the tables: at scale 2 column 1 reads position 0.5, not 0.
    int64_t posX0 = int64_t(float(e.outX) * rx * 65536.0f), posY = int64_t(float(e.outY) * ry * 65536.0f);
    const int64_t maxX = int64_t(p.w - 1) << 16, maxY = int64_t(p.h - 1) << 16;
    int outW = e.outW, tail = 0;
    // Splits off the columns whose steps would run past the last source column. Two pixels
    // enlarged to four have a step of 32768 and a limit of 65536, so tail = (131072 - 65536) /
    // 32768 = 2 and two ordinary columns remain.
    if (posX0 + stepX * outW > maxX) {
        tail = int(std::ceil(double(posX0 + stepX * outW - maxX) / double(stepX)));
        tail = std::min(tail, outW);
        outW -= tail;
    }
    posX0 = std::min(posX0, maxX);
    posY = std::min(posY, maxY);
    // Holding posY at the last row makes any further destination rows repeat it.
    for (int j = 0; j < e.outH; ++j, posY = std::min(posY + stepY, maxY)) {
        const int yi = int(std::min<int64_t>(posY >> 16, p.h - 1));
        // The last source row has no row below, so it is blended with itself at fraction 0.
        int fy = int((posY >> 8) & 0xFF), below = yi + 1;
        if (yi == p.h - 1)
            below = yi, fy = 0;
        int64_t pos = posX0;
        for (int k = 0; k < outW + tail; ++k) {
            if (k < outW) {
                const int xi = int(pos >> 16), fx = int((pos >> 8) & 0xFF);
                put(out, 4, dw, dx + k, dy + j,
                    blend4(p.at(xi, yi), p.at(xi + 1, yi), p.at(xi, below), p.at(xi + 1, below), fx, fy));
                pos += stepX;
                continue;
            }
            // pos no longer advances in the tail, so all tail columns read the same position,
            // which is at most the last column.
            const int xi = int(pos >> 16);
            int fx = int((pos >> 8) & 0xFF), tb = below, tfy = fy;
            if (xi == p.w - 1) {
                fx = 0;
                // In the last column the blend downwards is dropped from row h - 2 on. Enlarging 2
                // x 2 by two, row 1 of the tail is pixel (1, 0) unchanged, while column 0 of that
                // row is half way between the two source rows.
                if (yi >= std::max(p.h - 2, 0))
                    tb = yi, tfy = 0;
            }
            put(out, 4, dw, dx + k, dy + j,
                fx || tfy ? blend4(p.at(xi, yi), p.at(xi + 1, yi), p.at(xi, tb), p.at(xi + 1, tb), fx, tfy)
                          : p.at(xi, yi));
        }
    }
}

void referenceTables(const Picture& p, const Extent& e, float sx, float sy, int dx, int dy, int dw, bool cubic,
                     std::vector<uint8_t>& out)
{
    // The tables start at the rectangle rounded outwards to whole pixels, while the loops index
    // them by outX + i and outY + j, so both must use the same rounding of scaled positions.
    const AxisTable tx = axisTable(sx, int(std::floor(e.x)), int(std::ceil(e.x + e.w)), p.w);
    const AxisTable ty = axisTable(sy, int(std::floor(e.y)), int(std::ceil(e.y + e.h)), p.h);
    for (int j = 0; j < e.outH; ++j) {
        const int ey = ty[e.outY + j], yi = ey >> 8, fy = ey & 0xFF;
        for (int i = 0; i < e.outW; ++i) {
            // Entries are 24.8 positions: 384 is pixel 1 with fraction 128.
            const int ex = tx[e.outX + i], xi = ex >> 8, fx = ex & 0xFF;
            uint32_t v = 0;
            for (int k = 0; k < p.c; ++k) {
                uint32_t r;
                if (!cubic) {
                    const uint32_t a = channel(p.at(xi, yi), k), b = channel(p.at(xi + 1, yi), k);
                    const uint32_t c = channel(p.at(xi, yi + 1), k), d = channel(p.at(xi + 1, yi + 1), k);
                    // Keeps full precision until the one shift by 16, unlike blend4.
                    r = ((a * (256 - fx) + b * fx) * (256 - fy) + (c * (256 - fx) + d * fx) * fy) >> 16;
                } else {
                    const uint32_t wx = referenceWeights(fx), wy = referenceWeights(fy);
                    uint32_t sum = 0;
                    for (int row = 0; row < 4; ++row) {
                        uint32_t s = 0;
                        for (int col = 0; col < 4; ++col)
                            s += channel(p.at(xi - 1 + col, yi - 1 + row), k) * channel(wx, col);
                        // Each row's sum is cut to 8 bits before its vertical weight is applied,
                        // so the order, rows first and then columns, is part of the result.
                        sum += std::min(s, 65535u) >> 8 << 0 ? (std::min(s, 65535u) >> 8) * channel(wy, row) : 0;
                    }
                    // With weights that sum to 256 white stays white: 255 * 256 = 65280, and the
                    // shift returns 255.
                    r = std::min(sum, 65535u) >> 8;
                }
                v |= r << (8 * k);
            }
            put(out, p.c, dw, dx + i, dy + j, v);
        }
    }
}

std::vector<uint8_t> drawn(const Picture& p, int filter, float sx, float sy, float x, float y, float w, float h, int dx,
                           int dy, int dw, int dh)
{
    Image img(p);
    // Both filters are set, so the result does not depend on which of them the read picks for this
    // scale.
    img.image.minifyFilter = img.image.magnifyFilter = filter;
    img.image.setDrawScale(sx, sy);
    std::vector<uint8_t> out(static_cast<size_t>(dw * dh * p.c), kUntouched);
    EXPECT_EQ(img.image.resampleRect(x, y, w, h, out.data(), dx, dy, dw, dh), 0);
    return out;
}

}  // namespace

TEST(BSplineTable, EntriesAndSums)
{
    const uint32_t* table = bsplineWeights();
    EXPECT_EQ(table[0], 0x002BAB2Au);
    // Fraction 128 needs the repair: the rounded weights are 5, 122, 123 and 5, a sum of 255, and
    // the missing 1 raises 122 to 123 = 0x7B.
    EXPECT_EQ(table[128], 0x057B7B05u);
    for (int i = 0; i < 256; ++i) {
        const uint32_t w = table[i];
        // A sum other than 256 would brighten or darken even a uniform picture.
        EXPECT_EQ(channel(w, 0) + channel(w, 1) + channel(w, 2) + channel(w, 3), 256u) << i;
        EXPECT_EQ(w, referenceWeights(i)) << i;
    }
}

TEST(ScaledRead, KernelsMatchTheReference)
{
    const float scales[][2] = {{0.25f, 0.25f}, {0.5f, 0.5f}, {0.75f, 0.75f}, {1.3f, 1.3f}, {2, 2},
                               {3, 3},         {4, 4},       {0.5f, 3},      {4, 0.25f}};
    // The second rectangle has fractional edges; the third runs past the right and lower edges of
    // the 23 x 17 picture and must be clamped.
    const float rects[][4] = {{0, 0, 23, 17}, {2.5f, 3.25f, 11, 7.5f}, {20.5f, 1, 9, 30}};
    for (int c : {1, 4}) {
        const Picture p = randomPicture(23, 17, c, 7u + c);
        for (int filter : {1, 2}) {
            for (const auto& s : scales) {
                for (const auto& r : rects) {
                    const int dx = 1, dy = 2;
                    // Larger than any of the results, so the margin on each side has to keep its
                    // marker bytes.
                    const int dw = int(std::ceil(23 * s[0])) + 3, dh = int(std::ceil(17 * s[1])) + 4;
                    const std::vector<uint8_t> ours =
                        drawn(p, filter, s[0], s[1], r[0], r[1], r[2], r[3], dx, dy, dw, dh);
                    std::vector<uint8_t> expected(ours.size(), kUntouched);
                    const Extent e = extentOf(r[0], r[1], r[2], r[3], s[0], s[1], dx, dy, dw, dh, p.w, p.h);
                    // Four-channel bilinear is the one combination that walks in 16.16 steps; the
                    // others read the position tables.
                    if (filter == 1 && c == 4)
                        referenceBilinear4(p, e, s[0], s[1], dx, dy, dw, expected);
                    else
                        referenceTables(p, e, s[0], s[1], dx, dy, dw, filter == 2, expected);
                    ASSERT_EQ(ours, expected) << "channels " << c << " filter " << filter << " scale " << s[0] << "x"
                                              << s[1] << " rect " << r[0] << "," << r[1];
                }
            }
        }
    }
}

TEST(ScaledRead, IdentityPlacementIsAPlainCopy)
{
    const Picture p = randomPicture(8, 6, 4, 3);
    // Cubic is requested, yet the pixels must come through unblended, and the fractions of the
    // rectangle are dropped rather than rounded.
    const std::vector<uint8_t> out = drawn(p, 2, 1, 1, 2.7f, 1.2f, 4.9f, 3.99f, 1, 1, 6, 5);
    // The truncated box (2, 1, 4, 3) lands at (1, 1).
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            uint32_t v;
            std::memcpy(&v, &out[(y * 6 + x) * 4], 4);
            const bool inside = x >= 1 && x < 5 && y >= 1 && y < 4;
            EXPECT_EQ(v, inside ? p.at(x + 1, y) : 0xEEEEEEEEu) << x << "," << y;
        }
    }
}

TEST(ScaledRead, VeryLargeScaleFillsFromOnePixel)
{
    const Picture p = randomPicture(5, 5, 4, 11);
    // The source height is 0, yet everything from (2, 1) to the end of the buffer is filled with
    // pixel (3, 2), the truncated corner of the rectangle.
    const std::vector<uint8_t> out = drawn(p, 1, 5000, 5000, 3.6f, 2.2f, 0.1f, 0, 2, 1, 6, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            uint32_t v;
            std::memcpy(&v, &out[(y * 6 + x) * 4], 4);
            EXPECT_EQ(v, (x >= 2 && y >= 1) ? p.at(3, 2) : 0xEEEEEEEEu) << x << "," << y;
        }
    }
}

TEST(ScaledRead, BilinearEnlargementByTwo)
{
    // One channel: columns 0 and 1 both read position 0, column 2 reads 0.5.
    Picture one{4, 2, 1, {10, 30, 50, 70, 90, 110, 130, 150}};
    const std::vector<uint8_t> a = drawn(one, 1, 2, 2, 0, 0, 4, 2, 0, 0, 8, 4);
    EXPECT_EQ(a[0], 10);
    EXPECT_EQ(a[1], 10);
    EXPECT_EQ(a[2], 20);
    // Four channels: column 1 reads position 0.5, row 1 reads 0.5.
    Picture four{2, 2, 4, {0, 100, 200, 255, 100, 200, 0, 255, 40, 40, 40, 40, 80, 80, 80, 80}};
    const std::vector<uint8_t> b = drawn(four, 1, 2, 2, 0, 0, 2, 2, 0, 0, 4, 4);
    const uint8_t column1[4] = {50, 150, 100, 255};
    EXPECT_EQ(0, std::memcmp(&b[4], column1, 4));
    // Half way between the rows (0, 100, 200, 255) and (40, 40, 40, 40); the last channel is
    // 147.5, cut to 147.
    const uint8_t row1[4] = {20, 70, 120, 147};
    EXPECT_EQ(0, std::memcmp(&b[4 * 4], row1, 4));
}

TEST(ScaledRead, UnknownFilterActsAsNearest)
{
    for (int c : {1, 4}) {
        const Picture p = randomPicture(9, 7, c, 5);
        EXPECT_EQ(drawn(p, 7, 1.7f, 0.6f, 0, 0, 9, 7, 0, 0, 16, 5), drawn(p, 0, 1.7f, 0.6f, 0, 0, 9, 7, 0, 0, 16, 5));
        // Shows that this size and scale do tell filters apart, without which the equality above
        // would prove little.
        EXPECT_NE(drawn(p, 1, 1.7f, 0.6f, 0, 0, 9, 7, 0, 0, 16, 5), drawn(p, 0, 1.7f, 0.6f, 0, 0, 9, 7, 0, 0, 16, 5));
    }
}

TEST(ScaledRead, ColorTransformAppliesEvenAtScaleOne)
{
    const Picture p = randomPicture(4, 3, 4, 9);
    Image img(p);
    img.image.setColorTransform(0.502f, 0.502f, 0.502f, 0.502f, 0, 0, 0, 0);
    // The factor 0.502 becomes 128 in each channel, so the read should halve each byte, 255
    // becoming 127. A plain copy, as used for other reads at scale one, would leave the multiplier
    // out.
    ASSERT_EQ(img.image.getColorMultiplier(), 0x80808080u);
    std::vector<uint8_t> out(4 * 3 * 4);
    // Bilinear at scale one samples every pixel exactly.
    EXPECT_EQ(img.image.resampleRect(0, 0, 4, 3, out.data(), 0, 0, 4, 3), 0);
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i], p.bytes[i] * 128 >> 8) << i;

    // An addend in the top byte alone changes nothing.
    std::vector<uint8_t> box(p.bytes);
    applyColorTransformBox(0, 0, 4, 3, box.data(), 4, 0xFFFFFFFF, 0x7F000000);
    EXPECT_EQ(box, p.bytes);
}

TEST(ScaledRead, NegativeDestinationOffsetIsClipped)
{
    for (int c : {1, 4}) {
        for (int filter : {0, 1, 2}) {
            const Picture p = randomPicture(10, 8, c, 21);
            const std::vector<uint8_t> whole = drawn(p, filter, 2, 2, 0, 0, 10, 8, 0, 0, 20, 16);
            // A guard band before and after the buffer must stay untouched.
            const int dw = 12, dh = 9, guard = 64;
            std::vector<uint8_t> band(static_cast<size_t>(dw * dh * c + 2 * guard), kUntouched);
            Image img(p);
            img.image.minifyFilter = img.image.magnifyFilter = filter;
            img.image.setDrawScale(2, 2);
            EXPECT_EQ(img.image.resampleRect(0, 0, 10, 8, band.data() + guard, -3, -2, dw, dh), 0);
            for (int i = 0; i < guard; ++i) {
                ASSERT_EQ(band[i], kUntouched);
                ASSERT_EQ(band[band.size() - 1 - i], kUntouched);
            }
            for (int y = 0; y < dh; ++y)
                for (int x = 0; x < dw; ++x)
                    for (int k = 0; k < c; ++k)
                        ASSERT_EQ(band[guard + (y * dw + x) * c + k], whole[((y + 2) * 20 + x + 3) * c + k])
                            << "filter " << filter << " at " << x << "," << y;
        }
    }
}

TEST(ScaledRead, NullBufferAndEmptySizes)
{
    const Picture p = randomPicture(4, 4, 4, 1);
    Image img(p);
    img.image.setDrawScale(2, 2);
    // A null destination is refused with 18, and the image keeps that code as its status.
    EXPECT_EQ(img.image.resampleRect(0, 0, 4, 4, nullptr, 0, 0, 8, 8), 18);
    EXPECT_EQ(img.image.getStatus(), 18);
    std::vector<uint8_t> out(16, kUntouched);
    // A negative source width or a buffer without columns is no error: the read returns 0 and
    // writes nothing.
    EXPECT_EQ(img.image.resampleRect(0, 0, -4, 4, out.data(), 0, 0, 2, 2), 0);
    EXPECT_EQ(img.image.resampleRect(0, 0, 4, 4, out.data(), 0, 0, 0, 2), 0);
    EXPECT_EQ(out, std::vector<uint8_t>(16, kUntouched));
}

TEST(ScaledRead, TransformedReadFollowsTheDrawOffset)
{
    const Picture p = randomPicture(6, 6, 4, 2);
    Image img(p);
    img.image.minifyFilter = 0;
    img.image.setDrawScale(0.5f, 0.5f);
    img.image.setDrawOffset(-1, 1);
    std::vector<uint8_t> out(5 * 5 * 4, kUntouched);
    EXPECT_EQ(img.image.resampleTransformed(0, 0, 6, 6, out.data(), 5, 5), 0);
    // gx = 1 and gy = -1: the first two source rows (one destination row)
    // are skipped and drawing starts at column 1, row 0.
    uint32_t first;
    std::memcpy(&first, &out[(0 * 5 + 1) * 4], 4);
    // Nearest samples at k / 0.5 + 0.5, so destination row 1 of the scaled picture reads 2.5,
    // source row 2, and column 0 reads source column 0.
    EXPECT_EQ(first, p.at(0, 2));
    EXPECT_EQ(out[0], kUntouched);
}

// Our nearest sample sits at k / s + 0.5, ImageMagick's point filter at
// (k + 0.5) / s: the chosen source pixels differ by at most one.
TEST(ScaledRead, NearestAgreesWithImageMagickPointFilter)
{
    const int w = 40, h = 32;
    Picture p{w, h, 4, std::vector<uint8_t>(w * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            put(p.bytes, 4, w, x, y, uint32_t(x) | uint32_t(y) << 8 | 0xFF000000u);
    const std::string in = testtool::tempPath("nearest-in.rgba");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before convert opens it.
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(p.bytes.data()), p.bytes.size());
    for (float s : {0.5f, 0.75f, 1.5f, 2.0f}) {
        const int ow = int(w * s), oh = int(h * s);
        const std::string out = testtool::tempPath("nearest-out.rgba");
        // Raw rgba data has no header, so size and depth must come before the input name; the
        // exclamation mark forces the exact output size whatever the aspect ratio.
        ASSERT_EQ(testtool::run({"/usr/bin/convert", "-size", std::to_string(w) + "x" + std::to_string(h), "-depth",
                                 "8", "rgba:" + in, "-filter", "point", "-resize",
                                 std::to_string(ow) + "x" + std::to_string(oh) + "!", "-depth", "8", "rgba:" + out}),
                  0);
        std::ifstream file(out, std::ios::binary);
        const std::vector<uint8_t> theirs{std::istreambuf_iterator<char>(file), {}};
        // Has to stop the test on a mismatch, since the loops below index theirs by our own size.
        ASSERT_EQ(theirs.size(), size_t(ow * oh * 4));
        const std::vector<uint8_t> ours = drawn(p, 0, s, s, 0, 0, float(w), float(h), 0, 0, ow, oh);
        for (int y = 0; y < oh; ++y) {
            for (int x = 0; x < ow; ++x) {
                const int i = y * ow + x;
                EXPECT_LE(std::abs(ours[4 * i + 1] - theirs[4 * i + 1]), 1) << "scale " << s << " at " << x << "," << y;
                // The last columns may repeat the last sample that stays
                // inside the picture's last pixel position.
                if (x >= ow - 2 && ours[4 * i] == ours[4 * (i - 1)])
                    continue;
                // At scale 2, column 3 is sampled at 2.0 here and at 1.75 there, so columns 2 and
                // 1 are both right.
                EXPECT_LE(std::abs(ours[4 * i] - theirs[4 * i]), 1) << "scale " << s << " at " << x << "," << y;
            }
        }
    }
}

namespace {

struct DebugCode : PaintCoreHostCallbacks {
    int code = 0;
    int debugSwitch() override { return code; }
};

}  // namespace

TEST(PlacedDraw, ScalesACallersBufferAndHonoursTheDebugSwitch)
{
    const Picture p = randomPicture(6, 4, 4, 17);
    ilPlacedDraw draw;
    draw.source = p.bytes.data();
    draw.width = 6, draw.height = 4;
    draw.x = 0, draw.y = 0, draw.w = 6, draw.h = 4;
    draw.sx = draw.sy = 2;
    draw.dw = 12, draw.dh = 8;
    std::vector<uint8_t> placed(12 * 8 * 4, kUntouched);
    draw.destination = placed.data();
    drawBufferPlaced(draw);
    // The filters of draw were left as constructed, so this also pins bilinear as their default.
    EXPECT_EQ(placed, drawn(p, 1, 2, 2, 0, 0, 6, 4, 0, 0, 12, 8));

    // Code 8222 turns both filters to nearest.
    DebugCode host;
    host.code = 8222;
    PaintCoreHostCallbacks::install(&host);
    drawBufferPlaced(draw);
    // Cleared before host goes out of scope, and before the plain read below, which must not
    // depend on the switch.
    PaintCoreHostCallbacks::install(nullptr);
    EXPECT_EQ(placed, drawn(p, 0, 2, 2, 0, 0, 6, 4, 0, 0, 12, 8));
}

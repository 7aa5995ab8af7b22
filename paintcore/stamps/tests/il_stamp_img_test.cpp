#include "paintcore/stamps/il_stamp_img.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/stamps/profile_factory.h"
#include "paintcore/stamps/solid_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace paintcore;

namespace {

constexpr double kPi = 3.14159265358979;

// A counted object's one reference for the duration of a test.
struct StampHolder {
    Stamp* stamp = new Stamp;
    StampHolder() { stamp->Ref(); }
    ~StampHolder() { stamp->Unref(); }
    Stamp* operator->() const { return stamp; }
};

struct DabPixels {
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> bytes;
    int At(int x, int y, int ch = 3) const { return bytes[(static_cast<size_t>(y) * width + x) * channels + ch]; }
};

DabPixels Read(ILStampImg& image)
{
    DabPixels out;
    out.width = image.getWidth();
    out.height = image.getHeight();
    out.channels = image.getCsize();
    out.bytes.resize(static_cast<size_t>(out.width) * out.height * out.channels);
    EXPECT_EQ(image.readTileBox(0, 0, 0, out.width, out.height, 1, out.bytes.data()), 0);
    return out;
}

ilMemoryImg* NewImage(int w, int h, int channels)
{
    return new ilMemoryImg(ilSize(w, h, 1, channels), ilUInt8, ilInterleaved);
}

TEST(ILStampImg, SmallRoundDabWithASmoothedEdge)
{
    StampHolder stamp;
    ILStampImg image(stamp.stamp);
    const DabPixels dab = Read(image);
    EXPECT_EQ(image.GetLutSize(), 80);
    ASSERT_EQ(dab.width, 11);
    ASSERT_EQ(dab.height, 11);
    EXPECT_EQ(image.GetGeneratorIndex(), 0);
    EXPECT_EQ(std::string(image.getClassName()), "IL Stamp");

    // Opaque black: only the alpha byte carries the coverage.
    int peak = 0;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) {
            EXPECT_EQ(dab.At(x, y, 0), 0);
            peak = std::max(peak, dab.At(x, y));
            EXPECT_EQ(dab.At(x, y), dab.At(10 - x, y)) << x << "," << y;
            EXPECT_EQ(dab.At(x, y), dab.At(y, x)) << x << "," << y;
        }
    EXPECT_EQ(dab.At(5, 5), peak);
    EXPECT_GT(peak, 250);
    EXPECT_EQ(dab.At(0, 0), 0);

    const uint16_t* row = image.GetProfileRow();
    for (int i = 88; i < ILStampImg::kProfileRowEntries; ++i)
        ASSERT_EQ(row[i], 0) << i;
    // The smoothed edge falls over about one pixel (16 distance units)
    // around distance index 80.
    EXPECT_GT(row[72], row[80]);
    EXPECT_GT(row[80], 0);
}

TEST(ILStampImg, OpacityPicksALevel)
{
    StampHolder stamp;
    ILStampImg image(stamp.stamp);
    struct Case {
        float opacity;
        int level;
    };
    for (const Case& c : {Case{0.5f, 18}, Case{0.03f, 2}, Case{1, 24}}) {
        stamp->SetOpacity(c.opacity);
        Read(image);
        EXPECT_EQ(image.GetLevel(), c.level) << c.opacity;
    }
}

TEST(ILStampImg, FollowsTheStampLazily)
{
    StampHolder stamp;
    ILStampImg image(stamp.stamp);
    EXPECT_EQ(Read(image).width, 11);
    stamp->SetSize(20);
    stamp->SetAspect(0.5f);
    const DabPixels ellipse = Read(image);
    EXPECT_EQ(ellipse.width, 41);
    EXPECT_EQ(ellipse.height, 21);
    EXPECT_EQ(image.GetGeneratorIndex(), kDabGeneratorTransformed);
    EXPECT_GT(ellipse.At(20, 10), 250);
    EXPECT_GT(ellipse.At(38, 10), 0);
    EXPECT_EQ(ellipse.At(20, 0), 0);

    // Colour: the table multiplies the premultiplied colour by the coverage.
    stamp->SetColor(1, 0.5f, 0, 1);
    const DabPixels red = Read(image);
    EXPECT_EQ(red.At(20, 10, 0), 255 * 255 >> 8);
    EXPECT_EQ(red.At(20, 10, 1), 127 * 255 >> 8);
    EXPECT_EQ(red.At(20, 10, 2), 0);
    EXPECT_EQ(red.At(20, 10, 3), 255 * 255 >> 8);

    testing::internal::CaptureStdout();
    stamp->SetFlags(2);
    stamp->SetMode(3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "SID: Unexpected change in stamp\nSID: Unexpected change in stamp\n");
}

TEST(ILStampImg, LargeRadiusIsClampedWithAWarning)
{
    StampHolder stamp;
    stamp->SetQuantised(false);
    stamp->SetSize(300);
    ILStampImg image(stamp.stamp);
    testing::internal::CaptureStdout();
    const int width = image.getWidth();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "SID: Warning -- clamping stamp radius. (300.000000)\n");
    EXPECT_EQ(width, 511);
    EXPECT_EQ(image.GetLutSize(), 4095);
}

TEST(ILStampImg, NoPaintImageMeansNoPixels)
{
    StampHolder stamp;
    stamp->SetPaintSource(nullptr);
    ILStampImg image(stamp.stamp);
    uint8_t pixel[4];
    EXPECT_EQ(image.readTileBox(0, 0, 0, 1, 1, 1, pixel), ilNoSource);
    stamp->SetColor(0, 0, 0, 1);
    EXPECT_EQ(image.readTileBox(0, 0, 0, 1, 1, 1, pixel), 0);
}

// 2π ∫ trunc(255 p(ρ/R)) ρ dρ by the midpoint rule, over the disc where the
// profile reaches 0: its quantised size in profile units, at 4095 units per
// 255.5 pixels. Coverage bytes are truncated, which costs a thin profile
// (the spline) over 1 % against the untruncated integral.
double IntegratedCoverage(GenericFunction& profile, double radius)
{
    const double extent = StampLutSize(radius) / 4095.0 * 255.5;
    const int steps = 20000;
    double sum = 0;
    for (int i = 0; i < steps; ++i) {
        const double x = (i + 0.5) / steps;
        sum += std::floor(255 * std::clamp(static_cast<double>(profile.EvaluateDouble(x)), 0.0, 1.0)) * x;
    }
    return 2 * kPi * extent * extent * sum / steps;
}

TEST(ILStampImg, RoundDabCoverageMatchesTheProfileIntegral)
{
    for (int index = 0; index < kBuiltinProfiles; ++index) {
        for (float radius : {8.0f, 13.0f, 40.0f, 100.0f, 255.0f}) {
            StampHolder stamp;
            GenericFunction* profile = MakeBuiltinProfile(index, radius);
            stamp->SetProfile(profile);
            stamp->SetSize(radius);
            ILStampImg image(stamp.stamp);
            const DabPixels dab = Read(image);
            // Opaque black through the colour table: alpha = 255 k >> 8,
            // which is k - 1 for every coverage k from 1 to 255.
            double total = 0;
            for (int y = 0; y < dab.height; ++y)
                for (int x = 0; x < dab.width; ++x)
                    total += dab.At(x, y) > 0 ? dab.At(x, y) + 1 : 0;
            const double expected = IntegratedCoverage(*profile, radius);
            // Small dabs sample rings about a pixel wide at pixel centres,
            // and their smoothed profile row truncates once more.
            const double tolerance = radius < 20 ? 0.025 : 0.01;
            EXPECT_NEAR(total / expected, 1.0, tolerance) << "profile " << index << " radius " << radius;
        }
    }
}

TEST(ILStampImg, EllipticDabFollowsAspectAndRotation)
{
    for (float aspect : {0.3f, 0.5f, 0.8f}) {
        for (float rotation : {0.0f, 30.0f, 76.0f, 135.0f, 180.0f}) {
            StampHolder stamp;
            stamp->SetSize(40);
            stamp->SetAspect(aspect);
            stamp->SetRotation(rotation);
            ILStampImg image(stamp.stamp);
            const DabPixels dab = Read(image);
            double m = 0, mx = 0, my = 0;
            for (int y = 0; y < dab.height; ++y)
                for (int x = 0; x < dab.width; ++x) {
                    m += dab.At(x, y);
                    mx += dab.At(x, y) * x;
                    my += dab.At(x, y) * y;
                }
            mx /= m;
            my /= m;
            double sxx = 0, syy = 0, sxy = 0;
            for (int y = 0; y < dab.height; ++y)
                for (int x = 0; x < dab.width; ++x) {
                    const double w = dab.At(x, y);
                    sxx += w * (x - mx) * (x - mx);
                    syy += w * (y - my) * (y - my);
                    sxy += w * (x - mx) * (y - my);
                }
            const double axis = 0.5 * std::atan2(2 * sxy, sxx - syy) * 180 / kPi;
            const double quantised = 3 * std::trunc(rotation / 3 + 0.5);
            double difference = std::fmod(std::fabs(axis - quantised), 180.0);
            difference = std::min(difference, 180 - difference);
            EXPECT_LT(difference, 3.0) << aspect << " " << rotation << " axis " << axis;
            const double spread = std::sqrt(std::pow(sxx - syy, 2) + 4 * sxy * sxy);
            const double ratio = std::sqrt((sxx + syy - spread) / (sxx + syy + spread));
            EXPECT_NEAR(ratio / aspect, 1.0, 0.05) << aspect << " " << rotation;
        }
    }
}

TEST(ILStampImg, TexturedPaintImageIsReadThroughTheDabsOwnShape)
{
    // A rotated dab over a paint image that is not square: the paint pixel
    // read at each dab pixel follows the dab's inverse shape scaled to the
    // image, the same mapping as without a texture.
    ilMemoryImg* paint = NewImage(64, 32, 4);
    auto* bytes = static_cast<uint8_t*>(paint->getBuffer());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = bytes + (y * 64 + x) * 4;
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 8);
            p[2] = 0;
            p[3] = 255;
        }
    ilMemoryImg* grey = NewImage(41, 41, 1);
    std::fill_n(static_cast<uint8_t*>(grey->getBuffer()), 41 * 41, 255);

    StampHolder stamp;
    stamp->SetProfile(new SolidProfile(1));
    stamp->SetSize(20);
    stamp->SetRotation(30);
    stamp->SetPaintSource(new ImagePaintObj(paint));
    stamp->SetTexture(new ImagePaintObj(grey));
    ILStampImg image(stamp.stamp);
    const DabPixels dab = Read(image);
    ASSERT_EQ(image.GetGeneratorIndex(), 7);

    StampMatrix unit = image.GetShapeMatrix();
    ASSERT_TRUE(unit.Invert());
    int checked = 0;
    for (int y = 0; y < dab.height; ++y)
        for (int x = 0; x < dab.width; ++x) {
            if (dab.At(x, y, 3) == 0)
                continue;
            const double dx = x - dab.width / 2, dy = y - dab.height / 2;
            const double px = 32 + 32 * (unit.a * dx + unit.b * dy);
            const double py = 16 + 16 * (unit.c * dx + unit.d * dy);
            // Coverage 254 of 256 scales the coded position a little.
            EXPECT_NEAR(dab.At(x, y, 0) * 256.0 / 254 / 4, px, 1.5) << x << "," << y;
            EXPECT_NEAR(dab.At(x, y, 1) * 256.0 / 254 / 8, py, 1.5) << x << "," << y;
            ++checked;
        }
    EXPECT_GT(checked, 900);
}

// A stamp image keeps the colour table it made while the paint colour's bytes
// stay the same. Whatever colours it is taken through, and whichever stamp it
// is pointed at next, its dab matches a fresh image's, which builds its table
// anew.
TEST(ILStampImg, KeptColourTableGivesTheDabOfAFreshOne)
{
    struct Colour {
        float r, g, b, a;
    };
    const Colour sequence[] = {{0, 0, 0, 1},       {0, 0, 0, 1},    {1, 0.5f, 0, 1},   {0, 0, 0, 1},
                               {1, 0.5f, 0, 0.5f}, {1, 0.5f, 0, 1}, {0.2f, 0.9f, 1, 1}, {0.2f, 0.9f, 1, 1}};
    StampHolder painted;
    painted->SetSize(6);
    ILStampImg kept(painted.stamp);
    for (const Colour& c : sequence) {
        painted->SetColor(c.r, c.g, c.b, c.a);
        StampHolder alike;
        alike->SetSize(6);
        alike->SetColor(c.r, c.g, c.b, c.a);
        ILStampImg fresh(alike.stamp);
        EXPECT_EQ(Read(kept).bytes, Read(fresh).bytes) << c.r << " " << c.g << " " << c.b << " " << c.a;
    }

    // Pointed from one stamp to another and back, as the stamp image cache
    // hands its images out, with the colours apart and then alike.
    StampHolder other;
    other->SetSize(6);
    other->SetColor(0, 0, 1, 1);
    for (int round = 0; round < 2; ++round) {
        for (Stamp* s : {other.stamp, painted.stamp, other.stamp}) {
            kept.SetStamp(s);
            ILStampImg fresh(s);
            EXPECT_EQ(Read(kept).bytes, Read(fresh).bytes) << round;
        }
        other->SetColor(0.2f, 0.9f, 1, 1);
    }
}

}  // namespace

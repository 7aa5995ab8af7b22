/*
 * Checks the adjustments on one-row pictures and the reuse of colour analyses between calls. Most
 * cases build a Picture from premultiplied pixels, run Apply on it and read the buffer back.
 * Results are compared exactly where they can be worked out by hand, and within one step where
 * rounding or truncation may differ. The change count serves as evidence that Apply wrote nothing.
 */
#include "paintcore/layers/color_adjust/color_analysis_cache.h"
#include "paintcore/layers/color_adjust/il_color_adjust_img.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace paintcore {
namespace {

// The arguments are not masked, so each must lie in 0..255 or it spills into the neighbouring
// channel.
uint32_t Pixel(int r, int g, int b, int a)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}
int Red(uint32_t p) { return int(p & 0xff); }
int Green(uint32_t p) { return int((p >> 8) & 0xff); }
int Blue(uint32_t p) { return int((p >> 16) & 0xff); }
int Alpha(uint32_t p) { return int(p >> 24); }

// A picture of the given premultiplied pixels in one row.
struct Picture {
    // The pixels go in as a tile write, which already counts as a change. Tests therefore read the
    // change count after construction and compare against that, not against 0.
    explicit Picture(const std::vector<uint32_t>& pixels)
        : image(new ilColorAdjustImg(ilSize(int(pixels.size()), 1, 1, 4)))
    {
        image->ref();
        image->writeTile(0, 0, 0, int(pixels.size()), 1, 1, pixels.data(), 0, 0, 0, int(pixels.size()), 1, 1);
    }
    ~Picture() { image->unref(); }
    // A copy would share the raw pointer, and both destructors would then give back the one
    // reference taken.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Returns a copy, so a result read earlier is not altered by a later Apply.
    std::vector<uint32_t> Pixels() const
    {
        const int n = image->getWidth();
        const auto* p = static_cast<const uint32_t*>(image->getBuffer());
        return std::vector<uint32_t>(p, p + n);
    }

    ilColorAdjustImg* image;
};

// Tests pick these by position: 0 to 3 are opaque colours, 0 to 6 have some alpha, and 7 and 8 are
// fully transparent. New entries in the middle would shift those meanings.
const std::vector<uint32_t> kColours = {
    Pixel(200, 40, 10, 255),   Pixel(10, 180, 90, 255), Pixel(30, 60, 220, 255),
    Pixel(128, 128, 128, 255), Pixel(60, 20, 5, 128),   Pixel(255, 255, 255, 255),
    Pixel(0, 0, 0, 255),       Pixel(0, 0, 0, 0),       Pixel(17, 99, 3, 0),  // transparent but not zero
};

// Only the second value of each pair acts, so the first is left at 0.
ColorAdjustParm HueSaturationLightness(float hue, float saturation, float lightness)
{
    ColorAdjustParm parm;
    const float h[2] = {0, hue}, s[2] = {0, saturation}, l[2] = {0, lightness};
    parm.SetHueSaturationLightness(h, s, l);
    return parm;
}

// One record for each mode that changes pixels, with values far enough from neutral to alter the
// first test colour.
std::vector<ColorAdjustParm> EveryMode()
{
    std::vector<ColorAdjustParm> parms;
    ColorAdjustParm brightness;
    brightness.SetBrightnessContrast(kAllRanges, 0.3f, -0.2f);
    parms.push_back(brightness);
    ColorAdjustParm balance;
    balance.SetColorBalance(kAllRanges, kBlue, 0.4f);
    balance.SetColorBalance(kAllRanges, kMagenta, 0.2f);
    parms.push_back(balance);
    parms.push_back(HueSaturationLightness(40, 0.3f, -0.2f));
    ColorAdjustParm invert;
    invert.SetMode(kAdjustInvert);
    parms.push_back(invert);
    return parms;
}

// Pixel 8 has colour bits under zero alpha, so it would expose a mode that clears or recolours
// transparent pixels, which pixel 7 alone could not show.
TEST(ColorAdjust, TransparentPixelsAreUntouchedByEveryMode)
{
    for (const ColorAdjustParm& parm : EveryMode()) {
        Picture picture(kColours);
        picture.image->Apply(&parm, nullptr);
        const std::vector<uint32_t> out = picture.Pixels();
        EXPECT_EQ(out[7], kColours[7]) << parm.mode;
        EXPECT_EQ(out[8], kColours[8]) << parm.mode;
        // Shows that the adjustment really ran; otherwise a mode that did nothing would pass the
        // checks above.
        EXPECT_NE(out[0], kColours[0]) << parm.mode;
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(Alpha(out[i]), Alpha(kColours[i])) << parm.mode;
    }
}

// Zero deltas leave the brightness and contrast factors at 1, and a zero amount leaves the balance
// weights at 0. A default record has mode 7, and the last entry is no record at all. The unchanged
// count proves that no result was copied back, which equal pixels alone would not.
TEST(ColorAdjust, NeutralParametersWriteNothing)
{
    ColorAdjustParm neutralBrightness;
    neutralBrightness.SetBrightnessContrast(kAllRanges, 0, 0);
    ColorAdjustParm neutralBalance;
    neutralBalance.SetColorBalance(kAllRanges, kRed, 0);
    ColorAdjustParm nothing;
    const ColorAdjustParm* const parms[] = {&neutralBrightness, &neutralBalance, &nothing, nullptr};
    for (const ColorAdjustParm* parm : parms) {
        Picture picture(kColours);
        const uint64_t before = picture.image->GetChangeCount();
        picture.image->Apply(parm, nullptr);
        EXPECT_EQ(picture.image->GetChangeCount(), before);
        EXPECT_EQ(picture.Pixels(), kColours);
    }
    const ColorAdjustParm neutralHsl = HueSaturationLightness(0, 0, 0);
    Picture picture(kColours);
    const uint64_t before = picture.image->GetChangeCount();
    picture.image->Apply(&neutralHsl, nullptr);
    EXPECT_EQ(picture.image->GetChangeCount(), before);
}

// With one channel the row is only four bytes, too short to be read as four 32-bit pixels, so
// Apply has to return before it touches the buffer.
TEST(ColorAdjust, ImagesWithoutFourChannelsAreLeftAlone)
{
    ilColorAdjustImg grey(ilSize(4, 1, 1, 1));
    grey.ref();
    const uint64_t before = grey.GetChangeCount();
    ColorAdjustParm invert;
    invert.SetMode(kAdjustInvert);
    grey.Apply(&invert, nullptr);
    EXPECT_EQ(grey.GetChangeCount(), before);
}

TEST(ColorAdjust, LightnessAndSaturationReachTheirLimits)
{
    struct Case {
        float saturation, lightness;
        const char* what;
    };
    for (const Case& c : {Case{0, 1, "white"}, Case{0, -1, "black"}, Case{-1, 0.01f, "grey"}}) {
        const ColorAdjustParm parm = HueSaturationLightness(0, c.saturation, c.lightness);
        Picture picture(kColours);
        picture.image->Apply(&parm, nullptr);
        const std::vector<uint32_t> out = picture.Pixels();
        // The last two colours have alpha 0 and keep their bits, so pixel 8 would fail both the
        // white and the black check.
        for (size_t i = 0; i < 7; ++i) {
            SCOPED_TRACE(testing::Message() << c.what << " pixel " << i);
            const uint32_t p = out[i];
            if (c.lightness == 1) {
                // White premultiplied by the alpha, truncated.
                EXPECT_EQ(Red(p), Alpha(p));
                EXPECT_EQ(Green(p), Alpha(p));
                EXPECT_EQ(Blue(p), Alpha(p));
            } else if (c.lightness == -1) {
                EXPECT_EQ(p & 0xffffffu, 0u);
            } else {
                // One step of difference is allowed because the channels are cut to whole numbers
                // separately.
                EXPECT_LE(std::abs(Red(p) - Green(p)), 1);
                EXPECT_LE(std::abs(Green(p) - Blue(p)), 1);
            }
        }
    }
}

// A turn of 360 degrees has to give the colours back, and a negative shift from hue 0 has to wrap
// to the top of the circle instead of staying below zero.
TEST(ColorAdjust, HueShiftsWrapAroundTheCircle)
{
    const std::vector<uint32_t> opaque(kColours.begin(), kColours.begin() + 4);
    const ColorAdjustParm fullTurn = HueSaturationLightness(360, 0, 0);
    Picture turned(opaque);
    turned.image->Apply(&fullTurn, nullptr);
    const std::vector<uint32_t> out = turned.Pixels();
    for (size_t i = 0; i < opaque.size(); ++i) {
        EXPECT_LE(std::abs(Red(out[i]) - Red(opaque[i])), 1) << i;
        EXPECT_LE(std::abs(Green(out[i]) - Green(opaque[i])), 1) << i;
        EXPECT_LE(std::abs(Blue(out[i]) - Blue(opaque[i])), 1) << i;
    }

    // Pure red (hue 0) turned back by 30 degrees lands on 330: red with half
    // blue.
    const ColorAdjustParm back = HueSaturationLightness(-30, 0, 0);
    // Hue 330 lies midway between magenta at 300 and red at 360, so blue is half of 255, or 127.5.
    // The tolerance accepts either way of rounding it.
    Picture red({Pixel(255, 0, 0, 255)});
    red.image->Apply(&back, nullptr);
    const uint32_t p = red.Pixels()[0];
    EXPECT_EQ(Red(p), 255);
    EXPECT_EQ(Green(p), 0);
    EXPECT_NEAR(Blue(p), 127, 1);
}

TEST(ColorAdjust, InvertingTwiceRestoresUpToTruncation)
{
    ColorAdjustParm invert;
    invert.SetMode(kAdjustInvert);
    Picture picture(kColours);
    picture.image->Apply(&invert, nullptr);
    const uint32_t once = picture.Pixels()[0];
    // At full alpha each channel becomes 255 minus itself: 200, 40 and 10 turn into 55, 215 and
    // 245.
    EXPECT_EQ(once, Pixel(55, 215, 245, 255));
    picture.image->Apply(&invert, nullptr);
    const std::vector<uint32_t> out = picture.Pixels();
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_LE(std::abs(Red(out[i]) - Red(kColours[i])), 1) << i;
        EXPECT_LE(std::abs(Green(out[i]) - Green(kColours[i])), 1) << i;
        EXPECT_LE(std::abs(Blue(out[i]) - Blue(kColours[i])), 1) << i;
        EXPECT_EQ(Alpha(out[i]), Alpha(kColours[i]));
    }
}

TEST(ColorAdjust, BrightnessAndContrastActByTonalRange)
{
    // Brightening only the shadows lifts the dark pixel and leaves white.
    ColorAdjustParm shadows;
    shadows.SetBrightnessContrast(kShadows, 0.5f, 0);
    Picture picture({Pixel(20, 20, 20, 255), Pixel(255, 255, 255, 255)});
    picture.image->Apply(&shadows, nullptr);
    const std::vector<uint32_t> out = picture.Pixels();
    // Shadow weight 1 - 2 * 20/255, offset 0.5^2 * 127.5.
    EXPECT_EQ(Red(out[0]), int(20.0f + (1.0f - 2.0f * 20.0f / 255.0f) * 31.875f));
    EXPECT_EQ(out[1], Pixel(255, 255, 255, 255));
}

TEST(ColorAdjust, ColorBalanceTintsTowardsTheChosenPrimary)
{
    ColorAdjustParm balance;
    // An amount of 1 multiplies the other weights by 0 and sets blue to 1, so red and green should
    // come out equal.
    balance.SetColorBalance(kAllRanges, kBlue, 1.0f);
    // A grey has no saturation to tint unless weak colours are lifted.
    balance.SetKeepSaturation(1);
    Picture picture({Pixel(128, 128, 128, 255)});
    picture.image->Apply(&balance, nullptr);
    const uint32_t p = picture.Pixels()[0];
    EXPECT_GT(Blue(p), Red(p));
    EXPECT_EQ(Red(p), Green(p));
}

// Follows one holder through reuse, replacement by another picture and a change of pixels. The
// references matter: each acquired cache is given back with Unref, while the holder's reference
// keeps it alive for the next step.
TEST(ColorAnalysisCache, IsReusedOnlyForTheSameImageUnchanged)
{
    Picture first(kColours);
    ColorAnalysisCache* holder = nullptr;
    ColorAnalysisCache* cache = AcquireColorAnalysis(&holder, *first.image);
    EXPECT_EQ(cache, holder);
    EXPECT_EQ(cache->pixelCount, int(kColours.size()));
    // One reference belongs to the holder and one to this caller.
    EXPECT_EQ(cache->refCount, 2);
    cache->Unref();
    ColorAnalysisCache* again = AcquireColorAnalysis(&holder, *first.image);
    EXPECT_EQ(again, cache);
    again->Unref();

    // The same pixel count in another picture is another analysis.
    std::vector<uint32_t> others(kColours.size(), Pixel(0, 0, 255, 255));
    Picture second(others);
    // Both pictures have the same size, so only the identity tells them apart. Replacing the
    // holder's cache drops the last reference to the first one, and its pointer must not be used
    // after this.
    ColorAnalysisCache* forSecond = AcquireColorAnalysis(&holder, *second.image);
    EXPECT_TRUE(forSecond->Describes(*second.image));
    EXPECT_FALSE(forSecond->Describes(*first.image));
    EXPECT_NEAR(forSecond->HsvAt(0, 0).c0, 240.0f, 1e-3);
    forSecond->Unref();

    // A change of the pixels makes it stale.
    const uint32_t red = Pixel(255, 0, 0, 255);
    // Describes compares change counts, not pixels, so rewriting a single pixel is enough, even
    // with the same colour.
    second.image->writeTile(0, 0, 0, 1, 1, 1, &red, 0, 0, 0, 1, 1, 1);
    // The stale cache is still in the holder; it is replaced only by the next acquire or dropped
    // by a release.
    EXPECT_FALSE(holder->Describes(*second.image));
    ReleaseColorAnalysis(&holder);
    EXPECT_EQ(holder, nullptr);
}

// The holder arrives filled from a light grey picture of the same size. If that analysis were
// used, the result would differ from the run without a holder.
TEST(ColorAnalysisCache, ABalanceThroughAnotherImagesHolderUsesItsOwnPixels)
{
    ColorAdjustParm balance;
    balance.SetColorBalance(kAllRanges, kGreen, 0.5f);
    balance.SetKeepSaturation(1);

    ColorAnalysisCache* holder = nullptr;
    Picture previous(std::vector<uint32_t>(kColours.size(), Pixel(250, 250, 250, 255)));
    previous.image->Apply(&balance, &holder);

    Picture shared(kColours), alone(kColours);
    shared.image->Apply(&balance, &holder);
    alone.image->Apply(&balance, nullptr);
    EXPECT_EQ(shared.Pixels(), alone.Pixels());
    // The balance altered the pixels after they were analysed, so the analysis it leaves behind no
    // longer fits.
    EXPECT_TRUE(holder->Describes(*shared.image) == false);
    ReleaseColorAnalysis(&holder);
}

}  // namespace
}  // namespace paintcore

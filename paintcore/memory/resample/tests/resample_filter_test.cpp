// Resampling filters: sample positions, weights, edge rules, the life cycle
// and the kernels, checked against direct evaluations of their formulas.

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/resample/resample_filters.h"
#include "paintcore/memory/tiled/tiled_pixel_reader.h"
#include "paintcore/memory/tiled/tiled_region.h"
#include "paintcore/memory/tiled/tiled_typed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

using namespace paintcore;
using kyTiledImage::Rect;

namespace {

// A source image of `width` x `height` pixels at (0, 0) with a reader over it,
// and the same pixels in a plain array for the expected values.
template <typename P>
struct Source {
    Source(int w, int h, std::vector<P> values) : width(w), height(h), pixels(std::move(values))
    {
        image.setSize(w, h);
        const Rect all{0, 0, w, h};
        kyTiledImage::setRegionKind(image, all, kyTiledImage::Filled, false);
        kyTiledImage::writeRegion(image, pixels.data(), all);
        reader = new kyTiledImage::TypedPixelReader<P>(image, all);
    }
    P at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    int width, height;
    std::vector<P> pixels;
    kyTiledImage::TypedImage<typename std::conditional<sizeof(P) == 4, kyImage::Byte4, unsigned char>::type> image;
    ky::RefPtr<kyTiledImage::PixelReader> reader;
};

template <typename P>
std::vector<P> randomPixels(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<P> v(static_cast<size_t>(count));
    for (auto& p : v)
        p = static_cast<P>(random());
    return v;
}

ky::RefPtr<ResampleFilter> begun(int kind, int edge, const kyTiledImage::PixelReader* reader, int x0, int y0, int x1,
                                 int y1)
{
    ky::RefPtr<ResampleFilter> f = ResampleFilter::Create(kind, edge);
    EXPECT_TRUE(f->Begin(reader, x0, y0, x1, y1));
    return f;
}

uint32_t pixelOf(ResampleFilter& f, double x, double y)
{
    uint32_t out = 0xdeadbeefu;
    f.SamplePixel(out, x, y);
    return out;
}

uint8_t channelOf(ResampleFilter& f, double x, double y)
{
    uint8_t out = 0xee;
    f.SampleChannel(out, x, y);
    return out;
}

// Written as the polynomials are stated: where the weights sum to exactly
// one, the one-channel truncation depends on the order of the operations.
double keys(double t)
{
    const double a = std::fabs(t);
    if (a <= 1)
        return 1.25 * a * a * a - 2.25 * a * a + 1;
    if (a < 2)
        return -0.75 * (a * a * a - 5 * a * a + 8 * a - 4);
    return 0;
}

// The cubic filters written out directly: a w x h window of taps around the
// sample, kernel stretched by 5 / (w | 1), clamped edge, one channel `c`.
template <typename P>
double cubicReference(const Source<P>& s, double x, double y, int w, int h, int c)
{
    const int cx = static_cast<int>(std::floor(x - 0.5)), cy = static_cast<int>(std::floor(y - 0.5));
    const double fx = x - cx - 0.5, fy = y - cy - 0.5;
    const int xs = 1 - (w + 1) / 2, ys = 1 - (h + 1) / 2;
    const double sx = 5.0 / (w | 1), sy = 5.0 / (h | 1);
    double sum = 0;
    for (int i = 0; i < h; ++i) {
        double row = 0;
        for (int j = 0; j < w; ++j) {
            const int ix = std::min(std::max(cx + xs + j, 0), s.width - 1);
            const int iy = std::min(std::max(cy + ys + i, 0), s.height - 1);
            row += keys((xs + j - fx) * sx) * ((s.at(ix, iy) >> (8 * c)) & 0xff);
        }
        sum += keys((ys + i - fy) * sy) * row;
    }
    return sum * sx * sy;
}

uint8_t toByte(double v) { return static_cast<uint8_t>(std::min(255.0, std::max(0.0, std::trunc(v)))); }

}  // namespace

TEST(ResampleFilter, BilinearReturnsCentresExactlyAndWeighsTheNeighbour129To127)
{
    const Source<uint32_t> colour(6, 4, randomPixels<uint32_t>(24, 1));
    const Source<uint8_t> grey(6, 4, randomPixels<uint8_t>(24, 2));
    auto four = begun(ResampleFilter::Bilinear, 0, colour.reader.get(), 0, 0, 6, 4);
    auto one = begun(ResampleFilter::Bilinear, 0, grey.reader.get(), 0, 0, 6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(pixelOf(*four, x + 0.5, y + 0.5), colour.at(x, y));
            EXPECT_EQ(channelOf(*one, x + 0.5, y + 0.5), grey.at(x, y));
        }
    for (int x = 0; x < 5; ++x) {
        uint32_t expected = 0;
        for (int c = 0; c < 4; ++c) {
            const uint32_t a = (colour.at(x, 2) >> (8 * c)) & 0xff, b = (colour.at(x + 1, 2) >> (8 * c)) & 0xff;
            expected |= ((a * 129 + b * 127) >> 8) << (8 * c);
        }
        EXPECT_EQ(pixelOf(*four, x + 1.0, 2.5), expected);
        EXPECT_EQ(channelOf(*one, x + 1.0, 2.5), (grey.at(x, 2) * 129 + grey.at(x + 1, 2) * 127) >> 8);
    }
    // Half a pixel outside a transparent edge blends with 0.
    EXPECT_EQ(channelOf(*one, 0.0, 1.5), (grey.at(0, 1) * 127) >> 8);
}

TEST(ResampleFilter, NearestFloorsAndTheEdgeRulesPlaceOutsidePositions)
{
    std::vector<uint8_t> values(10 * 3);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<uint8_t>(10 + i);
    const Source<uint8_t> s(10, 3, values);
    struct Case {
        int edge;
        double x;
        int column;  // -1: transparent
    } cases[] = {
        {0, 3.999, 3}, {0, -0.5, -1}, {1, -0.5, 0}, {2, -0.5, 9},  {2, 23.2, 3},
        {0, 10.0, -1}, {1, 57.0, 9},  {2, 10.0, 0}, {2, -11.0, 9},
    };
    for (const Case& c : cases) {
        auto f = begun(ResampleFilter::Nearest, c.edge, s.reader.get(), 0, 0, 10, 3);
        EXPECT_EQ(channelOf(*f, c.x, 1.5), c.column < 0 ? 0 : s.at(c.column, 1)) << c.edge << " " << c.x;
    }
    // Clamping to a one-pixel-wide rectangle gives its column everywhere.
    auto narrow = begun(ResampleFilter::Bilinear, 1, s.reader.get(), 4, 0, 5, 3);
    for (double x : {-30.0, 4.2, 4.9, 80.0})
        EXPECT_EQ(channelOf(*narrow, x, 1.5), s.at(4, 1));
    // Wrapping rows too.
    auto wrap = begun(ResampleFilter::Nearest, 2, s.reader.get(), 0, 0, 10, 3);
    EXPECT_EQ(channelOf(*wrap, 2.5, -0.5), s.at(2, 2));
    EXPECT_EQ(channelOf(*wrap, 2.5, 7.5), s.at(2, 1));
}

TEST(ResampleFilter, LifeCycleCreationAndWindows)
{
    const Source<uint8_t> first(2, 2, {1, 2, 3, 4});
    const Source<uint8_t> second(2, 2, {9, 9, 9, 9});
    auto f = ResampleFilter::Create(ResampleFilter::Nearest, 0);
    EXPECT_FALSE(f->End());
    EXPECT_TRUE(f->Begin(first.reader.get(), 0, 0, 2, 2));
    EXPECT_TRUE(f->IsBegun());
    EXPECT_FALSE(f->Begin(second.reader.get(), 0, 0, 1, 1));
    EXPECT_EQ(channelOf(*f, 1.5, 1.5), 4);
    EXPECT_TRUE(f->End());
    EXPECT_FALSE(f->End());

    EXPECT_FALSE(ResampleFilter::Create(5, 0));
    EXPECT_FALSE(ResampleFilter::Create(-1, 0));

    struct Window {
        int kind, w, h;
        bool accepted;
    } windows[] = {{0, 1, 1, false}, {1, 2, 2, false}, {2, 4, 4, false}, {3, 4, 4, true}, {4, 1, 1, true}};
    for (const Window& c : windows) {
        auto g = ResampleFilter::Create(c.kind, 1);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->GetKind(), c.kind);
        EXPECT_EQ(g->GetEdgeMode(), 1);
        int w = 0, h = 0;
        g->GetWindow(w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(g->Init(7, 8), c.accepted);
        g->GetWindow(w, h);
        EXPECT_EQ(w, c.accepted ? 7 : c.w);
        auto copy = ResampleFilter::Clone(*g);
        int cw = 0, ch = 0;
        copy->GetWindow(cw, ch);
        EXPECT_EQ(copy->GetKind(), c.kind);
        EXPECT_EQ(copy->GetEdgeMode(), 1);
        EXPECT_EQ(cw, w);
        EXPECT_EQ(ch, h);
    }

    LanczosFilter wide;
    EXPECT_TRUE(wide.Init(2, 9));
    int w = 0, h = 0;
    wide.GetWindow(w, h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 9);
    EXPECT_EQ(wide.GetXScale(), 1.0);
    EXPECT_EQ(wide.GetYScale(), 5.0 / 9);
}

TEST(ResampleFilter, AnUnknownEdgeModeIsStoredButKeepsThePreviousRule)
{
    const Source<uint8_t> s(3, 1, {5, 6, 7});
    auto f = begun(ResampleFilter::Nearest, 2, s.reader.get(), 0, 0, 3, 1);
    f->SetEdgeMode(3);
    EXPECT_EQ(f->GetEdgeMode(), 3);
    EXPECT_EQ(channelOf(*f, -0.5, 0.5), 7);  // still wrapping
}

TEST(ResampleFilter, BicubicMatchesKeysCubicAndClampsOvershoot)
{
    // A black-to-white step: the cubic rings past both ends.
    std::vector<uint32_t> step(8 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            step[static_cast<size_t>(y) * 8 + x] = x < 4 ? 0xff000000u : 0xffffffffu;
    const Source<uint32_t> edge(8, 4, step);
    auto f = begun(ResampleFilter::Bicubic, 1, edge.reader.get(), 0, 0, 8, 4);
    EXPECT_GT(cubicReference(edge, 4.8, 1.5, 4, 4, 0), 255.0);
    EXPECT_LT(cubicReference(edge, 3.2, 1.5, 4, 4, 0), 0.0);
    EXPECT_EQ(pixelOf(*f, 4.8, 1.5), 0xffffffffu);
    EXPECT_EQ(pixelOf(*f, 3.2, 1.5), 0xff000000u);

    const Source<uint32_t> noise(9, 7, randomPixels<uint32_t>(63, 3));
    auto cubic = begun(ResampleFilter::Bicubic, 1, noise.reader.get(), 0, 0, 9, 7);
    auto widened = begun(ResampleFilter::WidenedCubic, 1, noise.reader.get(), 0, 0, 9, 7);
    std::mt19937 random(4);
    std::uniform_real_distribution<double> px(-2, 11), py(-2, 9);
    for (int i = 0; i < 300; ++i) {
        const double x = px(random), y = py(random);
        const uint32_t got = pixelOf(*cubic, x, y);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ((got >> (8 * c)) & 0xff, toByte(cubicReference(noise, x, y, 4, 4, c) + 1e-8)) << x << " " << y;
        EXPECT_EQ(pixelOf(*widened, x, y), got);
    }

    // One channel: no 1e-8 before truncating.
    const Source<uint8_t> grey(9, 7, randomPixels<uint8_t>(63, 9));
    auto cubicGrey = begun(ResampleFilter::Bicubic, 1, grey.reader.get(), 0, 0, 9, 7);
    auto widenedGrey = begun(ResampleFilter::WidenedCubic, 1, grey.reader.get(), 0, 0, 9, 7);
    for (int i = 0; i < 300; ++i) {
        const double x = px(random), y = py(random);
        const uint8_t got = channelOf(*cubicGrey, x, y);
        EXPECT_EQ(got, toByte(cubicReference(grey, x, y, 4, 4, 0))) << x << " " << y;
        EXPECT_EQ(channelOf(*widenedGrey, x, y), got);
    }
}

TEST(ResampleFilter, WidenedCubicStretchesTheKernelOverItsWindow)
{
    const Source<uint32_t> noise(12, 11, randomPixels<uint32_t>(132, 5));
    auto f = begun(ResampleFilter::WidenedCubic, 1, noise.reader.get(), 0, 0, 12, 11);
    ASSERT_TRUE(f->End());
    ASSERT_TRUE(f->Init(6, 9));
    ASSERT_TRUE(f->Begin(noise.reader.get(), 0, 0, 12, 11));
    std::mt19937 random(6);
    std::uniform_real_distribution<double> px(-1, 13), py(-1, 12);
    for (int i = 0; i < 200; ++i) {
        const double x = px(random), y = py(random);
        const uint32_t got = pixelOf(*f, x, y);
        for (int c = 0; c < 4; ++c) {
            const double expected = cubicReference(noise, x, y, 6, 9, c) + 1e-8;
            // The tap offsets are summed in another order: a truncation may
            // land on the other side of an integer.
            EXPECT_NEAR(static_cast<double>((got >> (8 * c)) & 0xff), toByte(expected), 1.0) << x << " " << y;
        }
    }
}

TEST(ResampleFilter, SolidAnswersItsColourWithoutASource)
{
    auto f = ResampleFilter::Create(ResampleFilter::Solid, 0);
    EXPECT_EQ(channelOf(*f, 3, 4), 0x00);
    EXPECT_EQ(pixelOf(*f, -100, 7), 0xff00ff00u);
    static_cast<SolidFilter&>(*f).SetColor(0x80402010u);
    EXPECT_EQ(channelOf(*f, 0, 0), 0x10);
    EXPECT_EQ(pixelOf(*f, 0, 0), 0x80402010u);
}

TEST(ResampleFilter, OneBegunFilterServesSeveralThreadsAlike)
{
    // A window wider than the stack scratch of the widened cubic.
    const Source<uint32_t> noise(100, 90, randomPixels<uint32_t>(9000, 10));
    auto f = ResampleFilter::Create(ResampleFilter::WidenedCubic, 2);
    ASSERT_TRUE(f->Init(70, 5));
    ASSERT_TRUE(f->Begin(noise.reader.get(), 0, 0, 100, 90));
    std::vector<uint32_t> alone(400);
    for (size_t i = 0; i < alone.size(); ++i)
        alone[i] = pixelOf(*f, 0.37 * i, 0.21 * i);
    std::vector<std::vector<uint32_t>> shared(4, std::vector<uint32_t>(alone.size()));
    std::vector<std::thread> threads;
    for (auto& out : shared)
        threads.emplace_back([&f, &out] {
            for (size_t i = 0; i < out.size(); ++i)
                f->SamplePixel(out[i], 0.37 * i, 0.21 * i);
        });
    for (auto& t : threads)
        t.join();
    for (const auto& out : shared)
        EXPECT_EQ(out, alone);
}

// A thread's cubic lines keep the tile they last read while the filter
// stays begun: begun again on another source, the same filter reads the new
// one, as a filter of its own would.
TEST(ResampleFilter, ACubicLineBegunAgainReadsItsNewSource)
{
    const int side = 2 * kyTiledImage::kTileSize;
    const Source<uint32_t> first(side, side, randomPixels<uint32_t>(side * side, 21));
    const Source<uint32_t> second(side, side, randomPixels<uint32_t>(side * side, 22));
    for (const int kind : {ResampleFilter::Bicubic, ResampleFilter::WidenedCubic}) {
        SCOPED_TRACE(kind);
        ky::RefPtr<ResampleFilter> reused =
            begun(kind, ResampleFilter::Transparent, first.reader.get(), 0, 0, side, side);
        ky::RefPtr<ResampleFilter> fresh =
            begun(kind, ResampleFilter::Transparent, second.reader.get(), 0, 0, side, side);
        std::vector<uint32_t> before(40), after(40), expected(40);
        reused->SamplePixels(before.data(), int(before.size()), 10.3, 20.7, 0.9, 0.1);
        ASSERT_TRUE(reused->End());
        ASSERT_TRUE(reused->Begin(second.reader.get(), 0, 0, side, side));
        reused->SamplePixels(after.data(), int(after.size()), 10.3, 20.7, 0.9, 0.1);
        fresh->SamplePixels(expected.data(), int(expected.size()), 10.3, 20.7, 0.9, 0.1);
        EXPECT_NE(before, expected);
        EXPECT_EQ(after, expected);
    }
}

namespace {

// Answers each pixel from a private array with a gap after every word, so
// no two pixels are ever adjacent in memory: every sample is read word by
// word.
class ScatteredReader : public kyTiledImage::PixelReader {
public:
    ScatteredReader(const kyTiledImage::Image& image, const Rect& all, const kyTiledImage::PixelReader& from)
        : PixelReader(image, all),
          x0(all.x),
          y0(all.y),
          width(all.width),
          words(size_t(all.width) * size_t(all.height) * 2)
    {
        for (int y = 0; y < all.height; ++y)
            for (int x = 0; x < all.width; ++x)
                std::memcpy(&words[(size_t(y) * size_t(width) + size_t(x)) * 2], from.pixelAddress(x0 + x, y0 + y),
                            sizeof(uint32_t));
    }
    const void* pixelAddress(int x, int y) const override
    {
        return &words[(size_t(y - y0) * size_t(width) + size_t(x - x0)) * 2];
    }

private:
    int x0, y0, width;
    std::vector<uint32_t> words;
};

}  // namespace

// Rows inside one tile, and lines of samples, are read at once; over tile
// seams, solid tiles and the source's edges the filters must give what
// word-by-word reading gives.
TEST(ResampleFilter, RunsOfWordsGiveWhatSingleWordsGive)
{
    const int side = 3 * kyTiledImage::kTileSize;
    Source<uint32_t> s(side, side, randomPixels<uint32_t>(side * side, 11));
    // A solid tile in the middle: its reader answers one address for all.
    const uint32_t grey = 0x80808080u;
    const Rect middle{kyTiledImage::kTileSize, kyTiledImage::kTileSize, kyTiledImage::kTileSize,
                      kyTiledImage::kTileSize};
    ASSERT_TRUE(kyTiledImage::setRegionKind(s.image, middle, kyTiledImage::Solid, false));
    ASSERT_TRUE(kyTiledImage::fillRegion(s.image, &grey, middle));
    const Rect all{0, 0, side, side};
    ky::RefPtr<kyTiledImage::PixelReader> tiled = new kyTiledImage::TypedPixelReader<uint32_t>(s.image, all);
    ASSERT_EQ(tiled->pixelAddress(middle.x, middle.y), tiled->pixelAddress(middle.x + 5, middle.y + 7));
    ky::RefPtr<kyTiledImage::PixelReader> scattered = new ScatteredReader(s.image, all, *tiled);

    struct Case {
        int kind, window;
    } const cases[] = {{ResampleFilter::Nearest, 0},
                       {ResampleFilter::Bilinear, 0},
                       {ResampleFilter::Bicubic, 0},
                       {ResampleFilter::WidenedCubic, 4},
                       {ResampleFilter::WidenedCubic, 7}};
    std::mt19937 random(5);
    std::uniform_real_distribution<double> position(-3.0, side + 3.0);
    for (const Case& c : cases)
        for (int edge : {ResampleFilter::Transparent, ResampleFilter::Clamp, ResampleFilter::Wrap}) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " window " << c.window << " edge " << edge);
            ky::RefPtr<ResampleFilter> fast = begun(c.kind, edge, tiled.get(), 0, 0, side, side);
            ky::RefPtr<ResampleFilter> slow = begun(c.kind, edge, scattered.get(), 0, 0, side, side);
            if (c.window) {
                fast->End();
                slow->End();
                fast->Init(c.window, c.window);
                slow->Init(c.window, c.window);
                fast->Begin(tiled.get(), 0, 0, side, side);
                slow->Begin(scattered.get(), 0, 0, side, side);
            }
            int differing = 0;
            for (int i = 0; i < 4000; ++i) {
                // Half the samples sit on a tile seam.
                const double x = i % 2 ? position(random) : kyTiledImage::kTileSize * (1 + i % 4 / 2) + 0.3 * (i % 7);
                const double y = position(random);
                differing += pixelOf(*fast, x, y) != pixelOf(*slow, x, y);
            }
            EXPECT_EQ(differing, 0);
            // Lines of samples, crossing tiles and leaving the source, give
            // the single samples at the same positions; the cubic lines in
            // each of their forms.
            for (const bool avx : {false, true}) {
                if (!ResampleFilter::SetAvxCubicLines(avx))
                    continue;
                for (int line = 0; line < 40; ++line) {
                    const double u = position(random), v = position(random);
                    const double du = (line % 3 - 1) * 0.93 + 0.01 * line, dv = (line % 5 - 2) * 0.41;
                    std::vector<uint32_t> along(300), single(300);
                    fast->SamplePixels(along.data(), int(along.size()), u, v, du, dv);
                    double x = u, y = v;
                    for (size_t k = 0; k < single.size(); ++k, x += du, y += dv)
                        single[k] = pixelOf(*slow, x, y);
                    EXPECT_EQ(along, single) << "line " << line << (avx ? " (AVX)" : "");
                }
                // Lines along each seam, whose blocks straddle it all the
                // way and meet tiles of both kinds, and three tiles of one
                // row or column in turn.
                for (int seam = 0; seam < 4; ++seam) {
                    const double across = kyTiledImage::kTileSize * (1 + seam / 2) + (seam % 2 ? 0.7 : -0.2);
                    const bool level = seam % 2 == 0;
                    const double u = level ? -2.5 : across, v = level ? across : -2.5;
                    const double du = level ? 1.01 : 0.003, dv = level ? -0.003 : 1.01;
                    std::vector<uint32_t> along(side + 4), single(side + 4);
                    fast->SamplePixels(along.data(), int(along.size()), u, v, du, dv);
                    double x = u, y = v;
                    for (size_t k = 0; k < single.size(); ++k, x += du, y += dv)
                        single[k] = pixelOf(*slow, x, y);
                    EXPECT_EQ(along, single) << "seam " << seam << (avx ? " (AVX)" : "");
                }
                // So does a batch of samples in any order, more than the AVX
                // form places at a time and no multiple of four: scattered,
                // on seams, at pixel centres (a fraction of 0), where a fraction rounds
                // to 1, and in runs.
                std::vector<uint32_t> batched(301, 0x12345678u), single(301);
                std::vector<PixelSample> samples;
                for (size_t k = 0; k < batched.size(); ++k) {
                    double x = position(random), y = position(random);
                    if (k % 5 == 1)
                        x = kyTiledImage::kTileSize * (1 + k % 2) - 1.5 + 0.25 * (k % 7);
                    if (k % 5 == 2)
                        y = std::floor(y) + 0.5;
                    // Just below a half, the fraction past the centre pair
                    // rounds up to 1.
                    if (k % 50 == 7)
                        x = std::nextafter(0.5, 0.0);
                    if (k % 50 == 8)
                        y = std::nextafter(0.5, 0.0);
                    if (k % 5 >= 3) {
                        x = samples.back().u + 0.9;
                        y = samples.back().v + 0.05;
                    }
                    samples.push_back(PixelSample{&batched[k], x, y});
                    single[k] = pixelOf(*slow, x, y);
                }
                fast->SampleBatch(samples.data(), int(samples.size()));
                EXPECT_EQ(batched, single) << (avx ? "batch (AVX)" : "batch");
            }
        }
}

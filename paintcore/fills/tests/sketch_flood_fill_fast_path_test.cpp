// The sketch fill's fast paths against its pixel-by-pixel walk: the same
// mask, value for value, and the same filled box on pictures that cross
// page edges, with soft strokes, specks of noise and holes.
#include "paintcore/fills/sketch_flood_fill.h"
#include "paintcore/fills/tests/fill_test_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace paintcore {
namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 270;

// A fixed pseudo-random sequence, so every run draws the same picture.
class Sequence {
public:
    explicit Sequence(uint32_t seed) : state(seed) {}
    uint32_t Next(uint32_t below)
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    }

private:
    uint32_t state;
};

struct Picture {
    uint32_t background;
    uint32_t ink;
    int strokes;
    int specks;
    bool oneChannel;
    // Specks take one of levels + 1 strengths between ink and background.
    int levels = 4;
    int width = kWidth, height = kHeight;
    // A rectangle of ink one pixel wide from (37, 45) to (width - 50,
    // height - 12), so that a fill inside it ends off the page edges.
    bool frame = false;
    // Single pixels of ink, and the left ends of strokes drawn rightwards.
    std::vector<std::pair<int, int>> inkAt = {};
    std::vector<std::pair<int, int>> strokesFrom = {};
};

// Strokes with a soft edge that fades towards the background, specks of
// noise, and a ring closing off one region.
std::vector<uint32_t> Draw(const Picture& p, uint32_t seed)
{
    const int kWidth = p.width, kHeight = p.height;
    std::vector<uint32_t> words(size_t(kWidth) * size_t(kHeight), p.background);
    auto put = [&](int x, int y, uint32_t w) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
            words[size_t(y) * size_t(kWidth) + size_t(x)] = w;
    };
    auto blend = [&](uint32_t a, uint32_t b, int t, int of) {  // t of `of` towards b
        uint32_t w = 0;
        for (int c = 0; c < 4; ++c) {
            const int va = int(a >> (8 * c) & 0xff), vb = int(b >> (8 * c) & 0xff);
            w |= uint32_t(va + (vb - va) * t / of) << (8 * c);
        }
        return w;
    };
    auto stroke = [&](int x, int y, int dx, int dy) {
        for (int step = 0; step < 160; ++step, x += dx, y += dy)
            for (int r = -2; r <= 2; ++r) {
                const int t = r < 0 ? -r : r;
                put(x + r * (dy != 0), y + r * (dx != 0 || dy == 0),
                    blend(p.ink, p.background, t * 2 > 4 ? 4 : t * 2, 4));
            }
    };
    Sequence random(seed);
    for (int s = 0; s < p.strokes; ++s) {
        const int x = int(random.Next(kWidth)), y = int(random.Next(kHeight));
        const int dx = int(random.Next(3)) - 1, dy = int(random.Next(3)) - 1;
        stroke(x, y, dx, dy);
    }
    for (const std::pair<int, int>& from : p.strokesFrom)
        stroke(from.first, from.second, 1, 0);
    for (int s = 0; s < p.specks; ++s)
        put(int(random.Next(kWidth)), int(random.Next(kHeight)),
            blend(p.ink, p.background, int(random.Next(uint32_t(p.levels) + 1)), p.levels));
    for (const std::pair<int, int>& at : p.inkAt)
        put(at.first, at.second, p.ink);
    if (p.frame) {
        for (int x = 37; x <= kWidth - 50; ++x) {
            put(x, 45, p.ink);
            put(x, kHeight - 12, p.ink);
        }
        for (int y = 45; y <= kHeight - 12; ++y) {
            put(37, y, p.ink);
            put(kWidth - 50, y, p.ink);
        }
    }
    for (int i = 40; i <= 90; ++i) {
        put(i, 40, p.ink);
        put(i, 90, p.ink);
        put(40, i, p.ink);
        put(90, i, p.ink);
    }
    return words;
}

// `inset`: the content lies that far inside the canvas, so that a fill
// reaching its edges closes the border out to the canvas.
void ExpectSameMask(const Picture& picture, uint32_t drawing, int seedX, int seedY, float tolerance, int inset)
{
    const int kWidth = picture.width, kHeight = picture.height;
    ilImageRef source = NewSmartImage(picture.oneChannel ? 1 : 4);
    WritePixels(source.get(), kWidth, kHeight, Draw(picture, drawing));
    // Pages of one value are held as that value, as a layer's are.
    static_cast<ilSmartImage*>(source.get())->compactPages();
    const ilTile canvas(0, 0, 0, kWidth, kHeight, 1);
    const ilTile content(inset, inset, 0, kWidth - 2 * inset, kHeight - 2 * inset, 1);
    SketchFloodFillOperation fast(canvas, content, 0, 0, picture.oneChannel, false, false);
    SketchFloodFillOperation general(canvas, content, 0, 0, picture.oneChannel, false, false);
    general.UseFastPaths(false);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(fast.Run(seedX, seedY, tolerance, source.get()));
    EXPECT_TRUE(general.Run(seedX, seedY, tolerance, source.get()));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(fast.GetFilledBox(), general.GetFilledBox());
    const std::vector<uint32_t> fastMask = PixelsOf(fast.GetMask(), kWidth + 8, kHeight + 8);
    const std::vector<uint32_t> generalMask = PixelsOf(general.GetMask(), kWidth + 8, kHeight + 8);
    size_t differing = 0;
    for (size_t i = 0; i < fastMask.size(); ++i)
        differing += fastMask[i] != generalMask[i];
    EXPECT_EQ(differing, 0u) << said;
    std::fprintf(stderr, "SAID[%s]\n", said.c_str());
}

TEST(SketchFloodFillFastPathTest, GivesTheGeneralWalksMask)
{
    const Picture kOpaque{0xffffffffu, 0xff000000u, 12, 300, false};
    const Picture kTranslucentInk{0xffffffffu, 0x80203040u, 8, 2000, false};
    const Picture kTransparentGround{0u, 0xff0000ffu, 6, 100, false};
    // Noise dense enough that the finished mask is too spiky and the fill
    // falls back to the plain one.
    const Picture kNoisy{0xffffffffu, 0xff000000u, 2, 20000, false};
    const Picture kOneChannel{0xf0u, 0x10u, 10, 500, true};
    // Specks fading out in every step of alpha: marked values of every level
    // below 255.
    const Picture kNoisyGraded{0xffffffffu, 0x00ffffffu, 2, 3000, false, 255};
    // Whole pages of the background.
    const Picture kSparse{0xff80a0c0u, 0xff000000u, 1, 0, false};
    const Picture kSparseOneChannel{0xf0u, 0x10u, 1, 0, true};
    const Picture kLargeOpaque{0xffffffffu, 0xff000000u, 60, 0, false, 4, 1300, 1150, true};
    const Picture kLargeNoisy{0xffffffffu, 0xff000000u, 40, 60000, false, 4, 1300, 1150, true};
    // Specks enough for the plain fill, and two strokes from the frame
    // whose soft edges alone reach the last row of a band of pages (255)
    // and the first of the next but one (384) over the pages of x 128..255.
    // A light ink, so that the soft edges are marked well above 0 and
    // left uncleared would show through the ramps laid over them.
    std::vector<std::pair<int, int>> specks;
    for (int i = 0; i < 60; ++i)
        specks.push_back({140 + 9 * (i % 10), 300 + 9 * (i / 10)});
    const std::vector<std::pair<int, int>> strokes = {{38, 256}, {38, 383}};
    const Picture kLargeEdgeStrokes{0xffffffffu, 0xffa0a0a0u, 0, 0, false, 4, 1300, 1150, true, specks, strokes};
    // One speck in the middle of each of 30 pages, enough for the plain
    // fill (the ramps fill each one in), and in two pages between white
    // ones a blot the blur has to soften: most pages are one value once
    // smoothed, a few beside them are not.
    std::vector<std::pair<int, int>> loneSpecks;
    for (int i = 0; i < 30; ++i)
        loneSpecks.push_back({128 * (1 + i % 6) + 64, 128 * (1 + i / 6) + 64});
    for (int blot : {192, 448})
        for (int i = 0; i < 9; ++i)
            loneSpecks.push_back({960 + i % 3, blot + i / 3});
    const Picture kLargeLoneSpecks{0xffffffffu, 0xff000000u, 0, 0, false, 4, 1300, 1150, true, loneSpecks};
    struct Case {
        const Picture* picture;
        uint32_t drawing;
        int x, y;
        float tolerance;
        int inset = 0;
    } cases[] = {
        {&kOpaque, 1, 150, 130, 0.0f},
        {&kOpaque, 2, 65, 65, 0.0f},
        {&kOpaque, 3, 299, 269, 0.2f},
        {&kTranslucentInk, 4, 10, 200, 0.0f},
        {&kTranslucentInk, 5, 200, 10, 0.45f},
        {&kTransparentGround, 6, 128, 128, 0.0f},
        {&kTransparentGround, 7, 0, 0, 0.6f},
        {&kNoisy, 8, 150, 130, 0.0f},
        {&kNoisy, 9, 150, 130, 0.3f},
        {&kOneChannel, 10, 150, 130, 0.0f},
        {&kOneChannel, 11, 127, 128, 0.25f},
        {&kNoisyGraded, 12, 150, 130, 0.0f},
        {&kNoisyGraded, 13, 150, 130, 0.2f, 12},
        {&kNoisy, 14, 200, 200, 0.0f, 20},
        {&kSparse, 15, 150, 130, 0.0f},
        {&kSparse, 16, 20, 250, 0.3f, 10},
        {&kSparseOneChannel, 17, 150, 130, 0.0f},
        {&kSparseOneChannel, 18, 299, 0, 0.1f},
        // Boxes large enough for the finishing passes to work on bands of
        // pages at once, inside a frame off the page edges: a clean mask,
        // and one that falls back to the plain fill.
        {&kLargeOpaque, 15, 600, 500, 0.0f},
        {&kLargeNoisy, 16, 600, 500, 0.0f},
        {&kLargeNoisy, 17, 700, 300, 0.3f},
        {&kLargeEdgeStrokes, 18, 600, 500, 0.0f},
        {&kLargeLoneSpecks, 19, 600, 500, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("drawing " + std::to_string(c.drawing));
        ExpectSameMask(*c.picture, c.drawing, c.x, c.y, c.tolerance, c.inset);
    }
}

// Recolouring walks the mask in runs of 0 and of 255; every target pixel
// against the recolouring of its own mask value, on pictures whose runs
// start and end at every place in a block.
TEST(SketchFloodFillFastPathTest, RecolouringGivesEachPixelItsMasksShare)
{
    const Picture kOpaque{0xffffffffu, 0xff000000u, 12, 300, false};
    const Picture kOneChannel{0xf0u, 0x10u, 10, 500, true};
    // Pages the mask fills whole, held as one value or as many.
    const Picture kSparse{0xff80a0c0u, 0xff000000u, 1, 0, false};
    const Picture kSparseOneChannel{0xf0u, 0x10u, 1, 0, true};
    const kyColorRGBA colour{0.2f, 0.4f, 0.6f, 0.8f};
    uint32_t packed = 0;
    colour.toPackedRGBA(&packed);
    for (const Picture* picture : {&kOpaque, &kOneChannel, &kSparse, &kSparseOneChannel}) {
        const int channels = picture->oneChannel ? 1 : 4;
        const std::vector<uint32_t> before = Draw(*picture, 31);
        ilImageRef image = NewSmartImage(channels);
        WritePixels(image.get(), kWidth, kHeight, before);
        if (picture == &kSparse)
            static_cast<ilSmartImage*>(image.get())->compactPages();
        const ilTile canvas(0, 0, 0, kWidth, kHeight, 1);
        SketchFloodFillOperation fill(canvas, canvas, 0, 0, picture->oneChannel, false, false);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(fill.Run(150, 130, 0.0f, image.get()));
        testing::internal::GetCapturedStdout();
        const std::vector<uint32_t> mask = PixelsOf(fill.GetMask(), kWidth, kHeight);
        fill.ApplyColor(colour, image.get());
        const std::vector<uint32_t> after = PixelsOf(image.get(), kWidth, kHeight);
        const uint32_t seed = fill.GetSeedValue();
        const uint32_t target = channels == 1 ? packed >> 24 : packed;
        size_t wrong = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            const uint32_t m = mask[i];
            uint32_t expected = before[i];
            if (m == 255) {
                expected = target;
            } else if (m != 0) {
                const float k = static_cast<float>(m) * (1.0f / 255.0f);
                expected = 0;
                for (int j = 0; j < channels; ++j) {
                    const float kept = std::max(0.0f, static_cast<float>((before[i] >> (8 * j)) & 0xff) -
                                                          static_cast<float>((seed >> (8 * j)) & 0xff) * k);
                    const float v = std::min(255.0f, kept + static_cast<float>((target >> (8 * j)) & 0xff) * k);
                    expected |= uint32_t(static_cast<uint8_t>(v)) << (8 * j);
                }
            }
            wrong += after[i] != expected;
        }
        EXPECT_EQ(wrong, 0u) << channels << " channels";
        if (picture == &kSparse || picture == &kSparseOneChannel) {
            // The page the mask fills whole holds the colour as its one value.
            const SmartPage* page =
                static_cast<ilSmartImage*>(image.get())->pageDirectory().PageAt(128, 128, false)->page;
            EXPECT_EQ(page->state, PageSolid);
            EXPECT_EQ(page->solidValue, target);
        }
    }
}

}  // namespace
}  // namespace paintcore

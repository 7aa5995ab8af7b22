/*
 * Makes each copy twice, once through the one-thread calls and once through rect_copy_in_bands,
 * into two targets filled from the same seed, then compares status and pixels. The first test
 * expects the work to be shared out and compares damage and dither as well; the second takes
 * copies that must stay on the one-thread road and expects the runner to be left alone. Two
 * BandRunner classes stand on the other side of the call: one counts the bands it runs on threads,
 * the other fails the test when it is run at all.
 */
#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/tests/smart_test_support.h"
#include "paintcore/ops/band_runner.h"
#include "paintcore/ops/dither.h"
#include "paintcore/ops/soft_paint_ops.h"
#include "paintcore/ops/tests/paged_test_image.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace paintcore;

namespace {

// Every band on a thread of its own, all started at once and the last band
// first, so that neither the order nor the thread a band runs on can
// shape what it writes.
class ThreadPerBand : public BandRunner {
public:
    // Four parts whatever the sizes are. Run ignores its own first argument and starts one thread
    // per band, so the number of threads follows the bands and not this answer.
    int Parts(size_t, size_t) override { return 4; }
    void Run(int, size_t bands, const std::function<void(size_t)>& work) override
    {
        std::vector<std::thread> threads;
        // The decrement sits in the condition because band is unsigned: with three bands the body
        // sees 2, 1, 0 and the loop then ends. Each thread takes its own copy of band, since the
        // loop variable moves on while the threads run.
        for (size_t band = bands; band-- > 0;)
            threads.emplace_back([&work, band] { work(band); });
        // The threads hold work by reference, so they must end before Run returns. Joining also
        // makes their writes visible to the caller.
        for (std::thread& thread : threads)
            thread.join();
        // Added on the calling thread after the joins, so a plain int is enough.
        ran += int(bands);
    }
    // Bands run over all calls of Run, not the number of calls; 0 means nothing was shared out.
    int ran = 0;
};

// Answers one part, and reports a failure if Run is called nevertheless.
class StaysAlone : public BandRunner {
public:
    int Parts(size_t, size_t) override { return 1; }
    void Run(int, size_t, const std::function<void(size_t)>&) override { ADD_FAILURE() << "nothing to share out"; }
};

// 5 x 3 pages of 128: pages of one value (opaque, clear, half, faint,
// white) and pages of many, premultiplied.
ilImageRef PagesOfOneValueAndOfMany()
{
    const uint32_t clear = 0;
    ilImageRef smart(new ilSmartImage(ilPixel(ilUInt8, 4, &clear)));
    const uint32_t values[] = {0xff204060u, 0u, 0x80402010u, 0x01010101u, 0xffffffffu};
    std::vector<uint32_t> many(size_t(128) * 128);
    uint32_t seed = 41;
    for (uint32_t& w : many) {
        // Unsigned arithmetic wraps, and the seed is fixed, so the same pixels come out in each
        // run.
        seed = seed * 214013u + 2531011u;
        const uint32_t a = seed >> 24;
        // Taking each colour byte modulo a + 1 keeps it at or below alpha, as premultiplied pixels
        // need: with a = 127 a byte of 200 becomes 72. Alpha 0 gives modulo 1, hence a wholly
        // clear pixel.
        w = a << 24 | ((seed >> 16) & 0xffu) % (a + 1) << 16 | ((seed >> 8) & 0xffu) % (a + 1) << 8 |
            (seed & 0xffu) % (a + 1);
    }
    for (int py = 0; py < 3; ++py)
        for (int px = 0; px < 5; ++px) {
            // Pages are numbered row by row. Numbers 1, 4, 7, 10 and 13 take the mixed pixels and
            // the other ten one value each, picked by k % 5; all five values occur, the clear one
            // on pages 6 and 11.
            const int k = py * 5 + px;
            const ilTile page(px * 128, py * 128, 0, 128, 128, 1);
            EXPECT_EQ(k % 3 == 1 ? smart->writeTile(page, many.data(), page) : smart->fillTile(page, &values[k % 5]),
                      0);
        }
    static_cast<ilSmartImage*>(smart.get())->compactPages();
    return smart;
}

// Two images of one size filled from one seed hold the same pixels, which the comparisons below
// rest on.
void FillRandomly(PagedTestImage& image, uint32_t seed)
{
    for (int y = 0; y < image.getYsize(); ++y)
        for (int x = 0; x < image.getXsize(); ++x) {
            seed = seed * 214013u + 2531011u;
            // Some clear pixels, for the modes that read the target's alpha.
            image.setWord(x, y, (seed & 0x3000u) == 0 ? 0u : seed | 0xff000000u);
        }
}

// Compares the counter, the used flag and the DitherRandom entry in each of the three word sizes;
// other entries are not looked at.
bool SameDither(const DitherState& a, const DitherState& b)
{
    return a.ditherCounter == b.ditherCounter && a.ditherUsed == b.ditherUsed &&
           a.ditherWords32[DitherRandom] == b.ditherWords32[DitherRandom] &&
           a.ditherWords14[DitherRandom] == b.ditherWords14[DitherRandom] &&
           a.ditherWords8[DitherRandom] == b.ditherWords8[DitherRandom];
}

// The copy in bands against the one-thread copy it stands for: the same
// pixels, answer, damage and dither left for the next copy, over blend
// factors (the plain copy among them), layer modes, a colour transform,
// copies onto a background, boxes with odd corners and sizes that reach
// past the source's data and past the target, and a dither whose last value
// was and was not used.
TEST(RectCopyInBands, GivesWhatTheOneThreadCopyGives)
{
    PCoreMemStartupWithTable(PCoreMemTestTable());
    ilImageRef source = PagesOfOneValueAndOfMany();
    constexpr int kWidth = 700, kHeight = 450;
    // The source data covers 640 x 384. The first box, 700 x 450, therefore runs past it, and a
    // negative srcX or srcY begins outside it. The fourth box starts at -9,-20 and ends at
    // 711,460, beyond the target on all four sides.
    struct Case {
        int sourceFactor, destinationFactor, mode;
        bool transform, onto, usedBefore;
        int x, y, w, h, srcX, srcY;
    } cases[] = {
        {One, OneMinusSrcAlpha, 0, false, false, false, 0, 0, kWidth, kHeight, 0, 0},
        {One, OneMinusSrcAlpha, 0, false, true, true, 3, 5, 611, 377, -7, 11},
        {One, OneMinusSrcAlpha, 1, false, true, false, 13, 1, 500, 449, 40, -3},
        {One, OneMinusSrcAlpha, 4, true, false, true, -9, -20, 720, 480, 0, 0},
        {One, OneMinusSrcAlpha, 3, false, false, false, 100, 63, 257, 131, 127, 1},
        {SrcAlpha, OneMinusSrcAlpha, 0, false, false, true, 1, 2, 639, 383, 0, 0},
        {SrcAlpha, OneMinusSrcAlpha, 0, false, false, false, 5, 7, 301, 299, 33, 65},
        {OneMinusDstAlpha, One, 0, false, false, true, 0, 0, 640, 384, 0, 0},
        {DstAlpha, Zero, 0, false, false, false, 2, 2, 333, 222, 9, 9},
        {One, Zero, 0, false, false, true, 3, 1, 650, 440, -5, 2},
        {One, Zero, 0, true, false, true, 0, 0, kWidth, kHeight, 0, 0},
    };
    uint32_t seed = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "factors " << c.sourceFactor << "," << c.destinationFactor << " mode "
                                        << c.mode << (c.onto ? " onto" : "") << " box " << c.x << "," << c.y << " "
                                        << c.w << "x" << c.h);
        seed = seed * 214013u + 2531011u;
        PagedTestImage alone(kWidth, kHeight, 4, 256, 64), inBands(kWidth, kHeight, 4, 256, 64);
        FillRandomly(alone, seed);
        FillRandomly(inBands, seed);
        // Both roads start from this one state, so what they leave behind can be compared.
        DitherState before;
        before.ditherCounter = 62;
        before.ditherUsed = c.usedBefore;
        const uint32_t background = 0xff305070u;
        ThreadPerBand runner;
        DitherState after[2];
        int status[2];
        ilTile damage[2];
        // Road 0 is the one-thread copy that sets the expectation, road 1 the copy in bands. Each
        // has its own SoftPaintOps, so the damage of one cannot show up in the other.
        for (int road = 0; road < 2; ++road) {
            PagedTestImage& target = road == 0 ? alone : inBands;
            SoftPaintOps ops(&target);
            ops.set_blend_factors(c.sourceFactor, c.destinationFactor);
            ops.set_layer_blend_mode(c.mode);
            if (c.transform)
                ops.set_color_transform(0.5f, 1.0f, 1.0f, 1.0f, 0.1f, 0.0f, 0.0f, 0.0f);
            // Has to be set again for each road: the first copy may have moved the state on, and
            // the second would then round differently.
            threadDither() = before;
            // The one-thread road has a call of its own for copying onto a background; the call in
            // bands takes a pointer instead, null for a plain copy.
            if (road == 0)
                status[road] = c.onto ? ops.rect_copy_onto(c.x, c.y, c.w, c.h, source.get(), c.srcX, c.srcY, background)
                                      : ops.rect_copy(c.x, c.y, c.w, c.h, source.get(), c.srcX, c.srcY, nullptr, 1, 1);
            else
                status[road] = ops.rect_copy_in_bands(c.x, c.y, c.w, c.h, source.get(), c.srcX, c.srcY,
                                                      c.onto ? &background : nullptr, runner);
            // Read on the calling thread, although the bands ran on others.
            after[road] = threadDither();
            ops.get_damage_box(damage[road], false, false, false);
            EXPECT_EQ(target.outstanding, 0);
        }
        // Without this a copy that quietly took the one-thread road would pass each comparison
        // below.
        EXPECT_GT(runner.ran, 1);
        EXPECT_EQ(status[1], status[0]);
        EXPECT_EQ(damage[1], damage[0]);
        EXPECT_TRUE(SameDither(after[1], after[0]));
        // ASSERT leaves the test at the first differing pixel instead of reporting up to 315,000
        // of them.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(inBands.word(x, y), alone.word(x, y)) << x << "," << y;
    }
    EXPECT_FALSE(SidCheckFailed);
}

// Copies the bands cannot take, and a source whose pages are refused, go
// the one-thread road and answer what it answers.
TEST(RectCopyInBands, LeavesWhatItCannotShareToTheOneThreadRoad)
{
    PCoreMemStartupWithTable(PCoreMemTestTable());
    ilImageRef source = PagesOfOneValueAndOfMany();
    // Each case switches on just one of the three flags, so a failure points to one reason for not
    // sharing.
    struct Case {
        const char* what;
        int sourceFactor, destinationFactor;
        bool masked, refused, within;
    } cases[] = {
        {"some channels masked", One, OneMinusSrcAlpha, true, false, false},
        {"source pages refused", One, OneMinusSrcAlpha, false, true, false},
        {"within one image", One, OneMinusSrcAlpha, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PagedTestImage alone(300, 200, 4, 128, 128), inBands(300, 200, 4, 128, 128);
        PagedTestImage refusing(300, 200, 4, 128, 128);
        refusing.failLocks = c.refused;
        ilImage* from = c.refused ? static_cast<ilImage*>(&refusing) : source.get();
        FillRandomly(alone, 9);
        FillRandomly(inBands, 9);
        ThreadPerBand runner;
        int status[2];
        for (int road = 0; road < 2; ++road) {
            PagedTestImage& target = road == 0 ? alone : inBands;
            // Within one image each road reads the very target it writes. Source 0,0 and
            // destination 1,1 make the two areas overlap, so the result can depend on the order in
            // which pixels are copied.
            ilImage* read = c.within ? static_cast<ilImage*>(&target) : from;
            SoftPaintOps ops(&target);
            ops.set_blend_factors(c.sourceFactor, c.destinationFactor);
            if (c.masked)
                ops.set_channel_mask(1, 0, 1, 1);
            status[road] = road == 0 ? ops.rect_copy(1, 1, 290, 190, read, 0, 0, nullptr, 1, 1)
                                     : ops.rect_copy_in_bands(1, 1, 290, 190, read, 0, 0, nullptr, runner);
        }
        EXPECT_EQ(runner.ran, 0);
        EXPECT_EQ(status[1], status[0]);
        // Equal answers alone would also hold if both roads reported success, so the refused copy
        // must answer with an error too.
        if (c.refused) {
            EXPECT_NE(status[1], 0);
        }
        EXPECT_EQ(refusing.outstanding, 0);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                ASSERT_EQ(inBands.word(x, y), alone.word(x, y)) << x << "," << y;
    }
    // A runner that keeps the work on the calling thread is never asked to
    // run it.
    PagedTestImage target(300, 200, 4, 128, 128);
    // The factors and the source are ones that the first test shares out, which leaves the
    // runner's answer of one part as the reason to stay on this thread.
    SoftPaintOps ops(&target);
    ops.set_blend_factors(One, OneMinusSrcAlpha);
    StaysAlone alone;
    EXPECT_EQ(ops.rect_copy_in_bands(0, 0, 300, 200, source.get(), 0, 0, nullptr, alone), 0);
    EXPECT_FALSE(SidCheckFailed);
}

}  // namespace

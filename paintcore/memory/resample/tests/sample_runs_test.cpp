#include "paintcore/memory/resample/sample_runs.h"

#include "paintcore/memory/image/processor_features.h"
#include "paintcore/memory/tiled/tiled_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <random>
#include <vector>

using namespace paintcore;

namespace {

constexpr int kSide = kyTiledImage::kTileSize;

struct RunResult {
    int written;
    double u, v;
    std::vector<uint32_t> out;
};

RunResult runWith(SampleRun run, const TilePart& tile, SampleLine line, int count)
{
    RunResult r;
    r.out.assign(size_t(count) + 1, 0xdeadbeefu);
    r.written = run(tile, line, r.out.data(), count);
    r.u = line.u;
    r.v = line.v;
    return r;
}

}  // namespace

#ifdef __SSE2__
// Lines through a tile at random angles, scales and starts, over tiles at
// and below the origin (where the integer parts must be floors) and over
// parts clipped on any side: for both kinds the vector form writes the same
// words, stops at the same sample and leaves the same position, to the bit.
TEST(SampleRuns, TheVectorFormsGiveThePlainFormsRuns)
{
    std::mt19937 random(143);
    std::vector<uint32_t> words(size_t(kSide) * kSide + 2 * kSide);
    for (uint32_t& w : words)
        w = uint32_t(random());
    // Tile origin, and the part of it the rectangle leaves (left, bottom,
    // right and top edges inside the tile).
    struct Part {
        int originX, originY, left, bottom, right, top;
    } const parts[] = {
        {0, 0, 0, 0, kSide, kSide},
        {-kSide, -kSide, -kSide, -kSide, 0, 0},
        {-kSide, 2 * kSide, -kSide + 7, 2 * kSide, -3, 3 * kSide - 20},
        {5 * kSide, -3 * kSide, 5 * kSide + 60, -3 * kSide + 1, 6 * kSide, -2 * kSide},
        {0, 0, 3, 5, 9, 7},
        {0, 0, 40, 40, 42, 42},
    };
    // A bilinear block reaches one word further than a nearest pixel.
    struct Kind {
        SampleRun plain, vector;
        int reach;
    };
    std::vector<Kind> kinds{{NearestRunPlain, NearestRunSse2, 0}, {BilinearRunPlain, BilinearRunSse2, 1}};
#if defined(__x86_64__) || defined(__i386__)
    if (ProcessorHasAvx2()) {
        kinds.push_back({NearestRunPlain, NearestRunAvx2, 0});
        kinds.push_back({BilinearRunPlain, BilinearRunAvx2, 1});
    } else {
        std::cout << "This processor lacks AVX2: its runs are not compared.\n";
    }
#endif
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const Kind& kind : kinds) {
        int written = 0, stoppedEarly = 0;
        for (const Part& p : parts) {
            const TilePart tile{words.data(),
                                p.originX,
                                p.originY,
                                p.left,
                                p.bottom,
                                unsigned(p.right - p.left - kind.reach),
                                unsigned(p.top - p.bottom - kind.reach)};
            for (int line = 0; line < 400; ++line) {
                const double angle = 2 * M_PI * unit(random), scale = line % 5 == 0 ? 1.0 : 0.05 + 2.5 * unit(random);
                double u = p.left + (p.right - p.left) * unit(random), v = p.bottom + (p.top - p.bottom) * unit(random);
                // Some starts on whole and half positions, some steps axis-aligned.
                if (line % 7 == 0) {
                    u = std::floor(u) + 0.5 * (line % 2);
                    v = std::floor(v);
                }
                double du = scale * std::cos(angle), dv = scale * std::sin(angle);
                if (line % 11 == 0)
                    dv = 0;
                // Short lines, empty ones among them, end inside a round.
                const int count = line % 3 == 0 ? line % 41 : 1 + line % 300;
                SCOPED_TRACE(testing::Message()
                             << "kind " << (&kind - kinds.data()) << " part " << (&p - parts) << " line " << line);
                const SampleLine start{u, v, du, dv};
                const RunResult plain = runWith(kind.plain, tile, start, count);
                const RunResult vector = runWith(kind.vector, tile, start, count);
                ASSERT_EQ(vector.written, plain.written);
                EXPECT_EQ(vector.out, plain.out);
                EXPECT_EQ(vector.u, plain.u);
                EXPECT_EQ(vector.v, plain.v);
                written += plain.written;
                stoppedEarly += plain.written < count;
            }
        }
        // The table reaches both long runs and runs that leave the part.
        EXPECT_GT(written, 20000);
        EXPECT_GT(stoppedEarly, 500);
    }
}
#endif

// A run stops at the first sample whose block leaves the part and leaves
// the line there; the samples before it are the tile's bilinear blends.
TEST(SampleRuns, ABilinearRunStopsAtTheFirstBlockOutsideThePart)
{
    std::vector<uint32_t> words(size_t(kSide) * kSide + 2 * kSide, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            words[size_t(y) * kSide + size_t(x)] = uint32_t(4 * x) | uint32_t(y) << 8 | 0xff000000u;
    // Blocks may start at x 10..19 and y 4..13.
    const TilePart tile{words.data(), 0, 0, 10, 4, 10, 10};
    for (SampleRun run : {BilinearRunPlain, SampleRunsForCpu().bilinear}) {
        // Half a pixel right of a centre, on a row's centre: the right word
        // weighs 127 of 256 and the lower row nothing.
        SampleLine line{11.0, 5.5, 1.0, 0.0};
        std::vector<uint32_t> out(20, 0);
        EXPECT_EQ(run(tile, line, out.data(), 20), 10);
        EXPECT_EQ(line.u, 21.0);
        EXPECT_EQ(line.v, 5.5);
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(out[size_t(k)], uint32_t(4 * (10 + k) + 1) | 5u << 8 | 0xff000000u) << k;
        EXPECT_EQ(out[10], 0u);
        // A start outside writes nothing and keeps the position.
        SampleLine outside{9.4, 5.5, 1.0, 0.0};
        EXPECT_EQ(run(tile, outside, out.data(), 5), 0);
        EXPECT_EQ(outside.u, 9.4);
    }
}

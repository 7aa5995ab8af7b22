// Splitting large four-channel triangles into bands of tile rows: the band
// table, when workers start, and that the threads change no pixel.

#include "foundation/files/system_info.h"
#include "paintcore/memory/resample/polygon_shader.h"
#include "paintcore/memory/resample/resample4_thread.h"
#include "paintcore/memory/resample/shader_bands.h"
#include "paintcore/memory/resample/tests/shader_test_support.h"
#include "paintcore/memory/workers/worker_crew.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace paintcore;
using namespace shadertest;

namespace {

struct BandCase {
    int cpus, firstRow, lastRow;
    std::vector<std::pair<int, int>> bands;
};

TEST(ShaderBands, RowsAreSharedAsTheTableSays)
{
    const BandCase cases[] = {
        {1, 0, 9, {{0, 9}}},
        {8, 0, 1, {{0, 1}}},
        {4, 3, 4, {{3, 4}}},
        {4, 0, 2, {{0, 1}, {2, 2}}},
        {4, 0, 99, {{0, 15}, {16, 28}, {29, 41}, {42, 54}, {55, 67}, {68, 79}, {80, 90}, {91, 99}}},
        {2, 0, 0, {{0, 0}}},
    };
    for (const BandCase& c : cases) {
        std::vector<std::pair<int, int>> got;
        for (const ShaderBand& b : ShaderBands(c.cpus, c.firstRow, c.lastRow))
            got.emplace_back(b.firstRow, b.lastRow);
        EXPECT_EQ(got, c.bands) << c.cpus << " cpus, rows " << c.firstRow << "-" << c.lastRow;
    }
}

TEST(ShaderBands, EveryRowIsInExactlyOneBandAndWorkersAreCapped)
{
    for (int cpus = 1; cpus <= 16; ++cpus)
        for (int rows = 1; rows <= 200; ++rows) {
            const std::vector<ShaderBand> bands = ShaderBands(cpus, 5, 5 + rows - 1);
            ASSERT_LE(static_cast<int>(bands.size()), 2 * cpus);
            int next = 5;
            for (const ShaderBand& b : bands) {
                ASSERT_EQ(b.firstRow, next);
                ASSERT_LE(b.firstRow, b.lastRow);
                next = b.lastRow + 1;
            }
            ASSERT_EQ(next, 5 + rows) << cpus << " cpus, " << rows << " rows";
        }
}

std::atomic<int> startsAsked{0};

kyUtil::Error countingStart(kyThread::Thread& thread)
{
    ++startsAsked;
    return thread.start();
}

kyUtil::Error failingStart(kyThread::Thread&)
{
    ++startsAsked;
    return kyUtil::Error(1);
}

// A random affine map of a 4-channel source onto a 700 x 650 destination
// (6 x 6 tiles), drawn as the two triangles of the source's outline.
struct Scene {
    int sw = 300, sh = 260;
    std::vector<uint32_t> pixels;
    ShaderTriangleList triangles;

    explicit Scene(unsigned seed) : pixels(randomWords(300 * 260, seed))
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0, 1);
        const double angle = unit(random) * 6.283185307179586;
        const double scale = 0.3 + 2.7 * unit(random);
        const double shear = unit(random) - 0.5;
        const double c = std::cos(angle) * scale, s = std::sin(angle) * scale;
        const auto place = [&](double u, double v) {
            const double x = u + shear * v, y = v;
            return ShaderVertex{350 + c * (x - 150) - s * (y - 130), 325 + s * (x - 150) + c * (y - 130), 1, u, v};
        };
        const ShaderVertex a = place(0, 0), b = place(sw, 0), d = place(sw, sh), e = place(0, sh);
        triangles = {ShaderTriangle{{a, b, d}}, ShaderTriangle{{d, e, a}}};
    }

    std::vector<uint32_t> draw(int kind, int edge, bool threaded, bool byTile = false) const
    {
        Tiled source = makeTiled(sw, sh, pixels);
        Tiled destination = makeTiled(700, 650, std::vector<uint32_t>(700 * 650, 0x11223344u));
        PolygonShader shader;
        shader.SetImages(source.get(), ilTile(0, 0, 0, sw, sh, 1), destination.get(), ilTile(0, 0, 0, 700, 650, 1));
        shader.SetThreaded(threaded);
        shader.Begin(0, 0, false, ResampleFilter::Create(kind, edge).get());
        if (byTile)
            shader.DrawTrianglesByTile(triangles);
        else
            shader.DrawTriangles(triangles);
        shader.End();
        return readWords(destination, 700, 650);
    }
};

// Each processor count runs in a process of its own, since the count is
// read once per process.
class ThreadedShader : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ::setenv("KY_NUM_CPUS", std::to_string(GetParam()).c_str(), 1); }
    void TearDown() override { Resample4Thread::SetStarter(nullptr); }
};

TEST_P(ThreadedShader, GivesTheUnthreadedPixelsForEveryFilterAndEdgeMode)
{
    for (int kind = 0; kind <= 4; ++kind)
        for (int edge = 0; edge <= 2; ++edge) {
            const Scene scene(static_cast<unsigned>(100 + 10 * kind + edge));
            ASSERT_EQ(scene.draw(kind, edge, true), scene.draw(kind, edge, false))
                << "kind " << kind << ", edge " << edge;
        }
}

// A turned picture's two large triangles (how a smart image renders its
// transform) drawn tile by tile leave what the banded triangles leave.
TEST_P(ThreadedShader, ATurnedOutlineDrawnTileByTileGivesTheBandedPixels)
{
    for (int kind = 0; kind <= 4; ++kind)
        for (int edge = 0; edge <= 2; ++edge) {
            const Scene scene(static_cast<unsigned>(300 + 10 * kind + edge));
            const std::vector<uint32_t> expected = scene.draw(kind, edge, true);
            ASSERT_EQ(scene.draw(kind, edge, true, true), expected) << "kind " << kind << ", edge " << edge;
            ASSERT_EQ(scene.draw(kind, edge, false, true), expected) << "kind " << kind << ", edge " << edge;
        }
}

// A triangle's tile block holds tiles it does not reach, which drawing
// tile by tile leaves out; an edge passing a tile's corner pixel just
// inside or just outside it, at several slopes, must leave what drawing the
// triangle whole leaves.
TEST_P(ThreadedShader, TilesAnEdgeOnlyGrazesAreDrawnAsTheWholeTriangleDrawsThem)
{
    const std::vector<uint32_t> pixels = randomWords(300 * 260, 77);
    // The corner pixel's centre of the tile [256, 384) x [256, 384), which
    // lies on the outer side of the edge.
    const double cornerX = 256.5, cornerY = 256.5;
    for (double degrees : {20.0, 45.0, 71.0})
        for (double inside : {-0.3, 0.02, 0.1, 0.45, 0.55, 1.5}) {
            const double a = degrees * M_PI / 180;
            const double nx = -std::cos(a), ny = -std::sin(a);  // towards the triangle
            const double px = cornerX - inside * nx, py = cornerY - inside * ny;
            const double dx = -ny, dy = nx;
            const auto vertex = [](double x, double y) { return ShaderVertex{x, y, 1, x * 0.4, y * 0.4}; };
            const ShaderTriangleList triangles = {
                ShaderTriangle{{vertex(px + 300 * dx, py + 300 * dy), vertex(px - 300 * dx, py - 300 * dy),
                                vertex(px + 250 * nx, py + 250 * ny)}}};
            std::vector<uint32_t> drawn[2];
            for (int byTile = 0; byTile < 2; ++byTile) {
                Tiled source = makeTiled(300, 260, pixels);
                Tiled destination = makeTiled(640, 640, std::vector<uint32_t>(640 * 640, 0x11223344u));
                PolygonShader shader;
                shader.SetImages(source.get(), ilTile(0, 0, 0, 300, 260, 1), destination.get(),
                                 ilTile(0, 0, 0, 640, 640, 1));
                shader.Begin(0, 0, false, ResampleFilter::Create(ResampleFilter::Bilinear, 0).get());
                if (byTile)
                    shader.DrawTrianglesByTile(triangles);
                else
                    shader.DrawTriangles(triangles);
                shader.End();
                drawn[byTile] = readWords(destination, 640, 640);
            }
            EXPECT_EQ(drawn[1], drawn[0]) << degrees << " degrees, corner " << inside << " inside";
            // The corner pixel is drawn exactly when its centre lies inside.
            EXPECT_EQ(drawn[0][256 * 640 + 256] != 0x11223344u, inside > 0) << degrees << ", " << inside;
        }
}

TEST_P(ThreadedShader, ABandWhoseThreadCannotStartIsDrawnByTheCaller)
{
    const Scene scene(5);
    const std::vector<uint32_t> expected = scene.draw(ResampleFilter::Bilinear, 0, false);
    Resample4Thread::SetStarter(failingStart);
    startsAsked = 0;
    EXPECT_EQ(scene.draw(ResampleFilter::Bilinear, 0, true), expected);
    EXPECT_EQ(startsAsked > 0, kyOS::SystemInfo::instance().logicalCPUs() > 1);
}

// A jittered mesh of cells over a 700 x 650 destination, folded so
// neighbouring cells overlap and partly outside it: drawn tile by tile (with
// the set-up and rasteriser compiled for AVX where the processor has it, and
// the cubic filters' samples in batches) it must leave what drawing its
// triangles one after another leaves. The coarse mesh's cells are about
// 32 x 35 pixels, the fine one's about 3 x 4, as a warp's final grid has
// them, with lines of a pixel or two.
struct Mesh {
    int sw = 300, sh = 260;
    std::vector<ShaderVertex> nodes;
    size_t columns = 0, rows = 0;
    ShaderTriangleList triangles;

    explicit Mesh(unsigned seed, bool fine = false)
    {
        std::mt19937 random(seed);
        const double reach = fine ? 1.5 : 25;
        std::uniform_real_distribution<double> jitter(-reach, reach);
        const int kColumns = fine ? 240 : 24, kRows = fine ? 170 : 20;
        const double width = fine ? 3.2 : 32, height = fine ? 4.1 : 35;
        columns = kColumns + 1;
        rows = kRows + 1;
        for (int r = 0; r <= kRows; ++r)
            for (int c = 0; c <= kColumns; ++c)
                nodes.push_back(ShaderVertex{-40 + c * width + jitter(random), -30 + r * height + jitter(random), 1,
                                             c / double(kColumns), r / double(kRows)});
        const auto node = [&](int r, int c) { return nodes[static_cast<size_t>(r * (kColumns + 1) + c)]; };
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                triangles.push_back(ShaderTriangle{{node(r, c), node(r, c + 1), node(r + 1, c + 1)}});
                triangles.push_back(ShaderTriangle{{node(r, c), node(r + 1, c + 1), node(r + 1, c)}});
            }
    }

    // The destination's bytes after drawing with `channels` channels; tile
    // by tile, the list is handed over in `batches` runs through one shader,
    // which shares them with `crew` when one is lent; with no batches, as
    // the grid of its nodes.
    std::vector<uint8_t> draw(int channels, int kind, bool byTile, bool threaded, int batches = 1,
                              WorkerCrew* crew = nullptr) const
    {
        const std::vector<uint32_t> words = randomWords(sw * sh, 77);
        std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(words.data()),
                                   reinterpret_cast<const uint8_t*>(words.data()) + words.size() * channels);
        std::vector<uint8_t> background(static_cast<size_t>(700) * 650 * channels, 0x5a);
        Tiled source(new ilKYTiledImage(sw, sh, 1, channels, bytes.data()));
        Tiled destination(new ilKYTiledImage(700, 650, 1, channels, background.data()));
        PolygonShader shader;
        shader.SetImages(source.get(), ilTile(0, 0, 0, sw, sh, 1), destination.get(), ilTile(0, 0, 0, 700, 650, 1));
        shader.SetThreaded(threaded);
        shader.Begin(0, 0, true, ResampleFilter::Create(kind, ResampleFilter::Transparent).get());
        if (crew)
            shader.LendCrew(crew);
        if (byTile && batches == 0)
            shader.DrawGridByTile(grid());
        else if (byTile)
            for (int b = 0; b < batches; ++b)
                shader.DrawTrianglesByTile(
                    ShaderTriangleList(triangles.begin() + long(triangles.size() * b / batches),
                                       triangles.begin() + long(triangles.size() * (b + 1) / batches)));
        else
            shader.DrawTriangles(triangles);
        shader.End();
        std::vector<uint8_t> out(background.size());
        kyTiledImage::readRegion(*static_cast<ilKYTiledImage*>(destination.get())->getTiledImage(), out.data(),
                                 kyTiledImage::Rect{0, 0, 700, 650});
        return out;
    }

    ShaderGrid grid() const
    {
        ShaderGrid g;
        g.columns = columns;
        g.rows = rows;
        g.vertex = [](const void* data, size_t k) { return (*static_cast<const std::vector<ShaderVertex>*>(data))[k]; };
        g.data = &nodes;
        return g;
    }
};

TEST_P(ThreadedShader, AMeshDrawnTileByTileGivesThePixelsOfDrawingItInTurn)
{
    for (int channels : {1, 4})
        for (int kind : {ResampleFilter::Nearest, ResampleFilter::Bicubic}) {
            const Mesh mesh(static_cast<unsigned>(channels * 10 + kind));
            const std::vector<uint8_t> expected = mesh.draw(channels, kind, false, false);
            EXPECT_EQ(mesh.draw(channels, kind, true, true), expected) << channels << " channels, kind " << kind;
            EXPECT_EQ(mesh.draw(channels, kind, true, false), expected) << channels << " channels, kind " << kind;
            // The workers stay up between batches, as the warp hands its
            // mesh over.
            EXPECT_EQ(mesh.draw(channels, kind, true, true, 7), expected) << channels << " channels, kind " << kind;
            // The same triangles read from the grid of nodes.
            EXPECT_EQ(mesh.draw(channels, kind, true, true, 0), expected) << channels << " channels, kind " << kind;
            // A crew lent by the caller, smaller or larger than the machine.
            for (const int helpers : {2, 9}) {
                WorkerCrew crew(helpers);
                EXPECT_EQ(mesh.draw(channels, kind, true, true, 7, &crew), expected)
                    << channels << " channels, kind " << kind << ", " << helpers << " lent";
                EXPECT_EQ(mesh.draw(channels, kind, true, true, 0, &crew), expected)
                    << channels << " channels, kind " << kind << ", " << helpers << " lent, grid";
            }
        }
    // Tile by tile, the cubic filters take a tile's samples as batches
    // rather than line by line: a fine mesh and a coarse one, through each
    // form of the cubic's loop; the bilinear filter keeps its lines.
    const bool avx = ResampleFilter::UsesAvxCubicLines();
    for (const bool fine : {true, false})
        for (const bool avxForm : {false, true}) {
            if (!ResampleFilter::SetAvxCubicLines(avxForm)) {
                ASSERT_TRUE(avxForm);
                continue;
            }
            for (int kind : {ResampleFilter::Bicubic, ResampleFilter::WidenedCubic, ResampleFilter::Bilinear}) {
                const Mesh mesh(static_cast<unsigned>(kind + 40), fine);
                const std::vector<uint8_t> expected = mesh.draw(4, kind, false, false);
                EXPECT_EQ(mesh.draw(4, kind, true, true, 3), expected)
                    << (fine ? "fine" : "coarse") << ", kind " << kind << ", AVX " << avxForm;
                EXPECT_EQ(mesh.draw(4, kind, true, true, 0), expected)
                    << (fine ? "fine" : "coarse") << ", kind " << kind << ", AVX " << avxForm << ", grid";
            }
        }
    EXPECT_TRUE(ResampleFilter::SetAvxCubicLines(avx));
    // Tiles whose threads cannot start are drawn by the others.
    Resample4Thread::SetStarter(failingStart);
    const Mesh mesh(3);
    EXPECT_EQ(mesh.draw(4, ResampleFilter::Nearest, true, true), mesh.draw(4, ResampleFilter::Nearest, false, false));
    EXPECT_EQ(mesh.draw(4, ResampleFilter::Nearest, true, true, 3),
              mesh.draw(4, ResampleFilter::Nearest, false, false));
}

// Counts its samples into the destination's words instead of sampling: a
// pixel drawn twice reads 2, one left out 0.
class TallyFilter : public ResampleFilter {
public:
    TallyFilter() : ResampleFilter(Nearest, 1, 1) {}
    void SampleChannel(uint8_t& out, double, double) const override { ++out; }
    void SamplePixel(uint32_t& out, double, double) const override { ++out; }
};

// A jittered grid that covers a 700 x 650 destination exactly, cells not
// folded: every pixel centre lies in one triangle. Drawn tile by tile, as a
// list and as a grid, on as many threads as the machine is given and on a
// lent crew, every pixel is sampled once: no tile is left out or drawn
// twice, and a tile's triangles are each drawn once. A fine grid is many
// sorting chunks, a coarse one a single chunk.
TEST_P(ThreadedShader, EveryPixelOfAGridCoveringTheDestinationIsSampledOnce)
{
    for (const bool fine : {true, false}) {
        const int kColumns = fine ? 233 : 14, kRows = fine ? 172 : 11;
        const double width = 700.0 / kColumns, height = 650.0 / kRows;
        std::mt19937 random(fine ? 5 : 6);
        std::uniform_real_distribution<double> jitter(-0.3, 0.3);
        Mesh mesh(1);
        mesh.nodes.clear();
        mesh.triangles.clear();
        mesh.columns = kColumns + 1;
        mesh.rows = kRows + 1;
        for (int r = 0; r <= kRows; ++r)
            for (int c = 0; c <= kColumns; ++c) {
                const bool inner = r != 0 && r != kRows && c != 0 && c != kColumns;
                const double x = c * width + (inner ? jitter(random) * width : 0);
                const double y = r * height + (inner ? jitter(random) * height : 0);
                mesh.nodes.push_back(ShaderVertex{x, y, 1, x / 700, y / 650});
            }
        for (size_t r = 0; r + 1 < mesh.rows; ++r)
            for (size_t c = 0; c + 1 < mesh.columns; ++c) {
                const size_t n = r * mesh.columns + c;
                mesh.triangles.push_back(
                    ShaderTriangle{{mesh.nodes[n], mesh.nodes[n + 1], mesh.nodes[n + mesh.columns + 1]}});
                mesh.triangles.push_back(
                    ShaderTriangle{{mesh.nodes[n], mesh.nodes[n + mesh.columns + 1], mesh.nodes[n + mesh.columns]}});
            }
        ASSERT_EQ(mesh.triangles.size() > 1024, fine);
        for (const int road : {0, 1, 2, 3}) {
            SCOPED_TRACE(std::string(fine ? "fine" : "coarse") + ", road " + std::to_string(road));
            for (const int channels : {1, 4}) {
                std::vector<uint8_t> zero(static_cast<size_t>(700) * 650 * channels, 0);
                Tiled source(new ilKYTiledImage(300, 260, 1, channels, zero.data()));
                Tiled destination(new ilKYTiledImage(700, 650, 1, channels, zero.data()));
                PolygonShader shader;
                ASSERT_TRUE(shader.SetImages(source.get(), ilTile(0, 0, 0, 300, 260, 1), destination.get(),
                                             ilTile(0, 0, 0, 700, 650, 1)));
                ky::RefPtr<ResampleFilter> tally(new TallyFilter);
                shader.Begin(0, 0, false, tally.get());
                WorkerCrew crew(5);
                if (road >= 2)
                    shader.LendCrew(&crew);
                if (road == 0)
                    shader.DrawTriangles(mesh.triangles);
                else if (road % 2 == 1)
                    shader.DrawTrianglesByTile(mesh.triangles);
                else
                    shader.DrawGridByTile(mesh.grid());
                shader.End();
                EXPECT_EQ(shader.Status(), 0);
                std::vector<uint8_t> out(zero.size());
                kyTiledImage::readRegion(*static_cast<ilKYTiledImage*>(destination.get())->getTiledImage(), out.data(),
                                         kyTiledImage::Rect{0, 0, 700, 650});
                size_t wrong = 0, first = out.size();
                for (size_t i = 0; i < out.size(); ++i) {
                    const bool once = channels == 1 || i % 4 == 0 ? out[i] == 1 : out[i] == 0;
                    if (!once && wrong++ == 0)
                        first = i;
                }
                EXPECT_EQ(wrong, 0u) << channels << " channels, first at byte " << first;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cpus, ThreadedShader, ::testing::Values(1, 2, 4, 8));

TEST(ShaderWorkers, StartOnlyForLargeFourChannelTriangles)
{
    ::setenv("KY_NUM_CPUS", "4", 1);
    Resample4Thread::SetStarter(countingStart);
    const auto draw = [](int channels, int w, int h) {
        std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * channels, 9);
        Tiled source(new ilKYTiledImage(w, h, 1, channels, bytes.data()));
        Tiled destination(new ilKYTiledImage(w, h, 1, channels, bytes.data()));
        PolygonShader shader;
        shader.SetImages(source.get(), ilTile(0, 0, 0, w, h, 1), destination.get(), ilTile(0, 0, 0, w, h, 1));
        shader.Begin(0, 0, false, ResampleFilter::Create(ResampleFilter::Nearest, 0).get());
        const ShaderVertex a{0, 0, 1, 0, 0}, b{double(w), 0, 1, double(w), 0}, c{0, double(h), 1, 0, double(h)};
        startsAsked = 0;
        shader.DrawTriangle(a, b, c);
        shader.End();
        return startsAsked.load();
    };
    EXPECT_EQ(draw(1, 1000, 1000), 0);  // one channel: never split
    EXPECT_EQ(draw(4, 1000, 200), 0);   // two tile rows only
    EXPECT_EQ(draw(4, 200, 200), 0);    // 4 tiles
    EXPECT_EQ(draw(4, 1000, 1000) > 0, kyOS::SystemInfo::instance().logicalCPUs() > 1);
    Resample4Thread::SetStarter(nullptr);
}

}  // namespace

// Painted coverage of imported strokes against the pen path as PIL draws it:
// a hard round brush of radius r must cover a band 2r wide around every
// polyline of the pen file, with round joints and caps, wherever the file
// puts it on the canvas.

#include "fileformats/document/image_file_info.h"
#include "paintcore/ops/dither.h"
#include "penfiles/importer/pen_canvas_mapping.h"
#include "penfiles/importer/tests/importer_fixture.h"
#include "platform/os/launcher.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace importer_testing {
namespace {

constexpr int kCanvasWidth = 320;
constexpr int kCanvasHeight = 240;
// The built-in solid profile that is hardest at the edge.
constexpr int kHardProfile = 4;

// Pen strokes in pen units: long and short, steep and shallow, sharp and
// gentle turns, so that every direction of travel is seen.
std::vector<PenLayer> penDrawing()
{
    PenStroke zigzag;
    for (int i = 0; i <= 8; ++i)
        zigzag.push_back({200.0 + 450.0 * i, i % 2 ? 2600.0 : 2100.0});
    PenStroke spiral;
    for (int i = 0; i <= 60; ++i) {
        const double turn = i * 0.2, reach = 200.0 + 12.0 * i;
        spiral.push_back({2000.0 + reach * std::cos(turn), 1100.0 + reach * std::sin(turn)});
    }
    const PenStroke steep = {{300, 100}, {420, 1800}};
    const PenStroke shallow = {{900, 1900}, {3800, 1750}};
    const PenStroke hook = {{3300, 300}, {3900, 900}, {3350, 1000}};
    const PenStroke dash = {{3500, 1500}, {3560, 1480}};
    return {{zigzag, spiral, steep}, {shallow, hook, dash}};
}

class PenPathCoverageTest : public ImporterTest {
protected:
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // A fresh canvas of one empty layer becomes current.
    void NewCanvas()
    {
        host.viewWidth = kCanvasWidth;
        host.viewHeight = kCanvasHeight;
        const int stack = manager.CreateLayerStack(nullptr);
        ASSERT_GE(stack, 0);
        manager.SetCurrentLayerStack(stack);
        AddLayer();
    }

    void ApplyHardBrush(float radius)
    {
        paintcore::StrokeParms stroke;
        stroke.maxRadius = radius;
        // Dabs close together, so that a stroke ends near its last sample.
        stroke.spacing = 0.25f;
        paintcore::PaintParms paint;
        paint.color = kyColorRGBA(0.0f, 0.0f, 1.0f, 1.0f);
        paint.profile.index = kHardProfile;
        paint.minRadius = paint.maxRadius = radius;
        paint.minOpacity = paint.maxOpacity = 1.0f;
        ASSERT_EQ(manager.ApplyBrushParms(stroke, paint), 0);
    }

    // The alpha of the stack's layers (the highest of each pixel) as a PGM,
    // top row first.
    std::string WriteCoverage(const std::string& name)
    {
        std::vector<uint8_t> covered(size_t(kCanvasWidth) * kCanvasHeight, 0);
        std::vector<uint8_t> bytes(covered.size() * 4);
        for (int position = 1; position <= Stack().GetLayerCount(); ++position) {
            Stack().FindLayer(position)->GetColorImage()->readTileBox(0, 0, 0, kCanvasWidth, kCanvasHeight, 1,
                                                                      bytes.data());
            for (size_t i = 0; i < covered.size(); ++i)
                covered[i] = std::max(covered[i], bytes[4 * i + 3]);
        }
        const std::string path = folder + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out << "P5\n" << kCanvasWidth << " " << kCanvasHeight << "\n255\n";
        for (int row = kCanvasHeight - 1; row >= 0; --row)
            out.write(reinterpret_cast<const char*>(&covered[size_t(row) * kCanvasWidth]), kCanvasWidth);
        return path;
    }
};

// Overlapping dabs add up their soft rims, so a stroke comes out about a
// pixel wider on each side than its nominal width and its ends are rounded
// by whole dabs: the bands are 2 px deep and the overlap is judged with that
// in mind. Strokes of the wrong height, place or direction fail by far.
TEST_F(PenPathCoverageTest, ImportedStrokesCoverThePenPathAsPilDrawsIt)
{
    const std::string wac = folder + "/drawing.wac";
    WriteWac(makeDocument(penDrawing()), "drawing.wac");
    for (float radius : {4.0f, 8.0f}) {
        SCOPED_TRACE(radius);
        NewCanvas();
        ApplyHardBrush(radius);
        kyDocumentSize size;
        kyMartenImporter importer;
        importer.loadDocument(size, kyOS::Filename(wac.c_str()), manager.GetCurrentStackIndex(), "WAC", 1.0f, 0.0f);
        ASSERT_EQ(size.width, kCanvasWidth);
        ASSERT_EQ(Stack().GetLayerCount(), 2);

        const std::string mask = WriteCoverage("coverage.pgm");
        std::string output;
        ASSERT_TRUE(
            w32::launcher::runProgram({"/usr/bin/python3", std::string(QM_IMPORTER_TEST_DIR) + "/pen_path_coverage.py",
                                       wac, mask, std::to_string(radius), "2"},
                                      &output))
            << output;
        int shape = 0, missed = -1, stray = -1;
        double iou = 0.0;
        ASSERT_EQ(std::sscanf(output.c_str(), "shape %d missed %d stray %d iou %lf", &shape, &missed, &stray, &iou), 4)
            << output;
        EXPECT_LE(missed, shape / 200) << output;
        EXPECT_LE(stray, shape / 200) << output;
        EXPECT_GE(iou, 0.8) << output;
    }
}

// A fresh importer's strokes are the facade's own round strokes through the
// mapped samples: same place, size and shape, pixel for pixel. The
// compositing dither runs on across strokes; both runs start it afresh.
TEST_F(PenPathCoverageTest, ImportedStrokesEqualTheSameSamplesStrokedThroughTheFacade)
{
    const Epos::Document document = makeDocument(penDrawing());
    const PenCanvasMapping mapping(document.boundsMin.get(), document.boundsMax.get(), kCanvasWidth, kCanvasHeight);
    NewCanvas();
    ApplyHardBrush(4.0f);
    const int imported = manager.GetCurrentStackIndex();
    Epos::Document copy = document;
    kyMartenImporter importer;
    paintcore::threadDither() = paintcore::DitherState();
    importer.renderLayer(imported, copy);
    const std::string importedCoverage = ReadFile(WriteCoverage("imported.pgm"));

    NewCanvas();
    paintcore::StrokeParms straight = *manager.GetStrokeParms();
    straight.interpolator = paintcore::StrokeParms::kStraight;
    manager.SetStrokeParms(straight);
    paintcore::threadDither() = paintcore::DitherState();
    Epos::RegionIterator<Epos::Layer> layers(copy);
    bool first = true;
    for (Epos::Layer* layer = layers.current(); layer; layers.next(), layer = layers.current()) {
        if (!first)
            AddLayer();
        first = false;
        Epos::RegionIterator<Epos::Stroke> strokes(*layer);
        for (Epos::Stroke* stroke = strokes.current(); stroke; strokes.next(), stroke = strokes.current()) {
            manager.BeginStroke();
            Epos::RegionIterator<Epos::Point> points(*stroke);
            for (Epos::Point* point = points.current(); point; points.next(), point = points.current())
                manager.StrokeTo(float(mapping.mapX(point->x.get())), float(mapping.mapY(point->y.get())), 4.0f, 1.0f,
                                 1.0f, 0.0f);
            manager.EndStroke();
        }
    }
    const std::string strokedCoverage = ReadFile(WriteCoverage("stroked.pgm"));
    ASSERT_EQ(strokedCoverage.size(), importedCoverage.size());
    EXPECT_TRUE(strokedCoverage == importedCoverage);
}

// The two values handed to the importer are the dab's squish and angle: a
// horizontal stroke of a radius-4 brush is 2 radii tall (and the rims of
// its close dabs) when round, half that at squish 0.5 unless turned upright,
// and at squish 0 the paint core keeps the dab's short axis one pixel long.
TEST_F(PenPathCoverageTest, SquishAndAngleReachEveryDab)
{
    struct Case {
        float squish, angle;
        int rows;
    };
    const std::vector<Case> cases = {{1.0f, 0.0f, 10}, {0.5f, 0.0f, 4}, {0.0f, 0.0f, 2}, {0.5f, 90.0f, 8}};
    const std::string wac = folder + "/line.wac";
    WriteWac(makeDocument({{{{0, 100}, {1000, 100}, {1000, 200}}}}), "line.wac");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.squish);
        SCOPED_TRACE(c.angle);
        NewCanvas();
        ApplyHardBrush(4.0f);
        kyDocumentSize size;
        kyMartenImporter importer;
        importer.loadDocument(size, kyOS::Filename(wac.c_str()), manager.GetCurrentStackIndex(), "WAC", c.squish,
                              c.angle);
        const std::string coverage = ReadFile(WriteCoverage("line.pgm"));
        const size_t pixels = coverage.size() - size_t(kCanvasWidth) * kCanvasHeight;
        int rows = 0;
        for (int row = 0; row < kCanvasHeight; ++row)
            rows += uint8_t(coverage[pixels + size_t(row) * kCanvasWidth + kCanvasWidth / 2]) >= 128;
        EXPECT_EQ(rows, c.rows);
    }
}

}  // namespace
}  // namespace importer_testing

// Dabs drawn through the small-dab road (straight into a held page of the
// layer) against the same dabs through the general rectangle copy: the same
// pixels, damage boxes and dither sequence, for dabs across page edges at
// sub-pixel positions, and no road where a setting needs the general one.

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_page.h"
#include "paintcore/memory/smart/smart_page_directory.h"
#include "paintcore/ops/dither.h"
#include "paintcore/ops/paint_ops.h"
#include "paintcore/ops/smart_image_services.h"
#include "paintcore/ops/soft_paint_ops.h"
#include "paintcore/ops/stroke_canvas.h"
#include "paintcore/stamps/flt_interpolate_2d.h"
#include "paintcore/stamps/image_paint_obj.h"
#include "paintcore/stamps/sep_il_stamp_impl.h"
#include "paintcore/stamps/smooth_interpolate_2d.h"
#include "paintcore/stamps/stamp.h"
#include "paintcore/stamps/stamp_image_cache.h"
#include "paintcore/stamps/stamp_renderer_factory.h"
#include "paintcore/stamps/stamp_stroke_impl.h"
#include "paintcore/stamps/stroke_jitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace paintcore {
namespace {

enum class Setting {
    Paint,
    Erase,
    OneChannel,
    PinnedBounds,
    Mirrored,
    ChannelMask,
    Preserve,
    OpacityRange,
    InPlacePaint
};

struct Case {
    Setting setting;
    float radius;
    float opacity;
    // Whether the road draws any of the dabs.
    bool road;
};

std::string Describe(const Case& c)
{
    return "setting " + std::to_string(static_cast<int>(c.setting)) + " radius " + std::to_string(c.radius) +
           " opacity " + std::to_string(c.opacity);
}

// `quiet`: the points are handed out with nothing done in between.
class PointList : public PointStream {
public:
    explicit PointList(const std::vector<float>& xy, bool quiet = false) : xy(xy), quiet(quiet) {}
    bool QuietPoints() override { return quiet; }
    bool NextPoint(float& x, float& y) override
    {
        if (at + 1 >= xy.size())
            return false;
        x = xy[at];
        y = xy[at + 1];
        at += 2;
        return true;
    }

private:
    const std::vector<float>& xy;
    bool quiet;
    size_t at = 0;
};

// Dab centres at rational sub-pixel steps along paths over the corners of
// pages (128-pixel grid), into negative coordinates, and along a page edge.
std::vector<float> DabCentres()
{
    std::vector<float> xy;
    for (int k = 0; k < 90; ++k) {
        xy.push_back(104.0f + 0.625f * static_cast<float>(k));
        xy.push_back(110.0f + 0.375f * static_cast<float>(k) + static_cast<float>(k % 3) / 3.0f);
    }
    for (int k = 0; k < 40; ++k) {
        xy.push_back(-6.25f + 0.5f * static_cast<float>(k));
        xy.push_back(5.0f - 0.25f * static_cast<float>(k));
    }
    for (int k = 0; k < 60; ++k) {
        xy.push_back(127.5f + static_cast<float>(k % 5) * 0.125f);
        xy.push_back(240.0f + 0.75f * static_cast<float>(k));
    }
    // Taking turns over five pages, as mirrored dabs do: more pages than are
    // held at once, two in one page column and two in one page row.
    const float corners[5][2] = {{40, 40}, {40, 300}, {300, 40}, {300, 300}, {170, 170}};
    for (int k = 0; k < 60; ++k) {
        xy.push_back(corners[k % 5][0] + 0.2f * static_cast<float>(k));
        xy.push_back(corners[k % 5][1] + 0.1f * static_cast<float>(k));
    }
    return xy;
}

// A layer of `channels` 8-bit channels: a ramp with varied alpha over a few
// pages around (128, 128), the rest of its pages solid.
ilImageRef MakeLayer(int channels)
{
    const uint8_t fill[4] = {10, 20, 30, 40};
    ilImageRef like(new ilMemoryImg(ilSize(400, 400, 1, channels), ilUInt8, ilInterleaved));
    ilImageRef layer(GetSmartImageServices().createImage(like.get(), ilPixel(ilUInt8, channels, fill)));
    const int side = 200;
    std::vector<uint8_t> ramp(static_cast<size_t>(side) * side * channels);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            for (int c = 0; c < channels; ++c)
                ramp[(static_cast<size_t>(y) * side + x) * channels + c] =
                    static_cast<uint8_t>((x * 7 + y * 3 + c * 50) & 0xff);
    layer->writeTileBox(60, 60, 0, side, side, 1, ramp.data());
    return layer;
}

std::vector<uint8_t> ReadLayer(ilImage* layer)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(420) * 420 * layer->getCsize());
    layer->readTileBox(-20, -20, 0, 420, 420, 1, bytes.data());
    return bytes;
}

// A layer, its paint operations and a stamp set up for one case.
struct Painter {
    ilImageRef layer;
    ResourceRef<PaintOps> ops;
    ResourceRef<Stamp> stamp{new Stamp()};
    ilImageRef inPlace;

    Painter(const Case& c, bool road)
    {
        layer = MakeLayer(c.setting == Setting::OneChannel ? 1 : 4);
        ops = ResourceRef<PaintOps>(new PaintOps(layer.get(), true));
        soft()->use_small_dab_road(road);
        stamp->SetColor(0.8f, 0.3f, 0.55f, 1.0f);
        stamp->SetSize(c.radius);
        stamp->SetOpacity(c.opacity);
        if (c.setting == Setting::OpacityRange)
            stamp->SetOpacityRange(c.opacity, 0.2f, true);
        if (c.setting == Setting::InPlacePaint) {
            inPlace = ilImageRef(new ilMemoryImg(ilSize(400, 400, 1, 4), ilUInt8, ilInterleaved));
            const uint8_t colour[4] = {200, 100, 50, 255};
            inPlace->fillTile(0, 0, 0, 400, 400, 1, colour);
            stamp->SetPaintSource(new ImagePaintObj(inPlace.get()));
            stamp->SetFlags(2);
        }
        ops->set_stamp(stamp.get(), nullptr);
        ops->set_eraser(c.setting == Setting::Erase ? 1 : 0, 0);
        if (c.setting == Setting::ChannelMask)
            ops->set_channel_mask(1, 0, 1, 1);
        if (c.setting == Setting::Preserve)
            ops->set_preserve_mode(1);
        if (c.setting == Setting::PinnedBounds)
            static_cast<ilSmartImage*>(layer.get())->setPinnedBox(true, ilTile(0, 0, 0, 200, 250, 1));
    }

    SoftPaintOps* soft() const { return static_cast<SoftPaintOps*>(ops->get_impl()); }
};

struct Outcome {
    std::vector<uint8_t> pixels;
    ilTile strokeBox, pendingBox;
    uint32_t ditherCounter = 0;
    int64_t roadDabs = 0;
};

// Half the dabs in one batch, the rest as a stroke, from the same dither.
Outcome Paint(const Case& c, bool road, const DitherState& startDither)
{
    Painter painter(c, road);
    threadDither() = startDither;
    const std::vector<float> xy = DabCentres();
    const int half = static_cast<int>(xy.size() / 4);
    painter.ops->begin_stroke();
    painter.ops->draw_stamps(xy.data(), half, 0);
    const std::vector<float> rest(xy.begin() + 2 * half, xy.end());
    PointList points(rest, true);
    // Mirrored, each point of the stroke makes four dabs over the canvas.
    if (c.setting == Setting::Mirrored)
        mirrorX = mirrorY = 1;
    painter.ops->draw_stroke(&points, 0);
    mirrorX = mirrorY = 0;
    Outcome out;
    painter.ops->get_damage_box(out.strokeBox, true, false, false);
    painter.ops->get_damage_box(out.pendingBox, false, false, false);
    painter.ops->end_stroke();
    out.pixels = ReadLayer(painter.layer.get());
    out.ditherCounter = threadDither().ditherCounter;
    out.roadDabs = painter.soft()->small_dabs_drawn();
    return out;
}

// The same pixels, damage boxes and dither counter.
void ExpectSameDrawing(const Outcome& drawn, const Outcome& general)
{
    ASSERT_EQ(drawn.pixels.size(), general.pixels.size());
    size_t differing = 0, first = drawn.pixels.size();
    for (size_t i = 0; i < drawn.pixels.size(); ++i)
        if (drawn.pixels[i] != general.pixels[i]) {
            ++differing;
            first = std::min(first, i);
        }
    EXPECT_EQ(differing, 0u) << "first at byte " << first;
    for (const auto& pair :
         {std::make_pair(drawn.strokeBox, general.strokeBox), std::make_pair(drawn.pendingBox, general.pendingBox)}) {
        EXPECT_EQ(pair.first.x, pair.second.x);
        EXPECT_EQ(pair.first.y, pair.second.y);
        EXPECT_EQ(pair.first.nx, pair.second.nx);
        EXPECT_EQ(pair.first.ny, pair.second.ny);
    }
    EXPECT_EQ(drawn.ditherCounter, general.ditherCounter);
}

class SmallDabRoad : public testing::Test {
protected:
    SmallDabRoad() { InstallStampRenderers(); }
    ~SmallDabRoad() override { ClearStampImageCache(); }
};

TEST_F(SmallDabRoad, DrawsWhatTheGeneralRoadDraws)
{
    std::vector<Case> cases;
    for (float radius :
         {0.5f, 1.0f, 1.4f, 1.5f, 2.0f, 2.5f, 3.0f, 3.25f, 4.0f, 4.5f, 5.0f, 5.25f, 7.0f, 8.0f, 12.5f, 16.0f})
        for (float opacity : {1.0f, 0.45f})
            cases.push_back({Setting::Paint, radius, opacity, true});
    for (float radius : {1.0f, 2.5f, 8.0f, 16.0f}) {
        cases.push_back({Setting::Erase, radius, 0.7f, true});
        cases.push_back({Setting::OneChannel, radius, 0.6f, true});
        // Dabs inside the pinned bounds take the road, those across them not.
        cases.push_back({Setting::PinnedBounds, radius, 1.0f, true});
        cases.push_back({Setting::Mirrored, radius, 0.8f, true});
    }
    for (float radius : {2.0f, 9.0f}) {
        cases.push_back({Setting::ChannelMask, radius, 1.0f, false});
        cases.push_back({Setting::Preserve, radius, 1.0f, false});
        cases.push_back({Setting::OpacityRange, radius, 0.9f, false});
        cases.push_back({Setting::InPlacePaint, radius, 1.0f, false});
    }
    DitherState start;
    start.ditherCounter = 37;
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c));
        const Outcome general = Paint(c, false, start);
        const Outcome road = Paint(c, true, start);
        EXPECT_EQ(general.roadDabs, 0);
        EXPECT_EQ(road.roadDabs > 0, c.road);
        ExpectSameDrawing(road, general);
    }
}

// The damage boxes read between the dabs of a stroke (the pending one read
// and reset, the stroke one cleared now and then), as the point stream hands
// out the next point while the road still holds its pages.
class ReadingPointList : public PointStream {
public:
    ReadingPointList(const std::vector<float>& xy, PaintOps& ops) : points(xy), ops(ops) {}
    bool NextPoint(float& x, float& y) override
    {
        ilTile pending(0, 0, 0, 0, 0, 1), stroke(0, 0, 0, 0, 0, 1);
        ops.get_damage_box(stroke, true, false, false);
        ops.get_damage_box(pending, false, false, false);
        if (++calls % 7 == 0)
            ops.clear_dirty_box();
        for (const ilTile& box : {pending, stroke})
            read.insert(read.end(), {box.x, box.y, box.nx, box.ny});
        return points.NextPoint(x, y);
    }
    std::vector<int> read;

protected:
    PointList points;
    PaintOps& ops;
    int calls = 0;
};

TEST_F(SmallDabRoad, DamageReadBetweenDabsIsWhatTheGeneralRoadBooks)
{
    const Case c{Setting::Paint, 2.0f, 1.0f, true};
    const std::vector<float> xy = DabCentres();
    std::vector<int> read[2];
    for (bool road : {false, true}) {
        Painter painter(c, road);
        ReadingPointList points(xy, *painter.ops.get());
        painter.ops->begin_stroke();
        painter.ops->draw_stroke(&points, 0);
        painter.ops->end_stroke();
        EXPECT_EQ(painter.soft()->small_dabs_drawn() > 0, road);
        read[road] = points.read;
    }
    EXPECT_EQ(read[1], read[0]);
}

// A stroke's points with changes between them: the stamp's size (a new
// image), colour (new paint in the same solid image) and opacity, the
// image cache emptied, the eraser on and off (other factors); the damage
// boxes read as above.
class ChangingPointList : public ReadingPointList {
public:
    ChangingPointList(const std::vector<float>& xy, PaintOps& ops, Stamp& stamp)
        : ReadingPointList(xy, ops), stamp(stamp)
    {}
    bool NextPoint(float& x, float& y) override
    {
        switch (calls + 1) {
        case 20:
            stamp.SetSize(stamp.GetRadius() + 1.5f);
            break;
        case 45:
            stamp.SetColor(0.1f, 0.9f, 0.4f, 1.0f);
            break;
        case 70:
            ClearStampImageCache();
            break;
        case 95:
            ops.set_eraser(1, 0);
            break;
        case 110:
            ops.set_eraser(0, 0);
            break;
        case 130:
            stamp.SetOpacity(0.35f);
            break;
        case 150:
            stamp.SetSize(stamp.GetRadius() - 1.5f);
            break;
        default:
            break;
        }
        return ReadingPointList::NextPoint(x, y);
    }

private:
    Stamp& stamp;
};

enum class Road { General, DabByDab, Runs };

struct RunOutcome {
    Outcome drawn;
    std::vector<int> read;
};

// The points as one stroke, and what it drew and read between its dabs.
RunOutcome DrawStroke(Painter& painter, ReadingPointList& points)
{
    painter.ops->begin_stroke();
    painter.ops->draw_stroke(&points, 0);
    RunOutcome out;
    painter.ops->get_damage_box(out.drawn.strokeBox, true, false, false);
    painter.ops->get_damage_box(out.drawn.pendingBox, false, false, false);
    painter.ops->end_stroke();
    out.drawn.pixels = ReadLayer(painter.layer.get());
    out.drawn.ditherCounter = threadDither().ditherCounter;
    out.drawn.roadDabs = painter.soft()->small_dabs_drawn();
    out.read = points.read;
    return out;
}

RunOutcome PaintChanging(const Case& c, Road road, const DitherState& startDither)
{
    Painter painter(c, road != Road::General);
    auto* renderer = dynamic_cast<SepILStampImpl*>(painter.soft()->get_current_renderer());
    EXPECT_NE(renderer, nullptr);
    if (renderer)
        renderer->UseRuns(road == Road::Runs);
    threadDither() = startDither;
    const std::vector<float> xy = DabCentres();
    ChangingPointList points(xy, *painter.ops.get(), *painter.stamp.get());
    if (c.setting == Setting::Mirrored)
        mirrorX = mirrorY = 1;
    RunOutcome out = DrawStroke(painter, points);
    mirrorX = mirrorY = 0;
    return out;
}

TEST_F(SmallDabRoad, RunsOfDabsDrawWhatDabsLookedUpOneByOneDraw)
{
    const std::vector<Case> cases = {
        {Setting::Paint, 1.5f, 1.0f, true},        {Setting::Paint, 3.0f, 0.6f, true},
        {Setting::Paint, 8.0f, 1.0f, true},        {Setting::Mirrored, 2.5f, 0.8f, true},
        {Setting::PinnedBounds, 3.0f, 1.0f, true}, {Setting::OneChannel, 2.0f, 0.7f, true}};
    DitherState start;
    start.ditherCounter = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c));
        const RunOutcome general = PaintChanging(c, Road::General, start);
        for (Road road : {Road::DabByDab, Road::Runs}) {
            SCOPED_TRACE(road == Road::Runs ? "runs" : "dab by dab");
            const RunOutcome drawn = PaintChanging(c, road, start);
            EXPECT_GT(drawn.drawn.roadDabs, 0);
            ExpectSameDrawing(drawn.drawn, general.drawn);
            EXPECT_EQ(drawn.read, general.read);
        }
    }
}

// A stroke whose opacity moves on at every dab, as a pen's pressure moves
// it: in small steps within one level of the cache's key, now and then into
// the next level, and back.
class RampingPointList : public ReadingPointList {
public:
    RampingPointList(const std::vector<float>& xy, PaintOps& ops, Stamp& stamp)
        : ReadingPointList(xy, ops), stamp(stamp)
    {}
    bool NextPoint(float& x, float& y) override
    {
        const int k = calls % 80;
        stamp.SetOpacity(0.3f + 0.006f * static_cast<float>(k < 40 ? k : 80 - k));
        return ReadingPointList::NextPoint(x, y);
    }

private:
    Stamp& stamp;
};

RunOutcome PaintRamping(const Case& c, bool runs, bool keepEntry, const DitherState& startDither)
{
    Painter painter(c, true);
    auto* renderer = dynamic_cast<SepILStampImpl*>(painter.soft()->get_current_renderer());
    EXPECT_NE(renderer, nullptr);
    if (renderer) {
        renderer->UseRuns(runs);
        renderer->KeepEntryThroughOpacity(keepEntry);
    }
    threadDither() = startDither;
    const std::vector<float> xy = DabCentres();
    RampingPointList points(xy, *painter.ops.get(), *painter.stamp.get());
    return DrawStroke(painter, points);
}

TEST_F(SmallDabRoad, AnOpacityMovingWithinItsLevelDrawsWhatLookingUpAtEveryChangeDraws)
{
    const std::vector<Case> cases = {{Setting::Paint, 1.5f, 1.0f, true},
                                     {Setting::Paint, 2.25f, 1.0f, true},
                                     {Setting::Paint, 6.0f, 1.0f, true},
                                     {Setting::OneChannel, 2.0f, 1.0f, true}};
    DitherState start;
    start.ditherCounter = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c));
        // The stamp is looked up again at every change, dab by dab.
        const RunOutcome lookedUp = PaintRamping(c, false, false, start);
        EXPECT_GT(lookedUp.drawn.roadDabs, 0);
        for (bool runs : {false, true}) {
            SCOPED_TRACE(runs ? "runs" : "dab by dab");
            const RunOutcome kept = PaintRamping(c, runs, true, start);
            ExpectSameDrawing(kept.drawn, lookedUp.drawn);
            EXPECT_EQ(kept.drawn.roadDabs, lookedUp.drawn.roadDabs);
            EXPECT_EQ(kept.read, lookedUp.read);
        }
    }
}

// A stroke walked from its samples as the paint core walks it, the samples
// handed in one by one; the damage bands kept from the start.
struct WalkedStroke {
    std::vector<float> samples;  // x, y pairs
    bool smoothed;
};

struct WalkOutcome {
    Outcome drawn;
    std::vector<ilTile> bands;
};

void IgnoreDabs(int, DabRecord*) {}

// `recorded`: a dab recorder has the stroke's points handed out one by one,
// each dab drawn as if anything could have come before it.
WalkOutcome PaintWalked(const Case& c, Road road, const WalkedStroke& path, const DitherState& startDither,
                        bool recorded = false)
{
    Painter painter(c, road != Road::General);
    auto* renderer = dynamic_cast<SepILStampImpl*>(painter.soft()->get_current_renderer());
    EXPECT_NE(renderer, nullptr);
    if (renderer)
        renderer->UseRuns(road == Road::Runs);
    painter.ops->keep_damage_bands();
    painter.ops->clear_dirty_box();
    threadDither() = startDither;
    SetStampJitter(0, 0, 0, 0, 0);
    Stroke stroke;
    Interpolate2D* walk = path.smoothed ? static_cast<Interpolate2D*>(new SmoothInterpolate2D(0.9f, 0.921f, 6))
                                        : new FltInterpolate2D(true);
    StampStrokeImpl impl(&stroke, painter.ops.get(), painter.stamp.get(), walk, 1.0);
    if (recorded)
        impl.SetDabRecorder(IgnoreDabs);
    if (c.setting == Setting::Mirrored)
        mirrorX = mirrorY = 1;
    stroke.MarkStart();
    for (size_t i = 0; i + 1 < path.samples.size(); i += 2) {
        stroke.AddPoint(path.samples[i], path.samples[i + 1], c.radius, c.opacity, 1, 0);
        if (i + 3 >= path.samples.size())
            stroke.MarkEnd();
        EXPECT_EQ(impl.Process(), 0);
    }
    mirrorX = mirrorY = 0;
    EXPECT_EQ(impl.QuietPoints(), !recorded);
    WalkOutcome out;
    painter.ops->get_damage_box(out.drawn.strokeBox, true, false, false);
    painter.ops->get_damage_box(out.drawn.pendingBox, false, false, false);
    EXPECT_TRUE(painter.ops->get_damage_bands(out.bands));
    out.drawn.pixels = ReadLayer(painter.layer.get());
    out.drawn.ditherCounter = threadDither().ditherCounter;
    out.drawn.roadDabs = painter.soft()->small_dabs_drawn();
    return out;
}

std::vector<WalkedStroke> WalkedStrokes()
{
    std::vector<WalkedStroke> strokes;
    // Along a row of page edges and across a column of them.
    strokes.push_back({{20.0f, 127.6f, 150.0f, 127.6f, 300.0f, 127.6f}, false});
    // Diagonally from negative coordinates over a page corner, and back
    // at another slope.
    strokes.push_back({{-9.3f, -7.1f, 140.2f, 141.7f, 262.0f, 259.0f, 30.0f, 310.0f}, false});
    // A smoothed circle about a page corner and a zigzag along a column of
    // page edges.
    WalkedStroke circle{{}, true}, zigzag{{}, false};
    for (int k = 0; k <= 40; ++k) {
        const double a = 6.283185307179586 * k / 40;
        circle.samples.push_back(static_cast<float>(128.0 + 61.3 * std::cos(a)));
        circle.samples.push_back(static_cast<float>(128.0 + 61.3 * std::sin(a)));
        zigzag.samples.push_back(k % 2 == 0 ? 125.25f : 131.5f);
        zigzag.samples.push_back(20.0f + 9.0f * static_cast<float>(k));
    }
    strokes.push_back(circle);
    strokes.push_back(zigzag);
    return strokes;
}

// A quiet stroke's dabs each follow the last: the renderer draws them as a
// run, and the next dab of a run with what the run's first dab found. The
// same pixels, damage boxes, bands and dither sequence as the dabs handed
// out one by one, as dabs looked up one by one and as the general road.
TEST_F(SmallDabRoad, AQuietStrokesRunsDrawWhatItsDabsLookedUpOneByOneDraw)
{
    std::vector<Case> cases;
    for (float radius : {0.8f, 1.4f, 2.5f, 5.5f, 9.0f})
        for (float opacity : {1.0f, 0.45f})
            cases.push_back({Setting::Paint, radius, opacity, true});
    // Other factors, dabs over many pages in turn, fixed bounds.
    cases.push_back({Setting::Erase, 1.4f, 0.7f, true});
    cases.push_back({Setting::Mirrored, 1.4f, 0.8f, true});
    cases.push_back({Setting::PinnedBounds, 1.4f, 1.0f, true});
    cases.push_back({Setting::OneChannel, 1.4f, 0.6f, true});
    DitherState start;
    start.ditherCounter = 61;
    const std::vector<WalkedStroke> strokes = WalkedStrokes();
    for (size_t k = 0; k < strokes.size(); ++k)
        for (const Case& c : cases) {
            SCOPED_TRACE(Describe(c) + " stroke " + std::to_string(k));
            const WalkOutcome general = PaintWalked(c, Road::General, strokes[k], start);
            const WalkOutcome lookedUp = PaintWalked(c, Road::DabByDab, strokes[k], start);
            const WalkOutcome runs = PaintWalked(c, Road::Runs, strokes[k], start);
            const WalkOutcome oneByOne = PaintWalked(c, Road::Runs, strokes[k], start, true);
            EXPECT_GT(runs.drawn.roadDabs, 0);
            ExpectSameDrawing(runs.drawn, oneByOne.drawn);
            EXPECT_EQ(runs.bands, oneByOne.bands);
            EXPECT_EQ(runs.drawn.roadDabs, lookedUp.drawn.roadDabs);
            ExpectSameDrawing(lookedUp.drawn, general.drawn);
            ExpectSameDrawing(runs.drawn, lookedUp.drawn);
            EXPECT_EQ(runs.bands, lookedUp.bands);
            EXPECT_EQ(lookedUp.bands, general.bands);
        }
}

// The page states a batch of dabs taking turns over more pages than are held
// at once leaves on solid pages of the dabs' own colour; no page stays locked.
std::vector<int> PageStatesAfterDabs(bool road)
{
    ResourceRef<Stamp> stamp(new Stamp());
    stamp->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    uint8_t paint[4] = {};
    stamp->GetPaintImage()->readTileBox(0, 0, 0, 1, 1, 1, paint);
    ilImageRef like(new ilMemoryImg(ilSize(640, 640, 1, 4), ilUInt8, ilInterleaved));
    ilImageRef layer(GetSmartImageServices().createImage(like.get(), ilPixel(ilUInt8, 4, paint)));
    layer->fillTile(0, 0, 0, 768, 640, 1, paint);
    ResourceRef<PaintOps> ops(new PaintOps(layer.get(), true));
    static_cast<SoftPaintOps*>(ops->get_impl())->use_small_dab_road(road);
    std::vector<int> states;
    stamp->SetSize(3.0f);
    ops->set_stamp(stamp.get(), nullptr);
    ops->set_eraser(0, 0);
    std::vector<float> xy;
    for (int k = 0; k < 60; ++k) {
        xy.push_back(static_cast<float>(40 + 128 * (k % 6)) + 0.25f * static_cast<float>(k % 4));
        xy.push_back(static_cast<float>(40 + 128 * (k % 5)) + 0.5f);
    }
    ops->begin_stroke();
    ops->draw_stamps(xy.data(), static_cast<int>(xy.size() / 2), 0);
    EXPECT_EQ(static_cast<SoftPaintOps*>(ops->get_impl())->small_dabs_drawn() > 50, road);
    auto* smart = static_cast<ilSmartImage*>(layer.get());
    for (int py = 0; py < 640; py += 128)
        for (int px = 0; px < 768; px += 128) {
            SmartPageRef* entry = smart->pageDirectory().PageAt(px, py, false);
            if (!entry || !entry->page)
                continue;
            EXPECT_EQ(entry->page->useCount, 0) << px << "," << py;
            states.push_back(entry->page->state);
        }
    ops->end_stroke();
    return states;
}

TEST_F(SmallDabRoad, LeavesNoPageLockedAndThePagesAsTheGeneralRoadDoes)
{
    const std::vector<int> general = PageStatesAfterDabs(false);
    EXPECT_EQ(general.size(), 30u);
    EXPECT_EQ(PageStatesAfterDabs(true), general);
}

}  // namespace
}  // namespace paintcore

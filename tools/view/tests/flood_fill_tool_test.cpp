// The flood-fill tools: their names, the fill point and colour a press
// gives, presses that fill nothing, proxy mode left at deactivation, and a
// recorded fill replayed to the same pixels.
#include "tools/view/tests/view_fixture.h"

#include "actions/core/action_properties.h"
#include "paintcore/layers/proxy_parms.h"
#include "tools/actions/flood_fill_action.h"

using namespace view_test;

namespace {

// Tests the flood-fill tools by pressing on a white layer and comparing its packed pixels. The
// value for red shows the packing: alpha in the top byte, red in the lowest. The fixture draws a
// closed outline that bounds a fill, and the last test records one fill, then plays it back on a
// freshly drawn outline and expects an identical layer.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u, kRed = 0xFF0000FFu;

class FloodFill : public ViewFixture {
protected:
    // A black square outline, 40..80 on both axes, on the white layer.
    void drawOutline()
    {
        // Wipes any earlier fill too, which lets the replay test call this again for a fresh
        // start.
        clearLayer();
        ilImage* image = paint.GetCurrentLayerImage(stack);
        // Both ends are included, so the corners are written twice: 41 passes of 4 points make 164
        // writes on 160 different pixels. That is harmless, as the value is the same.
        for (int i = 40; i <= 80; ++i)
            for (const auto& p : {std::pair<int, int>{i, 40}, {i, 80}, {40, i}, {80, i}}) {
                const ilTile one(p.first, p.second, 0, 1, 1, 1);
                image->writeTile(one, &kBlack, one);
            }
    }
    std::uint32_t pixel(const std::vector<std::uint32_t>& pixels, int x, int y) const
    {
        // Rows follow one another, kSide pixels each, so (41, 79) is at 79 * kSide + 41. There is
        // no range check; x and y must lie in 0 to kSide - 1.
        return pixels[std::size_t(y) * kSide + std::size_t(x)];
    }
};

TEST_F(FloodFill, NamesIdsAndIndicator)
{
    // The ids are written as numbers, not as the named constants, so a renumbering of the
    // constants shows up here.
    struct Case {
        int id;
        const char* name;
        bool allLayers;
    } const cases[] = {{6, "FloodFillTool", false}, {7, "FloodFillAllTool", true}};
    for (const Case& c : cases) {
        ZnFloodFillTool* tool = floodFill(c.id);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->id(), c.id);
        EXPECT_STREQ(tool->typeName().c_str(), c.name);
        EXPECT_EQ(tool->allLayers(), c.allLayers);
        EXPECT_EQ(tool->modeIndicatorImage().asUTF8(), std::string("modeIndicator_floodFill.png"));
    }
}

TEST_F(FloodFill, ThePressGivesRoundedDevicePixelsAndEightBitChannels)
{
    int x = 0, y = 0;
    ZnFloodFillTool::fillPoint(ZnPenEvent(10.4f, 20.6f, 1.0f, 0, ZnPenEvent::kMouse, 1.0f), x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 21);
    // The scale is applied before rounding: 10.4 * 2 = 20.8 gives 21 and 20.6 * 2 = 41.2 gives 41.
    // Rounding first would give 20 and 42.
    ZnFloodFillTool::fillPoint(ZnPenEvent(10.4f, 20.6f, 1.0f, 0, ZnPenEvent::kMouse, 2.0f), x, y);
    EXPECT_EQ(x, 21);
    EXPECT_EQ(y, 41);
    // 0.5 * 255 = 127.5 goes up to 128, so the channel comes back as 128/255, a value that eight
    // bits can hold exactly.
    const kyColorRGBA c = ZnFloodFillTool::fillColor(kyColorRGBA(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(c, kyColorRGBA(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
}

TEST_F(FloodFill, AHiddenOrLockedLayerTakesNoFill)
{
    tools->setCurrentTool(kFloodFillToolId);
    kyActionManager& actions = kyActionManager::instance();
    for (const bool hide : {true, false}) {
        if (hide)
            paint.SetLayerVisible(0, -2, -2, 0);
        else
            paint.SetLayerLocked(1, -2, -2);
        // The recording is only a probe: if the press submitted a fill action, hasRecording()
        // would be true afterwards.
        actions.startRecording();
        press(60, 60);
        release(60, 60);
        actions.stopRecording();
        EXPECT_FALSE(actions.hasRecording()) << (hide ? "hidden" : "locked");
        EXPECT_EQ(layerPixels(), std::vector<std::uint32_t>(std::size_t(kSide) * kSide, kWhite));
        hoverAt(60, 60);
        EXPECT_EQ(view->router().cursorId(), 13);
        // Both states are restored in both passes. Without this the layer would still be hidden in
        // the second pass, and the lock would not be what stops the fill.
        paint.SetLayerVisible(1, -2, -2, 0);
        paint.SetLayerLocked(0, -2, -2);
    }
}

TEST_F(FloodFill, LeavingTheToolInProxyModeCommits)
{
    tools->setCurrentTool(kFloodFillToolId);
    paintcore::ProxyParms parms(1, 1);
    const int positions[1] = {1};
    // Proxy mode is entered while the fill tool is current, so the switch to the brush below runs
    // that tool's deactivation with the proxy still open.
    ASSERT_TRUE(paint.EnterProxy(parms, 1, positions, -2));
    ASSERT_TRUE(paint.IsInProxy(-2));
    tools->setCurrentTool(kBrushToolId);
    EXPECT_FALSE(paint.IsInProxy(-2));
}

TEST_F(FloodFill, ARecordedFillReplaysInsideTheOutlineOnly)
{
    drawOutline();
    tools->setCurrentTool(kFloodFillToolId);
    brush->color = kyColorRGBA(1, 0, 0, 1);
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    press(60, 60);
    release(60, 60);
    actions.stopRecording();
    const std::vector<std::uint32_t> live = layerPixels();
    EXPECT_EQ(pixel(live, 60, 60), kRed);
    // The innermost corner pixel beside the outline, which shows that the fill reaches all the way
    // into the corner.
    EXPECT_EQ(pixel(live, 41, 79), kRed);
    EXPECT_LT(pixel(live, 40, 60) & 0xFFFFFFu, 0x080808u)
        << "the outline stays (the fill's edge smoothing may touch it)";
    EXPECT_EQ(pixel(live, 20, 60), kWhite);
    EXPECT_EQ(pixel(live, 100, 100), kWhite);

    // The recording carries the fill: written out and read back, it fills
    // the same pixels with another colour in use and the view moved.
    ASSERT_EQ(actions.recordingList().size(), 1u);
    // The test releases this dictionary itself, once setProperties() has read it.
    kyDictionary* d = actions.recordingList()[0]->properties();
    ZnFloodFillAction read;
    read.setProperties(*d);
    d->release();
    EXPECT_EQ(read.x, 60);
    EXPECT_EQ(read.y, 60);
    EXPECT_EQ(read.color, kyColorRGBA(1, 0, 0, 1));
    EXPECT_FALSE(read.fillOption);
    EXPECT_NEAR(read.fillParameter, 2.0f / 255.0f, 1e-6f);

    drawOutline();
    // Green is current during the replay, so a fill that took the brush's colour instead of the
    // recorded red would fail the comparison.
    brush->color = kyColorRGBA(0, 1, 0, 1);
    paintcore::ViewTransform moved = transform();
    moved.panX = 7;
    moved.panY = -5;
    paint.SetViewTransform(&moved, -2);
    // play() runs the action held by the manager; the copy read back above is checked by its
    // fields alone.
    kyActionPlaybackResult result;
    ASSERT_TRUE(actions.play(result));
    EXPECT_EQ(layerPixels(), live);
}

}  // namespace

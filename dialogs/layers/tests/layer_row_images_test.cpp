// Row pictures and layer icons: the numbering and renaming of new layers,
// where the digits go, fading of hidden rows, row sizes and insertion lines
// at both scales, and name labels cut to fit.
#include "dialogs/layers/tests/layers_fixture.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/preferences/user_preference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using namespace layers_testing;

// Each UI picture a solid tile of its own colour and size, so where it was
// drawn can be read back.
class TiledPictures : public ScriptedController {
public:
    ilImage* loadImage(const kyString::IString& name) override
    {
        const std::string key = name.asChar(kyString::UTF8Encoding);
        auto found = tiles.find(key);
        if (found != tiles.end())
            return found->second.get();
        int w = 16, h = 16;
        uint32_t word = 0xff808080u;
        if (key.rfind("Number", 0) == 0) {
            w = 16, h = 64;
            word = 0xff000000u | uint32_t(key[6] - '0' + 1);  // red = digit + 1
        } else if (key == "LayerEditorBackground.png") {
            w = rowWidth(), h = rowHeight();
            word = 0xff00ff00u;
        } else if (key == "TextBackgroundImage.png") {
            w = 140, h = 64;
            word = 0xff0000ffu;
        }
        auto* tile = new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved);
        auto* pixels = static_cast<uint32_t*>(tile->getBuffer());
        std::fill(pixels, pixels + w * h, word);
        tiles[key] = tile;
        return tile;
    }
    std::map<std::string, ilImageRef> tiles;
};

class RowImages : public ::testing::Test {
protected:
    RowImages() { setLayerUI(&model.layerUIPort()); }
    ~RowImages() override { setLayerUI(nullptr); }

    static uint32_t at(ilImage* image, int x, int y)
    {
        return static_cast<uint32_t*>(static_cast<ilMemoryImg*>(image)->getBuffer())[y * image->getXsize() + x];
    }
    // New layers, as Add Layer leaves them: display flags not yet taken from
    // the preferences.
    void makeLayers(int count)
    {
        while (core.paint.GetLayerCount(-2) < count)
            core.addLayer();
        for (int p = 1; p <= count; ++p)
            core.paint.SetLayerEditorFlag(0, p, -2);
    }
    ilImage* icon(int position)
    {
        return core.paint.GetLayerThumbnailImage(core.paint.GetLayerHandle(position, -2), -2);
    }

    PaintCoreStack core;
    TiledPictures model;
};

TEST_F(RowImages, ANewLayerIsNumberedFromTheCounterAndRenamed)
{
    makeLayers(3);
    core.paint.SetLayerName("PaintLayer-7", 3, -2);
    model.setLayerCounter(4);
    model.buildLayerIcon(3);
    EXPECT_STREQ(core.paint.GetLayerName(3, -2), "Layer 04");
    EXPECT_EQ(model.layerCounter(), 5);
    ASSERT_NE(icon(3), nullptr);
    EXPECT_EQ(icon(3)->getXsize(), 150);
    EXPECT_EQ(icon(3)->getYsize(), 66);
    EXPECT_EQ(at(icon(3), 80, 30) & 0xff, 5u) << "the digit 4 at x 78";

    core.paint.SetLayerName("PaintLayer-12", 1, -2);
    model.buildLayerIcon(1);
    EXPECT_STREQ(core.paint.GetLayerName(1, -2), "Background");
    EXPECT_EQ(at(icon(1), 20, 20), 0xff0000ffu) << "the background picture";
    EXPECT_EQ(model.layerCounter(), 5) << "the background takes no number";

    core.paint.SetLayerName("Sky", 2, -2);
    model.setLayerCounter(12);
    model.buildLayerIcon(2);
    EXPECT_STREQ(core.paint.GetLayerName(2, -2), "Sky") << "only default names are replaced";
    EXPECT_EQ(at(icon(2), 80, 30) & 0xff, 2u) << "tens (1) at x 78";
    EXPECT_EQ(at(icon(2), 96, 30) & 0xff, 3u) << "units (2) at x 94";
}

TEST_F(RowImages, AHiddenRowIsFadedOverTheHiddenFill)
{
    makeLayers(2);
    *kyUserPreferenceBool::registerOrGet(u"Display Layer Thumbnail", true) = false;
    *kyUserPreferenceBool::registerOrGet(u"Display Layer Text Name", true) = false;
    ilImageRef shown = model.buildRowImage(1, false, false, false, false, false);
    core.paint.SetLayerVisible(0, 1, -2, 1);
    ilImageRef hidden = model.buildRowImage(1, false, false, false, false, false);
    ASSERT_TRUE(shown && hidden);
    // Inside the icon's background picture (blue over the green row background).
    EXPECT_EQ(at(shown.get(), 20, 20), 0xff0000ffu);
    // 20 % of the icon's red over the grey fill.
    const uint32_t faded = at(hidden.get(), 20, 20);
    EXPECT_EQ(faded >> 24, 0xffu);
    // The blender's own rounding: within one step.
    EXPECT_NEAR(int(faded & 0xff), 51 + 222 * 204 / 255.0, 1.0);
    EXPECT_NEAR(int((faded >> 8) & 0xff), 222 * 204 / 255.0, 1.0);
    EXPECT_EQ(at(hidden.get(), 145, 60), colorToPixel(kyColorRGBA(222 / 255.0f, 222 / 255.0f, 222 / 255.0f, 1)));
}

TEST_F(RowImages, RowSizesAndInsertionLinesFollowTheScale)
{
    makeLayers(2);
    const uint32_t border = colorToPixel(kyColorRGBA(118 / 255.0f, 166 / 255.0f, 202 / 255.0f, 1));
    model.setUIScale(2);
    ilImageRef row = model.buildRowImage(1, false, false, true, false, false);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->getXsize(), 300);
    EXPECT_EQ(row->getYsize(), 132);
    for (int y : {128, 131})
        EXPECT_EQ(at(row.get(), 150, y), border) << y;
    EXPECT_NE(at(row.get(), 150, 127), border);

    model.setUIScale(1);
    ilImageRef low = model.buildRowImage(1, false, false, false, true, false);
    ASSERT_TRUE(low);
    EXPECT_EQ(low->getXsize(), 150);
    EXPECT_EQ(low->getYsize(), 66);
    for (int x : {0, 75, 149})
        EXPECT_EQ(at(low.get(), x, 1), border);
    EXPECT_NE(at(low.get(), 75, 2), border);
    ilImageRef high = model.buildRowImage(1, false, false, true, false, false);
    EXPECT_EQ(at(high.get(), 75, 64), border);
    EXPECT_EQ(at(high.get(), 75, 65), border);
    EXPECT_NE(at(high.get(), 75, 63), border);
    EXPECT_FALSE(model.buildRowImage(7, false, false, false, false, false)) << "no layer, no picture";
}

TEST_F(RowImages, ALabelTooWideEndsInAnEllipsisAndFits)
{
    makeLayers(2);
    // Position 1 is not the current row: 121 px are available.
    ilImageRef label = model.nameLabelImage(1, u"A rather long layer name that does not fit at all");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getXsize(), 121);
    EXPECT_EQ(label->getYsize(), 24);
    bool inked = false;
    for (int y = 0; y < 24; ++y)
        inked = inked || at(label.get(), 120, y) != 0;
    EXPECT_FALSE(inked) << "the cut text ends before the label's edge";
    ilImageRef fits = model.nameLabelImage(1, u"Sky");
    ASSERT_TRUE(fits);
}

// The text lies whole inside its label, from two rows above the label's
// first row, so the letters are not cut off at the label's far edge.
TEST_F(RowImages, ALabelHoldsItsWholeText)
{
    makeLayers(2);
    ilImageRef label = model.nameLabelImage(1, u"Hj");
    ASSERT_TRUE(label);
    int first = -1, last = -1;
    for (int y = 0; y < label->getYsize(); ++y)
        for (int x = 0; x < label->getXsize(); ++x)
            if (at(label.get(), x, y) >> 24 > 128) {
                first = first < 0 ? y : first;
                last = y;
            }
    ASSERT_GE(first, 0) << "the label shows its text";
    EXPECT_LE(first, 4) << "the text starts near the first row";
    EXPECT_LE(last, label->getYsize() - 3) << "the text ends before the last rows";
    EXPECT_GE(last - first, 8) << "the letters are whole";
}

TEST(LabelText, ATooWideNameIsCutToFitAndNothingIsLeftWhenNotEvenTheEllipsisFits)
{
    // Ten pixels a character.
    auto width = [](const std::u16string& t) { return 10.0f * float(t.size()); };
    struct Case {
        const char16_t* text;
        float available;
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"Sky", 30, u"Sky"},       {u"Mountains", 60, u"Mou..."},
        {u"Mountains", 35, u"..."}, {u"Mountains", 29, u""},  // narrower than "..."
        {u"Mountains", 0, u""},     {u"", 0, u""},
    };
    for (const Case& c : cases) {
        const std::u16string shown = fitLabelText(c.text, c.available, width);
        EXPECT_EQ(shown, std::u16string(c.shown)) << c.available;
        EXPECT_LE(width(shown), c.available);
    }
}

TEST_F(RowImages, WithoutTextNamesARowDrawsNoLabels)
{
    makeLayers(2);
    *kyUserPreferenceBool::registerOrGet(u"Display Layer Thumbnail", true) = false;
    *kyUserPreferenceBool::registerOrGet(u"Display Layer Text Name", true) = false;
    core.paint.SetLayerName("A very long name", 1, -2);
    core.paint.SetLayerBlendMode(1, core.paint.GetLayerHandle(1, -2), -2);
    ilImageRef plain = model.buildRowImage(1, false, false, false, false, false);
    core.paint.SetLayerBlendMode(0, core.paint.GetLayerHandle(1, -2), -2);
    ilImageRef normal = model.buildRowImage(1, false, false, false, false, false);
    ASSERT_TRUE(plain && normal);
    EXPECT_EQ(std::memcmp(static_cast<ilMemoryImg*>(plain.get())->getBuffer(),
                          static_cast<ilMemoryImg*>(normal.get())->getBuffer(), 150 * 66 * 4),
              0)
        << "no blend-mode text either";
    EXPECT_EQ(core.paint.GetLayerFlags(core.paint.GetLayerHandle(1, -2), -2) & 0xA0, 0u);
}

TEST_F(RowImages, DialogRowsLayAGlowInTheFillColourBehindTheirLabels)
{
    makeLayers(2);
    *kyUserPreferenceBool::registerOrGet(u"Display Layer Thumbnail", true) = true;
    *kyUserPreferenceBool::registerOrGet(u"Display Layer Text Name", true) = true;
    core.paint.SetLayerName("Sky", 1, -2);
    // Over the green background, text pixels have no red; the grey glow has.
    auto reddened = [&](ilImage* row) {
        int count = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 25; x < 146; ++x)
                count += (at(row, x, y) & 0xff) > 8 ? 1 : 0;
        return count;
    };
    ilImageRef pane = model.buildRowImage(1, false, false, false, false, false);
    ilImageRef dialog = model.buildDialogRowImage(1, false, false, false, false);
    ASSERT_TRUE(pane && dialog);
    EXPECT_EQ(reddened(pane.get()), 0);
    EXPECT_GT(reddened(dialog.get()), 20);
}

}  // namespace

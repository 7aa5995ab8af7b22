/*
 * Checks the metadata texts and the text object block, mostly by building a value, comparing its
 * exact form or size and parsing it back. Exact strings pin the written form, which a round trip
 * alone would not, as writer and reader could change together. Further tests feed short, null and
 * damaged input, and one runs under a locale with a decimal comma.
 */
#include "fileformats/tiff/metadata_texts.h"
#include "fileformats/tiff/text_object_block.h"

#include <gtest/gtest.h>

#include <clocale>
#include <thread>

namespace {

TEST(MetadataTexts, CompositeTextHasItsFixedForm)
{
    CompositeMetadata data;
    data.layerCount = 3;
    data.currentLayer = 2;
    data.backgroundColor = 0xFF00A0B0u;
    data.proxyCount = 1;
    const std::string text = formatCompositeMetadata(data);
    EXPECT_EQ(text, "003, 002, ff00a0b0, 001, 000, 000, 000, 000, 000, 000, 000, 000, 000, 000, 000");
    CompositeMetadata back;
    ASSERT_TRUE(parseCompositeMetadata(text.c_str(), 2, back));
    EXPECT_EQ(back.layerCount, 3);
    EXPECT_EQ(back.currentLayer, 2);
    EXPECT_EQ(back.backgroundColor, 0xFF00A0B0u);
    EXPECT_EQ(back.proxyCount, 1);
    // back still holds a proxy count of 1 from the parse above, so the 0 below shows that the
    // parser sets the field and does not merely skip it.
    ASSERT_TRUE(parseCompositeMetadata(text.c_str(), 1, back));
    EXPECT_EQ(back.proxyCount, 0) << "older files have no proxy count";
    // One number was read where three are required.
    EXPECT_FALSE(parseCompositeMetadata("12", 2, back));
    EXPECT_FALSE(parseCompositeMetadata(nullptr, 2, back));
}

TEST(MetadataTexts, LayerTextRoundTripsAndKeepsOverlayOnly)
{
    LayerMetadata data;
    data.opacity = 0.5f;
    data.fillValue = 0x00FFFFFFu;
    // Visibility, lock and auxiliary image are set against their defaults, so a field that the
    // parser skipped would be seen in back.
    data.visible = 0;
    data.locked = 1;
    data.hasAuxiliary = 1;
    data.flags = 4;
    data.blendMode = 4;
    const std::string text = formatLayerMetadata(data);
    // The sixth number and the last two are fixed zeros; the flags are seventh and the blend code
    // eighth.
    EXPECT_EQ(text, "0.500, 00ffffff, 0, 1, 1, 0, 4, 4, 0, 0");
    LayerMetadata back;
    parseLayerMetadata(text.c_str(), back);
    EXPECT_FLOAT_EQ(back.opacity, 0.5f);
    EXPECT_EQ(back.fillValue, 0x00FFFFFFu);
    EXPECT_EQ(back.visible, 0);
    EXPECT_EQ(back.locked, 1);
    EXPECT_EQ(back.hasAuxiliary, 1);
    EXPECT_EQ(back.flags, 4);
    EXPECT_EQ(back.blendMode, 4) << "overlay survives";

    const struct {
        // The eighth number is the blend code: 3 is kept as mode 3, while 5 and -1 come out as 0.
        // The fill value is a bare "0" here, so the parser does not depend on eight digits.
        const char* text;
        int blend;
    } blends[] = {{"1.000, 0, 1, 0, 0, 0, 1, 5, 0, 0", 0},
                  {"1.000, 0, 1, 0, 0, 0, 1, 3, 0, 0", 3},
                  {"1.000, 0, 1, 0, 0, 0, 1, -1, 0, 0", 0}};
    for (const auto& b : blends) {
        LayerMetadata m;
        parseLayerMetadata(b.text, m);
        EXPECT_EQ(m.blendMode, b.blend) << b.text;
    }
    EXPECT_EQ(formatAdditionalData(5), "5, 0, 0, 0, 0, 0, 0, 0");
    EXPECT_EQ(parseAdditionalData("5, 0, 0, 0, 0, 0, 0, 0"), 5);
    EXPECT_EQ(parseAdditionalData(nullptr), 0);
}

TEST(MetadataTexts, NumbersUseTheCConventionsWhateverTheThreadsLocale)
{
    // Under this locale printf would write "0,250" and scanf would stop at the point of "0.250".
    // newlocale returns null when the system lacks it.
    locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
    if (!german)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    // uselocale changes the calling thread alone, so other threads keep their locale.
    const locale_t previous = uselocale(german);
    LayerMetadata data;
    data.opacity = 0.25f;
    const std::string text = formatLayerMetadata(data);
    LayerMetadata back;
    parseLayerMetadata(text.c_str(), back);
    // The thread must leave the locale before it is freed. Both happen ahead of the checks, so
    // those run under the former locale.
    uselocale(previous);
    freelocale(german);
    EXPECT_EQ(text.substr(0, 5), "0.250");
    EXPECT_FLOAT_EQ(back.opacity, 0.25f);
}

TEST(TextObjectBlock, RoundTripsRunsAndPlacementAndGrowsPastAnyFixedSize)
{
    kyTextObjectRecord text;
    for (int i = 0; i < 3; ++i) {
        kyTextRunRecord run;
        // Runs of five "a", five "b" and 200000 "c"; the last takes the block past the 131072
        // bytes checked below.
        run.text = std::string(i == 2 ? 200000 : 5, char('a' + i));
        run.fontName = "Sans";
        // 12.5, 13.5 and 14.5 are exact as floats, so the sizes can be compared with EXPECT_EQ.
        run.fontSize = 12.5f + float(i);
        run.color = 0x80FF0010u + unsigned(i);
        run.styleFlags[1] = 1;
        run.styleValue = 7 - i;
        text.runs.push_back(run);
    }
    text.scaleX = 2;
    text.scaleY = 0.5f;
    text.angle = 0.25f;
    text.positionX = 10;
    text.positionY = -4;
    text.extentWidth = 300;
    text.extentHeight = 40;
    // -12 and 0 come back as the offset. 3 and 4 are added to the position: 10 + 3 gives 13, and
    // -4 + 4 gives 0.
    const std::vector<std::uint8_t> block = buildTextObjectBlock(text, -12, 0, 3, 4);
    ASSERT_GT(block.size(), 131072u);

    ParsedTextObject parsed;
    ASSERT_TRUE(parseTextObjectBlock(block.data(), block.size(), 0, 0, parsed));
    EXPECT_EQ(parsed.version, 3);
    EXPECT_EQ(parsed.offsetX, -12);
    EXPECT_EQ(parsed.offsetY, 0);
    ASSERT_EQ(parsed.text.runs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const kyTextRunRecord &a = text.runs[std::size_t(i)], &b = parsed.text.runs[std::size_t(i)];
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.fontName, b.fontName);
        EXPECT_EQ(a.fontSize, b.fontSize);
        EXPECT_EQ(a.color, b.color);
        EXPECT_EQ(b.styleFlags[1], 1);
        EXPECT_EQ(a.styleValue, b.styleValue);
    }
    EXPECT_EQ(parsed.text.scaleX, 2);
    EXPECT_EQ(parsed.text.angle, 0.25f);
    EXPECT_EQ(parsed.text.positionX, 13) << "the canvas origin is added on writing";
    EXPECT_EQ(parsed.text.positionY, 0);
    EXPECT_EQ(parsed.text.extentHeight, 40);
}

TEST(TextObjectBlock, RefusesDamagedBlocksAndStopsAtRunsOutsideTheBlock)
{
    kyTextObjectRecord text;
    text.runs.resize(2);
    text.runs[0].text = "hello";
    text.runs[1].text = "world";
    std::vector<std::uint8_t> block = buildTextObjectBlock(text, 0, 0, 0, 0);
    ParsedTextObject parsed;
    // The data is intact, but one byte less is announced than the block was built with.
    EXPECT_FALSE(parseTextObjectBlock(block.data(), block.size() - 1, 0, 0, parsed)) << "length mismatch";
    std::vector<std::uint8_t> badMagic = block;
    // One flipped bit in a copy, so that block stays good for the last case.
    badMagic[4] ^= 1;
    EXPECT_FALSE(parseTextObjectBlock(badMagic.data(), badMagic.size(), 0, 0, parsed));

    // The second run's text length points past the end.
    std::vector<std::uint8_t> longRun = block;
    // Counted from the end: 28 bytes, 6 for the text of the second run and 4 for the length
    // itself. Any change to what the block writes after that length moves this position.
    const std::size_t secondTextLength = block.size() - 28 - 6 - 4;
    // With this byte the length no longer fits the 34 bytes that follow it.
    longRun[secondTextLength] = 0xFF;
    // A run that leaves the block does not spoil the rest: parsing succeeds and keeps the runs
    // before it. announcedRuns still tells the 2 that were promised, so a caller can see that one
    // is gone.
    ASSERT_TRUE(parseTextObjectBlock(longRun.data(), longRun.size(), 5, 6, parsed));
    EXPECT_EQ(parsed.announcedRuns, 2);
    EXPECT_EQ(parsed.text.runs.size(), 1u);
}

}  // namespace

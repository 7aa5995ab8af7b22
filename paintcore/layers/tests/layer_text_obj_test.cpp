/*
 * Checks that LayerTextObj owns its text runs and styles and answers bad run indexes with null.
 * The constructor copies the caller's strings and styles, and the copy constructor duplicates them
 * again, so source, copy and caller share no run text. The extent is set separately after
 * construction and is carried over by a copy.
 */
#include "paintcore/layers/layer_text_obj.h"

#include <gtest/gtest.h>

#include <string>

using namespace paintcore;

TEST(LayerTextObj, DefaultObjectHasUnitScaleAndNoExtent)
{
    ResourceRef<LayerTextObj> text(new LayerTextObj());
    // Starting values differ from the expected ones, so a getter that wrote nothing would fail.
    float sx = 0, sy = 0, w = 1, h = 1;
    text->GetScale(&sx, &sy);
    text->GetExtent(&w, &h);
    EXPECT_EQ(sx, 1.0f);
    EXPECT_EQ(sy, 1.0f);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(text->GetRunCount(), 0);
    EXPECT_EQ(text->GetRunText(0), nullptr);
    LayerTextStyle style;
    EXPECT_STREQ(style.fontName, "Arial");
    EXPECT_EQ(style.fontSize, 36.0f);
    EXPECT_EQ(style.color, kyColorRGBA(1, 0, 0, 1));
}

TEST(LayerTextObj, LongFontNamesKeepNinetyNineCharacters)
{
    LayerTextStyle style;
    const std::string longName(150, 'f');
    // The name is cut to 99 characters here, and the object's copy of the style keeps that cut
    // form.
    style.SetFontName(longName.c_str());
    const char* run = "x";
    const float pos[2] = {3, 4};
    ResourceRef<LayerTextObj> text(new LayerTextObj(&run, &style, 1, 2, 3, 0.5f, pos));
    EXPECT_EQ(std::string(text->GetRunStyle(0)->fontName), std::string(99, 'f'));
    float x = 0, y = 0;
    text->GetPosition(&x, &y);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(text->GetAngle(), 0.5f);
}

TEST(LayerTextObj, CopyOwnsEqualIndependentRuns)
{
    LayerTextStyle styles[3];
    styles[1].fontSize = 12;
    styles[2].styleFlags[3] = 1;
    styles[2].styleValue = 7;
    std::string texts[3] = {"one", "two", "three"};
    const char* runs[3] = {texts[0].c_str(), texts[1].c_str(), texts[2].c_str()};
    const float pos[2] = {0, 0};
    ResourceRef<LayerTextObj> source(new LayerTextObj(runs, styles, 3, 1, 1, 0, pos));
    texts[0][0] = 'X';  // the object made its own copies
    source->SetExtent(40, 20);
    ResourceRef<LayerTextObj> copy(new LayerTextObj(*source.get()));
    ASSERT_EQ(copy->GetRunCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(copy->GetRunText(i), source->GetRunText(i));
        // Equal text at different addresses shows that the copy has its own storage.
        EXPECT_NE(copy->GetRunText(i), source->GetRunText(i));
    }
    EXPECT_STREQ(copy->GetRunText(0), "one");
    EXPECT_EQ(copy->GetRunStyle(1)->fontSize, 12.0f);
    EXPECT_EQ(copy->GetRunStyle(2)->styleFlags[3], 1);
    EXPECT_EQ(copy->GetRunStyle(2)->styleValue, 7);
    float w = 0, h = 0;
    copy->GetExtent(&w, &h);
    EXPECT_EQ(w, 40.0f);
}

TEST(LayerTextObj, RunIndexesOutsideTheRunsGiveNull)
{
    LayerTextStyle style;
    const char* run = "a";
    const float pos[2] = {0, 0};
    ResourceRef<LayerTextObj> text(new LayerTextObj(&run, &style, 1, 1, 1, 0, pos));
    // With one run only index 0 is valid, so 1 is the first index past the end.
    for (int bad : {-1, 1, 1000}) {
        EXPECT_EQ(text->GetRunText(bad), nullptr) << bad;
        EXPECT_EQ(text->GetRunStyle(bad), nullptr) << bad;
    }
    // A negative run count is treated as zero, even though a run and a style are passed.
    ResourceRef<LayerTextObj> none(new LayerTextObj(&run, &style, -2, 1, 1, 0, pos));
    EXPECT_EQ(none->GetRunCount(), 0);
}

// Presets, groups and the quick group: names shown, moves, the quick
// group's swap, kinds of brush and reference counting.
#include "brushes/library/brush_group.h"
#include "brushes/library/brush_kind_name.h"
#include "brushes/library/quick_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kyString::IString;

namespace {

// Kept local because this file tests the parts below the library and does not include the
// library's test support.
std::string utf8(const IString& text) { return text.asUTF8(); }

// Sets only the current id; the factory id stays at its default until a group takes the preset in.
ZnBrushPresetRef presetWithId(int id)
{
    ZnBrushPresetRef preset = makeBrushPreset();
    preset->current().cmdId = id;
    return preset;
}

std::vector<int> idsOf(const ZnBrushGroup& group)
{
    std::vector<int> ids;
    for (int i = 0; i < group.size(); ++i)
        ids.push_back(group.presetAt(i)->cmdId());
    return ids;
}

std::vector<int> idsOf(const ZnQuickGroup& quick)
{
    std::vector<int> ids;
    for (int i = 0; i < quick.size(); ++i)
        ids.push_back(quick.at(i));
    return ids;
}

}  // namespace

TEST(BrushPreset, DisplayNamePrefersPersonalThenNameThenKind)
{
    ZnBrushPresetRef preset = makeBrushPreset();
    preset->setName(IString(u"Pencil"));
    preset->setPersonalizedName(IString(u"Fine"));
    EXPECT_EQ(utf8(preset->displayName()), "Fine");
    preset->setPersonalizedName(IString());
    EXPECT_EQ(utf8(preset->displayName()), "Pencil");
    preset->setName(IString());
    // With both names empty the medium decides, and a new preset is a pencil. This fallback is in
    // lower case, unlike the name set above.
    EXPECT_EQ(utf8(preset->displayName()), "pencil");
    preset->current().mediaType = CustomMedia;
    EXPECT_EQ(utf8(preset->displayName()), "Do-It-Yourself Brush");
}

TEST(BrushPreset, CloneIsIndependentAndLastReleaseFrees)
{
    ZnBrushPresetRef source = makeBrushPreset();
    source->setName(IString(u"Marker"));
    source->current().paint.maxRadius = 7;
    ZnBrushPresetRef copy(source->clone());
    // The reference object takes over the clone's only count, so the clone is freed with it.
    EXPECT_EQ(copy->refCount(), 1);
    copy->current().paint.maxRadius = 9;
    // The parameters are copied, not shared: 9 in the clone leaves 7 in the source.
    EXPECT_EQ(source->current().paint.maxRadius, 7);
    EXPECT_EQ(utf8(copy->name()), "Marker");
    {
        // Copying the reference adds a count, and the end of the block gives it back.
        ZnBrushPresetRef second = source;
        EXPECT_EQ(source->refCount(), 2);
    }
    EXPECT_EQ(source->refCount(), 1);
}

TEST(BrushPreset, IconFallsThroughToIconNameThenMediaType)
{
    ZnBrushPresetRef preset = makeBrushPreset();
    // No image has this name, so the search goes on to the icon name.
    preset->current().personalizedIcon = IString(u"missing_icon");
    preset->current().useTextureIcon = false;
    preset->setIconName(IString(u"palette_pen"));
    IString normal, hover, pressed;
    preset->loadIcon(normal, hover, pressed);
    EXPECT_EQ(utf8(normal), "palette_pen.png");
    EXPECT_EQ(utf8(hover), "palette_pen_over.png");
    EXPECT_EQ(utf8(pressed), "palette_pen_press.png");
    preset->setIconName(IString());
    preset->current().mediaType = SmudgeMedia;
    // For a smudge brush the command id picks the image, here the one for 153.
    preset->current().cmdId = 153;
    preset->loadIcon(normal, hover, pressed);
    EXPECT_EQ(utf8(normal), "palette_Smudge_Soft_round_brush.png");
    // 40 matches no medium with an icon. The strings passed in still hold the last result, and the
    // normal name is the same after the call.
    preset->current().mediaType = 40;
    preset->loadIcon(normal, hover, pressed);
    EXPECT_EQ(utf8(normal), "palette_Smudge_Soft_round_brush.png");
}

TEST(BrushGroup, DisplayNameOfNumberedPresets)
{
    // A group without a display name shows its name as written, with or without a number after
    // "Preset". A display name wins over it.
    struct Case {
        const char16_t* name;
        const char16_t* displayName;
        const char* shown;
    } cases[] = {
        {u"Preset 7", u"", "Preset 7"},
        {u"Preset x", u"", "Preset x"},
        {u"Preset", u"", "Preset"},
        {u"Preset 7", u"Mine", "Mine"},
    };
    for (const Case& c : cases) {
        ZnBrushGroup group;
        group.setName(IString(c.name));
        group.setDisplayName(IString(c.displayName));
        EXPECT_EQ(utf8(group.displayName()), c.shown) << utf8(IString(c.name));
    }
}

TEST(BrushGroup, AppendAlignsFactoryIdAndLockingClosesTheGroup)
{
    ZnBrushGroup group;
    ZnBrushPresetRef preset = presetWithId(205);
    group.append(preset.get());
    // The preset was given only a current id; append copies it to the factory settings, so a later
    // reset keeps the brush's id.
    EXPECT_EQ(preset->factory().cmdId, 205);
    // One count belongs to the local reference and one to the group.
    EXPECT_EQ(preset->refCount(), 2);
    // A null preset is ignored, so presetAt never meets an empty slot from here.
    group.append(nullptr);
    EXPECT_EQ(group.size(), 1);
    group.setLocked(true);
    EXPECT_FALSE(group.acceptsDrops());
    EXPECT_FALSE(group.allowsDragOut());
}

TEST(BrushGroup, MovePresetShiftsTheOthers)
{
    // The target is the index after removal. Moving 0 to 2 takes out 1, leaves 2, 3, 4 and inserts
    // at 2, giving 2, 3, 1, 4. Valid indexes are 0 to 3, so 4 and -1 change nothing.
    struct Case {
        int from, to;
        std::vector<int> expected;
    } cases[] = {{0, 2, {2, 3, 1, 4}}, {3, 1, {1, 4, 2, 3}}, {1, 4, {1, 2, 3, 4}}, {-1, 0, {1, 2, 3, 4}}};
    for (const Case& c : cases) {
        ZnBrushGroup group;
        for (int id = 1; id <= 4; ++id)
            group.append(presetWithId(id).get());
        group.movePreset(c.from, c.to);
        EXPECT_EQ(idsOf(group), c.expected) << c.from << "->" << c.to;
    }
}

TEST(BrushGroup, RemovalsAndFullness)
{
    ZnBrushGroup group;
    group.setMaxCount(2);
    for (int id = 1; id <= 3; ++id)
        group.append(presetWithId(id).get());
    EXPECT_TRUE(group.isFull());  // a file may overfill a group
    // With three presets the last index is 2, so 3 is just outside.
    EXPECT_FALSE(group.removeAt(3));
    EXPECT_FALSE(group.removeAt(-1));
    EXPECT_TRUE(group.removeCmdId(2));
    EXPECT_FALSE(group.removeCmdId(2));
    EXPECT_EQ(idsOf(group), (std::vector<int>{1, 3}));
    // Two are left and the maximum is 2. Full means at or above the maximum, not only above it.
    EXPECT_TRUE(group.isFull());
}

TEST(QuickGroup, ReplaceSwapsWhenTheNewIdIsListed)
{
    // The call puts 7 where 3 was. If 7 is already listed the two change places, so no id appears
    // twice; if 3 is absent the list stays as it is and the answer is false.
    struct Case {
        std::vector<int> before;
        bool result;
        std::vector<int> after;
    } cases[] = {{{3, 5, 7}, true, {7, 5, 3}}, {{3, 5}, true, {7, 5}}, {{5}, false, {5}}};
    for (const Case& c : cases) {
        ZnQuickGroup quick;
        for (int id : c.before)
            quick.append(id);
        EXPECT_EQ(quick.replace(7, 3), c.result);
        EXPECT_EQ(idsOf(quick), c.after);
    }
}

TEST(BrushKindName, FirstRuleWins)
{
    // Each brush here fits two rules, and the test fixes which is asked first: marker before
    // smear, the flood fill medium before the eraser flag, the soft eraser medium before the blend
    // style. Reordering the rules would change the names shown.
    kyBrushPresetParameters marker;
    marker.stroke.useMarkerBlend = true;
    marker.paint.smear = true;
    EXPECT_EQ(utf8(brushKindName(marker)), "Marker");
    kyBrushPresetParameters fill;
    fill.mediaType = FloodFillMedia;
    fill.paint.eraser = true;
    EXPECT_EQ(utf8(brushKindName(fill)), "Flood Fill");
    kyBrushPresetParameters soft;
    soft.mediaType = SoftEraserMedia;
    soft.stroke.stampBlendStyle = 2;
    EXPECT_EQ(utf8(brushKindName(soft)), "Eraser");
    kyBrushPresetParameters paint;
    paint.stroke.stampBlendStyle = 3;
    EXPECT_EQ(utf8(brushKindName(paint)), "Synthetic Paint");
    paint.stroke.stampBlendStyle = 0;
    EXPECT_EQ(utf8(brushKindName(paint)), "Standard");
}

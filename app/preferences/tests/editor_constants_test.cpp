/*
 * Checks the editors' shared values: the swatch column, slider positions, colours and preference
 * resets. The layout and slider tests call plain functions with fixed numbers, while the reset
 * tests change live preferences, send a reset through the handler list and look at the result. One
 * of them writes the registry to a file and reads it back with xmllint, so that tool and a
 * writable temporary folder are needed.
 */
#include "app/preferences/editor_constants.h"

#include "services/preferences/preference_reset_handler.h"
#include "services/preferences/user_preference.h"
#include "services/preferences/user_preference_io.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(CustomPalette, SlotsAndHeightFollowTheScreenAndNeverGoNegative)
{
    struct Case {
        int screen, height, slots;
    };
    // The cases sit on both sides of the limits: 436 leaves exactly one 36-pixel row, 435 falls
    // one pixel short, and heights under 400 must not produce negative rows.
    const Case cases[] = {{1080, 648, 72}, {436, 36, 4}, {435, 0, 0}, {400, 0, 0}, {399, 0, 0}, {300, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        const CustomPaletteLayout layout = customPaletteLayoutFor(c.screen);
        EXPECT_EQ(layout.height, c.height) << c.screen;
        EXPECT_EQ(layout.slotCount, c.slots) << c.screen;
    }
}

TEST(CustomPalette, ReadsTheScreenWhenFirstAsked)
{
    // Nothing may have asked before the screen is set up.
    ASSERT_EQ(::setenv("QM_W32_SCREENS", "1280x436", 1), 0);
    // The first call fixes the layout for the whole process, so the variable has to be set before
    // it. A height of 436 gives one row of four slots.
    EXPECT_EQ(customColourSlotCount(), 4);
    EXPECT_EQ(customPaletteHeight(), 36);
}

TEST(EditorSliders, PositionsAreScaledValuesNudgedAndTruncated)
{
    EXPECT_EQ(sliderPosition(12.5f, editorSliderScale.sizePressure), 125);
    EXPECT_EQ(sliderPosition(0.73f, editorSliderScale.opacityPressure), 73);
    EXPECT_EQ(sliderPosition(0.29f, editorSliderScale.wetness), 29);
    EXPECT_EQ(sliderPosition(45.9f, editorSliderScale.rotation), 45);
}

TEST(EditorColors, ComeFromBytesSnappedAtTheEnds)
{
    EXPECT_EQ(kLayerRowColors[1], kyColorRGBA(0, 0, 0, 0));
    EXPECT_EQ(kBrushPanelAccent, kyColorRGBA(55 / 255.0f, 0, 0, 1));
    // Exact comparison works here because 255 / 255.0f is exactly 1.
    EXPECT_EQ(kPaletteImageBackground.a, 1.0f);
    EXPECT_EQ(kLayerRowColors[4], kLayerRowColors[7]);
}

// Returns what the command prints, without trailing newlines, or an empty string when the pipe
// cannot be opened.
std::string shell(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 256> buffer{};
    // A line longer than the buffer arrives in several pieces, which are simply joined.
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        out += buffer.data();
    ::pclose(pipe);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

TEST(EditorPreferences, AFullResetStoresTheDefaults)
{
    // Registering creates the entries that the next lines write through and joins the reset
    // handler, without which the notification would not reach these keys.
    registerEditorPreferenceDefaults();
    *kyUserPreferenceInt::valueFor(kShowColorWheel) = 0;
    *kyUserPreferenceInt::valueFor(kBrushPaletteWidth) = 5;
    *kyUserPreferenceFloat::valueFor(kTextLayerFontSize) = 12;
    *kyUserPreferenceBool::valueFor(kTextLayerFontIsBold) = true;

    kyPreferenceResetEventHandler::notifyAll(15);

    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp ? tmp : "/tmp") + "/editorprefsXXXXXX";
    ASSERT_NE(::mkdtemp(&folder[0]), nullptr);
    kyUserPreferenceIO io;
    io.setDirectory(kyOS::Filename(kyString::IString(folder.c_str(), kyString::UTF8Encoding)));
    ASSERT_TRUE(io.write(kyUserPreference::registry()));
    const std::string file = io.filename().path().asUTF8();
    // Finds the element by its name attribute and returns its value attribute as text, or an empty
    // string if there is no such element.
    auto valueOf = [&](const char* key) {
        return shell("xmllint --xpath 'string(//*[@name=\"" + std::string(key) + "\"]/@value)' '" + file + "'");
    };
    EXPECT_EQ(valueOf("show color wheel"), "2");
    EXPECT_EQ(valueOf("Brush Palette Width"), "3");
    // Compared as a number, so the way the file spells 36 does not matter.
    EXPECT_EQ(std::stof(valueOf("Text Layer Font Size")), 36.0f);
    EXPECT_EQ(valueOf("Text Layer Font Is Bold"), "false");
}

TEST(EditorPreferences, AResetTouchesOnlyItsGroups)
{
    registerEditorPreferenceDefaults();
    *kyUserPreferenceInt::valueFor(kShowColorPalette) = 1;
    *kyUserPreferenceInt::valueFor(kBrushPaletteWidth) = 5;
    // The width's group bit is 1 and is restored to 3; the colour palette's is 2, and 1 & 2 is 0,
    // so its changed value must survive.
    kyPreferenceResetEventHandler::notifyAll(kResetBrushes);
    EXPECT_EQ(*kyUserPreferenceInt::valueFor(kBrushPaletteWidth), 3);
    EXPECT_EQ(*kyUserPreferenceInt::valueFor(kShowColorPalette), 1);
}

}  // namespace

/*
 * Holds the data behind the brush, colour and text-layer editors and the small functions that work
 * on it. One table ties each preference to its default and to a reset bit; registration and reset
 * both walk that table, so a new row is picked up by both. Registration also hooks a static
 * handler into the factory reset, which calls back into the same table with the kinds to restore.
 * The swatch column is measured once from the screen and then kept.
 */
#include "app/preferences/editor_constants.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/window/screen.h"
#include "services/preferences/preference_reset_handler.h"
#include "services/preferences/user_preference.h"

const kyString::IString kShowColorWheel(u"show color wheel");
const kyString::IString kShowColorPalette(u"show color palette");
const kyString::IString kBrushPaletteWidth(u"Brush Palette Width");
const kyString::IString kTextLayerFontFamily(u"Text Layer Font Family");
const kyString::IString kTextLayerFontSize(u"Text Layer Font Size");
const kyString::IString kTextLayerColor(u"Text Layer Color");
const kyString::IString kTextLayerFontIsBold(u"Text Layer Font Is Bold");
const kyString::IString kTextLayerFontIsItalic(u"Text Layer Font Is Italic");
const kyString::IString kTextLayerFontIsUnderlined(u"Text Layer Font Is Underlined");
const kyString::IString kTextLayerFontIsStruckOut(u"Text Layer Font Is Struck Out");

const kyString::IString kClearMixImageName(u"palette_clearmix.png");

const EditorSliderScale editorSliderScale;

kyColorRGBA colorFromBytes(int red, int green, int blue, int alpha)
{
    // The float divisor matters: integer division would turn every channel below 255 into 0. A
    // byte of 255 gives exactly 1.0.
    return kyColorRGBA(red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f);
}

// These colours are computed by a call at load time, so a static initialiser in another source
// file must not read them: the order between files is not fixed.
const kyColorRGBA kPaletteImageBackground = colorFromBytes(240, 240, 240, 255);
const kyColorRGBA kPaletteImageFrame = colorFromBytes(134, 132, 132, 255);
const kyColorRGBA kBrushPanelAccent = colorFromBytes(55, 0, 0, 255);
const kyColorRGBA kBrushPanelGrey = colorFromBytes(140, 140, 140, 255);
const kyColorRGBA kLayerRowColors[12] = {
    colorFromBytes(222, 222, 222, 255), colorFromBytes(0, 0, 0, 0),         colorFromBytes(118, 166, 202, 255),
    colorFromBytes(240, 240, 240, 255), colorFromBytes(186, 183, 176, 255), colorFromBytes(199, 214, 223, 255),
    colorFromBytes(133, 156, 175, 255), colorFromBytes(186, 183, 176, 255), colorFromBytes(128, 128, 128, 255),
    colorFromBytes(213, 180, 215, 255), colorFromBytes(199, 214, 223, 255), colorFromBytes(160, 181, 193, 255),
};

const std::vector<EditorPreferenceKey>& editorPreferenceKeys()
{
    using K = AppPreferenceKind;
    // Rows point at the name objects instead of copying them. Numbers left out of a row become
    // zero, so {36} is stored as 36, 0, 0, 0.
    static const std::vector<EditorPreferenceKey> keys = {
        {{&kShowColorWheel, K::Int, false, {2}, nullptr}, kResetColors},
        {{&kShowColorPalette, K::Int, false, {0}, nullptr}, kResetColors},
        {{&kBrushPaletteWidth, K::Int, false, {3}, nullptr}, kResetBrushes},
        {{&kTextLayerFontFamily, K::String, true, {}, nullptr}, kResetText},
        {{&kTextLayerFontSize, K::Float, false, {36}, nullptr}, kResetText},
        {{&kTextLayerColor, K::Color, false, {0, 0, 0, 1}, nullptr}, kResetText},
        {{&kTextLayerFontIsBold, K::Bool, false, {0}, nullptr}, kResetText},
        {{&kTextLayerFontIsItalic, K::Bool, false, {0}, nullptr}, kResetText},
        {{&kTextLayerFontIsUnderlined, K::Bool, false, {0}, nullptr}, kResetText},
        {{&kTextLayerFontIsStruckOut, K::Bool, false, {0}, nullptr}, kResetText},
    };
    return keys;
}

namespace {

class EditorPreferenceReset : public kyPreferenceResetEventHandler {
public:
    void beforeReset(int kind) override { resetEditorPreferences(kind); }
};

}  // namespace

void registerEditorPreferenceDefaults()
{
    static EditorPreferenceReset handler;
    // The comma expression makes the call part of a static's initialisation, so later calls
    // register the defaults again but do not add the handler twice. The handler is static too,
    // because the address handed over must stay valid after this function returns.
    static const bool joined = (kyPreferenceResetEventHandler::registerHandler(&handler), true);
    (void)joined;
    for (const EditorPreferenceKey& entry : editorPreferenceKeys())
        registerAppPreferenceDefault(entry.key);
}

void resetEditorPreferences(int kind)
{
    // The kind is a set of bits. 15 matches the groups 1, 2 and 8, while 1 restores just the brush
    // palette width.
    for (const EditorPreferenceKey& entry : editorPreferenceKeys())
        if (kind & entry.resetKind)
            kyUserPreference::resetByName(*entry.key.name);
}

// Integer division keeps whole rows: a height of 1080 leaves 680, which gives 18 rows, 648 pixels
// and 72 slots.
CustomPaletteLayout customPaletteLayoutFor(int screenHeight)
{
    // A screen of 400 pixels or less has no room for the column.
    const int rows = screenHeight > 400 ? (screenHeight - 400) / 36 : 0;
    return {36 * rows, 4 * rows};
}

namespace {

// Asked for the first time after start-up, when the screen exists; the
// column keeps that height when the display changes later.
const CustomPaletteLayout& startupPaletteLayout()
{
    static const CustomPaletteLayout layout = customPaletteLayoutFor(w32::GetSystemMetrics(w32::SM_CYSCREEN));
    return layout;
}

}  // namespace

int customPaletteHeight() { return startupPaletteLayout().height; }
int customColourSlotCount() { return startupPaletteLayout().slotCount; }

// The cast drops the fraction, so a product a hair under a whole number would land one step low
// without the nudge. The nudge does not round: 45.9 at scale 1 still gives 45.
int sliderPosition(float value, float scale) { return static_cast<int>(value * scale + 0.0001f); }

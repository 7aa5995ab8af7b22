#pragma once
// Values the colour editor, brush editor, brush palette, Marlo library,
// layers editor and text-layer dialog share: their preference keys with
// kind, default and the reset group that restores them, the brush editor's
// slider scales, the custom colour column, a picture name and colours.

#include "app/preferences/app_preference_keys.h"
#include "foundation/maths/color_rgba.h"

// The bits of a factory reset's kind that restore these keys (the sheet's
// full reset sends 15).
enum EditorResetKind { kResetBrushes = 1, kResetColors = 2, kResetText = 8 };

struct EditorPreferenceKey {
    AppPreferenceKey key;
    int resetKind;
};

extern const kyString::IString kShowColorWheel;
extern const kyString::IString kShowColorPalette;
extern const kyString::IString kBrushPaletteWidth;
extern const kyString::IString kTextLayerFontFamily;
extern const kyString::IString kTextLayerFontSize;
extern const kyString::IString kTextLayerColor;
extern const kyString::IString kTextLayerFontIsBold;
extern const kyString::IString kTextLayerFontIsItalic;
extern const kyString::IString kTextLayerFontIsUnderlined;
extern const kyString::IString kTextLayerFontIsStruckOut;

// The editors' keys in build order. The font family's default is the
// system's interface face, which its owner works out.
const std::vector<EditorPreferenceKey>& editorPreferenceKeys();
// Registers each key whose default is fixed (a stored value stays) and,
// once, joins the factory-reset handlers so that a reset restores them.
void registerEditorPreferenceDefaults();
// Puts the keys of the kind's groups back to their registered defaults.
void resetEditorPreferences(int kind);

// The custom swatch column: 36-pixel swatches, four slots per row, on what
// the screen leaves above 400 pixels; a lower screen has none.
struct CustomPaletteLayout {
    int height;
    int slotCount;
};
CustomPaletteLayout customPaletteLayoutFor(int screenHeight);
// From the primary screen's height when first asked, kept for the run.
int customPaletteHeight();
int customColourSlotCount();

// Brush editor sliders: a slider stands at value x scale (1 / step).
struct EditorSliderScale {
    float sizePressure = 10;
    float opacityPressure = 100;
    float roundness = 100;
    float rotation = 1;
    float spacing = 10;
    float spaceRandomize = 10;
    float opacityRandomize = 10;  // also the position of size randomize
    float sizeRandomizeRange = 10;
    float hueRandomize = 10;
    float saturationRandomize = 10;
    float brightnessRandomize = 10;
    float rotationRandomize = 10;
    float wetness = 100;
};
extern const EditorSliderScale editorSliderScale;
// The value scaled and truncated, nudged so 0.73 x 100 lands on 73.
int sliderPosition(float value, float scale);

// The picture of the brush editor's colourless blender button.
extern const kyString::IString kClearMixImageName;

// Colours made from 8-bit channels.
kyColorRGBA colorFromBytes(int red, int green, int blue, int alpha);
extern const kyColorRGBA kPaletteImageBackground;
extern const kyColorRGBA kPaletteImageFrame;
extern const kyColorRGBA kBrushPanelAccent;
extern const kyColorRGBA kBrushPanelGrey;
// The layers editor picks each row's three colours from these by its state.
extern const kyColorRGBA kLayerRowColors[12];

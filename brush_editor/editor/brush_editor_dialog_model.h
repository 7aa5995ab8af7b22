#pragma once
// What the brush editor's window does with numbers and names, apart from
// its controls: where a value sits on its slider and how its edit box shows
// it, the tick marks of a slider, the generic sliders' step scale, the name
// proposed for an export, and where the window goes when its stored place
// is off every screen.
#include "foundation/strings/istring.h"

#include <cstddef>
#include <vector>

// The value rows of a custom brush's pages, in the editor's field order.
enum class ZnBrushValueField {
    MaxRadius,
    MinRadius,
    RadiusJitter,
    MaxOpacity,
    MinOpacity,
    OpacityJitter,
    Squish,
    Angle,
    RotationJitter,
    Spacing,
    SpacingNoise,
    Wetness,
    HueJitter,
    SaturationJitter,
    LightnessJitter,
};

struct ZnBrushValueRow {
    ZnBrushValueField field;
    int page;
    int slider;
    int edit;
    int upDown;
    float perUnit;  // slider positions per unit of the value
    int places;     // decimals in the edit box
    float step;     // what one up-down click adds
    const char16_t* label;
};

// The fifteen rows; count receives their number.
const ZnBrushValueRow* brushValueRows(std::size_t& count);
// The row of a control by its kind: a slider, an edit box or an up-down
// (ids repeat across pages, kinds do not); null when none.
const ZnBrushValueRow* rowOfSlider(int id);
const ZnBrushValueRow* rowOfEdit(int id);
const ZnBrushValueRow* rowOfUpDown(int id);
const ZnBrushValueRow& rowOf(ZnBrushValueField field);

// (int)(value × per unit + 0.0001).
int sliderPosition(float value, float perUnit);
// The value of a slider position: position × (1 / per unit).
float sliderValue(int position, float perUnit);
// Three tick marks at the quarter points of the range, its lower end taken
// as 0 when below 2.
std::vector<int> sliderTicks(int low, int high);

// A generic slider: one position per step of its meta parameter.
struct ZnMetaSliderScale {
    float step = 1;
    float scale = 1;  // 1 / step
    explicit ZnMetaSliderScale(float stepValue = 1);
    int position(float value) const;  // value × scale + 0.0001, truncated
    float value(int position) const { return float(position) * step; }
};

// The user's decimal separator (of the user's number format, the process
// locale untouched).
char16_t userDecimalSeparator();
// "%.*f" with the separator.
kyString::IString valueText(float value, int places, char16_t separator);
// The number up to the first character that is no part of one; 0 for an
// empty text.
float parseValueText(const kyString::IString& text, char16_t separator);

// For French (language id 1036): a blank before the last "%".
kyString::IString withLanguagePercent(const kyString::IString& text, int languageId);

// The export's proposed file name: at most 255 characters, every run of
// \ / : ? * " < > | one blank; replaced tells whether any was.
kyString::IString cleanExportName(const kyString::IString& name, bool& replaced);
// The information shown first when the name was cleaned.
kyString::IString exportNameReplacedText();

// Where the window goes when its title bar would be off every screen: 16
// pixels below the top of the main window's client area and 188 pixels from
// its left edge, or from its right edge for the left-handed.
void fallbackEditorPosition(int clientLeft, int clientTop, int clientRight, int dialogWidth, bool leftHanded, int& x,
                            int& y);

#pragma once
// The names of the application's own user preferences, built once at load
// time and shared by everything that registers, reads or resets one, with
// the kind and default each owner registers it with. Owners keep the live
// value that registration returns.
#include "foundation/strings/istring.h"
#include "platform/w32/core/types.h"

#include <vector>

enum class AppPreferenceKind { Bool, Int, UInt, Float, String, Color, Rect, Point };

struct AppPreferenceKey {
    const kyString::IString* name;
    AppPreferenceKind kind;
    // The owner works the default out when it registers the key.
    bool computedDefault;
    // Bool (0 or 1), Int, UInt and Float in the first number; Color as red,
    // green, blue, alpha; Rect as left, top, right, bottom; Point as x, y.
    float numbers[4];
    const char16_t* text;  // String default
};

// Every key in the order in which it is built.
const std::vector<AppPreferenceKey>& appPreferenceKeys();
// The entry for the name, or null.
const AppPreferenceKey* findAppPreferenceKey(const kyString::IString& name);
// Registers the key in the preference registry with its default (a stored
// value stays); a key with a computed default is left to its owner.
void registerAppPreferenceDefault(const AppPreferenceKey& key);

// A window that was never placed keeps this position (and size), so its
// owner places it by its own rule the first time.
constexpr w32::POINT kUnplacedWindowPoint{32767, 32767};
constexpr w32::POINT kColorEditorPaletteDefaultSize{0, 180};
inline bool isUnplaced(const w32::POINT& point)
{
    return point.x == kUnplacedWindowPoint.x && point.y == kUnplacedWindowPoint.y;
}

// Unit names of the new-canvas size and resolution; an index outside the
// table gives the empty name.
const kyString::IString& sizeUnitName(int index);
const kyString::IString& resolutionUnitName(int index);
// The index of a stored unit name, case aside; -1 when it names none.
int sizeUnitIndex(const kyString::IString& name);
int resolutionUnitIndex(const kyString::IString& name);

// The web-link topic of the program's online documentation.
extern const kyString::IString kApplicationHelpTopic;

extern const kyString::IString kEnableRotateCanvas;
extern const kyString::IString kPenPressureMultiplier;
extern const kyString::IString kSteadyStrokeSmoothness;
extern const kyString::IString kLeftHanded;
extern const kyString::IString kEnableBrushResizeOpacity;
extern const kyString::IString kEnableColorBrightnessSaturation;
extern const kyString::IString kEnableColorBrightnessOnly;
extern const kyString::IString kEnableColorSaturationOnly;
extern const kyString::IString kLanguageId;
extern const kyString::IString kSaveForIOSResolution;
extern const kyString::IString kNewCanvasSizeFromWindow;
extern const kyString::IString kNewCanvasWidth;
extern const kyString::IString kNewCanvasWidthUnit;
extern const kyString::IString kNewCanvasHeight;
extern const kyString::IString kNewCanvasHeightUnit;
extern const kyString::IString kNewCanvasResolution;
extern const kyString::IString kNewCanvasResolutionUnit;
extern const kyString::IString kUndoQueueSize;
extern const kyString::IString kDisplayLayersIntroduction;
extern const kyString::IString kEnableScrollBars;
extern const kyString::IString kPageUpIsPrevious;
extern const kyString::IString kImportImageIntoNewLayer;
extern const kyString::IString kDefaultSaveFormatIsTiff;
extern const kyString::IString kDefaultFileLocationIsICloud;
extern const kyString::IString kDefaultBackgroundIsTransparent;
extern const kyString::IString kDefaultSymmetryStopAtCenter;
extern const kyString::IString kShowBrushCursor;
extern const kyString::IString kUseScrollBar;
extern const kyString::IString kDisplayLayerThumbnail;
extern const kyString::IString kDisplayLayerTextName;
extern const kyString::IString kInitialColor;
extern const kyString::IString kInitialMarloId;
extern const kyString::IString kInitialBrushId;
extern const kyString::IString kInitialMarloGroupId;
extern const kyString::IString kAutoCollapse;
extern const kyString::IString kPrefStartPage;
extern const kyString::IString kIsFullScreen;
extern const kyString::IString kIsNub;
extern const kyString::IString kLastDirectory;
extern const kyString::IString kLastAddImageDirectory;
extern const kyString::IString kLastTemplateDirectory;
extern const kyString::IString kLastSaveFileName;
extern const kyString::IString kSketchWindowNormalPosition;
extern const kyString::IString kBrushEditorPosition;
extern const kyString::IString kBrushEditorVisible;
extern const kyString::IString kBrushPalettePosition;
extern const kyString::IString kBrushPaletteVisible;
extern const kyString::IString kBrushPaletteDockPosition;
extern const kyString::IString kBrushPaletteSize;
extern const kyString::IString kColorEditorPosition;
extern const kyString::IString kColorEditorVisible;
extern const kyString::IString kColorEditorSize;
extern const kyString::IString kColorEditorPaletteSize;
extern const kyString::IString kMarloLibraryPosition;
extern const kyString::IString kMarloLibraryVisible;
extern const kyString::IString kToolPalettePosition;
extern const kyString::IString kToolPaletteVisible;
extern const kyString::IString kToolPaletteDockPosition;
extern const kyString::IString kLayersEditorPosition;
extern const kyString::IString kLayersEditorVisible;
extern const kyString::IString kImageColorEditorPosition;
extern const kyString::IString kImageColorEditorSize;

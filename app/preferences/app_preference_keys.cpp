/*
 * Defines the names of the app's preferences and, in one table, the type and default value of
 * each. A lookup by name yields a row of that table, and registering a row picks the preference
 * class that fits its kind and passes it the name and default. Rows point at the name constants
 * instead of repeating their text, so a new preference needs both a constant and a row. A separate
 * pair of lists turns size and resolution units into indexes and back, since the preferences store
 * units as names.
 */
#include "app/preferences/app_preference_keys.h"

#include "services/preferences/user_preference.h"

// The keys are built in this order at load time, before anything registers
// them, and live until the process ends.
const kyString::IString kEnableRotateCanvas(u"Enable Rotate Canvas");
// The text is the identity of a preference, not a label: findAppPreferenceKey() compares it
// exactly, so any change of spelling, spacing or case makes it a different key.
const kyString::IString kPenPressureMultiplier(u"Pen Pressure Multiplier");
const kyString::IString kSteadyStrokeSmoothness(u"Steady Stroke Smoothness");
const kyString::IString kLeftHanded(u"Left Handed");
const kyString::IString kEnableBrushResizeOpacity(u"Enable Brush Resize Opacity");
const kyString::IString kEnableColorBrightnessSaturation(u"Enable Color Brightness Saturation");
const kyString::IString kEnableColorBrightnessOnly(u"Enable Color Brightness Only");
const kyString::IString kEnableColorSaturationOnly(u"Enable Color Saturation Only");
// Its row is marked as having a computed default, so registerAppPreferenceDefault() leaves it
// alone.
const kyString::IString kLanguageId(u"Language ID");
const kyString::IString kSaveForIOSResolution(u"Save for iOS Resolution");
const kyString::IString kNewCanvasSizeFromWindow(u"New Canvas Size From Window");
const kyString::IString kNewCanvasWidth(u"New Canvas Width");
// Holds a unit's name, not its index. The default "pixel" is the first entry of kSizeUnitNames, so
// sizeUnitIndex() turns it into 0.
const kyString::IString kNewCanvasWidthUnit(u"New Canvas Width Unit");
const kyString::IString kNewCanvasHeight(u"New Canvas Height");
const kyString::IString kNewCanvasHeightUnit(u"New Canvas Height Unit");
const kyString::IString kNewCanvasResolution(u"New Canvas Resolution");
// Takes its names from kResolutionUnitNames, not from the size units; the default "pixels/inch"
// has index 0 there.
const kyString::IString kNewCanvasResolutionUnit(u"New Canvas Resolution Unit");
const kyString::IString kUndoQueueSize(u"Undo Queue Size");
const kyString::IString kDisplayLayersIntroduction(u"Display Layers Introduction");
const kyString::IString kEnableScrollBars(u"Enable Scroll Bars");
const kyString::IString kPageUpIsPrevious(u"Page Up Is Previous");
const kyString::IString kImportImageIntoNewLayer(u"Import a image into a new layer");
const kyString::IString kDefaultSaveFormatIsTiff(u"Default save format is Tiff");
const kyString::IString kDefaultFileLocationIsICloud(u"Default file location is icloud");
const kyString::IString kDefaultBackgroundIsTransparent(u"Default background is transparent");
const kyString::IString kDefaultSymmetryStopAtCenter(u"Default symmetry stop at center");
const kyString::IString kShowBrushCursor(u"Show Brush Cursor");
// A key of its own beside kEnableScrollBars, with the opposite default: this one starts false, the
// other true.
const kyString::IString kUseScrollBar(u"UseScrollBar");
const kyString::IString kDisplayLayerThumbnail(u"Display Layer Thumbnail");
const kyString::IString kDisplayLayerTextName(u"Display Layer Text Name");
const kyString::IString kInitialColor(u"Initial Color");
const kyString::IString kInitialMarloId(u"InitialMarloID");
const kyString::IString kInitialBrushId(u"InitialBrushID");
const kyString::IString kInitialMarloGroupId(u"InitialMarloGroupID");
const kyString::IString kAutoCollapse(u"AutoCollapse");
const kyString::IString kPrefStartPage(u"PrefStartPage");
const kyString::IString kIsFullScreen(u"IsFullScreen");
const kyString::IString kIsNub(u"IsNub");
const kyString::IString kLastDirectory(u"Last Directory");
const kyString::IString kLastAddImageDirectory(u"Last Add Image Directory");
const kyString::IString kLastTemplateDirectory(u"Last Template Directory");
const kyString::IString kLastSaveFileName(u"Last Save File Name");
// The only preference here stored as a rectangle; the palettes and editors keep a point for the
// position and, where they have one, another for the size.
const kyString::IString kSketchWindowNormalPosition(u"Sketch Window Normal Position");
const kyString::IString kBrushEditorPosition(u"Brush Editor Position");
const kyString::IString kBrushEditorVisible(u"Brush Editor Visible");
const kyString::IString kBrushPalettePosition(u"Brush Palette Position");
const kyString::IString kBrushPaletteVisible(u"Brush Palette Visible");
const kyString::IString kBrushPaletteDockPosition(u"Brush Palette Dock Position");
const kyString::IString kBrushPaletteSize(u"Brush Palette Size");
const kyString::IString kColorEditorPosition(u"Color Editor Position");
const kyString::IString kColorEditorVisible(u"Color Editor Visible");
const kyString::IString kColorEditorSize(u"Color Editor Size");
const kyString::IString kColorEditorPaletteSize(u"Color Editor Palette Size");
const kyString::IString kMarloLibraryPosition(u"Marlo Library Position");
const kyString::IString kMarloLibraryVisible(u"Marlo Library Visible");
const kyString::IString kToolPalettePosition(u"Tool Palette Position");
const kyString::IString kToolPaletteVisible(u"Tool Palette Visible");
const kyString::IString kToolPaletteDockPosition(u"Tool Palette Dock Position");
const kyString::IString kLayersEditorPosition(u"Layers Editor Position");
const kyString::IString kLayersEditorVisible(u"Layers Editor Visible");
const kyString::IString kImageColorEditorPosition(u"Image Color Editor Position");
const kyString::IString kImageColorEditorSize(u"Image Color Editor Size");

// Has no row in the table, so findAppPreferenceKey() returns null for it and no default is
// registered from here.
const kyString::IString kApplicationHelpTopic(u"application help document");

namespace {

// Fills both coordinates of each Point default except that of kColorEditorPaletteSize. A float
// holds 32767 exactly, so whole() gives the same integer back for the registered point.
constexpr float kUnplaced = 32767;

// The position in the list is the index callers get and pass: inch is 1 and mm is 3. Reordering or
// inserting entries changes the meaning of an index, while the stored names stay valid.
const kyString::IString kSizeUnitNames[] = {u"pixel", u"inch", u"cm", u"mm"};
// Numbered apart from the size units, so the two kinds of index must not be mixed: inch is 1
// above, but pixels/inch is 0 here.
const kyString::IString kResolutionUnitNames[] = {u"pixels/inch", u"pixels/cm", u"pixels/mm"};
// Returned by reference for an index outside a list, so it has to live as long as the lists do.
const kyString::IString kNoUnitName;

// N is deduced from the array, so a list can grow without a count to update here.
template <std::size_t N>
const kyString::IString& nameAt(const kyString::IString (&names)[N], int index)
{
    // Negative indexes and those from N up give kNoUnitName: with four size units, 3 is mm and 4
    // is out. Both branches are const objects of the same type, so the reference returned is to
    // the object itself and not to a temporary.
    return index >= 0 && static_cast<std::size_t>(index) < N ? names[index] : kNoUnitName;
}

// The reverse of nameAt(), giving -1 for a name not in the list. Passing that -1 back to nameAt()
// gives kNoUnitName, so an unknown unit needs no check between the two calls.
template <std::size_t N>
int indexOf(const kyString::IString (&names)[N], const kyString::IString& name)
{
    // Case is ignored but the whole name must match: "CM" gives 2 in the size units, while "pixel"
    // is not found among the resolution units.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i].compareNoCase(name) == 0)
            return static_cast<int>(i);
    return -1;
}

// Drops any fraction, rounding toward zero. The Int, Rect and Point defaults in the table are
// whole numbers, so nothing is lost.
int whole(float value) { return static_cast<int>(value); }

}  // namespace

// Each row gives the name, the kind, whether the default is computed elsewhere, the default as
// numbers and the default as text. The kind decides which of the last two is read and how many of
// the numbers count.
const std::vector<AppPreferenceKey>& appPreferenceKeys()
{
    // Built on the first call and never changed afterwards, so pointers to its rows stay valid
    // until static objects are destroyed at exit. Rows take the addresses of the name constants,
    // which is why those must be objects that last and not temporaries.
    static const std::vector<AppPreferenceKey> keys = {
        {&kEnableRotateCanvas, AppPreferenceKind::Bool, false, {1}, nullptr},
        {&kPenPressureMultiplier, AppPreferenceKind::Float, false, {1.0f}, nullptr},
        {&kSteadyStrokeSmoothness, AppPreferenceKind::Float, false, {0.2f}, nullptr},
        {&kLeftHanded, AppPreferenceKind::Bool, false, {0}, nullptr},
        {&kEnableBrushResizeOpacity, AppPreferenceKind::Bool, false, {0}, nullptr},
        {&kEnableColorBrightnessSaturation, AppPreferenceKind::Bool, false, {1}, nullptr},
        {&kEnableColorBrightnessOnly, AppPreferenceKind::Bool, false, {0}, nullptr},
        {&kEnableColorSaturationOnly, AppPreferenceKind::Bool, false, {0}, nullptr},
        {&kLanguageId, AppPreferenceKind::UInt, true, {}, nullptr},
        {&kSaveForIOSResolution, AppPreferenceKind::Int, false, {4}, nullptr},
        {&kNewCanvasSizeFromWindow, AppPreferenceKind::Bool, false, {1}, nullptr},
        {&kNewCanvasWidth, AppPreferenceKind::Float, false, {1024}, nullptr},
        {&kNewCanvasWidthUnit, AppPreferenceKind::String, false, {}, u"pixel"},
        {&kNewCanvasHeight, AppPreferenceKind::Float, false, {1024}, nullptr},
        {&kNewCanvasHeightUnit, AppPreferenceKind::String, false, {}, u"pixel"},
        {&kNewCanvasResolution, AppPreferenceKind::Float, false, {100}, nullptr},
        {&kNewCanvasResolutionUnit, AppPreferenceKind::String, false, {}, u"pixels/inch"},
        {&kUndoQueueSize, AppPreferenceKind::UInt, false, {30}, nullptr},
        {&kDisplayLayersIntroduction, AppPreferenceKind::Bool, false, {1}, nullptr},
        {&kEnableScrollBars, AppPreferenceKind::Bool, false, {1}, nullptr},
        {&kPageUpIsPrevious, AppPreferenceKind::Bool, true, {}, nullptr},
        {&kImportImageIntoNewLayer, AppPreferenceKind::Bool, false, {0}, nullptr},
        {&kDefaultSaveFormatIsTiff, AppPreferenceKind::Bool, false, {1}, nullptr},
        {&kDefaultFileLocationIsICloud, AppPreferenceKind::Bool, false, {1}, nullptr},
        {&kDefaultBackgroundIsTransparent, AppPreferenceKind::Bool, false, {0}, nullptr},
        {&kDefaultSymmetryStopAtCenter, AppPreferenceKind::Bool, false, {0}, nullptr},
        {&kShowBrushCursor, AppPreferenceKind::Int, false, {1}, nullptr},
        {&kUseScrollBar, AppPreferenceKind::Bool, false, {0}, nullptr},
        {&kDisplayLayerThumbnail, AppPreferenceKind::Bool, false, {1}, nullptr},
        {&kDisplayLayerTextName, AppPreferenceKind::Bool, false, {1}, nullptr},
        {&kInitialColor, AppPreferenceKind::Color, false, {0, 0, 0, 1}, nullptr},
        {&kInitialMarloId, AppPreferenceKind::Int, false, {-1}, nullptr},
        {&kInitialBrushId, AppPreferenceKind::Int, false, {0}, nullptr},
        {&kInitialMarloGroupId, AppPreferenceKind::Int, false, {0}, nullptr},
        {&kAutoCollapse, AppPreferenceKind::Bool, false, {0}, nullptr},
        {&kPrefStartPage, AppPreferenceKind::Int, false, {0}, nullptr},
        {&kIsFullScreen, AppPreferenceKind::Bool, false, {0}, nullptr},
        {&kIsNub, AppPreferenceKind::Bool, false, {0}, nullptr},
        {&kLastDirectory, AppPreferenceKind::String, false, {}, u""},
        {&kLastAddImageDirectory, AppPreferenceKind::String, false, {}, u""},
        {&kLastTemplateDirectory, AppPreferenceKind::String, false, {}, u""},
        {&kLastSaveFileName, AppPreferenceKind::String, false, {}, u""},
        {&kSketchWindowNormalPosition, AppPreferenceKind::Rect, false, {0, 0, 0, 0}, nullptr},
        {&kBrushEditorPosition, AppPreferenceKind::Point, false, {kUnplaced, kUnplaced}, nullptr},
        {&kBrushEditorVisible, AppPreferenceKind::Bool, false, {0}, nullptr},
        {&kBrushPalettePosition, AppPreferenceKind::Point, false, {kUnplaced, kUnplaced}, nullptr},
        {&kBrushPaletteVisible, AppPreferenceKind::Bool, false, {1}, nullptr},
        {&kBrushPaletteDockPosition, AppPreferenceKind::Int, false, {4}, nullptr},
        {&kBrushPaletteSize, AppPreferenceKind::Point, false, {kUnplaced, kUnplaced}, nullptr},
        {&kColorEditorPosition, AppPreferenceKind::Point, false, {kUnplaced, kUnplaced}, nullptr},
        {&kColorEditorVisible, AppPreferenceKind::Bool, false, {0}, nullptr},
        {&kColorEditorSize, AppPreferenceKind::Point, false, {kUnplaced, kUnplaced}, nullptr},
        {&kColorEditorPaletteSize, AppPreferenceKind::Point, false, {0, 180}, nullptr},
        {&kMarloLibraryPosition, AppPreferenceKind::Point, false, {kUnplaced, kUnplaced}, nullptr},
        {&kMarloLibraryVisible, AppPreferenceKind::Bool, false, {0}, nullptr},
        {&kToolPalettePosition, AppPreferenceKind::Point, false, {kUnplaced, kUnplaced}, nullptr},
        {&kToolPaletteVisible, AppPreferenceKind::Bool, false, {1}, nullptr},
        {&kToolPaletteDockPosition, AppPreferenceKind::Int, false, {1}, nullptr},
        {&kLayersEditorPosition, AppPreferenceKind::Point, false, {kUnplaced, kUnplaced}, nullptr},
        {&kLayersEditorVisible, AppPreferenceKind::Bool, false, {0}, nullptr},
        {&kImageColorEditorPosition, AppPreferenceKind::Point, false, {kUnplaced, kUnplaced}, nullptr},
        {&kImageColorEditorSize, AppPreferenceKind::Point, false, {kUnplaced, kUnplaced}, nullptr},
    };
    return keys;
}

// Returns a pointer into the shared table, which the caller must not delete, or null when no row
// has the name.
const AppPreferenceKey* findAppPreferenceKey(const kyString::IString& name)
{
    // A plain search from the first row, so if two rows had the same name the second would never
    // be found. Unlike the unit names, case counts: "left handed" does not find "Left Handed".
    for (const AppPreferenceKey& key : appPreferenceKeys())
        if (key.name->compare(name) == 0)
            return &key;
    return nullptr;
}

// Registers one row; a caller that wants all defaults in place has to go through the table itself.
void registerAppPreferenceDefault(const AppPreferenceKey& key)
{
    // Holds for kLanguageId and kPageUpIsPrevious. Their rows carry no number, so going on would
    // register 0 and false as if those were real defaults.
    if (key.computedDefault)
        return;
    const float* n = key.numbers;
    // There is no default branch, so a kind added to the enum registers nothing until it gets a
    // case here. The kind must also match the class through which other code reads the preference.
    switch (key.kind) {
    case AppPreferenceKind::Bool:
        // Bool defaults are written as 0 or 1 in the table; anything but 0 counts as true.
        kyUserPreferenceBool::registerOrGet(*key.name, n[0] != 0);
        break;
    case AppPreferenceKind::Int:
        // Negative values survive this: the -1 of kInitialMarloId is registered as -1.
        kyUserPreferenceInt::registerOrGet(*key.name, whole(n[0]));
        break;
    case AppPreferenceKind::UInt:
        // Converted straight from float to unsigned, which is undefined for a value such as -1, so
        // a UInt row must not hold a negative default. The one row that gets here has 30.
        kyUserPreferenceUInt::registerOrGet(*key.name, static_cast<unsigned>(n[0]));
        break;
    case AppPreferenceKind::Float:
        // Passed on without whole(), so fractions such as the 0.2 of kSteadyStrokeSmoothness are
        // kept.
        kyUserPreferenceFloat::registerOrGet(*key.name, n[0]);
        break;
    case AppPreferenceKind::String:
        // The one kind that reads text instead of numbers. Each String row sets it; in rows of
        // other kinds it is null, so changing a row to String means giving it a text too.
        kyUserPreferenceString::registerOrGet(*key.name, kyString::IString(key.text));
        break;
    case AppPreferenceKind::Color:
        // Uses all four numbers in the order of the row, as floats: kInitialColor passes 0, 0, 0
        // and 1.
        kyUserPreferenceColor::registerOrGet(*key.name, kyColorRGBA(n[0], n[1], n[2], n[3]));
        break;
    case AppPreferenceKind::Rect:
        // The numbers follow the order of RECT: left, top, right, bottom. The default of four
        // zeros is an empty rectangle.
        kyUserPreferenceRect::registerOrGet(*key.name, w32::RECT{whole(n[0]), whole(n[1]), whole(n[2]), whole(n[3])});
        break;
    case AppPreferenceKind::Point:
        // Sizes are registered as points too: kColorEditorPaletteSize, with 0 and 180, becomes x 0
        // and y 180.
        kyUserPreferencePoint::registerOrGet(*key.name, w32::POINT{whole(n[0]), whole(n[1])});
        break;
    }
}

// The result refers to an entry that lasts as long as the program's static objects, so a caller
// may keep the reference. Any int is accepted, -1 included.
const kyString::IString& sizeUnitName(int index) { return nameAt(kSizeUnitNames, index); }
const kyString::IString& resolutionUnitName(int index) { return nameAt(kResolutionUnitNames, index); }
// Returns -1 for a name that is no size unit, which a caller must check before using the result as
// an array index of its own.
int sizeUnitIndex(const kyString::IString& name) { return indexOf(kSizeUnitNames, name); }
int resolutionUnitIndex(const kyString::IString& name) { return indexOf(kResolutionUnitNames, name); }

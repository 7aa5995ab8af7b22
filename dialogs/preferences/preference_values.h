#pragma once
// ZnPreferenceValues: pointers to the live values that the Preferences
// sheet edits, fetched from the preference registry when the sheet opens
// (each owner registers the same key with the same default). The canvas
// defaults travel as one record with their units as list indices (the
// document's unit indices; an unknown stored text reads as -1).
#include "foundation/strings/istring.h"

struct ZnCanvasDefaults {
    bool sizeFromWindow = true;
    float width = 1024.0f;
    int widthUnit = 0;
    float height = 1024.0f;
    int heightUnit = 0;
    float resolution = 100.0f;
    int resolutionUnit = 0;
};

struct ZnPreferenceValues {
    // Registers (or finds) every key with its owner's default.
    ZnPreferenceValues();

    unsigned* undoQueueSize;
    bool* pageUpIsPrevious;
    bool* displayLayersIntroduction;
    bool* useScrollBar;
    bool* importImageIntoNewLayer;
    int* showBrushCursor;
    bool* displayBrushOutline;
    bool* displayBrushOutlineForEraser;
    bool* displayBrushOutlineForSmear;
    bool* displayBrushOutlineForShape;
    bool* displayBrushOutlineForBlur;
    bool* defaultSaveFormatIsTiff;
    bool* defaultBackgroundIsTransparent;
    bool* defaultSymmetryStopAtCenter;
    bool* autoCollapse;
    int* prefStartPage;
    bool* newCanvasSizeFromWindow;
    float* newCanvasWidth;
    kyString::IString* newCanvasWidthUnit;
    float* newCanvasHeight;
    kyString::IString* newCanvasHeightUnit;
    float* newCanvasResolution;
    kyString::IString* newCanvasResolutionUnit;
    // Kept by the application object.
    bool* enableRotateCanvas;
    bool* enableBrushResizeOpacity;
    bool* enableColorBrightnessSaturation;
    bool* enableColorBrightnessOnly;
    bool* enableColorSaturationOnly;
    bool* leftHanded;
    bool* isNub;
    bool* isFullScreen;

    ZnCanvasDefaults canvasDefaults() const;
    void setCanvasDefaults(const ZnCanvasDefaults& defaults);
};

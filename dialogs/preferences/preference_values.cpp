/*
 * Binds the Preferences sheet to the live settings. Constructing a ZnPreferenceValues looks up
 * each key in the preference registry and keeps a pointer to its value, so later reads and writes
 * through the members act on the shared setting and not on a copy. The canvas defaults are the
 * exception in form: canvasDefaults and setCanvasDefaults move them as one record, turning the
 * stored unit texts into list indices on the way out and back into texts on the way in.
 */
#include "dialogs/preferences/preference_values.h"

#include "canvas/document/document_units.h"
#include "services/preferences/user_preference.h"

using kyString::IString;

namespace {

// The live value its owner registered, its default untouched; registered
// with this default when the owner has not done so yet.
template <class Preference>
typename Preference::Value* live(const char16_t* name, const typename Preference::Value& byDefault)
{
    // The cast yields null both when the name is not registered and when it is registered with
    // another preference type, so either case falls through to the registration below. When it
    // succeeds, byDefault is ignored and the existing value stays as it is.
    if (auto* existing = dynamic_cast<Preference*>(kyUserPreference::registry().find(name)))
        return &existing->value;
    return Preference::registerOrGet(name, byDefault);
}

// Shorthand for the boolean keys. The default counts only when this call is the one that registers
// the key.
bool* boolKey(const char16_t* name, bool byDefault) { return live<kyUserPreferenceBool>(name, byDefault); }

}  // namespace

// Most keys go through live, which needs the default stated here to match the one the key's owner
// uses, because whichever side registers first decides it. The keys read with valueFor pass no
// default at all.
ZnPreferenceValues::ZnPreferenceValues()
    : undoQueueSize(live<kyUserPreferenceUInt>(u"Undo Queue Size", 30)),
      // The document takes its default from the view; keep whatever it registered.
      pageUpIsPrevious(kyUserPreferenceBool::valueFor(u"Page Up Is Previous")),
      displayLayersIntroduction(boolKey(u"Display Layers Introduction", true)),
      useScrollBar(boolKey(u"UseScrollBar", false)),
      importImageIntoNewLayer(boolKey(u"Import a image into a new layer", false)),
      showBrushCursor(live<kyUserPreferenceInt>(u"Show Brush Cursor", 1)),
      displayBrushOutline(boolKey(u"Display Brush Outline", true)),
      displayBrushOutlineForEraser(boolKey(u"Display Brush Outline For Eraser", true)),
      displayBrushOutlineForSmear(boolKey(u"Display Brush Outline For Smear", true)),
      displayBrushOutlineForShape(boolKey(u"Display Brush Outline For Shape", true)),
      displayBrushOutlineForBlur(boolKey(u"Display Brush Outline For Blur", true)),
      defaultSaveFormatIsTiff(boolKey(u"Default save format is Tiff", true)),
      defaultBackgroundIsTransparent(boolKey(u"Default background is transparent", false)),
      defaultSymmetryStopAtCenter(boolKey(u"Default symmetry stop at center", false)),
      autoCollapse(boolKey(u"AutoCollapse", false)),
      prefStartPage(live<kyUserPreferenceInt>(u"PrefStartPage", 0)),
      newCanvasSizeFromWindow(boolKey(u"New Canvas Size From Window", true)),
      newCanvasWidth(live<kyUserPreferenceFloat>(u"New Canvas Width", 1024.0f)),
      newCanvasWidthUnit(live<kyUserPreferenceString>(u"New Canvas Width Unit", IString(u"pixel"))),
      newCanvasHeight(live<kyUserPreferenceFloat>(u"New Canvas Height", 1024.0f)),
      newCanvasHeightUnit(live<kyUserPreferenceString>(u"New Canvas Height Unit", IString(u"pixel"))),
      newCanvasResolution(live<kyUserPreferenceFloat>(u"New Canvas Resolution", 100.0f)),
      newCanvasResolutionUnit(live<kyUserPreferenceString>(u"New Canvas Resolution Unit", IString(u"pixels/inch"))),
      enableRotateCanvas(boolKey(u"Enable Rotate Canvas", true)),
      enableBrushResizeOpacity(boolKey(u"Enable Brush Resize Opacity", false)),
      enableColorBrightnessSaturation(boolKey(u"Enable Color Brightness Saturation", true)),
      enableColorBrightnessOnly(boolKey(u"Enable Color Brightness Only", false)),
      enableColorSaturationOnly(boolKey(u"Enable Color Saturation Only", false)),
      leftHanded(boolKey(u"Left Handed", false)),
      isNub(kyUserPreferenceBool::valueFor(u"IsNub")),
      isFullScreen(kyUserPreferenceBool::valueFor(u"IsFullScreen"))
{}

ZnCanvasDefaults ZnPreferenceValues::canvasDefaults() const
{
    ZnCanvasDefaults d;
    d.sizeFromWindow = *newCanvasSizeFromWindow;
    d.width = *newCanvasWidth;
    d.widthUnit = lengthUnitFromKey(*newCanvasWidthUnit);
    d.height = *newCanvasHeight;
    d.heightUnit = lengthUnitFromKey(*newCanvasHeightUnit);
    d.resolution = *newCanvasResolution;
    d.resolutionUnit = resolutionUnitFromKey(*newCanvasResolutionUnit);
    return d;
}

// The writes take effect on the live settings at once, but nothing is saved here;
// ZnPreferencesController::applyChanges asks the services for that. The units are stored as key
// texts, so the record's indices must be ones the unit tables know.
void ZnPreferenceValues::setCanvasDefaults(const ZnCanvasDefaults& d)
{
    *newCanvasSizeFromWindow = d.sizeFromWindow;
    *newCanvasWidth = d.width;
    *newCanvasWidthUnit = lengthUnitKey(d.widthUnit);
    *newCanvasHeight = d.height;
    *newCanvasHeightUnit = lengthUnitKey(d.heightUnit);
    *newCanvasResolution = d.resolution;
    *newCanvasResolutionUnit = resolutionUnitKey(d.resolutionUnit);
}

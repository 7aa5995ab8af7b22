/*
 * Keeps the process-wide brush state in one static record and turns a preset into the paint core's
 * paint and stroke parameters. Choosing a command only records its id; settings move when a preset
 * is applied, which stores a copy as the brush in use and then fills copies of the paint core's
 * current parameters, sets the blur or sharpen mode and hands them back. Textures named by a
 * preset come through an installable source and end up as the stamp image or the second image. The
 * state has no locking, so its callers must stay on one thread.
 */
#include "brushes/apply/brush_application.h"

#include "brushes/built_in_presets.h"
#include "foundation/xml/xml_value_text.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/stroke_parms.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/paint_parms.h"
#include "paintcore/stamps/image_paint_obj.h"

#include <cstdint>
#include <vector>

using paintcore::ImagePaintObj;
using paintcore::PaintManager;

namespace {

struct BrushState {
    int current = 0;
    int previous = 0;
    int applied = 0;
    int lastNonEraser = 0;
    bool eraserFlip = false;
    int captureMode = 0;
    bool stampCaptured = false;
    // Tells whether inUse holds an applied record; until then the pencil's base record stands in
    // for it.
    bool appliedOnce = false;
    kyBrushPresetParameters inUse;
    BrushTextureSource textures;
};

BrushState& state()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static BrushState s;
    return s;
}

// The fixed records leave every field they do not name at its default.
kyBrushPresetParameters lineRecord(int mediaType, float minRadius, float maxRadius, float minOpacity, float maxOpacity)
{
    // The arguments are positional, so a change to the constructor's order must be followed here.
    // The airbrush profile is used whatever media type is passed.
    return kyBrushPresetParameters(1.0f, 0.0f, 0.0f, false, false, false, AirbrushProfile, minRadius, maxRadius,
                                   minOpacity, maxOpacity, 1.0f, 0.0f, 1.0f, false, false, mediaType, 0);
}

// The range includes both ends, 14 and 19. For these types the preset's wetness replaces the value
// derived from the stroke timer.
bool hasOwnWetness(int mediaType) { return (mediaType >= 14 && mediaType <= 19) || mediaType == CustomMedia; }

bool isShapeKind(const kyString::IString& kind) { return kyXML::equalsNoCase(kind, u"shape"); }

ilImage* newImage(int width, int height, int channels)
{
    return new ilMBMemoryImg(ilSize(width, height, 1, channels), ilUInt8, ilInterleaved);
}

// Every channel of every pixel of an 8-bit image, row by row.
std::vector<std::uint8_t> pixelsOf(ilImage& image)
{
    const ilTile whole(0, 0, 0, image.getXsize(), image.getYsize(), 1);
    // One byte is reserved per channel, so the image must have 8-bit samples: 4 x 2 pixels of 3
    // channels need 24 bytes.
    std::vector<std::uint8_t> bytes(std::size_t(whole.nx) * std::size_t(whole.ny) * std::size_t(image.getCsize()));
    image.readTile(whole, bytes.data(), whole);
    return bytes;
}

}  // namespace

int currentBrushCommand() { return state().current; }
int previousBrushCommand() { return state().previous; }

int setCurrentBrushCommand(int id)
{
    BrushState& s = state();
    const int old = s.current;
    // Choosing the same command again must not overwrite the previous one. From 5, choosing 8
    // makes 5 the previous; choosing 8 once more returns 8 and the previous stays 5.
    if (id != old) {
        s.previous = old;
        s.current = id;
    }
    return old;
}

int appliedBrushCommand() { return state().applied; }
void setAppliedBrushCommand(int id) { state().applied = id; }
int lastNonEraserBrushCommand() { return state().lastNonEraser; }
void setLastNonEraserBrushCommand(int id) { state().lastNonEraser = id; }
bool eraserFlipActive() { return state().eraserFlip; }
void setEraserFlipActive(bool active) { state().eraserFlip = active; }
void setBrushCaptureMode(int mode) { state().captureMode = mode; }
int brushCaptureMode() { return state().captureMode; }
// Marked hot, as is the brush in use below: the brush tool asks for both on
// every pen sample, and the hot functions are laid out together.
[[gnu::hot]] bool isBrushCaptureMode() { return state().captureMode != 0; }
bool stampCaptured() { return state().stampCaptured; }
void setStampCaptured(bool captured) { state().stampCaptured = captured; }

[[gnu::hot]] const kyBrushPresetParameters& currentBrushParameters()
{
    const BrushState& s = state();
    // The result refers to the stored record, so its contents change under a caller that keeps it
    // across the next applyBrushParameters.
    return s.appliedOnce ? s.inUse : *typeBaseBrushParameters(PencilMedia);
}

const kyBrushPresetParameters& guideLineBrushParameters()
{
    // Equal radii give a line of constant width; only the opacity varies, from 0.35 to 0.4.
    static const kyBrushPresetParameters guide = lineRecord(PenMedia, 1.4f, 1.4f, 0.35f, 0.4f);
    return guide;
}

const kyBrushPresetParameters& warpLineBrushParameters()
{
    static const kyBrushPresetParameters warp = lineRecord(PencilMedia, 1.1f, 1.75f, 0.05f, 0.55f);
    return warp;
}

void fillStrokeSettingsFromBrush(const kyBrushPresetParameters& preset, paintcore::PaintParms& paint,
                                 paintcore::StrokeParms& stroke)
{
    paint.minRadius = preset.paint.minRadius;
    paint.maxRadius = preset.paint.maxRadius;
    paint.minOpacity = preset.paint.minOpacity;
    paint.maxOpacity = preset.paint.maxOpacity;
    paint.smear = preset.paint.smear;
    paint.profile.index = preset.stroke.profile;

    stroke.spacing = preset.stroke.spacingBias;
    stroke.spacingNoise = preset.stroke.spacingNoise;
    stroke.rotationJitter = preset.stroke.rotationJitter;
    // The lettered fields do not follow the preset's order: C takes the opacity jitter, D the
    // radius jitter, and E, F and G the three colour jitters.
    stroke.jitterC = preset.stroke.opacityJitter;
    stroke.jitterE = preset.stroke.colorJitterH;
    stroke.jitterF = preset.stroke.colorJitterS;
    stroke.jitterG = preset.stroke.colorJitterL;
    stroke.jitterD = preset.stroke.radiusJitter;
    // The maximum radius and opacity are held in both records, so code that changes one after this
    // call has to change the other as well.
    stroke.maxRadius = preset.paint.maxRadius;
    stroke.maxOpacity = preset.paint.maxOpacity;
    stroke.interpolator = paintcore::StrokeParms::kSmoothed;
    stroke.markerBlend = preset.stroke.useMarkerBlend;
    stroke.timerStroke = preset.stroke.useStrokeTimer;
    stroke.rotateToStroke = preset.stroke.rotateToStroke;
    stroke.scaleSaturation = preset.stroke.scaleSaturation || preset.mediaType == MarkerMedia;
    stroke.stampBlendStyle = preset.stroke.stampBlendStyle;

    // Wet paint: a timed stroke dries its paint a little.
    stroke.timerIntervalMs = preset.stroke.useStrokeTimer ? 10 : 0;
    // Written first as a default that the wetness may replace: a timed CustomMedia brush with
    // wetness 0.3 ends at 0.3, not 0.6.
    paint.blendParamA = preset.stroke.useStrokeTimer ? 0.6f : 1.0f;
    if (hasOwnWetness(preset.mediaType))
        paint.blendParamA = preset.paint.wetness;
    const int style = preset.stroke.stampBlendStyle;
    // For other brushes these two parameters keep the values the given record came with.
    if (style == 2 || style == 3 || style == 4 || preset.mediaType == CustomMedia) {
        paint.blendParamB = preset.paint.strength;
        paint.blendParamC = preset.paint.blending;
    }
    // Both images are dropped first, so a preset without a texture, or one whose texture is not
    // found, does not paint with the previous brush's.
    paint.SetStampImage(nullptr);
    paint.SetSecondImage(nullptr);
    const BrushState& s = state();
    // The source is tested because calling an empty std::function throws.
    if (!preset.customBrushName.isEmpty() && s.textures) {
        const ilImageRef texture = s.textures(preset.customBrushName, preset.customBrushType);
        setBrushTextureImage(paint, texture.get(), preset.customBrushType);
    }
}

void applyBrushParameters(const kyBrushPresetParameters& preset)
{
    BrushState& s = state();
    // A copy: the library may edit or drop its record while it is in use.
    if (&preset != &s.inUse)
        s.inUse = preset;
    // The record in use changes even during a stroke, while the call below then returns early and
    // the paint core keeps its earlier settings.
    s.appliedOnce = true;
    setPaintCoreBrush(preset);
}

void setPaintCoreBrush(const kyBrushPresetParameters& preset)
{
    PaintManager& manager = PaintManager::Instance();
    // Checked before anything is touched, so a running stroke keeps its stamp cache, its modes and
    // its parameters.
    if (manager.IsStrokeActive())
        return;
    manager.ClearStampImageCache();
    // Copies of the current parameters are edited, so what the preset does not set, such as the
    // paint colour, survives the change of brush.
    paintcore::PaintParms paint = *manager.GetPaintParms();
    paintcore::StrokeParms stroke = *manager.GetStrokeParms();
    fillStrokeSettingsFromBrush(preset, paint, stroke);
    if (preset.mediaType == BlurMedia) {
        // Blur and sharpen presets carry their radius in the angle field, and sharpen its amount
        // in squish. These are set before the mode is switched on.
        manager.SetBlurRadius(preset.paint.angle);
        manager.SetBlurMode(true, true);
    } else if (preset.mediaType == SharpenMedia) {
        manager.SetSharpenRadius(preset.paint.angle);
        manager.SetSharpenAmount(preset.paint.squish);
        manager.SetSharpenMode(true, true);
    } else {
        manager.SetBlurMode(false, true);
        manager.SetSharpenMode(false, true);
    }
    manager.SetStrokeParms(stroke);
    manager.SetPaintParms(paint, true);
}

void setBrushTextureSource(BrushTextureSource source) { state().textures = std::move(source); }

void setBrushTextureImage(paintcore::PaintParms& paint, ilImage* image, const kyString::IString& kind)
{
    if (!image)
        return;
    if (isShapeKind(kind)) {
        paint.SetSecondImage(new ImagePaintObj(image));
        return;
    }
    const int width = image->getXsize(), height = image->getYsize(), channels = image->getCsize();
    const std::vector<std::uint8_t> source = pixelsOf(*image);
    std::vector<std::uint8_t> firstBytes(std::size_t(width) * std::size_t(height));
    // Takes the first byte of each pixel: with 4 channels, pixel 2 is read from byte 8.
    for (std::size_t i = 0; i < firstBytes.size(); ++i)
        firstBytes[i] = source[i * std::size_t(channels)];
    ilImageRef stamp(newImage(width, height, 1));
    const ilTile whole(0, 0, 0, width, height, 1);
    stamp->writeTile(whole, firstBytes.data(), whole);
    paint.SetStampImage(new ImagePaintObj(stamp.get()));
}

ilImageRef loadBrushTextureImage(const kyString::IString& kind)
{
    const paintcore::PaintParms* paint = PaintManager::Instance().GetPaintParms();
    const bool shape = isShapeKind(kind);
    // The cast gives null both when no image is held and when the object is of another class;
    // either way an empty reference is returned.
    auto* held = dynamic_cast<ImagePaintObj*>(shape ? paint->GetSecondImage() : paint->GetStampImage());
    ilImage* image = held ? held->GetImage(0, 0) : nullptr;
    if (!image)
        return ilImageRef();
    const int width = image->getXsize(), height = image->getYsize(), channels = image->getCsize();
    const std::vector<std::uint8_t> source = pixelsOf(*image);
    std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    for (std::size_t i = 0; i < std::size_t(width) * std::size_t(height); ++i)
        for (std::size_t c = 0; c < 4; ++c) {
            // Channels a shape lacks are filled with 255, so a three-channel image becomes opaque.
            // For a stamp, a value of 90 becomes 90, 90, 90, 255.
            if (shape)
                rgba[i * 4 + c] = c < std::size_t(channels) ? source[i * std::size_t(channels) + c] : 255;
            else
                rgba[i * 4 + c] = c < 3 ? source[i * std::size_t(channels)] : 255;
        }
    ilImageRef copy(newImage(width, height, 4));
    const ilTile whole(0, 0, 0, width, height, 1);
    copy->writeTile(whole, rgba.data(), whole);
    return copy;
}

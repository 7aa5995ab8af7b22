/*
 * Copies, compares, prints and stores brush presets. Key tables translate the numeric types to the
 * words used in files, and the same tables serve both directions. writePresetParameters emits a
 * run of sibling elements, and each read function takes the attributes of one such element and
 * fills its part of the target. A value that cannot be read gets a fixed default or leaves the
 * field alone, so a damaged file still gives a usable preset. A new field has to be added by hand
 * to assignment, comparison, writing and reading.
 */
#include "brushes/brush_preset_parameters.h"

#include "foundation/log/debug_output.h"
#include "foundation/xml/xml_sax.h"
#include "foundation/xml/xml_value_text.h"
#include "foundation/xml/xml_writer.h"
#include "paintcore/ops/soft_paint_ops.h"

#include <cmath>
#include <iterator>
#include <utility>

using kyString::IString;

namespace {

struct KeyEntry {
    int value;
    const char16_t* key;
};

// These words are the stored form of a media type. Changing one makes presets saved with the old
// word unreadable, although a change of case alone is harmless because matching ignores it.
const KeyEntry kMediaTypeKeys[] = {
    {DisabledMedia, u"disabled"},
    {PencilMedia, u"pencil"},
    {PenMedia, u"pen"},
    {BrushMedia, u"brush"},
    {AirbrushMedia, u"airbrush"},
    {MarkerMedia, u"marker"},
    {SmearMedia, u"smear"},
    {EraserMedia, u"eraser"},
    {ChiselTipMedia, u"chiselTip"},
    {FeltPenMedia, u"feltPen"},
    {SoftEraserMedia, u"softEraser"},
    {FloodFillMedia, u"floodFill"},
    {FloodFillAllMedia, u"floodFillAll"},
    {BlurMedia, u"blur"},
    {SharpenMedia, u"sharpen"},
    {MarloOvalMedia, u"marloOval"},
    {MarloSquareFineMedia, u"marloSquareFine"},
    {MarloSquareMediumMedia, u"marloSquareMedium"},
    {MarloWideMedia, u"marloWide"},
    {MarloPenlineMedia, u"marloPenline"},
    {MarloInkpointMedia, u"marloInkpoint"},
    {SmudgeMedia, u"Smudge"},
    {SyntheticPaintMedia, u"Synthetic Paint"},
    {ClearmixMedia, u"Clearmix"},
    {CustomMedia, u"custom"},
};

const KeyEntry kProfileKeys[] = {
    {AirbrushProfile, u"airbrush"},
    {GaussAirbrushProfile, u"gaussAirbrush"},
    {RegularSolidProfile, u"regularSolid"},
    {MediumSolidProfile, u"mediumSolid"},
    {HardSolidProfile, u"hardSolid"},
    {SoftBuzzProfile, u"softBuzz"},
    {MediumBuzzProfile, u"mediumBuzz"},
    {HardBuzzProfile, u"hardBuzz"},
    {CustomProfile, u"custom"},
};

// The keys are matched as spelled here, so the spelling is part of the file format.
const KeyEntry kStampBlendStyleKeys[] = {
    {paintcore::NormalStyle, u"normal"},
    {paintcore::MarkerStyle, u"marker"},
    {paintcore::SmudgeStyle, u"smudge"},
    {paintcore::AcrylicStyle, u"acrylic"},
    {paintcore::ColourlessBlenderStyle, u"makerColorless"},
    {paintcore::OilPaintingStyle, u"oilPainting"},
};

// Answers the first entry with this value. The fallback text is in none of the tables, so a value
// written as unknown does not match when it is read back.
template <size_t N>
IString keyOf(const KeyEntry (&table)[N], int value, const char16_t* unknown)
{
    for (const KeyEntry& entry : table)
        if (entry.value == value)
            return IString(entry.key);
    return IString(unknown);
}

// On failure value is left untouched. The media type and profile readers depend on that to keep
// what the target already had.
template <size_t N>
bool valueOf(const KeyEntry (&table)[N], const IString& text, int& value)
{
    for (const KeyEntry& entry : table) {
        if (kyXML::equalsNoCase(text, entry.key)) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

// Attribute names are matched without regard to case; a missing one reads
// as empty text.
IString attribute(const kyXML::SAXAttributes& attributes, const char16_t* name)
{
    return attributes.getValueOf(name);
}

// Values from files may be anything: a number that is not finite counts as
// unparsable.
float readFloat(const kyXML::SAXAttributes& attributes, const char16_t* name, float defaultValue)
{
    float value = kyXML::parseFloat(attribute(attributes, name), defaultValue);
    // Text such as "nan" or "inf" can parse as a float. Letting it through would spread into the
    // stamp calculations and make a preset unequal to itself.
    return std::isfinite(value) ? value : defaultValue;
}

bool readBool(const kyXML::SAXAttributes& attributes, const char16_t* name)
{
    // Missing or unreadable text counts as false.
    return kyXML::parseBool(attribute(attributes, name), false);
}

IString number(float value) { return kyXML::floatToString(value, 6); }

// Writes one element: the constructor opens it, then come the attributes, then end(). There is no
// destructor to close it, so end() must be called once, before the next sibling is opened. Errors
// are collected and reported only by end().
class ElementWriter {
public:
    ElementWriter(kyXML::XMLWriter& writer, const char16_t* name) : m_writer(writer)
    {
        m_ok = writer.startElement(IString(name));
    }
    void text(const char16_t* name, const IString& value)
    {
        // The write stands before m_ok, so short-circuiting cannot skip it: later attributes are
        // still attempted after an earlier one failed.
        m_ok = m_writer.writeAttribute(IString(name), value) && m_ok;
    }
    void real(const char16_t* name, float value) { text(name, number(value)); }
    void flag(const char16_t* name, bool value) { text(name, kyXML::boolToString(value)); }
    // The element is closed even if an attribute failed; only then is the collected result added.
    bool end() { return m_writer.endElement() && m_ok; }

private:
    // Held by reference, so the writer must outlive this object.
    kyXML::XMLWriter& m_writer;
    // True as long as every call to the writer has succeeded.
    bool m_ok;
};

}  // namespace

IString brushMediaTypeKey(int mediaType) { return keyOf(kMediaTypeKeys, mediaType, u"Unrecognized media type"); }
IString brushProfileKey(int profile) { return keyOf(kProfileKeys, profile, u"Unrecognized Profile"); }
IString stampBlendStyleKey(int style) { return keyOf(kStampBlendStyleKeys, style, u"Unrecognized Stamp Blend Style"); }

bool brushMediaTypeFromKey(const IString& text, int& mediaType) { return valueOf(kMediaTypeKeys, text, mediaType); }
bool brushProfileFromKey(const IString& text, int& profile) { return valueOf(kProfileKeys, text, profile); }
bool stampBlendStyleFromKey(const IString& text, int& style) { return valueOf(kStampBlendStyleKeys, text, style); }

IString kyBrushStrokeParameters::profileKey() const { return brushProfileKey(profile); }
// The leading :: is needed because inside the class the member of the same name hides the free
// function.
IString kyBrushStrokeParameters::stampBlendStyleKey() const { return ::stampBlendStyleKey(stampBlendStyle); }

// Colour, opacity and radius jitter, scaleSaturation, wetness, strength, blending and cmdId are
// not parameters; callers set them afterwards. Many neighbouring arguments share a type, so the
// compiler does not notice two that are swapped.
kyBrushPresetParameters::kyBrushPresetParameters(float spacingBias, float spacingNoise, float rotationJitter,
                                                 bool useMarkerBlend, bool useStrokeTimer, bool rotateToStroke,
                                                 int profile, float minRadius, float maxRadius, float minOpacity,
                                                 float maxOpacity, float squish, float angle, float paintOpacity,
                                                 bool smear, bool eraser, int mediaType, int stampBlendStyle)
    : mediaType(mediaType)
{
    stroke.spacingBias = spacingBias;
    stroke.spacingNoise = spacingNoise;
    stroke.rotationJitter = rotationJitter;
    stroke.useMarkerBlend = useMarkerBlend;
    stroke.useStrokeTimer = useStrokeTimer;
    stroke.rotateToStroke = rotateToStroke;
    stroke.profile = profile;
    stroke.stampBlendStyle = stampBlendStyle;
    paint.minRadius = minRadius;
    paint.maxRadius = maxRadius;
    paint.minOpacity = minOpacity;
    paint.maxOpacity = maxOpacity;
    paint.squish = squish;
    paint.angle = angle;
    paint.paintOpacity = paintOpacity;
    paint.smear = smear;
    paint.eraser = eraser;
}

// Copying goes through assignment, so there is one list of fields to maintain. A field missing
// there would be lost in copies as well.
kyBrushPresetParameters::kyBrushPresetParameters(const kyBrushPresetParameters& other) { *this = other; }

kyBrushPresetParameters& kyBrushPresetParameters::operator=(const kyBrushPresetParameters& other)
{
    stroke = other.stroke;
    paint = other.paint;
    mediaType = other.mediaType;
    // Only the container is protected against self-assignment; the other members can be assigned
    // to themselves.
    if (this != &other)
        metaParameters = other.metaParameters;
    personalizedName = other.personalizedName;
    personalizedIcon = other.personalizedIcon;
    customBrushType = other.customBrushType;
    customBrushName = other.customBrushName;
    useTextureIcon = other.useTextureIcon;
    cmdId = other.cmdId;
    return *this;
}

// Floats are compared exactly, without a tolerance, so the smallest difference in one field makes
// two settings unequal.
bool operator==(const kyBrushStrokeParameters& a, const kyBrushStrokeParameters& b)
{
    return a.spacingBias == b.spacingBias && a.spacingNoise == b.spacingNoise && a.opacityJitter == b.opacityJitter &&
           a.radiusJitter == b.radiusJitter && a.colorJitterH == b.colorJitterH && a.colorJitterS == b.colorJitterS &&
           a.colorJitterL == b.colorJitterL && a.rotationJitter == b.rotationJitter &&
           a.useMarkerBlend == b.useMarkerBlend && a.useStrokeTimer == b.useStrokeTimer &&
           a.rotateToStroke == b.rotateToStroke && a.scaleSaturation == b.scaleSaturation && a.profile == b.profile &&
           a.stampBlendStyle == b.stampBlendStyle;
}

bool operator==(const kyBrushPaintParameters& a, const kyBrushPaintParameters& b)
{
    return a.minRadius == b.minRadius && a.maxRadius == b.maxRadius && a.minOpacity == b.minOpacity &&
           a.maxOpacity == b.maxOpacity && a.squish == b.squish && a.angle == b.angle &&
           a.paintOpacity == b.paintOpacity && a.smear == b.smear && a.eraser == b.eraser && a.wetness == b.wetness &&
           a.strength == b.strength && a.blending == b.blending;
}

bool operator==(const kyBrushMetaParameter& a, const kyBrushMetaParameter& b)
{
    return a.value == b.value && a.minValue == b.minValue && a.maxValue == b.maxValue && a.stepValue == b.stepValue;
}

// Names, icons, useTextureIcon and cmdId take no part, so two presets that differ only in those
// compare equal.
bool kyBrushPresetParameters::operator==(const kyBrushPresetParameters& other) const
{
    return mediaType == other.mediaType && stroke == other.stroke && paint == other.paint &&
           metaParameters == other.metaParameters && customBrushType == other.customBrushType;
}

namespace {
char flagChar(bool on) { return on ? 'T' : 'F'; }
}  // namespace

void kyBrushPresetParameters::dump(kyDebugTools::kyDebugOutput* output) const
{
    // With no output, or a disabled one, it returns before any text is formatted.
    if (!output || !output->isEnabled())
        return;
    const kyBrushStrokeParameters& s = stroke;
    output->print("SpacingBias = %g\n", s.spacingBias);
    output->print("SpacingNoise = %g\n", s.spacingNoise);
    output->print("RotationJitter = %g\n", s.rotationJitter);
    output->print("UseMarkerBlend = %c\n", flagChar(s.useMarkerBlend));
    output->print("ScaleSaturation = %c\n", flagChar(s.scaleSaturation));
    output->print("RotateToStroke = %c\n", flagChar(s.rotateToStroke));
    output->print("ProfType = %S\n", profileName().c_str());
    // The blend style is printed as its number, while the profile above is printed by name.
    output->print("StampBlendStyle = %d\n", s.stampBlendStyle);
    const kyBrushPaintParameters& p = paint;
    output->print("MinRadius = %g\n", p.minRadius);
    output->print("MaxRadius = %g\n", p.maxRadius);
    output->print("MinOpacity = %g\n", p.minOpacity);
    output->print("MaxOpacity = %g\n", p.maxOpacity);
    output->print("Squish = %g\n", p.squish);
    output->print("Angle = %g\n", p.angle);
    output->print("PaintOpacity = %g\n", p.paintOpacity);
    output->print("Smear = %c\n", flagChar(p.smear));
    output->print("Eraser = %c\n", flagChar(p.eraser));
    output->print("Wetness = %g\n", p.wetness);
    output->print("Strength = %g\n", p.strength);
    output->print("Blending = %g\n", p.blending);
    for (const auto& entry : metaParameters) {
        output->print("name = %S\n", entry.first.c_str());
        output->print("value = %f\n", entry.second.value);
        output->print("minValue = %f\n", entry.second.minValue);
        output->print("maxValue = %f\n", entry.second.maxValue);
    }
    output->print("personalizedName = %S\n", personalizedName.c_str());
    output->print("personalizedIcon = %S\n", personalizedIcon.c_str());
    output->print("useTextureIcon = %c\n", flagChar(useTextureIcon));
}

IString kyBrushPresetParameters::mediaTypeKey() const { return brushMediaTypeKey(mediaType); }

bool kyBrushPresetParameters::isPressureSensitive() const
{
    // A range in either radius or opacity is enough. Radii of 1.8 and 1.8 with opacities of 0.3
    // and 0.6 give true; 5 and 5 with 0.66 and 0.66 give false.
    return paint.maxRadius != paint.minRadius || paint.maxOpacity != paint.minOpacity;
}

// Writes siblings without an element around them, so the caller has to open and close the parent.
// A failure does not stop the writing; it only turns the final result false.
bool writePresetParameters(kyXML::XMLWriter& writer, const kyBrushPresetParameters& parameters)
{
    const kyBrushStrokeParameters& s = parameters.stroke;
    ElementWriter strokeElement(writer, u"strokeParameters");
    strokeElement.real(u"spacingBias", s.spacingBias);
    strokeElement.real(u"spacingNoise", s.spacingNoise);
    strokeElement.real(u"colorJitterH", s.colorJitterH);
    strokeElement.real(u"colorJitterS", s.colorJitterS);
    strokeElement.real(u"colorJitterL", s.colorJitterL);
    strokeElement.real(u"opacityJitter", s.opacityJitter);
    strokeElement.real(u"radiusJitter", s.radiusJitter);
    strokeElement.real(u"rotationJitter", s.rotationJitter);
    strokeElement.flag(u"useMarkerBlend", s.useMarkerBlend);
    strokeElement.flag(u"useStrokeTimer", s.useStrokeTimer);
    strokeElement.flag(u"rotateToStroke", s.rotateToStroke);
    strokeElement.flag(u"scaleSaturation", s.scaleSaturation);
    // Profile and blend style are stored as words, so renumbering their constants does not affect
    // saved files.
    strokeElement.text(u"profile", s.profileKey());
    strokeElement.text(u"stampBlendStyle", s.stampBlendStyleKey());
    bool ok = strokeElement.end();

    const kyBrushPaintParameters& p = parameters.paint;
    ElementWriter paintElement(writer, u"brushParameters");
    paintElement.real(u"minRadius", p.minRadius);
    paintElement.real(u"maxRadius", p.maxRadius);
    paintElement.real(u"minOpacity", p.minOpacity);
    paintElement.real(u"maxOpacity", p.maxOpacity);
    paintElement.real(u"squish", p.squish);
    paintElement.real(u"angle", p.angle);
    paintElement.real(u"paintOpacity", p.paintOpacity);
    paintElement.flag(u"smear", p.smear);
    paintElement.real(u"wetness", p.wetness);
    paintElement.real(u"strength", p.strength);
    paintElement.real(u"blending", p.blending);
    // end() comes first in the condition so that the element is closed even when an earlier one
    // failed. The same order is used for the elements below.
    ok = paintElement.end() && ok;

    ElementWriter mediaElement(writer, u"mediaType");
    // A type without a key is written as the fallback text, which readMediaType then ignores.
    mediaElement.text(u"value", parameters.mediaTypeKey());
    mediaElement.text(u"cmdId", kyXML::intToString(parameters.cmdId));
    ok = mediaElement.end() && ok;

    // One element per entry, with the name as an attribute, so any number of them can follow.
    for (const auto& [name, meta] : parameters.metaParameters) {
        ElementWriter metaElement(writer, u"metaParameter");
        metaElement.text(u"name", name);
        metaElement.real(u"value", meta.value);
        metaElement.real(u"minValue", meta.minValue);
        metaElement.real(u"maxValue", meta.maxValue);
        metaElement.real(u"stepValue", meta.stepValue);
        ok = metaElement.end() && ok;
    }

    // A name or an icon alone is enough. If both are empty the element is left out, and
    // useTextureIcon is then not stored either.
    if (!parameters.personalizedName.isEmpty() || !parameters.personalizedIcon.isEmpty()) {
        ElementWriter personalElement(writer, u"personalized");
        personalElement.text(u"name", parameters.personalizedName);
        personalElement.text(u"icon", parameters.personalizedIcon);
        personalElement.flag(u"useTextureIcon", parameters.useTextureIcon);
        ok = personalElement.end() && ok;
    }

    // The name decides: a customBrushType without a name is not written.
    if (!parameters.customBrushName.isEmpty()) {
        ElementWriter customElement(writer, u"customBrush");
        customElement.text(u"type", parameters.customBrushType);
        customElement.text(u"name", parameters.customBrushName);
        ok = customElement.end() && ok;
    }
    return ok;
}

// Replaces the stroke part as a whole: a missing number becomes 0 and a missing flag false,
// whatever the target held before. As in the other readers, a null target means the element is
// ignored.
void readStrokeParameters(const kyXML::SAXAttributes& attributes, kyBrushPresetParameters* target)
{
    if (!target)
        return;
    kyBrushStrokeParameters& s = target->stroke;
    s.spacingBias = readFloat(attributes, u"spacingBias", 0);
    s.spacingNoise = readFloat(attributes, u"spacingNoise", 0);
    s.colorJitterH = readFloat(attributes, u"colorJitterH", 0);
    s.colorJitterS = readFloat(attributes, u"colorJitterS", 0);
    s.colorJitterL = readFloat(attributes, u"colorJitterL", 0);
    s.opacityJitter = readFloat(attributes, u"opacityJitter", 0);
    s.radiusJitter = readFloat(attributes, u"radiusJitter", 0);
    s.rotationJitter = readFloat(attributes, u"rotationJitter", 0);
    s.useMarkerBlend = readBool(attributes, u"useMarkerBlend");
    s.useStrokeTimer = readBool(attributes, u"useStrokeTimer");
    s.rotateToStroke = readBool(attributes, u"rotateToStroke");
    s.scaleSaturation = readBool(attributes, u"scaleSaturation");
    // The result is not checked because an unknown word leaves the profile as it was. The blend
    // style below is different: it falls back to normal.
    brushProfileFromKey(attribute(attributes, u"profile"), s.profile);
    if (!stampBlendStyleFromKey(attribute(attributes, u"stampBlendStyle"), s.stampBlendStyle))
        s.stampBlendStyle = paintcore::NormalStyle;
}

void readBrushParameters(const kyXML::SAXAttributes& attributes, kyBrushPresetParameters* target)
{
    if (!target)
        return;
    kyBrushPaintParameters& p = target->paint;
    p.minRadius = readFloat(attributes, u"minRadius", 0);
    p.maxRadius = readFloat(attributes, u"maxRadius", 0);
    // Keeps the smaller radius first. A file with minRadius 3 and no maxRadius reads as 3 and 0,
    // and ends up as 0 and 3. Both must be read before this check.
    if (p.minRadius > p.maxRadius)
        std::swap(p.minRadius, p.maxRadius);
    p.minOpacity = readFloat(attributes, u"minOpacity", 0);
    p.maxOpacity = readFloat(attributes, u"maxOpacity", 0);
    p.squish = readFloat(attributes, u"squish", 0);
    p.angle = readFloat(attributes, u"angle", 0);
    p.paintOpacity = readFloat(attributes, u"paintOpacity", 0);
    p.smear = readBool(attributes, u"smear");
    // These three default to 1 when missing, unlike the numbers above, which default to 0.
    p.wetness = readFloat(attributes, u"wetness", 1.0f);
    p.strength = readFloat(attributes, u"strength", 1.0f);
    p.blending = readFloat(attributes, u"blending", 1.0f);
}

void readMediaType(const kyXML::SAXAttributes& attributes, kyBrushPresetParameters* target)
{
    if (!target)
        return;
    // An unknown word keeps the target's media type, while a missing or unreadable cmdId resets to
    // 0.
    brushMediaTypeFromKey(attribute(attributes, u"value"), target->mediaType);
    target->cmdId = kyXML::parseInt(attribute(attributes, u"cmdId"), 0);
}

void readMetaParameter(const kyXML::SAXAttributes& attributes, kyBrushPresetParameters* target)
{
    if (!target)
        return;
    IString name = attribute(attributes, u"name");
    // Names are stored in lower case, so code that looks one up must use lower case too. "Size"
    // and "size" in a file are the same parameter.
    name.toLower();
    kyBrushMetaParameter meta;
    meta.value = readFloat(attributes, u"value", 0);
    meta.minValue = readFloat(attributes, u"minValue", 0);
    meta.maxValue = readFloat(attributes, u"maxValue", 0);
    meta.stepValue = readFloat(attributes, u"stepValue", 0);
    // A repeated name overwrites the earlier entry, so the last one in the file counts. Entries
    // already in the target under other names remain.
    target->metaParameters[name] = meta;
}

// All three fields are replaced: a missing attribute empties the text or clears the flag.
void readPersonalized(const kyXML::SAXAttributes& attributes, kyBrushPresetParameters* target)
{
    if (!target)
        return;
    target->personalizedName = attribute(attributes, u"name");
    target->personalizedIcon = attribute(attributes, u"icon");
    target->useTextureIcon = readBool(attributes, u"useTextureIcon");
}

void readCustomBrush(const kyXML::SAXAttributes& attributes, kyBrushPresetParameters* target)
{
    if (!target)
        return;
    target->customBrushType = attribute(attributes, u"type");
    IString name = attribute(attributes, u"name");
    // texturePath is only a fallback for an element without a name; when both are present the name
    // wins. The writer uses only name, so a preset read through texturePath is saved with name.
    // With neither, the name stays empty and the element is not written again.
    target->customBrushName = name.isEmpty() ? attribute(attributes, u"texturePath") : name;
}

#pragma once
// kyBrushPresetParameters: the complete definition of one brush (stamp
// placement, size and opacity between lowest and highest pressure, media
// type, adjustable meta values and the user's name, icon and texture), with
// the XML elements it is stored as.
#include "foundation/strings/istring.h"

#include <map>

namespace kyXML {
class SAXAttributes;
class XMLWriter;
}  // namespace kyXML
namespace kyDebugTools {
class kyDebugOutput;
}

enum BrushMediaType : int {
    DisabledMedia = -1,
    PencilMedia = 0,
    PenMedia = 1,
    BrushMedia = 2,
    AirbrushMedia = 3,
    MarkerMedia = 4,
    SmearMedia = 5,
    EraserMedia = 6,
    ChiselTipMedia = 7,
    FeltPenMedia = 8,
    SoftEraserMedia = 9,
    FloodFillMedia = 10,
    FloodFillAllMedia = 11,
    BlurMedia = 12,
    SharpenMedia = 13,
    MarloOvalMedia = 14,
    MarloSquareFineMedia = 15,
    MarloSquareMediumMedia = 16,
    MarloWideMedia = 17,
    MarloPenlineMedia = 18,
    MarloInkpointMedia = 19,
    SmudgeMedia = 20,
    SyntheticPaintMedia = 21,
    ClearmixMedia = 22,
    CustomMedia = 23,
};

enum BrushProfileType : int {
    AirbrushProfile = 0,
    GaussAirbrushProfile = 1,
    RegularSolidProfile = 2,
    MediumSolidProfile = 3,
    HardSolidProfile = 4,
    SoftBuzzProfile = 5,
    MediumBuzzProfile = 6,
    HardBuzzProfile = 7,
    CustomProfile = 8,
};

struct kyBrushStrokeParameters {
    float spacingBias = 0;
    float spacingNoise = 0;
    float opacityJitter = 0;
    float radiusJitter = 0;
    float colorJitterH = 0;
    float colorJitterS = 0;
    float colorJitterL = 0;
    float rotationJitter = 0;
    bool useMarkerBlend = false;
    bool useStrokeTimer = false;
    bool rotateToStroke = false;
    bool scaleSaturation = false;
    int profile = AirbrushProfile;
    int stampBlendStyle = 0;  // paintcore::StampBlendStyle

    kyString::IString profileKey() const;
    kyString::IString stampBlendStyleKey() const;
    // Every float 0, every flag false, profile and style 0.
    void clear() { *this = kyBrushStrokeParameters(); }
};

// Every field compared, floats exactly.
bool operator==(const kyBrushStrokeParameters& a, const kyBrushStrokeParameters& b);
inline bool operator!=(const kyBrushStrokeParameters& a, const kyBrushStrokeParameters& b) { return !(a == b); }

struct kyBrushPaintParameters {
    float minRadius = 0;
    float maxRadius = 1.0f;
    float minOpacity = 1.0f;
    float maxOpacity = 1.0f;
    float squish = 0;
    float angle = 0;
    float paintOpacity = 1.0f;
    bool smear = false;
    bool eraser = false;  // never stored in files
    float wetness = 1.0f;
    float strength = 1.0f;
    float blending = 1.0f;
};

// All twelve fields compared, the eraser flag included.
bool operator==(const kyBrushPaintParameters& a, const kyBrushPaintParameters& b);
inline bool operator!=(const kyBrushPaintParameters& a, const kyBrushPaintParameters& b) { return !(a == b); }

struct kyBrushMetaParameter {
    float value = 0;
    float minValue = 0;
    float maxValue = 0;
    float stepValue = 0;
};

bool operator==(const kyBrushMetaParameter& a, const kyBrushMetaParameter& b);

// Ordered by plain code-unit comparison of the names.
using kyBrushMetaParameterMap = std::map<kyString::IString, kyBrushMetaParameter>;

class kyBrushPresetParameters {
public:
    kyBrushPresetParameters() = default;
    // The form the built-in preset tables use; every other field takes its default.
    kyBrushPresetParameters(float spacingBias, float spacingNoise, float rotationJitter, bool useMarkerBlend,
                            bool useStrokeTimer, bool rotateToStroke, int profile, float minRadius, float maxRadius,
                            float minOpacity, float maxOpacity, float squish, float angle, float paintOpacity,
                            bool smear, bool eraser, int mediaType, int stampBlendStyle);
    kyBrushPresetParameters(const kyBrushPresetParameters& other);
    kyBrushPresetParameters& operator=(const kyBrushPresetParameters& other);

    kyString::IString mediaTypeKey() const;
    // The names of the profile, stamp blend style and media type, or the
    // "Unrecognized ..." text for a value without one.
    kyString::IString profileName() const { return stroke.profileKey(); }
    kyString::IString stampBlendStyleName() const { return stroke.stampBlendStyleKey(); }
    kyString::IString mediaTypeName() const { return mediaTypeKey(); }
    // Whether pen pressure changes the stamp's radius or opacity.
    bool isPressureSensitive() const;
    // One line per field to output when it is enabled; flags as T or F.
    void dump(kyDebugTools::kyDebugOutput* output) const;

    // Two records describe the same brush: media type, stroke and paint
    // parts, the meta map and the texture type are equal. The user's name
    // and icon, the texture file name, the texture-icon choice and the
    // command id are who the brush is, not what it paints, and take no part.
    bool operator==(const kyBrushPresetParameters& other) const;
    bool operator!=(const kyBrushPresetParameters& other) const { return !(*this == other); }

    kyBrushStrokeParameters stroke;
    kyBrushPaintParameters paint;
    int mediaType = PencilMedia;
    kyBrushMetaParameterMap metaParameters;
    kyString::IString personalizedName;
    kyString::IString personalizedIcon;
    kyString::IString customBrushType;
    kyString::IString customBrushName;  // the texture's name; empty: no texture
    bool useTextureIcon = true;
    int cmdId = 0;
};

// Key texts of the enumerations; values without a key get a descriptive name.
kyString::IString brushMediaTypeKey(int mediaType);
kyString::IString brushProfileKey(int profile);
kyString::IString stampBlendStyleKey(int style);
// The value whose key equals text without regard to case; false when none does.
bool brushMediaTypeFromKey(const kyString::IString& text, int& mediaType);
bool brushProfileFromKey(const kyString::IString& text, int& profile);
bool stampBlendStyleFromKey(const kyString::IString& text, int& style);

// Writes the record as sibling elements inside the element open at the time.
bool writePresetParameters(kyXML::XMLWriter& writer, const kyBrushPresetParameters& parameters);

// Each fills target from the attributes of one start element; nothing
// happens without a target. Missing or unusable values take the fallbacks
// the file format defines.
void readStrokeParameters(const kyXML::SAXAttributes& attributes, kyBrushPresetParameters* target);
void readBrushParameters(const kyXML::SAXAttributes& attributes, kyBrushPresetParameters* target);
void readMediaType(const kyXML::SAXAttributes& attributes, kyBrushPresetParameters* target);
void readMetaParameter(const kyXML::SAXAttributes& attributes, kyBrushPresetParameters* target);
void readPersonalized(const kyXML::SAXAttributes& attributes, kyBrushPresetParameters* target);
void readCustomBrush(const kyXML::SAXAttributes& attributes, kyBrushPresetParameters* target);

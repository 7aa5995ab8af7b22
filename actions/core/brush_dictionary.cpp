/*
 * Converts a brush record and its paint colour to dictionary entries and back. Tables pair each
 * plain number key with an accessor to its field, and both directions walk the same tables, so a
 * setting added there is written and, unless its read flag is false, read back. The command,
 * texts, colour and numbered meta parameters are handled by hand and must be kept in step in both
 * functions. Reading works over a record the caller has already filled, since missing numbers
 * leave its values standing.
 */
#include "actions/core/brush_dictionary.h"

#include "actions/core/action_properties.h"
#include "foundation/maths/color_rgba.h"

#include <cstdint>
#include <cstdio>

using kyString::IString;

namespace {

// Number 1 gives "Parameter1". The longest int takes 11 characters, so with the 9 letters and the
// terminator the key needs at most 21 of the 32 bytes.
IString parameterKey(int number)
{
    char key[32];
    std::snprintf(key, sizeof key, "Parameter%d", number);
    return IString(key, kyString::UTF8Encoding);
}

// The number fields under their keys, in one list for both directions.
using Brush = kyBrushPresetParameters;
// The accessor returns a reference, so one entry can both fetch and assign. It takes a non-const
// Brush, which is why writing needs a copy of the const record.
struct FloatKey {
    const char16_t* key;
    float& (*field)(Brush&);
};
struct BoolKey {
    const char16_t* key;
    bool& (*field)(Brush&);
    bool read;  // the marker-blend flag is written only
};
struct IntKey {
    const char16_t* key;
    int& (*field)(Brush&);
};

// Keys are compared exactly, so changing one here makes recordings that hold the old key keep the
// starting value of that field.
const FloatKey kFloats[] = {
    {u"sm_spacingBiasTag", [](Brush& b) -> float& { return b.stroke.spacingBias; }},
    {u"sm_spacingNoiseTag", [](Brush& b) -> float& { return b.stroke.spacingNoise; }},
    {u"sm_rotationJitterTag", [](Brush& b) -> float& { return b.stroke.rotationJitter; }},
    {u"sm_colorJitterH", [](Brush& b) -> float& { return b.stroke.colorJitterH; }},
    {u"sm_colorJitterS", [](Brush& b) -> float& { return b.stroke.colorJitterS; }},
    {u"sm_colorJitterL", [](Brush& b) -> float& { return b.stroke.colorJitterL; }},
    {u"sm_minRadiusTag", [](Brush& b) -> float& { return b.paint.minRadius; }},
    {u"sm_maxRadiusTag", [](Brush& b) -> float& { return b.paint.maxRadius; }},
    {u"sm_minOpacityTag", [](Brush& b) -> float& { return b.paint.minOpacity; }},
    {u"sm_maxOpacityTag", [](Brush& b) -> float& { return b.paint.maxOpacity; }},
    {u"sm_squishTag", [](Brush& b) -> float& { return b.paint.squish; }},
    {u"sm_angleTag", [](Brush& b) -> float& { return b.paint.angle; }},
    {u"sm_paintOpacityTag", [](Brush& b) -> float& { return b.paint.paintOpacity; }},
    {u"sm_wetnessTag", [](Brush& b) -> float& { return b.paint.wetness; }},
    {u"sm_strengthTag", [](Brush& b) -> float& { return b.paint.strength; }},
    {u"sm_blendingTag", [](Brush& b) -> float& { return b.paint.blending; }},
};
const BoolKey kBools[] = {
    {u"sm_useMarkerBlendTag", [](Brush& b) -> bool& { return b.stroke.useMarkerBlend; }, false},
    {u"sm_useStrokeTimerTag", [](Brush& b) -> bool& { return b.stroke.useStrokeTimer; }, true},
    {u"sm_rotateToStrokeTag", [](Brush& b) -> bool& { return b.stroke.rotateToStroke; }, true},
    {u"sm_scaleSaturationTag", [](Brush& b) -> bool& { return b.stroke.scaleSaturation; }, true},
    {u"sm_smearTag", [](Brush& b) -> bool& { return b.paint.smear; }, true},
};
const IntKey kInts[] = {
    {u"sm_profileTag", [](Brush& b) -> int& { return b.stroke.profile; }},
    {u"sm_stampBlendStyleTag", [](Brush& b) -> int& { return b.stroke.stampBlendStyle; }},
    {u"sm_mediavalueTag", [](Brush& b) -> int& { return b.mediaType; }},
};

const char16_t* const kColourKeys[4] = {u"sm_r", u"sm_g", u"sm_b", u"sm_a"};

}  // namespace

void writeBrushDictionary(kyDictionary& p, const kyBrushPresetParameters& brush, const float color[4])
{
    for (int i = 0; i < 4; ++i)
        writeNumber(p, kColourKeys[i], color[i]);
    Brush fields = brush;  // the accessors serve reading too
    for (const FloatKey& k : kFloats)
        writeNumber(p, k.key, k.field(fields));
    for (const BoolKey& k : kBools)
        writeNumber(p, k.key, k.field(fields));
    for (const IntKey& k : kInts)
        writeNumber(p, k.key, k.field(fields));
    // Stored as unsigned to match readBrushCommand, which reads it with the unsigned getter and
    // casts back to int.
    writeNumber(p, u"sm_cmdIdTag", std::uint32_t(brush.cmdId));

    auto* entries = new kyDictionary;
    // Numbering starts at 1 and the counter ends one past the last entry: two meta parameters give
    // "Parameter1", "Parameter2" and a Count of 3; none gives a Count of 1. The reading loop
    // relies on this by stopping before Count.
    int number = 1;
    for (const auto& [name, meta] : brush.metaParameters) {
        auto* entry = new kyDictionary;
        writeText(*entry, u"sm_nameTag", name);
        writeNumber(*entry, u"sm_valueTag", meta.value);
        writeNumber(*entry, u"sm_minValueTag", meta.minValue);
        writeNumber(*entry, u"sm_maxValueTag", meta.maxValue);
        writeNumber(*entry, u"sm_stepValueTag", meta.stepValue);
        entries->setValue(parameterKey(number++), entry);
    }
    p.setValue(u"SubParameters", entries);
    writeNumber(p, u"Count", number);

    // Either text brings in all three keys. With both empty none is written, and reading then
    // empties the texts but leaves useTextureIcon as the record had it.
    if (!brush.personalizedName.isEmpty() || !brush.personalizedIcon.isEmpty()) {
        writeText(p, u"sm_personalizednameTag", brush.personalizedName);
        writeText(p, u"sm_iconTag", brush.personalizedIcon);
        writeNumber(p, u"sm_useTextureIconTag", brush.useTextureIcon);
    }
    // The name decides for both: a type without a name is not written, and reads back empty.
    if (!brush.customBrushName.isEmpty()) {
        writeText(p, u"sm_textureType", brush.customBrushType);
        writeText(p, u"sm_textureName", brush.customBrushName);
    }
}

bool readBrushCommand(const kyDictionary& p, int& command)
{
    // Read into a local first, so command stays untouched when the key is missing.
    std::uint32_t id = 0;
    if (!readUnsigned(p, u"sm_cmdIdTag", id))
        return false;
    command = int(id);
    return true;
}

void readBrushDictionary(const kyDictionary& p, kyBrushPresetParameters& brush, float color[4])
{
    for (const FloatKey& k : kFloats)
        readFloat(p, k.key, k.field(brush));
    for (const BoolKey& k : kBools)
        if (k.read)
            readBool(p, k.key, k.field(brush));
    for (const IntKey& k : kInts)
        readInt(p, k.key, k.field(brush));
    // The result is ignored on purpose: without a stored command the brush keeps the one it came
    // with.
    readBrushCommand(p, brush.cmdId);
    readBool(p, u"sm_useTextureIconTag", brush.useTextureIcon);
    // Unlike the numbers, these four texts are assigned unconditionally, so a missing key clears
    // what the record held.
    brush.personalizedName = readText(p, u"sm_personalizednameTag");
    brush.personalizedIcon = readText(p, u"sm_iconTag");
    brush.customBrushType = readText(p, u"sm_textureType");
    brush.customBrushName = readText(p, u"sm_textureName");

    // Without a Count this stays 0 and the loop reads no entries, even if "SubParameters" is
    // there.
    int count = 0;
    readInt(p, u"Count", count);
    if (const kyDictionary* entries = p.dictionaryFor(u"SubParameters")) {
        for (int i = 1; i < count; ++i) {
            const kyDictionary* entry = entries->dictionaryFor(parameterKey(i));
            // A gap in the numbering skips that entry only; later ones are still read.
            if (!entry)
                continue;
            // A number the entry lacks is 0.
            kyBrushMetaParameter meta;
            readFloat(*entry, u"sm_valueTag", meta.value);
            readFloat(*entry, u"sm_minValueTag", meta.minValue);
            readFloat(*entry, u"sm_maxValueTag", meta.maxValue);
            readFloat(*entry, u"sm_stepValueTag", meta.stepValue);
            // The name inside the entry is the map key, not its number. Of two entries with one
            // name the later wins, and an entry without a name lands under the empty text.
            brush.metaParameters[readText(*entry, u"sm_nameTag")] = meta;
        }
    }

    // Starts from the caller's colour, so a channel missing from the dictionary keeps its value.
    // The pointers lead into this local, so snap() then works on the merged result, kept channels
    // included: 0.99995 becomes 1.
    kyColorRGBA colour(color[0], color[1], color[2], color[3]);
    float* channels[4] = {&colour.r, &colour.g, &colour.b, &colour.a};
    for (int i = 0; i < 4; ++i)
        readFloat(p, kColourKeys[i], *channels[i]);
    colour.snap();
    color[0] = colour.r;
    color[1] = colour.g;
    color[2] = colour.b;
    color[3] = colour.a;
}

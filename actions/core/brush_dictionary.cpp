#include "actions/core/brush_dictionary.h"

#include <cstdint>
#include <cstdio>
#include "actions/core/action_properties.h"
#include "foundation/maths/color_rgba.h"

using kyString::IString;

namespace {

IString parameterKey(int number)
{
    char key[32];
    std::snprintf(key, sizeof key, "Parameter%d", number);
    return IString(key, kyString::UTF8Encoding);
}

}  // namespace

void writeBrushDictionary(kyDictionary& p, const kyBrushPresetParameters& brush, const float color[4])
{
    writeNumber(p, u"sm_r", color[0]);
    writeNumber(p, u"sm_g", color[1]);
    writeNumber(p, u"sm_b", color[2]);
    writeNumber(p, u"sm_a", color[3]);
    const kyBrushStrokeParameters& stroke = brush.stroke;
    writeNumber(p, u"sm_spacingBiasTag", stroke.spacingBias);
    writeNumber(p, u"sm_spacingNoiseTag", stroke.spacingNoise);
    writeNumber(p, u"sm_rotationJitterTag", stroke.rotationJitter);
    writeNumber(p, u"sm_useMarkerBlendTag", stroke.useMarkerBlend);
    writeNumber(p, u"sm_useStrokeTimerTag", stroke.useStrokeTimer);
    writeNumber(p, u"sm_rotateToStrokeTag", stroke.rotateToStroke);
    writeNumber(p, u"sm_scaleSaturationTag", stroke.scaleSaturation);
    writeNumber(p, u"sm_profileTag", stroke.profile);
    writeNumber(p, u"sm_stampBlendStyleTag", stroke.stampBlendStyle);
    writeNumber(p, u"sm_colorJitterH", stroke.colorJitterH);
    writeNumber(p, u"sm_colorJitterS", stroke.colorJitterS);
    writeNumber(p, u"sm_colorJitterL", stroke.colorJitterL);
    const kyBrushPaintParameters& paint = brush.paint;
    writeNumber(p, u"sm_minRadiusTag", paint.minRadius);
    writeNumber(p, u"sm_maxRadiusTag", paint.maxRadius);
    writeNumber(p, u"sm_minOpacityTag", paint.minOpacity);
    writeNumber(p, u"sm_maxOpacityTag", paint.maxOpacity);
    writeNumber(p, u"sm_squishTag", paint.squish);
    writeNumber(p, u"sm_angleTag", paint.angle);
    writeNumber(p, u"sm_paintOpacityTag", paint.paintOpacity);
    writeNumber(p, u"sm_smearTag", paint.smear);
    writeNumber(p, u"sm_wetnessTag", paint.wetness);
    writeNumber(p, u"sm_strengthTag", paint.strength);
    writeNumber(p, u"sm_blendingTag", paint.blending);
    writeNumber(p, u"sm_mediavalueTag", brush.mediaType);
    writeNumber(p, u"sm_cmdIdTag", std::uint32_t(brush.cmdId));

    auto* entries = new kyDictionary;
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

    if (!brush.personalizedName.isEmpty() || !brush.personalizedIcon.isEmpty()) {
        writeText(p, u"sm_personalizednameTag", brush.personalizedName);
        writeText(p, u"sm_iconTag", brush.personalizedIcon);
        writeNumber(p, u"sm_useTextureIconTag", brush.useTextureIcon);
    }
    if (!brush.customBrushName.isEmpty()) {
        writeText(p, u"sm_textureType", brush.customBrushType);
        writeText(p, u"sm_textureName", brush.customBrushName);
    }
}

bool readBrushCommand(const kyDictionary& p, int& command)
{
    std::uint32_t id = 0;
    if (!readUnsigned(p, u"sm_cmdIdTag", id))
        return false;
    command = int(id);
    return true;
}

void readBrushDictionary(const kyDictionary& p, kyBrushPresetParameters& brush, float color[4])
{
    kyBrushStrokeParameters& stroke = brush.stroke;
    readFloat(p, u"sm_spacingBiasTag", stroke.spacingBias);
    readFloat(p, u"sm_spacingNoiseTag", stroke.spacingNoise);
    readFloat(p, u"sm_rotationJitterTag", stroke.rotationJitter);
    readBool(p, u"sm_useStrokeTimerTag", stroke.useStrokeTimer);
    readBool(p, u"sm_rotateToStrokeTag", stroke.rotateToStroke);
    readBool(p, u"sm_scaleSaturationTag", stroke.scaleSaturation);
    readInt(p, u"sm_profileTag", stroke.profile);
    readInt(p, u"sm_stampBlendStyleTag", stroke.stampBlendStyle);
    readFloat(p, u"sm_colorJitterH", stroke.colorJitterH);
    readFloat(p, u"sm_colorJitterS", stroke.colorJitterS);
    readFloat(p, u"sm_colorJitterL", stroke.colorJitterL);
    kyBrushPaintParameters& paint = brush.paint;
    readFloat(p, u"sm_minRadiusTag", paint.minRadius);
    readFloat(p, u"sm_maxRadiusTag", paint.maxRadius);
    readFloat(p, u"sm_minOpacityTag", paint.minOpacity);
    readFloat(p, u"sm_maxOpacityTag", paint.maxOpacity);
    readFloat(p, u"sm_squishTag", paint.squish);
    readFloat(p, u"sm_angleTag", paint.angle);
    readFloat(p, u"sm_paintOpacityTag", paint.paintOpacity);
    readBool(p, u"sm_smearTag", paint.smear);
    readFloat(p, u"sm_wetnessTag", paint.wetness);
    readFloat(p, u"sm_strengthTag", paint.strength);
    readFloat(p, u"sm_blendingTag", paint.blending);
    readInt(p, u"sm_mediavalueTag", brush.mediaType);
    readBrushCommand(p, brush.cmdId);
    readBool(p, u"sm_useTextureIconTag", brush.useTextureIcon);
    brush.personalizedName = readText(p, u"sm_personalizednameTag");
    brush.personalizedIcon = readText(p, u"sm_iconTag");
    brush.customBrushType = readText(p, u"sm_textureType");
    brush.customBrushName = readText(p, u"sm_textureName");

    int count = 0;
    readInt(p, u"Count", count);
    if (const kyDictionary* entries = p.dictionaryFor(u"SubParameters")) {
        for (int i = 1; i < count; ++i) {
            const kyDictionary* entry = entries->dictionaryFor(parameterKey(i));
            if (!entry)
                continue;
            // A number the entry lacks is 0.
            kyBrushMetaParameter meta;
            readFloat(*entry, u"sm_valueTag", meta.value);
            readFloat(*entry, u"sm_minValueTag", meta.minValue);
            readFloat(*entry, u"sm_maxValueTag", meta.maxValue);
            readFloat(*entry, u"sm_stepValueTag", meta.stepValue);
            brush.metaParameters[readText(*entry, u"sm_nameTag")] = meta;
        }
    }

    kyColorRGBA colour(color[0], color[1], color[2], color[3]);
    readFloat(p, u"sm_r", colour.r);
    readFloat(p, u"sm_g", colour.g);
    readFloat(p, u"sm_b", colour.b);
    readFloat(p, u"sm_a", colour.a);
    colour.snap();
    color[0] = colour.r;
    color[1] = colour.g;
    color[2] = colour.b;
    color[3] = colour.a;
}

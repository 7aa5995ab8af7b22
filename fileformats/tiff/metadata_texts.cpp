/*
 * Prints the number records of a layered TIFF as comma-separated text and scans them back. Every
 * function that prints or scans first creates a CNumbersOnThisThread, so the opacity's decimal
 * point does not follow the thread's locale. The parsers scan into locals and then copy what
 * sscanf counted as read, so a null or short text cannot leave a half-scanned value in the
 * caller's record.
 */
#include "fileformats/tiff/metadata_texts.h"

#include "fileformats/tiff/c_numbers.h"
#include "paintcore/ops/layer_blend_modes.h"

#include <cstdio>

std::string formatCompositeMetadata(const CompositeMetadata& data)
{
    CNumbersOnThisThread c;
    char text[160];
    std::snprintf(text, sizeof text, "%03d, %03d, %08x, %03d, 000, 000, 000, 000, 000, 000, 000, 000, 000, 000, 000",
                  data.layerCount, data.currentLayer, unsigned(data.backgroundColor), data.proxyCount);
    return text;
}

bool parseCompositeMetadata(const char* text, int version, CompositeMetadata& data)
{
    if (!text)
        return false;
    CNumbersOnThisThread c;
    int count = 0, current = 0, proxies = 0;
    unsigned background = 0;
    const int read = std::sscanf(text, "%d, %d, %x, %d", &count, &current, &background, &proxies);
    // On this return data is still as the caller passed it.
    if (read < 3)
        return false;
    data.layerCount = count;
    data.currentLayer = current;
    data.backgroundColor = background;
    // "003, 002, ff00a0b0, 001" gives one proxy in version 2 and none in version 1, though sscanf
    // read four numbers both times.
    data.proxyCount = version >= 2 && read >= 4 ? proxies : 0;
    return true;
}

namespace {

// A value that is no mode is written as it came; a reader takes it as Normal.
int tiffBlendCode(int blendMode)
{
    const paintcore::LayerBlendModeInfo* mode = paintcore::FindLayerBlendMode(blendMode);
    return mode ? mode->tiffCode : blendMode;
}

}  // namespace

std::string formatLayerMetadata(const LayerMetadata& data)
{
    CNumbersOnThisThread c;
    char text[160];
    // Three decimals bound the precision: an opacity of 0.12345 is written as 0.123.
    std::snprintf(text, sizeof text, "%05.3f, %08x, %1d, %1d, %1d, %1d, %1d, %1d, %1d, %1d", double(data.opacity),
                  unsigned(data.fillValue), data.visible, data.locked, data.hasAuxiliary, 0, data.flags,
                  tiffBlendCode(data.blendMode), 0, 0);
    return text;
}

void parseLayerMetadata(const char* text, LayerMetadata& data)
{
    if (!text)
        return;
    CNumbersOnThisThread c;
    float opacity = data.opacity;
    unsigned fill = data.fillValue;
    int visible = data.visible, locked = data.locked, auxiliary = data.hasAuxiliary, ignored = 0;
    int flags = data.flags, blend = data.blendMode;
    const int read = std::sscanf(text, "%f, %x, %d, %d, %d, %d, %d, %d", &opacity, &fill, &visible, &locked, &auxiliary,
                                 &ignored, &flags, &blend);
    // sscanf fills in order, so a count of n means that the first n numbers are good. The sixth is
    // scanned but dropped, hence the step from 5 to 7. Empty text gives a negative count and
    // changes nothing.
    if (read >= 1)
        data.opacity = opacity;
    if (read >= 2)
        data.fillValue = fill;
    if (read >= 3)
        data.visible = visible;
    if (read >= 4)
        data.locked = locked;
    if (read >= 5)
        data.hasAuxiliary = auxiliary;
    if (read >= 7)
        data.flags = flags;
    if (read >= 8)
        data.blendMode = int(paintcore::LayerBlendModeOfTiffCode(blend).mode);
}

std::string formatAdditionalData(int colorTag)
{
    CNumbersOnThisThread c;
    char text[64];
    std::snprintf(text, sizeof text, "%1d, %1d, %1d, %1d, %1d, %1d, %1d, %1d", colorTag, 0, 0, 0, 0, 0, 0, 0);
    return text;
}

int parseAdditionalData(const char* text)
{
    if (!text)
        return 0;
    CNumbersOnThisThread c;
    int tag = 0;
    return std::sscanf(text, "%d", &tag) == 1 ? tag : 0;
}

#pragma once

// The layer blend modes: every fact about a mode sits in its one row of
// kLayerBlendModes, and every reader (the compositor, the document formats,
// the layer user interface) finds it there. Adding a mode is a row here and
// its row loops in layer_blend_spans.

#include "paintcore/ops/layer_blend_spans.h"

#include <cstdint>
#include <iterator>

namespace paintcore {

// Scoped, so that the mode names stay clear of other names of the paint core.
// The values are what a layer stores.
enum class LayerBlendMode : int { Normal = 0, Multiply = 1, Add = 2, Screen = 3, Overlay = 4 };

struct LayerBlendModeInfo {
    LayerBlendMode mode;
    // The English name, which is also the key of the user interface's
    // translated label.
    const char16_t* name;
    // The user interface lets the user choose it; a mode it does not offer
    // still comes from documents and composites.
    bool offeredToUser;
    // The mode's tags in the document formats: the PSD layer record's
    // four-byte key, and the numbers of layered TIFF's layer text and of GLD.
    char psdKey[5];
    int tiffCode;
    int gldCode;
    // The row loops that composite a layer in this mode, a row read in step
    // or one constant colour.
    void (*row)(uint32_t* dst, const uint32_t* src, int n);
    void (*constantRow)(uint32_t* dst, uint32_t colour, int n);
};

// In the order of the stored values.
inline constexpr LayerBlendModeInfo kLayerBlendModes[] = {
    {LayerBlendMode::Normal, u"Normal", true, "norm", 0, 0, SpanOverNormal, SpanOverNormalConst},
    {LayerBlendMode::Multiply, u"Multiply", true, "mul ", 1, 10, SpanMultiply, SpanMultiplyConst},
    {LayerBlendMode::Add, u"Add", true, "lddg", 2, 1, SpanAdd, SpanAddConst},
    {LayerBlendMode::Screen, u"Screen", true, "scrn", 3, 12, SpanScreen, SpanScreenConst},
    {LayerBlendMode::Overlay, u"Overlay", false, "over", 4, 11, SpanOverlay, SpanOverlayConst},
};
inline constexpr int kLayerBlendModeCount = int(std::size(kLayerBlendModes));

// The row of a stored value; null for a value that is no mode (a layer
// holding one composites nothing).
constexpr const LayerBlendModeInfo* FindLayerBlendMode(int value)
{
    return value >= 0 && value < kLayerBlendModeCount ? &kLayerBlendModes[value] : nullptr;
}

// The row of a value, or Normal's for a value that is no mode: what a layer
// keeps and what a writer stores when handed a value it does not know.
constexpr const LayerBlendModeInfo& LayerBlendModeOrNormal(int value)
{
    const LayerBlendModeInfo* info = FindLayerBlendMode(value);
    return info ? *info : kLayerBlendModes[0];
}

// The rows of the formats' tags; a reader takes a tag that no mode has as
// Normal.
constexpr const LayerBlendModeInfo& LayerBlendModeOfPsdKey(const char* key)
{
    for (const LayerBlendModeInfo& info : kLayerBlendModes)
        if (info.psdKey[0] == key[0] && info.psdKey[1] == key[1] && info.psdKey[2] == key[2] &&
            info.psdKey[3] == key[3])
            return info;
    return kLayerBlendModes[0];
}
constexpr const LayerBlendModeInfo& LayerBlendModeOfTiffCode(int code)
{
    for (const LayerBlendModeInfo& info : kLayerBlendModes)
        if (info.tiffCode == code)
            return info;
    return kLayerBlendModes[0];
}
constexpr const LayerBlendModeInfo& LayerBlendModeOfGldCode(int code)
{
    for (const LayerBlendModeInfo& info : kLayerBlendModes)
        if (info.gldCode == code)
            return info;
    return kLayerBlendModes[0];
}

namespace layer_blend_checks {

// Each row sits at its mode's value, and every tag names one mode only, so
// that each lookup above answers with the one row meant.
constexpr bool RowsAreInOrderWithTagsOfTheirOwn()
{
    for (int i = 0; i < kLayerBlendModeCount; ++i) {
        const LayerBlendModeInfo& info = kLayerBlendModes[i];
        if (int(info.mode) != i || &LayerBlendModeOfPsdKey(info.psdKey) != &info ||
            &LayerBlendModeOfTiffCode(info.tiffCode) != &info || &LayerBlendModeOfGldCode(info.gldCode) != &info)
            return false;
    }
    return true;
}
static_assert(RowsAreInOrderWithTagsOfTheirOwn(), "a blend mode row is out of order or shares a file tag");
static_assert(kLayerBlendModes[0].mode == LayerBlendMode::Normal, "Normal is the fallback row");

}  // namespace layer_blend_checks

}  // namespace paintcore

#pragma once
// A layered document as the native file holds it, in memory: the stack's
// settings and its layers in file order, the top layer first. The paint
// core's facade fills it from a stack before a save and builds a stack from
// it after an open; positions count from 1 at the top here and from 1 at the
// bottom in the stack, and the binding converts between the two.
#include "paintcore/memory/image/il_image.h"

#include <cstdint>
#include <string>
#include <vector>

// One run of a text layer's text with its style, as the file keeps it.
struct kyTextRunRecord {
    std::string text;
    std::string fontName;
    float fontSize = 36.0f;
    // 8-bit red in the lowest byte, then green, blue, alpha.
    std::uint32_t color = 0xFF0000FFu;
    std::uint8_t styleFlags[4] = {0, 0, 0, 0};
    std::int32_t styleValue = 0;
};

struct kyTextObjectRecord {
    std::vector<kyTextRunRecord> runs;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float angle = 0.0f;
    // Position in stack coordinates (canvas origin included).
    float positionX = 0.0f;
    float positionY = 0.0f;
    float extentWidth = 0.0f;
    float extentHeight = 0.0f;
};

struct kyLayerRecord {
    // Paint-core words, bottom row first; on writing, the pixels that differ
    // from the fill value are written. On reading, the image holds exactly
    // the written box.
    ilImageRef image;
    // Where the image's origin lies in the stack (bottom-left origin).
    int x = 0;
    int y = 0;
    // The image's background word (paint-core byte order).
    std::uint32_t fillValue = 0;
    std::string name;
    float opacity = 1.0f;
    bool visible = true;
    bool locked = false;
    std::int32_t flags = 1;  // 4: text layer
    std::int32_t blendMode = 0;
    std::int32_t colorTag = 0;
    bool hasXml = false;
    std::string xml;
    // The auxiliary image (null when none), written over its whole size.
    ilImageRef auxiliary;
    bool hasTextObject = false;
    kyTextObjectRecord textObject;
};

struct kyLayeredDocument {
    int width = 0;
    int height = 0;
    std::vector<kyLayerRecord> layers;  // top layer first
    // 1 = the top layer.
    int currentLayer = 1;
    // Packed as the text-run colour.
    std::uint32_t backgroundColor = 0xFFFFFFFFu;
    int canvasOriginX = 0;
    int canvasOriginY = 0;
    bool hasXml = false;
    std::string xml;
};

#pragma once
// The text-object block of a text layer (little-endian): length, magic
// 0xAA01, version, the offsets kept below 0, the runs with their styles, and
// from version 3 the block's scale, angle, position and extent. The block
// grows with its runs.
#include "fileformats/document/layered_document.h"

#include <cstdint>
#include <vector>

// Offsets are the layer's written offsets when negative, else 0.
std::vector<std::uint8_t> buildTextObjectBlock(const kyTextObjectRecord& text, int offsetX, int offsetY, float originX,
                                               float originY);

struct ParsedTextObject {
    kyTextObjectRecord text;
    int offsetX = 0;
    int offsetY = 0;
    int announcedRuns = 0;
    int version = 0;
};

// False when the length, magic or version does not fit. Runs are read while
// they lie inside the block; a version below 3 keeps scale 1, angle 0,
// extent 0 and the given position.
bool parseTextObjectBlock(const std::uint8_t* data, std::size_t size, float layerX, float layerY,
                          ParsedTextObject& parsed);

#pragma once
// The comma-separated number texts that layered TIFF keeps in its private
// tags: the composite's (layer count, current layer, background, proxy
// count), each layer's (opacity, fill, visibility, lock, auxiliary image,
// flags, blend mode) and each layer's additional data (colour tag). Numbers
// are written and read in the "C" conventions.
#include <cstdint>
#include <string>

struct CompositeMetadata {
    int layerCount = 0;
    int currentLayer = 0;
    std::uint32_t backgroundColor = 0;
    int proxyCount = 0;
};

struct LayerMetadata {
    float opacity = 1.0f;
    std::uint32_t fillValue = 0;
    int visible = 1;
    int locked = 0;
    int hasAuxiliary = 0;
    int flags = 0;
    int blendMode = 0;  // the layer's mode; the text holds its TIFF code
};

std::string formatCompositeMetadata(const CompositeMetadata& data);
// False when the first three numbers cannot be read. The proxy count is read
// only for files of version 2 and later.
bool parseCompositeMetadata(const char* text, int version, CompositeMetadata& data);

std::string formatLayerMetadata(const LayerMetadata& data);
// Reads as many fields as the text holds; a blend code that no mode has
// reads as Normal.
void parseLayerMetadata(const char* text, LayerMetadata& data);

std::string formatAdditionalData(int colorTag);
// The colour tag: the first number, 0 when there is none.
int parseAdditionalData(const char* text);

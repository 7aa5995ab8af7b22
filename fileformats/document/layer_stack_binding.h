#pragma once
// The image file manager and the layered readers reach a layer stack only
// through this binding, so that the paint core's facade plugs in with one
// object. Stacks are the facade's stack indices.
#include <string>

class ilImage;
struct kyLayeredDocument;

class kyLayerStackBinding {
public:
    virtual ~kyLayerStackBinding() = default;
    // Removes every layer of the stack.
    virtual void clearStack(int stack) = 0;
    // Adds a layer holding the image (an empty layer when null) above the
    // current one; it becomes current.
    virtual bool addLayer(int stack, ilImage* image) = 0;
    // The stack as a document record (its composite is not part of it).
    virtual bool exportDocument(int stack, kyLayeredDocument& document) = 0;
    // Replaces the stack's layers and settings by the record's.
    virtual bool importDocument(int stack, const kyLayeredDocument& document) = 0;
};

// The process-wide binding; null until the facade (or a test) installs one.
kyLayerStackBinding* layerStackBinding();
void setLayerStackBinding(kyLayerStackBinding* binding);

// The paint core's limits on an image: both sides from 1 to 30000 and at
// most 40960000 pixels. Readers accept any document within them.
bool documentSizeAllowed(long long width, long long height);
// Why a document of this size is refused, in words for the user.
std::string documentSizeRefusal(long long width, long long height);

// A layer position read from a file, pinned to a range no canvas reaches (a
// value that is not a number gives 0), so that no later conversion or sum
// overflows.
int pinnedLayerPosition(double value);

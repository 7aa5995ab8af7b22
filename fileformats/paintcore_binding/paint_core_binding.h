#pragma once
// The paint core's side of the document binding: layered readers build a
// facade stack from a document record and writers take the record from a
// stack. Positions count from the top in the record and from the bottom in
// the stack; offsets, names, properties, auxiliary images and text objects
// travel unchanged.
#include "fileformats/document/layer_stack_binding.h"

class kyPaintCoreBinding : public kyLayerStackBinding {
public:
    void clearStack(int stack) override;
    bool addLayer(int stack, ilImage* image) override;
    bool exportDocument(int stack, kyLayeredDocument& document) override;
    bool importDocument(int stack, const kyLayeredDocument& document) override;
};

// Installs the one binding of the program (idempotent).
void installPaintCoreBinding();

#pragma once
// The canvas readout as the tools use it: one short line of text shown on
// the canvas while a drag changes a value (brush size, opacity, slant,
// zoom), hidden at the end of the drag. The program installs its canvas
// readout badge here; until it does, the text is only kept.
#include "foundation/strings/istring.h"

class ZnCanvasReadoutPort {
public:
    virtual ~ZnCanvasReadoutPort() = default;
    virtual void show(const kyString::IString& text) = 0;
    virtual void hide() = 0;
    // The text shown now; empty while hidden.
    virtual kyString::IString text() const = 0;
};

// The readout in use (null installs the one that only keeps the text).
ZnCanvasReadoutPort& canvasReadout();
void setCanvasReadout(ZnCanvasReadoutPort* readout);

// A format string of the resources' translation with one number.
kyString::IString formatReadout(const char16_t* format, double value);
// A text of the resources' translation.
kyString::IString localizedReadoutText(const char16_t* text);
